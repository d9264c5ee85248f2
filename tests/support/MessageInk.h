#pragma once

// Whether a message box's text fits its label, found by painting it: the
// text is drawn as the box draws it into a label of the same width and far
// more height, and the lowest row that took ink must lie inside the box's
// label.

#include "dialogs/MessageLabel.h"

#include <QImage>
#include <QLabel>

// The height the text of `label` takes when painted at its width.
inline int PaintedTextHeight(const QLabel* label)
{
    MessageLabel probe;
    probe.setTextFormat(label->textFormat());
    probe.setWordWrap(label->wordWrap());
    probe.setAlignment(label->alignment());
    probe.setFont(label->font());
    probe.setMargin(label->margin());
    QPalette palette = probe.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    probe.setPalette(palette);
    probe.setAutoFillBackground(true);
    probe.setText(label->text());
    probe.resize(label->width(), 4000);
    const QImage painted = probe.grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = painted.height() - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(painted.constScanLine(y));
        for (int x = 0; x < painted.width(); ++x)
            if (qGray(row[x]) < 160)
                return y + 1;
    }
    return 0;
}

// Whether the painted text ends inside the label, with its width and the
// font's metrics saying the same.
inline bool TextFitsLabel(const QLabel* label)
{
    const QRect area = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(area, Qt::TextWordWrap | label->alignment(), label->text());
    return PaintedTextHeight(label) <= area.height() && needed.height() <= area.height()
           && needed.width() <= area.width();
}
