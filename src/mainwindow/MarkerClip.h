#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRegion>

class QWidget;

// Keeps the patch markers inside the preview canvas. A grid may lie partly
// outside the preview (it keeps its offsets when a photo of another shape
// opens), but what lies outside is not drawn there: the part of a marker
// beyond the canvas is masked off, so it covers neither the instructions nor
// the output buttons and takes none of their clicks. The markers and the
// canvas share one parent; the marker widgets keep their places and
// visibility, which the sampling reads.
class MarkerClip : public QObject
{
    Q_OBJECT

public:
    explicit MarkerClip(QWidget* canvas, QObject* parent = nullptr);

    // Clips `marker` from now on, as it moves, resizes or shows.
    void Track(QWidget* marker);

    // The part of `marker` that may be drawn, in its own coordinates, given
    // the canvas's place in their common parent.
    static QRegion VisiblePart(const QRect& markerGeometry, const QRect& canvasGeometry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(QWidget* marker) const;
    void ApplyAll() const;

    QPointer<QWidget> fCanvas;
    QList<QPointer<QWidget>> fMarkers;
};
