/*
 * Averages the colour of an n x n square around a point of the preview. AverageSquare turns down
 * squares that lie off the picture, then adds up the cells channel by channel and has CeilOfMean
 * divide the sums. Black cells from beyond an edge still count in the divisor, so a square that
 * overlaps an edge is darkened by them.
 */
#include "sampling/PatchSampler.h"

#include <cmath>

namespace {

int CeilOfMean(qint64 sum, qint64 cells)
{
    // Rounds up: over 169 cells a sum of 169 gives 1, while 170 gives about 1.006 and so 2.
    const double mean = std::ceil(static_cast<double>(sum) / static_cast<double>(cells));
    if (mean < 0.0)
        return 0;
    if (mean > 255.0)
        return 255;
    return static_cast<int>(mean);
}

} // namespace

QRgb SquareCellColor(const QImage& picture, qint64 canvasWidth, qint64 canvasHeight, qint64 cx, qint64 cy)
{
    if (cx < 0 || cy < 0 || cx > canvasWidth - 1 || cy > canvasHeight - 1)
        return kOutOfBoundsColor;
    // The window keeps the canvas the size of its picture; should they ever
    // differ, a cell beyond the picture is off the preview as well.
    if (cx >= picture.width() || cy >= picture.height())
        return kOutOfBoundsColor;
    return picture.pixel(static_cast<int>(cx), static_cast<int>(cy));
}

QRgb AverageSquare(const QImage* picture, qint64 canvasWidth, qint64 canvasHeight, qint64 x, qint64 y, qint64 n,
                   ChannelSums* sums)
{
    ChannelSums s;
    // Cleared ahead of the early returns, so a refused square reports zeros.
    if (sums)
        *sums = s;
    const qint64 half = n / 2;
    if (x + half < 0 || y + half < 0)
        return kOutOfPreviewColor;
    if (!picture || picture->isNull() || n <= 0)
        return kOutOfPreviewColor;
    if (x > picture->width() + half || y > picture->height() + half)
        return kOutOfPreviewColor;

    // Cells run from x - m to x - m + n - 1: for n = 13 that is six on either side, for n = 4 one
    // before the centre and two after.
    const qint64 m = (n - 1) / 2;
    // Both formats hold a pixel as one QRgb, so rows can be read in place; other formats go
    // through pixel().
    const bool direct = picture->format() == QImage::Format_RGB32 || picture->format() == QImage::Format_ARGB32;
    for (qint64 i = 0; i < n; ++i) {
        const qint64 cy = y + i - m;
        const bool rowInside = cy >= 0 && cy < canvasHeight && cy < picture->height();
        const QRgb* line = (direct && rowInside) ? reinterpret_cast<const QRgb*>(picture->constScanLine(static_cast<int>(cy)))
                                                  : nullptr;
        for (qint64 j = 0; j < n; ++j) {
            const qint64 cx = x + j - m;
            QRgb c;
            if (line && cx >= 0 && cx < canvasWidth && cx < picture->width())
                c = line[cx];
            else
                c = SquareCellColor(*picture, canvasWidth, canvasHeight, cx, cy);
            s.r += qRed(c);
            s.g += qGreen(c);
            s.b += qBlue(c);
        }
    }
    if (sums)
        *sums = s;
    const qint64 cells = n * n;
    return qRgb(CeilOfMean(s.r, cells), CeilOfMean(s.g, cells), CeilOfMean(s.b, cells));
}
