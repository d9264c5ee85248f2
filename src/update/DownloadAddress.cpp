/*
 * Parses the trimmed text and returns it as a QUrl once no early return has turned it down.
 */
#include "update/DownloadAddress.h"

std::optional<QUrl> DownloadAddress(const QString& decodedUrl)
{
    const QString text = decodedUrl.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url(text, QUrl::TolerantMode);
    // Text without a scheme, such as "example.org/x", is relative and stops here.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    if (url.host().isEmpty())
        return std::nullopt;
    return url;
}
