#pragma once

#include <QImage>
#include <QRgb>
#include <QWidget>
#include <QtGlobal>

class PreviewHost;
struct PreviewState;

// The sampler: averages an n x n square of the picture the preview shows.
// The patch sampling asks it once per patch; the magnifier group shows it,
// and its paint writes the last average into the window's AverageText.
class MagnifierCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit MagnifierCanvas(QWidget* parent = nullptr);

    // The window the canvas works for: its state and its host, both or neither.
    void HookInto(PreviewState* state, PreviewHost* owner);
    void Redraw() {}
    // Not part of the working system: nothing moves the magnifier.
    void FollowMe(qint64 x, qint64 y);

    // The mean colour of the n x n square (n odd, 3 to 13) centred on the
    // preview point (x, y), each channel's mean rounded up. Cells outside the
    // preview count as black; a square entirely off the picture, or no
    // picture (or no owner) at all, gives the out-of-preview colour (red). The
    // result is also kept for AveragedColor and the label.
    QRgb GetAveragedRGB(qint64 x, qint64 y, qint64 n);
    // The colour of one cell of the square, as GetAveragedRGB counts it.
    QRgb GetThisGridColor(qint64 cx, qint64 cy) const;

    QRgb AveragedColor() const { return fAveragedColor; }
    // The red channel's sum over the square of the last average.
    qint64 RSum() const { return fRSum; }

    // "Avg = (r, g, b)" for the last average.
    QString AverageLabelText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PreviewState* fState = nullptr;
    PreviewHost* fOwner = nullptr;
    QImage fPicture;
    QRgb fAveragedColor = qRgb(0, 0, 0);
    qint64 fRSum = 0;
    qint64 fGSum = 0;
    qint64 fBSum = 0;
    QRgb fOutOfBoundsColor = qRgb(0, 0, 0);
    QRgb fOutOfPreviewColor = qRgb(255, 0, 0);
};
