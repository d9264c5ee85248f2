/*
 * Draws a label's text itself, so that text too long for its box loses its middle, not its end.
 * Painting asks for the displayed lines, which are worked out from the current text, font and size
 * each time, so nothing stored can go stale. The fitting wraps the whole text first and searches
 * for a shorter one only when that has too many lines.
 */
#include "mainwindow/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

const QChar kEllipsis(0x2026);

QStringList WrapLines(const QString& text, const QFont& font, int width)
{
    QStringList lines;
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Both characters end a paragraph, so a "\r\n" pair leaves an empty line between its two
    // paragraphs.
    const QStringList paragraphs = QString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(width, 1));
            lines.append(paragraph.mid(line.textStart(), line.textLength()));
        }
        layout.endLayout();
    }
    return lines;
}

// An odd count gives the extra character to the start: keeping 5 of "abcdefgh" gives "abc…gh".
QString KeepEnds(const QString& text, qsizetype keep)
{
    const qsizetype head = (keep + 1) / 2;
    return text.left(head) + kEllipsis + text.right(keep - head);
}

} // namespace

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QStringList ElidedLabel::FitLines(const QString& text, const QFont& font, int width, int maxLines)
{
    maxLines = std::max(maxLines, 1);
    QStringList lines = WrapLines(text, font, width);
    if (lines.size() <= maxLines)
        return lines;
    // The longest text with its middle cut out that still fits.
    qsizetype low = 0;
    qsizetype high = text.size() - 1;
    while (low < high) {
        // Rounded up so that low = mid always moves on; with low 3 and high 4, rounding down would
        // give 3 again and again.
        const qsizetype mid = (low + high + 1) / 2;
        if (WrapLines(KeepEnds(text, mid), font, width).size() <= maxLines)
            low = mid;
        else
            high = mid - 1;
    }
    lines = WrapLines(KeepEnds(text, low), font, width);
    while (lines.size() > maxLines)
        lines.removeLast();
    return lines;
}

QStringList ElidedLabel::DisplayedLines() const
{
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    // Only whole lines count: a height of 50 at a spacing of 16 holds 3. A box lower than one line
    // still gets one.
    const int maxLines = std::max(1, area.height() / std::max(metrics.lineSpacing(), 1));
    return FitLines(text(), font(), area.width(), maxLines);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.setFont(font());
    const QFontMetrics metrics(font());
    const QRect area = contentsRect();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    int y = area.top();
    for (const QString& line : DisplayedLines()) {
        painter.drawText(QRect(area.left(), y, area.width(), metrics.lineSpacing()),
                         int(horizontal | Qt::AlignTop), line);
        y += metrics.lineSpacing();
    }
}
