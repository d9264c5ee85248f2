#pragma once

#include <QImage>
#include <QRgb>
#include <QtGlobal>

// Colour given to a cell of the square outside the preview.
inline constexpr QRgb kOutOfBoundsColor = 0xFF000000u;
// Result for a square lying off the picture, or when there is no picture.
inline constexpr QRgb kOutOfPreviewColor = 0xFFFF0000u;
// The sampling averages squares of this many pixels a side.
inline constexpr qint64 kSampleSquareSize = 13;

struct ChannelSums
{
    qint64 r = 0;
    qint64 g = 0;
    qint64 b = 0;
};

// The mean colour of the n x n square centred on (x, y) of a preview of
// canvasWidth x canvasHeight showing `picture`: each channel's sum over the
// n * n cells divided by n * n and rounded up. Cells outside the canvas (or
// outside the picture) count as black. The whole square is refused, giving
// kOutOfPreviewColor, when x + n/2 < 0, y + n/2 < 0, x > width + n/2 or
// y > height + n/2 of the picture, and when there is no picture. `sums`
// receives the channel sums (zero for a refused square).
QRgb AverageSquare(const QImage* picture, qint64 canvasWidth, qint64 canvasHeight, qint64 x, qint64 y,
                   qint64 n, ChannelSums* sums = nullptr);

// The colour of cell (cx, cy) as the average counts it.
QRgb SquareCellColor(const QImage& picture, qint64 canvasWidth, qint64 canvasHeight, qint64 cx, qint64 cy);
