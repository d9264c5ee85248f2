#pragma once

#include "platform/RegularFile.h"
#include "sampling/ImageLoader.h"

#include <QString>
#include <QtGlobal>

// The most a photo file may hold: the largest photo accepted, stored
// uncompressed with four 16-bit samples a pixel, and room for its tags and
// profile. Nothing larger can be a photo this program would open, so nothing
// more is ever read.
inline constexpr qint64 kMaxImageFileBytes = kMaxImagePixels * 8 + 64 * 1024 * 1024;

// A photo file opened for reading, or why it could not be: a RegularFile of
// at most kMaxImageFileBytes.
class PhotoFile
{
public:
    explicit PhotoFile(const QString& path);

    bool IsOpen() const { return fFile.IsOpen(); }
    // The open descriptor (blocking, read-only), or -1.
    int Descriptor() const { return fFile.Descriptor(); }
    // Hands the descriptor over; the caller closes it.
    int Release() { return fFile.Release(); }
    qint64 Size() const { return fFile.Size(); }
    const QString& Error() const { return fError; }

private:
    RegularFile fFile;
    QString fError;
};
