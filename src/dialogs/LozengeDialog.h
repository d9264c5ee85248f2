#pragma once

#include <QDialog>
#include <QRect>
#include <QSize>

class QCheckBox;
class QLabel;
class QPushButton;

// What the message box and the yes-or-no question have in common: a modal
// window with the lozenge at the top left, a grey message beside it, OK (the
// right-hand button) and Cancel at the bottom right, and a "Don't show this
// again" box with its label at the bottom left, hidden until offered. The
// buttons only record the answer and the box's state and hide the window;
// releasing it is the opener's business. Each box places the controls at its
// own coordinates and decides what Escape and a close mean.
class LozengeDialog : public QDialog
{
    Q_OBJECT

public:
    // Where a box puts its window size and its controls (the lozenge stands
    // at the same place in both).
    struct Placement
    {
        QSize window;
        QRect message;
        QRect okButton;
        QRect cancelButton;
        QRect dontShowBox;
        QRect dontShowText;
        // The question makes its buttons, then the message, then the
        // lozenge; the message box the other way round. The order is the
        // controls' order among the window's children and in the tab chain.
        bool buttonsFirst = false;
    };

    ~LozengeDialog() override;

    // Runs the window modally until one of the buttons hides it.
    void ShowModal();

    // The box's state when a button was pressed (before that, its initial state).
    bool DontShow() const;

    QLabel* AlertCanvas() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;
    QCheckBox* DontShowBox() const;
    QLabel* DontShowText() const;

protected:
    enum class Answer { None, OK, Cancel };

    // Builds the window; the message label gets the object name `messageName`.
    LozengeDialog(const Placement& placement, const QString& messageName);

    // Shows the box and its label, starting in `checked`, or hides both.
    void OfferDontShow(bool offered, bool checked);

    Answer GivenAnswer() const { return fAnswer; }
    QLabel* MessageText() const { return fMessageText; }

    void OKButton_Action();
    void CancelButton_Action();

    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Layout(QSize size);
    void CreateControls(const Placement& placement, const QString& messageName);
    void Event_Open();
    bool DontShowText_MouseDown();

    Answer fAnswer = Answer::None;
    bool fDontShowChecked = false;

    QLabel* fAlertCanvas = nullptr;
    QLabel* fMessageText = nullptr;
    QPushButton* fOKButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QCheckBox* fDontShowBox = nullptr;
    QLabel* fDontShowText = nullptr;
};
