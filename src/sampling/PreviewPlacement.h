#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>

// Where the photo opening puts the preview canvas, its four grid handles and
// the path label, given the limits of the preview area (the left edges of
// the left and right edge markers, the top edges of the top and bottom ones).
struct PreviewArea
{
    qint64 left = 0;   // L
    qint64 right = 0;  // R
    qint64 top = 0;    // T
    qint64 bottom = 0; // B
};

struct PreviewPlacement
{
    bool isWide = true; // height <= width
    QRect canvas;
    QPoint handleLeft;
    QPoint handleRight;
    QPoint handleTop;
    QPoint handleBottom;
    QRect pathLabel; // left, top and width; the height is the label's own
};

// A wide (or square) preview sits at the left limit, centred between the top
// and bottom limits; a tall one at the top limit, centred between the left
// and right limits. The handles stand 2 pixels outside the canvas, centred on
// its sides; the path label runs under the area.
PreviewPlacement PlacePreview(QSize preview, const PreviewArea& area, QSize handleLeftSize,
                              QSize handleRightSize, QSize handleTopSize, QSize handleBottomSize,
                              qint64 pathLabelHeight);
