#include "dialogs/MessageFit.h"

#include <QFontMetrics>
#include <QList>
#include <QRegularExpression>

#include <climits>

namespace MessageFit {

namespace {

struct Span
{
    qsizetype start;
    qsizetype length;
};

QList<Span> PathSpans(const QString& message)
{
    // A quoted path is taken whole, blanks and all; otherwise a path ends at
    // the first blank.
    static const QRegularExpression path(QStringLiteral("\"(/[^\"\\n]*)\"|(?<![\\w/.:\"])(/[^\\s\"]+)"));
    QList<Span> spans;
    for (const QRegularExpressionMatch& match : path.globalMatch(message)) {
        const int group = match.capturedLength(1) > 0 ? 1 : 2;
        spans.append({match.capturedStart(group), match.capturedLength(group)});
    }
    return spans;
}

QString WithPathsElided(const QString& message, const QList<Span>& spans, const QFontMetrics& metrics,
                        int width)
{
    QString result;
    qsizetype at = 0;
    for (const Span& span : spans) {
        result += message.mid(at, span.start - at);
        result += metrics.elidedText(message.mid(span.start, span.length), Qt::ElideMiddle, width);
        at = span.start + span.length;
    }
    return result + message.mid(at);
}

} // namespace

bool Fits(const QString& text, const QFont& font, const QSize& area)
{
    const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, area.width(), INT_MAX / 4),
                                                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    return needed.width() <= area.width() && needed.height() <= area.height();
}

QString ShortenPaths(const QString& message, const QFont& font, const QSize& area)
{
    if (Fits(message, font, area))
        return message;
    const QList<Span> spans = PathSpans(message);
    if (spans.isEmpty())
        return message;
    const QFontMetrics metrics(font);
    // A path no wider than a line never has to be broken inside a word; from
    // there each path is given less room until the whole message fits.
    const int shortest = metrics.horizontalAdvance(QStringLiteral("/…/")) * 4;
    QString shortened = message;
    for (int width = area.width(); width >= shortest; width -= qMax(1, metrics.averageCharWidth())) {
        shortened = WithPathsElided(message, spans, metrics, width);
        if (Fits(shortened, font, area))
            return shortened;
    }
    return shortened;
}

} // namespace MessageFit
