#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The download page named by the update server, as an address the browser
// may be asked to open.
//
// The address comes from outside, so only a web page is handed on: an
// absolute http or https address with a host. Anything else (a file, a
// mail or script address, another program's scheme, an empty or relative
// text) gives nothing, and nothing is opened.
std::optional<QUrl> DownloadAddress(const QString& decodedUrl);
