/*
 * Paints the whole area in the fill colour, then lays the border over it as four strips along the
 * edges. The setters only store a value and schedule the repaint.
 */
#include "mainwindow/RectangleControl.h"

#include <QPainter>

#include <algorithm>

RectangleControl::RectangleControl(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void RectangleControl::SetFillColor(QRgb colour)
{
    fFillColor = colour;
    update();
}

void RectangleControl::SetBorderWidth(qint64 width)
{
    fBorderWidth = width;
    update();
}

void RectangleControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, h, QColor(qRed(fFillColor), qGreen(fFillColor), qBlue(fFillColor)));
    // Limits the width before narrowing it to int: on a 20 x 10 control a width of 50 becomes 20,
    // which covers everything, and a negative width becomes 0, which leaves the fill alone.
    const int border = int(std::clamp<qint64>(fBorderWidth, 0, std::max(w, h)));
    if (border == 0)
        return;
    const QColor edge(qRed(fBorderColor), qGreen(fBorderColor), qBlue(fBorderColor));
    painter.fillRect(0, 0, w, border, edge);
    painter.fillRect(0, h - border, w, border, edge);
    painter.fillRect(0, 0, border, h, edge);
    painter.fillRect(w - border, 0, border, h, edge);
}
