/*
 * Paints the three contents icons in code at 16 by 16 pixels. Each public function hands its paint
 * function to Drawn, which supplies a transparent image and an antialiased painter and wraps the
 * result as an icon. Nothing is cached, so every call paints anew.
 */
#include "help/HelpIcons.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 16;
const QColor kBlue(0x2f, 0x5f, 0xb3);
const QColor kDarkBlue(0x1d, 0x3c, 0x73);
const QColor kPaper(0xfb, 0xfb, 0xf8);
const QColor kInk(0x70, 0x70, 0x70);

QIcon Drawn(void (*paint)(QPainter&))
{
    QImage image(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is converted, so that no painting is
        // still open on it.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    return QIcon(QPixmap::fromImage(image));
}

void PaintClosedBook(QPainter& p)
{
    p.setPen(QPen(kDarkBlue, 1));
    p.setBrush(kPaper);
    // Edges lie on half pixels so that the one-pixel pen fills whole pixels: a line at 4.5 covers
    // 4 to 5 and stays sharp under antialiasing.
    p.drawRect(QRectF(4.5, 2.5, 9, 12));
    p.setBrush(kBlue);
    // The cover goes over the paper one pixel up and to the left, which leaves the paper's right
    // and lower edges visible.
    p.drawRect(QRectF(3.5, 1.5, 9, 12));
    p.setPen(QPen(kPaper, 1));
    p.drawLine(QPointF(6, 5), QPointF(10, 5));
}

void PaintOpenBook(QPainter& p)
{
    p.setPen(QPen(kDarkBlue, 1));
    p.setBrush(kBlue);
    p.drawRect(QRectF(0.5, 4.5, 15, 9));
    p.setBrush(kPaper);
    QPainterPath left;
    left.moveTo(1.5, 3.5);
    left.lineTo(7.5, 4.5);
    left.lineTo(7.5, 12.5);
    left.lineTo(1.5, 11.5);
    left.closeSubpath();
    QPainterPath right;
    right.moveTo(14.5, 3.5);
    right.lineTo(8.5, 4.5);
    right.lineTo(8.5, 12.5);
    right.lineTo(14.5, 11.5);
    right.closeSubpath();
    p.drawPath(left);
    p.drawPath(right);
}

void PaintSheet(QPainter& p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    for (const double y : {6.5, 8.5, 10.5, 12.5})
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

} // namespace

namespace HelpIcons {

QIcon BookBlue()
{
    return Drawn(PaintClosedBook);
}

QIcon BookBlueOpen()
{
    return Drawn(PaintOpenBook);
}

QIcon DocWhite()
{
    return Drawn(PaintSheet);
}

} // namespace HelpIcons
