#pragma once

#include <QLabel>
#include <QStringList>

class QFont;

// A label for outside text (paths, file and profile names): always plain
// text, broken into lines at word boundaries or, for a word longer than a
// line (a path), anywhere; when the text needs more lines than the label's
// height holds, its middle gives way to an ellipsis, so both the start and the
// end (the file name) of a path stay readable. text() keeps the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The lines as drawn.
    QStringList DisplayedLines() const;

    // The lines of `text` in `font` for a box of `width` pixels that holds
    // at most `maxLines` lines (at least one).
    static QStringList FitLines(const QString& text, const QFont& font, int width, int maxLines);

protected:
    void paintEvent(QPaintEvent* event) override;
};
