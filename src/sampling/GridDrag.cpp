/*
 * Works out which part of the grid a pointer position drags and what frame results from the
 * pointer's travel. Neither function keeps state: the caller holds the kind and the frame saved at
 * the press and passes them in for each step.
 */
#include "sampling/GridDrag.h"

qint64 GridDragKindAt(qint64 x, qint64 y, qint64 canvasWidth, qint64 canvasHeight)
{
    // The limits are inclusive: a band of 10 on a canvas 200 wide would take in both x = 10 and x
    // = 190.
    const bool left = x <= kDragBandWidth;
    const bool right = x >= canvasWidth - kDragBandWidth;
    const bool top = y <= kDragBandWidth;
    const bool bottom = y >= canvasHeight - kDragBandWidth;
    // On a canvas too small for four separate bands the order decides.
    if (left && top)
        return kDragTopLeft;
    if (right && top)
        return kDragTopRight;
    if (left && bottom)
        return kDragBottomLeft;
    if (right && bottom)
        return kDragBottomRight;
    // The corners had to be tested first, since a corner point also lies in an edge band.
    if (top)
        return kDragTop;
    if (bottom)
        return kDragBottom;
    if (left)
        return kDragLeft;
    if (right)
        return kDragRight;
    return kDragMove;
}

GridFrame ApplyGridDrag(qint64 kind, const GridFrame& saved, const GridFrame& current, qint64 dx, qint64 dy)
{
    // Sides the kind does not move keep their current values, and an unknown kind returns the
    // frame unchanged.
    GridFrame f = current;
    switch (kind) {
    case kDragMove:
        f.offsetX = saved.offsetX + dx;
        f.offsetY = saved.offsetY + dy;
        break;
    case kDragTopLeft:
        // The offset and the size change by opposite amounts, which holds the far edge still:
        // offset 40 and width 300 with dx = 15 become 55 and 285, both ending at 340.
        f.offsetX = saved.offsetX + dx;
        f.width = saved.width - dx;
        f.offsetY = saved.offsetY + dy;
        f.height = saved.height - dy;
        break;
    case kDragTop:
        f.offsetY = saved.offsetY + dy;
        f.height = saved.height - dy;
        break;
    case kDragTopRight:
        f.offsetY = saved.offsetY + dy;
        f.height = saved.height - dy;
        f.width = saved.width + dx;
        break;
    case kDragRight:
        f.width = saved.width + dx;
        break;
    case kDragBottomRight:
        f.width = saved.width + dx;
        f.height = saved.height + dy;
        break;
    case kDragBottom:
        f.height = saved.height + dy;
        break;
    case kDragBottomLeft:
        f.offsetX = saved.offsetX + dx;
        f.width = saved.width - dx;
        f.height = saved.height + dy;
        break;
    case kDragLeft:
        f.offsetX = saved.offsetX + dx;
        f.width = saved.width - dx;
        break;
    default:
        break;
    }
    return f;
}
