#pragma once

#include <QtGlobal>

// The grid frame the user fits over the chart, in preview pixels.
struct GridFrame
{
    qint64 offsetX = 0;
    qint64 offsetY = 0;
    qint64 width = 0;
    qint64 height = 0;

    bool operator==(const GridFrame&) const = default;
};

// Drag kinds: 0 interior (move), 1 top-left, 2 top, 3 top-right, 4 right,
// 5 bottom-right, 6 bottom, 7 bottom-left, 8 left.
enum GridDragKind : qint64 {
    kDragMove = 0,
    kDragTopLeft = 1,
    kDragTop = 2,
    kDragTopRight = 3,
    kDragRight = 4,
    kDragBottomRight = 5,
    kDragBottom = 6,
    kDragBottomLeft = 7,
    kDragLeft = 8,
};

// Width of the bands along the canvas's edges that act as handles.
inline constexpr qint64 kDragBandWidth = 24;

// The kind a press at (x, y) of a canvas of the given size would drag. The
// bands follow the canvas's edges, not the frame's.
qint64 GridDragKindAt(qint64 x, qint64 y, qint64 canvasWidth, qint64 canvasHeight);

// The frame for a drag of (dx, dy): the sides the kind moves are computed
// from the frame saved at the press, the others keep their current values. A
// kind outside 0..8 changes nothing; no bounds are applied.
GridFrame ApplyGridDrag(qint64 kind, const GridFrame& saved, const GridFrame& current, qint64 dx, qint64 dy);
