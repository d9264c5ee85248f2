#pragma once

#include "dialogs/LozengeDialog.h"

// The modal yes-or-no question: the twin of the message box, with the
// question and both captions set after construction. The right-hand button
// (OKButton) answers yes, the left-hand one (CancelButton) answers no.
//
// Use: construct (the window shows itself), SetPrompt, SetNoYesButtons, then
// GetResponse, which runs the window modally. Escape and a close from the
// window manager answer no; no button is the default, so Return and Enter do
// nothing. The buttons only hide the window; releasing it is the opener's
// business.
class YesOrNoDialog : public LozengeDialog
{
    Q_OBJECT

public:
    // The box and its label hidden.
    YesOrNoDialog();
    // The box and its label shown, the box starting in the given state.
    explicit YesOrNoDialog(bool dontShowInitially);
    ~YesOrNoDialog() override;

    // Sets the question, shown exactly as passed (until then "????").
    void SetPrompt(const QString& question);
    // Captions of the left (no) and the right (yes) button.
    void SetNoYesButtons(const QString& noCaption, const QString& yesCaption);
    // Runs the window modally; true when the user answered yes.
    bool GetResponse();

    QLabel* PromptText() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void PrepareQuestion();
};
