#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

// The modal yes-or-no question: the twin of the message box, with the
// question and both captions set after construction. The right-hand button
// (OKButton) answers yes, the left-hand one (CancelButton) answers no.
//
// Use: construct (the window shows itself), SetPrompt, SetNoYesButtons, then
// GetResponse, which runs the window modally. Escape and a close from the
// window manager answer no; no button is the default, so Return and Enter do
// nothing. The buttons only hide the window; releasing it is the opener's
// business.
class YesOrNoDialog : public QDialog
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
    // The box's state when the user answered (before that, its initial state).
    bool DontShow() const;

    // Runs the window modally until one of the buttons hides it.
    void ShowModal();

    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;
    QLabel* PromptText() const;
    QLabel* AlertCanvas() const;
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

    bool fResponse = false;
    bool fDontShowChecked = false;

    QPushButton* fOKButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QLabel* fPromptText = nullptr;
    QLabel* fAlertCanvas = nullptr;
    QCheckBox* fDontShowBox = nullptr;
    QLabel* fDontShowText = nullptr;
};
