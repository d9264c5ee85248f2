/*
 * Paints plain, word-wrapping text itself with a wrap mode that may also break inside a word, and
 * leaves other labels to QLabel.
 */
#include "dialogs/MessageLabel.h"

#include <QPainter>
#include <QTextOption>

void MessageLabel::paintEvent(QPaintEvent* event)
{
    if (textFormat() != Qt::PlainText || !wordWrap()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // indent() is -1 while unset, which must not shrink the inset.
    const int inset = margin() + qMax(indent(), 0);
    painter.drawText(QRectF(contentsRect().adjusted(inset, margin(), -inset, -margin())), text(), option);
}
