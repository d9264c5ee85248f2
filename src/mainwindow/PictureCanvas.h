#pragma once

#include <QImage>
#include <QWidget>

// A canvas that shows one picture as its backdrop, from its top-left corner.
// Transparent parts of the picture let the window show through; the canvas
// paints nothing else and never takes the keyboard focus.
class PictureCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    void SetBackdrop(const QImage& picture);
    const QImage& Backdrop() const { return fBackdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage fBackdrop;
};
