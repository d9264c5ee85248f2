#pragma once

#include "foundation/LabColor.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QString>

#include <array>
#include <utility>

class QIODevice;

// The two exports of the target's state for inspection: the picture the
// preview shows as a TIFF file, and a listing of the chart squares' marker
// colours and photo Lab values as text. Both replace a file only once the new
// one is complete: a failed write leaves the old file as it was.

// What the listing takes from one chart square.
struct ListedSquare
{
    QRgb fillColor = qRgb(0, 0, 0); // the colour its marker shows
    LabColor photoLab;
};

// The 48 squares of the 6-row, 8-column chart; index = row * 8 + column.
using ListedSquares = std::array<ListedSquare, 48>;

// The names the save dialogs offer: "<picture name> <count>.tif" and
// "RGB-Lab values <count>.txt".
QString PreviewTiffFileName(const QString& previewPictureName, qint64 savedPictureCount);
QString RGBLabListingFileName(qint64 savedRGBsCount);

// Whether a listed number carries a minus sign when negative: a and b do,
// L (formatted as "###.0", a pattern with no sign) prints its magnitude only.
enum class LabSign { Shown, Dropped };

// One Lab component to one decimal, without leading zeros and, with
// LabSign::Shown, with a minus sign for negative values: 52.34 -> "52.3",
// 0.46 -> ".5", -3.21 -> "-3.2", 0 -> ".0". A value that rounds to zero prints
// without a sign.
QString FormatLabComponent(double value, LabSign sign = LabSign::Shown);

// The listing: the RGB half, then the Lab half, each with a block of eight
// lines per chart row. Lines end in "\n".
QByteArray RGBLabListing(const ListedSquares& squares);

// Writes the listing to `path`, replacing any file there. False with the
// reason in `errorString` when the file cannot be created or written.
bool WriteRGBLabListing(const QString& path, const ListedSquares& squares, QString* errorString = nullptr);

// Writes `picture` as an 8-bit RGB TIFF to `device`, which must be open for
// writing and able to seek. False with libtiff's reason in `errorString` when
// the picture is null or the device refuses the data.
bool WriteRGBTiff(QIODevice& device, const QImage& picture, QString* errorString = nullptr);

enum class PreviewTiffResult {
    Written,
    // No file could be started at the place: nothing written, nothing shown.
    CannotCreate,
    // The picture could not be written: the caller shows
    // CantWriteImageFileMessage.
    WriteFailed,
};

// Saves the preview picture as a TIFF file at `path`, replacing any file there.
PreviewTiffResult SavePreviewTiff(const QString& path, const QImage& picture, QString* errorString = nullptr);

// "Can't write image file " followed by the file's name.
QString CantWriteImageFileMessage(const QString& path);
