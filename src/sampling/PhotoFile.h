#pragma once

#include "sampling/ImageLoader.h"

#include <QString>
#include <QtGlobal>

// The most a photo file may hold: the largest photo accepted, stored
// uncompressed with four 16-bit samples a pixel, and room for its tags and
// profile. Nothing larger can be a photo this program would open, so nothing
// more is ever read.
inline constexpr qint64 kMaxImageFileBytes = kMaxImagePixels * 8 + 64 * 1024 * 1024;

// A photo file opened for reading, or why it could not be. Only regular files
// are opened: a pipe would block the window for good and a device such as
// /dev/zero never ends, whatever the file's name says it is.
class PhotoFile
{
public:
    explicit PhotoFile(const QString& path);
    ~PhotoFile();
    PhotoFile(const PhotoFile&) = delete;
    PhotoFile& operator=(const PhotoFile&) = delete;

    bool IsOpen() const { return fFd >= 0; }
    // The open descriptor (blocking, read-only), or -1.
    int Descriptor() const { return fFd; }
    // Hands the descriptor over; the caller closes it.
    int Release();
    qint64 Size() const { return fSize; }
    const QString& Error() const { return fError; }

private:
    int fFd = -1;
    qint64 fSize = 0;
    QString fError;
};
