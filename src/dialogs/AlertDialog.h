#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The application's modal message box: the lozenge, the message in grey, OK
// at the bottom right, on request Cancel to its left and a "Don't show this
// again" box at the bottom left. The message is shown exactly as passed.
//
// Use: construct (the window shows itself), ShowModal(), then DidCancel() and,
// when the box was offered, DontShow(). OK and Cancel only hide the window;
// releasing it is the opener's business. Return and Enter press OK; Escape
// does nothing; a close from the window manager counts as Cancel when Cancel
// is offered and is refused otherwise.
class AlertDialog : public QDialog
{
    Q_OBJECT

public:
    // The box and its label hidden; Cancel shown only when asked for.
    AlertDialog(const QString& message, bool withCancel);
    // The box and its label shown, the box starting in the given state.
    AlertDialog(const QString& message, bool dontShowInitially, bool withCancel);
    ~AlertDialog() override;

    // Runs the window modally until OK or Cancel hides it.
    void ShowModal();

    // True when the user pressed Cancel, false after OK.
    bool DidCancel() const;
    // The box's state when OK or Cancel was pressed (before that, its initial state).
    bool DontShow() const;

    QLabel* AlertCanvas() const;
    QLabel* AlertText() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;
    QCheckBox* DontShowBox() const;
    QLabel* DontShowText() const;

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildWindow();
    void Layout();
    void CreateControls();
    void Event_Open();
    void OKButton_Action();
    void CancelButton_Action();
    bool DontShowText_MouseDown();

    bool fCancelled = false;
    bool fDontShowChecked = false;

    QLabel* fAlertCanvas = nullptr;
    QLabel* fAlertText = nullptr;
    QPushButton* fOKButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QCheckBox* fDontShowBox = nullptr;
    QLabel* fDontShowText = nullptr;
};
