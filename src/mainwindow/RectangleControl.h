#pragma once

#include <QRgb>
#include <QWidget>
#include <QtGlobal>

// A plain rectangle control: a fill with a border of its own colour and
// width. The main window uses four, never shown, whose design places mark the
// limits of the preview area.
class RectangleControl : public QWidget
{
    Q_OBJECT

public:
    explicit RectangleControl(QWidget* parent = nullptr);

    void SetFillColor(QRgb colour);
    void SetBorderWidth(qint64 width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRgb fFillColor = qRgb(255, 255, 255);
    QRgb fBorderColor = qRgb(0, 0, 0);
    qint64 fBorderWidth = 1;
};
