/*
 * Keeps the masks of the tracked markers in step with the canvas through one event filter
 * installed on both. A move, resize or show of the canvas refreshes the whole list, while the same
 * event on a marker refreshes that marker alone. The filter only watches: events go on to the base
 * class and reach their widgets as usual.
 */
#include "mainwindow/MarkerClip.h"

#include <QEvent>
#include <QWidget>

MarkerClip::MarkerClip(QWidget* canvas, QObject* parent) : QObject(parent), fCanvas(canvas)
{
    if (fCanvas)
        fCanvas->installEventFilter(this);
}

void MarkerClip::Track(QWidget* marker)
{
    if (!marker)
        return;
    fMarkers.append(marker);
    marker->installEventFilter(this);
    // The marker may already be in place, with no event to come, so it is clipped at once.
    Apply(marker);
}

QRegion MarkerClip::VisiblePart(const QRect& markerGeometry, const QRect& canvasGeometry)
{
    // A 13 x 13 marker at (95, 10) on a canvas covering (0, 0) to (99, 99) keeps x 95 to 99, which
    // becomes the region (0, 0, 5, 13).
    return QRegion(markerGeometry.intersected(canvasGeometry)).translated(-markerGeometry.topLeft());
}

bool MarkerClip::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        if (watched == fCanvas)
            ApplyAll();
        else if (auto* marker = qobject_cast<QWidget*>(watched))
            Apply(marker);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void MarkerClip::Apply(QWidget* marker) const
{
    if (!fCanvas || !marker)
        return;
    const QRect geometry = marker->geometry();
    const QRegion visible = VisiblePart(geometry, fCanvas->geometry());
    if (visible == QRegion(marker->rect())) {
        if (!marker->mask().isEmpty())
            marker->clearMask();
    } else if (visible.isEmpty()) {
        // An empty mask would mean no mask at all: a region beside the
        // widget leaves nothing of it to draw or to click.
        marker->setMask(QRegion(-1, -1, 1, 1));
    } else {
        marker->setMask(visible);
    }
}

void MarkerClip::ApplyAll() const
{
    // A marker destroyed since Track leaves a null QPointer, which Apply skips.
    for (const QPointer<QWidget>& marker : fMarkers)
        Apply(marker);
}
