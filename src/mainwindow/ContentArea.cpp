/*
 * Paints the window's ground: the setters store a colour or picture and request a repaint, which
 * draws the picture over the colour.
 */
#include "mainwindow/ContentArea.h"

#include <QPaintEvent>
#include <QPainter>

ContentArea::ContentArea(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void ContentArea::SetBackColor(std::optional<QColor> colour)
{
    fBackColor = colour;
    update();
}

void ContentArea::SetBackdrop(const QImage& picture)
{
    fBackdrop = picture;
    update();
}

void ContentArea::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (fBackColor)
        painter.fillRect(event->rect(), *fBackColor);
    // Drawn unscaled from the top left corner.
    if (!fBackdrop.isNull())
        painter.drawImage(0, 0, fBackdrop);
}
