/*
 * Turns a picture into an LZW-compressed RGB TIFF and the chart squares into a text listing. The
 * TIFF encoder writes to any suitable device, and saving to a path runs it inside SafeSave's
 * callback; the listing is built whole in memory before SafeSave gets it. Failures travel back as
 * a false result with a reason, which the preview export sorts by whether writing had begun.
 */
#include "colour/TargetExports.h"

#include "colour/TiffFile.h"
#include "foundation/CheckerStrings.h"
#include "platform/SafeSave.h"

#include <QFileInfo>
#include <QIODevice>

#include <cmath>
#include <vector>

namespace {

// The product must stay 48, the length of ListedSquares, because the listing indexes the array
// without a bounds check.
constexpr int kRows = 6;
constexpr int kColumns = 8;

bool WriteRows(TIFF* tiff, const QImage& rgb)
{
    const uint32_t width = uint32_t(rgb.width());
    const uint32_t height = uint32_t(rgb.height());
    // The order matters: libtiff knows the predictor tag only once LZW is chosen, and the default
    // strip size is worked out from the width, sample size and channel count already set. The
    // first refused tag ends the chain and no row is written.
    bool ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height)
        && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3)
        && TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
        && TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
        && TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT)
        && TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW)
        && TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL)
        && TIFFSetField(tiff, TIFFTAG_XRESOLUTION, 72.0) && TIFFSetField(tiff, TIFFTAG_YRESOLUTION, 72.0)
        && TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH)
        && TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
    // The encoder may work in the row it is given, so it gets a copy.
    std::vector<uint8_t> row(size_t(width) * 3);
    // Copies width * 3 bytes and leaves out the padding QImage adds to reach a multiple of four: a
    // 5-pixel row has 15 bytes of colour in a 16-byte line. A failed row stops the loop.
    for (uint32_t y = 0; ok && y < height; ++y) {
        const uchar* line = rgb.constScanLine(int(y));
        std::copy(line, line + row.size(), row.begin());
        ok = TIFFWriteScanline(tiff, row.data(), y, 0) == 1;
    }
    return ok && TIFFFlush(tiff) == 1;
}

void AppendLine(QByteArray& text, const QString& line = {})
{
    text += line.toUtf8();
    text += '\n';
}

QString RowLine(int row)
{
    return QStringLiteral("Row %1:").arg(row + 1);
}

} // namespace

QString PreviewTiffFileName(const QString& previewPictureName, qint64 savedPictureCount)
{
    return previewPictureName + QLatin1Char(' ') + QString::number(savedPictureCount) + QStringLiteral(".tif");
}

QString RGBLabListingFileName(qint64 savedRGBsCount)
{
    return QStringLiteral("RGB-Lab values ") + QString::number(savedRGBsCount) + QStringLiteral(".txt");
}

QString FormatLabComponent(double value, LabSign sign)
{
    // QString::number formats in the C locale whatever the user's locale.
    QString digits = QString::number(std::fabs(value), 'f', 1);
    // Works on the rounded text, so 0.46 has become "0.5" and leaves as ".5", while "10.0" does
    // not match and keeps its zero.
    if (digits.startsWith(QLatin1String("0.")))
        digits.remove(0, 1);
    // The sign is decided after rounding: -0.04 gives ".0" without a minus, -0.06 gives "-.1".
    const bool roundsToZero = digits == QLatin1String(".0");
    return sign == LabSign::Shown && value < 0 && !roundsToZero ? QLatin1Char('-') + digits : digits;
}

QByteArray RGBLabListing(const ListedSquares& squares)
{
    QByteArray text;
    AppendLine(text, QStringLiteral("**** RGB Colors ****"));
    for (int row = 0; row < kRows; ++row) {
        AppendLine(text, RowLine(row));
        for (int column = 0; column < kColumns; ++column) {
            // Squares are stored row by row, so row 2, column 3 reads index 19.
            const QRgb colour = squares[size_t(row * kColumns + column)].fillColor;
            AppendLine(text, QStringLiteral("(%1, %2, %3)").arg(qRed(colour)).arg(qGreen(colour)).arg(qBlue(colour)));
        }
        AppendLine(text);
    }
    // Together with the blank line that ends the last row's block, this leaves two blank lines
    // between the halves.
    AppendLine(text);
    AppendLine(text, QStringLiteral("**** Lab Colors ****"));
    for (int row = 0; row < kRows; ++row) {
        AppendLine(text, RowLine(row));
        for (int column = 0; column < kColumns; ++column) {
            const LabColor& lab = squares[size_t(row * kColumns + column)].photoLab;
            AppendLine(text, QLatin1Char('(') + FormatLabComponent(lab.L, LabSign::Dropped) + QStringLiteral(", ")
                                 + FormatLabComponent(lab.a) + QStringLiteral(", ") + FormatLabComponent(lab.b)
                                 + QLatin1Char(')'));
        }
        AppendLine(text);
    }
    return text;
}

bool WriteRGBLabListing(const QString& path, const ListedSquares& squares, QString* errorString)
{
    return SafeSave::WriteFile(path, RGBLabListing(squares), errorString);
}

bool WriteRGBTiff(QIODevice& device, const QImage& picture, QString* errorString)
{
    QString error;
    const QImage rgb = picture.isNull() ? QImage() : picture.convertToFormat(QImage::Format_RGB888);
    bool ok = false;
    if (rgb.isNull()) {
        error = QStringLiteral("There is no picture to write.");
    } else {
        TiffFile tiff = TiffFile::OnDevice(device, "w");
        ok = tiff.IsOpen() && WriteRows(tiff.get(), rgb);
        // Closing flushes what is left; by then a failure has been noted.
        tiff.Close();
        error = tiff.FirstError();
        // An error libtiff reported, even one raised while closing, makes the result false
        // although each row was accepted.
        ok = ok && error.isEmpty();
        // When libtiff gave no message, the device's own text serves as the reason.
        if (!ok && error.isEmpty())
            error = device.errorString();
    }
    // Assigned on success too, where it clears any text the caller's string held.
    if (errorString)
        *errorString = error;
    return ok;
}

PreviewTiffResult SavePreviewTiff(const QString& path, const QImage& picture, QString* errorString)
{
    // Set once SafeSave hands over a device to write to. If it is still false after a failure, no
    // encoding was started and the result is CannotCreate; a failure at any later point, in the
    // encoder or in SafeSave afterwards, counts as WriteFailed.
    bool created = false;
    const bool written = SafeSave::WriteFileWith(
        path,
        [&](QIODevice& device, QString* reason) {
            created = true;
            return WriteRGBTiff(device, picture, reason);
        },
        errorString);
    if (written)
        return PreviewTiffResult::Written;
    return created ? PreviewTiffResult::WriteFailed : PreviewTiffResult::CannotCreate;
}

QString CantWriteImageFileMessage(const QString& path)
{
    // Only the last part of the path is shown, without its folders.
    return CheckerStrings::kErrCantWriteImageFile() + QFileInfo(path).fileName();
}
