/*
 * Stores the given picture and schedules a repaint, which draws it at the origin; a null picture
 * leaves the canvas unpainted.
 */
#include "mainwindow/PictureCanvas.h"

#include <QPainter>

PictureCanvas::PictureCanvas(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureCanvas::SetBackdrop(const QImage& picture)
{
    fBackdrop = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent*)
{
    if (fBackdrop.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(0, 0, fBackdrop);
}
