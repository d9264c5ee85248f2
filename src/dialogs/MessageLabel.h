#pragma once

#include <QLabel>

// The text of a message: a plain-text label that wraps between words and,
// where one word is wider than the label, inside that word. Messages name
// files by their full paths, which hold no blanks; QLabel breaks only between
// words and would cut such a path off at the label's edge. text() stays the
// message as given.
class MessageLabel : public QLabel
{
    Q_OBJECT

public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override;
};
