#pragma once

#include "dialogs/LozengeDialog.h"

// The application's modal message box: the lozenge, the message in grey, OK
// at the bottom right, on request Cancel to its left and a "Don't show this
// again" box at the bottom left. The message is shown as passed, except that
// the paths in a message too long for the box are shortened in the middle.
//
// Use: construct (the window shows itself), ShowModal(), then DidCancel() and,
// when the box was offered, DontShow(). OK and Cancel only hide the window;
// releasing it is the opener's business. Return and Enter press OK; Escape
// does nothing; a close from the window manager counts as Cancel when Cancel
// is offered and is refused otherwise.
class AlertDialog : public LozengeDialog
{
    Q_OBJECT

public:
    // The box and its label hidden; Cancel shown only when asked for.
    AlertDialog(const QString& message, bool withCancel);
    // The box and its label shown, the box starting in the given state.
    AlertDialog(const QString& message, bool dontShowInitially, bool withCancel);
    ~AlertDialog() override;

    // True when the user pressed Cancel, false after OK.
    bool DidCancel() const;

    QLabel* AlertText() const;

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowMessage(const QString& message, bool withCancel);
};
