#pragma once

#include <QString>
#include <QUrl>

// Where a link of a help page may lead. The help shows only pages of its own
// folder; the web is handed to the desktop's browser, and everything else
// (other local files, mail, scripts, unknown schemes) goes nowhere. One rule
// for links, history, the Home button and the pictures and style sheets a
// page pulls in, so no road around it exists.
namespace HelpLinkPolicy {

enum class Kind
{
    Page,     // a file inside the help folder; `url` is its absolute file URL
    External, // an http or https address for the desktop's browser
    Refused,  // anything else
};

struct Decision
{
    Kind kind = Kind::Refused;
    QUrl url;
};

// Resolves `link` against `base` (the file URL of the page that holds the
// link; empty stands for the help folder itself) and decides where it goes.
// A Page decision keeps the link's fragment. Only whether the target lies in
// the folder is decided here, not whether it exists.
Decision Resolve(const QString& helpFolder, const QUrl& base, const QUrl& link);

// True when `path`, with symbolic links and "." / ".." resolved, is the
// folder itself or lies below it. A folder that does not exist holds nothing.
bool IsInsideFolder(const QString& helpFolder, const QString& path);

// True for the file names the help window shows as pages (.htm, .html).
bool IsPageFile(const QString& path);

} // namespace HelpLinkPolicy
