/*
 * Reads a photo into an RGB32 picture, reduced if asked, and reports failure through the result's
 * error text. LoadPreviewImage wraps FitPreviewSize in a callback and passes it to LoadImageFile,
 * which picks the reader by kind and then evens out format and errors. A reader calls back once it
 * knows the photo's size, so the preview size can depend on the photo without a second opening.
 * The Qt reader here decodes at full size first and only then calls ScalePicture.
 */
#include "sampling/ImageLoader.h"

#include "foundation/FileTypes.h"
#include "platform/Logging.h"
#include "sampling/PhotoFile.h"
#include "sampling/PictureBuilder.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Only the name counts: a PNG named x.jpg goes to the JPEG reader and is refused there.
ImageFileKind ImageFileKindOf(const QString& path)
{
    // The application's file types decide, TIFF first, as they do for the
    // Open Image dialog and the drop target.
    if (FileTypes::IsTiffFileName(path))
        return ImageFileKind::Tiff;
    if (FileTypes::IsJpegFileName(path))
        return ImageFileKind::Jpeg;
    return ImageFileKind::Other;
}

QSize FitPreviewSize(qint64 photoWidth, qint64 photoHeight, qint64 baseWidth, qint64 baseHeight)
{
    // The empty result is an invalid QSize, which readers take as a request for full size, so an
    // empty base gives an unreduced picture, not an error.
    if (photoWidth < 1 || photoHeight < 1 || baseWidth < 1 || baseHeight < 1)
        return {};
    const double width = static_cast<double>(photoWidth);
    const double height = static_cast<double>(photoHeight);
    // The height is tried first. For 6000 x 2000 in 800 x 600 the scale 0.3 gives a width of 1800,
    // over 800, so the scale becomes 800 / 6000 and the height 266.
    qint64 h = baseHeight;
    double s = static_cast<double>(baseHeight) / height;
    qint64 w = static_cast<qint64>(std::trunc(width * s));
    if (baseWidth < w) {
        w = baseWidth;
        s = static_cast<double>(baseWidth) / width;
        h = static_cast<qint64>(std::trunc(height * s));
    }
    // A very thin photo would otherwise truncate to nothing across.
    w = std::max<qint64>(w, 1);
    // Likewise for a very wide photo: 10000 x 5 in 800 x 600 gives a height of 0.4, cut to 0 and
    // raised to 1.
    h = std::max<qint64>(h, 1);
    return QSize(static_cast<int>(w), static_cast<int>(h));
}

QImage ScalePicture(const QImage& picture, QSize size)
{
    if (picture.isNull() || size.isEmpty())
        return {};
    QImage source = picture.format() == QImage::Format_RGB32 ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (source.size() == size)
        return source;
    // Smooth scaling may deliver another format, hence the second conversion.
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
}

LoadedImage ReadOtherImageFile(const QString& path, const TargetSizeFor& targetSize)
{
    LoadedImage result;
    PhotoFile photo(path);
    if (!photo.IsOpen()) {
        result.error = photo.Error();
        return result;
    }
    QFile file;
    const int fd = photo.Descriptor();
    // The descriptor changes owner only after this succeeds; on failure photo still holds it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        result.error = file.errorString();
        return result;
    }
    photo.Release(); // the QFile closes it now
    QImageReader reader(&file);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // Some formats cannot tell their size before decoding; those pass here and are checked after
    // the read.
    if (size.isValid() &&
        static_cast<qint64>(size.width()) * static_cast<qint64>(size.height()) > kMaxImagePixels) {
        result.error = QStringLiteral("unsupported picture size");
        return result;
    }
    // Qt's own ceiling is below the largest photo accepted here.
    const int neededMegabytes = static_cast<int>(kMaxImagePixels * 8 / (1024 * 1024)) + 1;
    // The limit is process-wide, so it is only raised, and 0 already means none. Eight bytes a
    // pixel for 250,000,000 pixels come to 1907 whole megabytes, plus one.
    if (QImageReader::allocationLimit() != 0 && QImageReader::allocationLimit() < neededMegabytes)
        QImageReader::setAllocationLimit(neededMegabytes);

    QImage picture;
    if (!reader.read(&picture) || picture.isNull()) {
        result.error = reader.errorString();
        return result;
    }
    if (static_cast<qint64>(picture.width()) * picture.height() > kMaxImagePixels) {
        result.error = QStringLiteral("unsupported picture size");
        return result;
    }
    // Transparent pixels show what they hide: white paper.
    if (picture.hasAlphaChannel()) {
        QImage flat(picture.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        {
            // The painter must end before flat is assigned, since copying an image still being
            // painted makes a deep copy.
            QPainter painter(&flat);
            painter.drawImage(0, 0, picture);
        }
        picture = flat;
    }
    picture = picture.convertToFormat(QImage::Format_RGB32);
    result.originalSize = picture.size();
    const QSize target = targetSize ? targetSize(picture.size()) : QSize();
    result.picture = (target.isValid() && !target.isEmpty()) ? ScalePicture(picture, target) : picture;
    // QImage reports a failed allocation as a null image instead of throwing, so one from the
    // steps above surfaces here.
    if (result.picture.isNull())
        result.error = QStringLiteral("not enough memory");
    return result;
}

LoadedImage LoadImageFile(const QString& path, ImageFileKind kind, const TargetSizeFor& targetSize,
                          const ProfileSeen& profileSeen)
{
    LoadedImage result;
    try {
        switch (kind) {
        case ImageFileKind::Jpeg:
            result = ReadJpegFile(path, targetSize, profileSeen);
            break;
        case ImageFileKind::Tiff:
            result = ReadTiffFile(path, targetSize, profileSeen);
            break;
        case ImageFileKind::Other:
            result = ReadOtherImageFile(path, targetSize);
            break;
        }
    } catch (const std::exception&) {
        // Decoding ran out of memory (or a library refused a size): the file
        // is reported as unreadable like any other.
        result = LoadedImage();
        result.error = QStringLiteral("not enough memory");
    }
    // This runs before the null test because the conversion itself may fail and leave a null
    // picture.
    if (!result.picture.isNull() && result.picture.format() != QImage::Format_RGB32)
        result.picture = result.picture.convertToFormat(QImage::Format_RGB32);
    if (result.picture.isNull()) {
        result.iccProfile.clear();
        result.exif = ExifFacts();
        result.profileDescribesPicture = false;
        if (result.error.isEmpty())
            result.error = QStringLiteral("no picture");
        // The window says only that the photo could not be opened; the log
        // says why.
        qCWarning(lcImage).noquote() << "Refused photo" << path << "-" << result.error;
    }
    return result;
}

LoadedImage LoadPreviewImage(const QString& path, ImageFileKind kind, QSize baseSize, const ProfileSeen& profileSeen)
{
    return LoadImageFile(
        path, kind,
        [baseSize](QSize photo) {
            return FitPreviewSize(photo.width(), photo.height(), baseSize.width(), baseSize.height());
        },
        profileSeen);
}
