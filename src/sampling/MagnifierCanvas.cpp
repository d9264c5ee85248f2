/*
 * Averages a square of the preview picture on request and shows the last result as label text.
 * HookInto has to supply the state and the host first; until then colour queries run without a
 * picture and painting does nothing. GetAveragedRGB keeps its colour and channel sums in members
 * that the label text and accessors read later, so each call replaces the previous result.
 */
#include "sampling/MagnifierCanvas.h"

#include "sampling/CheckerProofCanvas.h"
#include "sampling/PatchSampler.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>

MagnifierCanvas::MagnifierCanvas(QWidget* parent)
    : QWidget(parent)
{
    // The buffer the magnifier paints: blank, at the canvas's design size.
    fPicture = QImage(100, 100, QImage::Format_RGB32);
    // A QImage built from a size starts with uninitialised pixels, so it must be filled before the
    // first paint.
    fPicture.fill(Qt::white);
}

void MagnifierCanvas::HookInto(PreviewState* state, PreviewHost* owner)
{
    // A null for either argument clears both, which lets the other methods test fOwner alone
    // before dereferencing fState.
    fState = owner ? state : nullptr;
    fOwner = state ? owner : nullptr;
}

void MagnifierCanvas::FollowMe(qint64 /*x*/, qint64 /*y*/)
{
}

QRgb MagnifierCanvas::GetThisGridColor(qint64 cx, qint64 cy) const
{
    const QImage* picture = fOwner ? fState->PictureToDraw() : nullptr;
    const CheckerProofCanvas* canvas = fOwner ? fOwner->Controls().fOurCanvas : nullptr;
    if (!picture || !canvas)
        return fOutOfBoundsColor;
    return SquareCellColor(*picture, canvas->width(), canvas->height(), cx, cy);
}

QRgb MagnifierCanvas::GetAveragedRGB(qint64 x, qint64 y, qint64 n)
{
    const QImage* picture = fOwner ? fState->PictureToDraw() : nullptr;
    const CheckerProofCanvas* canvas = fOwner ? fOwner->Controls().fOurCanvas : nullptr;
    // Without a preview the square lies off the picture by definition.
    const qint64 canvasWidth = canvas ? canvas->width() : 0;
    const qint64 canvasHeight = canvas ? canvas->height() : 0;
    ChannelSums sums;
    fAveragedColor = AverageSquare(picture, canvasWidth, canvasHeight, x, y, n, &sums);
    fRSum = sums.r;
    fGSum = sums.g;
    fBSum = sums.b;
    return fAveragedColor;
}

QString MagnifierCanvas::AverageLabelText() const
{
    return QStringLiteral("Avg = (%1, %2, %3)")
        .arg(qRed(fAveragedColor))
        .arg(qGreen(fAveragedColor))
        .arg(qBlue(fAveragedColor));
}

void MagnifierCanvas::paintEvent(QPaintEvent* /*event*/)
{
    if (!fOwner || fPicture.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(rect(), fPicture);
    // GetAveragedRGB requests no repaint, so its result reaches the label with the next paint
    // event.
    if (QLabel* label = fOwner->Controls().fAverageText)
        label->setText(AverageLabelText());
}
