#include "preferences/PathLabel.h"

#include "foundation/Globals.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>

#include <algorithm>

namespace {

// How many characters from `from` fit in `width`; at least one, so that a
// line never stays empty, and never half of a surrogate pair.
qsizetype FittingLength(const QString& text, qsizetype from, const QFontMetrics& metrics, int width)
{
    qsizetype end = from;
    while (end < text.size()) {
        qsizetype next = end + 1;
        if (text.at(end).isHighSurrogate() && next < text.size() && text.at(next).isLowSurrogate())
            ++next;
        if (end > from && metrics.horizontalAdvance(text.mid(from, next - from)) > width)
            break;
        end = next;
    }
    return end - from;
}

} // namespace

PathLabel::PathLabel(QWidget* parent) : QLabel(parent)
{
    // Paths come from the user's disks: never read them as markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void PathLabel::SetPath(const QString& path)
{
    fPath = path;
    UpdateShownText();
}

QString PathLabel::ShownText(const QString& path, const QFont& font, int width, int maxLines)
{
    const QFontMetrics metrics(font);
    if (width <= 0 || maxLines <= 1 || path.isEmpty())
        return metrics.elidedText(path, Qt::ElideMiddle, std::max(width, 1));

    QStringList lines;
    qsizetype from = 0;
    while (from < path.size() && lines.size() < maxLines - 1) {
        qsizetype length = FittingLength(path, from, metrics, width);
        if (from + length < path.size()) {
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), from + length - 1);
            if (slash >= from + length / 2)
                length = slash + 1 - from;
        }
        lines.append(path.mid(from, length));
        from += length;
    }
    if (from < path.size()) {
        const QString rest = path.mid(from);
        // The last line keeps the end of the path; "…" stands for whatever
        // of the middle did not fit.
        lines.append(metrics.horizontalAdvance(rest) <= width ? rest
                                                              : metrics.elidedText(rest, Qt::ElideLeft, width));
    }
    return lines.join(QLatin1Char('\n'));
}

void PathLabel::UpdateShownText()
{
    const QRect area = contentsRect();
    const int lineSpacing = std::max(1, QFontMetrics(font()).lineSpacing());
    setText(ShownText(Globals::ShownPath(fPath), font(), area.width(), std::max(1, area.height() / lineSpacing)));
}

void PathLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    UpdateShownText();
}

void PathLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        UpdateShownText();
}
