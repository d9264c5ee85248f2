/*
 * Loads two pictures through one helper that fills a static image in each accessor, returned by
 * value.
 */
#include "foundation/InterfacePictures.h"

#include <QString>

namespace {

QImage& KeepOpened(QImage& kept, const char* resourcePath)
{
    // A null image marks a picture not yet opened.
    if (kept.isNull()) {
        QImage opened(QString::fromLatin1(resourcePath));
        if (!opened.isNull())
            kept = opened.convertToFormat(QImage::Format_RGB32);
    }
    return kept;
}

} // namespace

QImage TarnixLozenge()
{
    static QImage kept;
    return KeepOpened(kept, ":/pictures/TarnixLozenge.png");
}

QImage TarnixSplash2a()
{
    static QImage kept;
    return KeepOpened(kept, ":/pictures/TarnixSplash2a.png");
}
