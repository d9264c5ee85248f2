#pragma once

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

// The main window's content area: fixed at the design size, it paints the
// window's background colour (while it has one) and its backdrop picture,
// and holds every control at its design coordinates.
class ContentArea : public QWidget
{
    Q_OBJECT

public:
    explicit ContentArea(QWidget* parent = nullptr);

    void SetBackColor(std::optional<QColor> colour);
    std::optional<QColor> BackColor() const { return fBackColor; }
    void SetBackdrop(const QImage& picture);
    const QImage& Backdrop() const { return fBackdrop; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> fBackColor;
    QImage fBackdrop;
};
