/*
 * Offers left presses to the handler, whose answer decides whether the event stops here or passes
 * to the parent widget.
 */
#include "mainwindow/CaptionLabel.h"

#include <QMouseEvent>

CaptionLabel::CaptionLabel(QWidget* parent) : QLabel(parent)
{
    // Keeps Qt from reading a caption as rich text.
    setTextFormat(Qt::PlainText);
}

void CaptionLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !fMouseDown) {
        QLabel::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (fMouseDown(p.x(), p.y()))
        event->accept();
    else
        event->ignore();
}
