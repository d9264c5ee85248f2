/*
 * Computes where the preview canvas, its four handles and the path label go, without touching a
 * widget. The canvas position comes first, since the handles are derived from it; the label
 * depends on the area alone. Centred positions are worked out in double and cut to whole pixels by
 * Trunc.
 */
#include "sampling/PreviewPlacement.h"

#include <cmath>

namespace {

qint64 Trunc(double v)
{
    // Cuts towards zero, so 199.5 becomes 199 and -3.5 becomes -3.
    return static_cast<qint64>(std::trunc(v));
}

} // namespace

PreviewPlacement PlacePreview(QSize preview, const PreviewArea& area, QSize handleLeftSize, QSize handleRightSize,
                              QSize handleTopSize, QSize handleBottomSize, qint64 pathLabelHeight)
{
    PreviewPlacement p;
    const double w = preview.width();
    const double h = preview.height();
    const double L = static_cast<double>(area.left);
    const double R = static_cast<double>(area.right);
    const double T = static_cast<double>(area.top);
    const double B = static_cast<double>(area.bottom);
    p.isWide = preview.height() <= preview.width();
    qint64 left = 0;
    qint64 top = 0;
    if (p.isWide) {
        left = area.left;
        // With limits 100 and 700 and a height of 401 this is 100 + 300 - 200.5 = 199.5, so top is
        // 199. A preview taller than the area starts above its top limit.
        top = Trunc(T + (B - T) / 2.0 - h / 2.0);
    } else {
        top = area.top;
        left = Trunc(L + (R - L) / 2.0 - w / 2.0);
    }
    p.canvas = QRect(static_cast<int>(left), static_cast<int>(top), preview.width(), preview.height());

    const qint64 gap = 2;
    const double x = static_cast<double>(left);
    const double y = static_cast<double>(top);
    // The handle's own width is taken off as well: with left = 50 and a width of 10 it starts at
    // 38 and ends 2 pixels short of the canvas.
    p.handleLeft = QPoint(static_cast<int>(left - handleLeftSize.width() - gap),
                          static_cast<int>(Trunc(y + h / 2.0 - handleLeftSize.height() / 2.0)));
    // Shares the left handle's y, so it is centred by that handle's height; the bottom handle
    // takes its x from the top one in the same way.
    p.handleRight = QPoint(static_cast<int>(left + preview.width() + gap), p.handleLeft.y());
    p.handleTop = QPoint(static_cast<int>(Trunc(x + w / 2.0 - handleTopSize.width() / 2.0)),
                         static_cast<int>(top - handleTopSize.height() - gap));
    p.handleBottom = QPoint(p.handleTop.x(), static_cast<int>(top + preview.height() + gap));
    (void)handleRightSize;
    (void)handleBottomSize;

    p.pathLabel = QRect(static_cast<int>(area.left), static_cast<int>(area.bottom + 22),
                        static_cast<int>(area.right - area.left), static_cast<int>(pathLabelHeight));
    return p;
}
