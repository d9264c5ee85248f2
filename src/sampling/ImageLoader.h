#pragma once

#include "sampling/ExifData.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>

// Which reader a photo file calls for, from its name.
enum class ImageFileKind {
    Jpeg,  // .jfif .jpe .jpeg .jpg, any letter case
    Tiff,  // .jfx .tif .tiff, any letter case
    Other, // read through Qt's image readers, as an untagged picture
};

ImageFileKind ImageFileKindOf(const QString& path);

// Photos larger than this are refused rather than decoded.
inline constexpr qint64 kMaxImagePixels = 250'000'000;

// What reading a photo gave.
struct LoadedImage
{
    // Format_RGB32; null when the file gave no picture.
    QImage picture;
    // The photo's own size as it is shown (after the TIFF orientation or the
    // JPEG's Exif orientation), before any reduction.
    QSize originalSize;
    // The embedded ICC profile exactly as stored; empty when there is none.
    QByteArray iccProfile;
    // The file's pixels were RGB, so the embedded profile may convert the
    // picture. False for greyscale and CMYK files, which are opened as RGB
    // pictures whose profile describes other data.
    bool profileDescribesPicture = false;
    // What the photo's Exif data says (a JPEG's APP1 block, a TIFF's Exif
    // directory); the orientation is already applied to the picture.
    ExifFacts exif;
    // Why nothing was read; for diagnostics only.
    QString error;

    bool ok() const { return !picture.isNull(); }
};

// The size of the preview for a photo of the given size: the height fills the
// base height unless the width would then exceed the base width, in which
// case the width fills it (Trunc of the scaled other side). Neither side is
// ever below 1, however thin the photo.
QSize FitPreviewSize(qint64 photoWidth, qint64 photoHeight, qint64 baseWidth, qint64 baseHeight);

// Given the photo's size, the size the reader should deliver; an invalid size
// asks for the photo at full size.
using TargetSizeFor = std::function<QSize(QSize photoSize)>;

// Told the embedded ICC profile (empty for none) and whether it may convert
// the picture (see LoadedImage) as soon as a reader knows them, before the
// pixels are decoded: the caller may prepare the conversion meanwhile. It
// runs on a thread of its own beside the decoding (the JPEG and TIFF
// readers'; the others do not call it) and has finished when the reader
// returns; it must not throw.
using ProfileSeen = std::function<void(const QByteArray& iccProfile, bool profileDescribesPicture)>;

// Reads a photo. With `targetSize` set, the reader reduces the picture to
// exactly that size while decoding (smooth area averaging; enlargement for
// photos smaller than the target), which keeps memory small for large photos.
LoadedImage LoadImageFile(const QString& path, ImageFileKind kind, const TargetSizeFor& targetSize = {},
                          const ProfileSeen& profileSeen = {});

// Reads a photo straight into its preview of FitPreviewSize(photo, base).
LoadedImage LoadPreviewImage(const QString& path, ImageFileKind kind, QSize baseSize,
                             const ProfileSeen& profileSeen = {});

// A smooth resampling of `picture` to exactly `size` (Format_RGB32).
QImage ScalePicture(const QImage& picture, QSize size);

// The readers behind LoadImageFile; each catches its library's failures and
// reports them in `error`.
LoadedImage ReadJpegFile(const QString& path, const TargetSizeFor& targetSize, const ProfileSeen& profileSeen = {});
LoadedImage ReadTiffFile(const QString& path, const TargetSizeFor& targetSize, const ProfileSeen& profileSeen = {});
LoadedImage ReadOtherImageFile(const QString& path, const TargetSizeFor& targetSize);
