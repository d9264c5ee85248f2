#pragma once

#include <QLabel>
#include <QtGlobal>

#include <functional>

// The caption beside a check box or radio button. A press on it is handed to
// its window, which sets the control beside it, so a click on the words acts
// as a click on the control.
class CaptionLabel : public QLabel
{
    Q_OBJECT

public:
    // Gets the point of the press in the label's own coordinates; true keeps
    // the press for the label, false lets it go on to what lies below.
    using MouseDownHandler = std::function<bool(qint64 x, qint64 y)>;

    explicit CaptionLabel(QWidget* parent = nullptr);

    void SetMouseDownHandler(MouseDownHandler handler) { fMouseDown = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    MouseDownHandler fMouseDown;
};
