/*
 * Generates one accessor per picture from a macro, each with its own static image that KeepOpened
 * fills on demand. Callers get a QImage by value, which shares its pixels until one side changes
 * them.
 */
#include "mainwindow/WindowPictures.h"

#include <QString>

namespace {

QImage& KeepOpened(QImage& kept, const char* name, QImage::Format format)
{
    if (kept.isNull()) {
        // Converted once here, so later calls return the kept image without decoding or converting
        // again.
        QImage opened(QStringLiteral(":/pictures/") + QString::fromLatin1(name) + QStringLiteral(".png"));
        if (!opened.isNull())
            kept = opened.convertToFormat(format);
    }
    return kept;
}

// The name serves as both function and resource name: CheckMark opens ":/pictures/CheckMark.png",
// so renaming one means renaming the other.
#define KT_WINDOW_PICTURE(Name, Format)                                 \
    QImage WindowPictures::Name()                                       \
    {                                                                   \
        static QImage kept;                                             \
        return KeepOpened(kept, #Name, QImage::Format);                 \
    }

} // namespace

// These expansions define members of WindowPictures, so they must stand outside the unnamed
// namespace; the macro itself knows no scope.
KT_WINDOW_PICTURE(KorvelTarnixbackgroundempty, Format_RGB32)
KT_WINDOW_PICTURE(BackgroundImageTemplate, Format_RGB32)
KT_WINDOW_PICTURE(CheckMark, Format_ARGB32_Premultiplied)
KT_WINDOW_PICTURE(HandleTopWithTransp, Format_ARGB32_Premultiplied)
KT_WINDOW_PICTURE(HandleBottomWithTransp, Format_ARGB32_Premultiplied)
KT_WINDOW_PICTURE(HandleLeftWithTransp, Format_ARGB32_Premultiplied)
KT_WINDOW_PICTURE(HandleRightWithTransp, Format_ARGB32_Premultiplied)
KT_WINDOW_PICTURE(Brannoway_logo, Format_ARGB32_Premultiplied)
KT_WINDOW_PICTURE(KorvelTarnixLogo, Format_ARGB32_Premultiplied)
