#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The modal prompt for one line of text of at most 64 characters, such as the
// name of a preset: the lozenge, the prompt, the entry field with the offered
// default, Cancel and OK.
//
// Use: construct (the window shows itself), ShowModal(), DidCancel(), Reply()
// when not cancelled, then close() and release. OK and Cancel only hide the
// window. Neither button is the default or the cancel button: Return, Enter
// and Escape end nothing. A close from the window manager counts as Cancel.
// Errors in its operations go to the application's fatal-error exit under
// module 17.
class TextPromptWindowModal : public QDialog
{
    Q_OBJECT

public:
    // The most characters (code points) the field takes.
    static constexpr int kMaxReplyLength = 64;
    // The field's own limit, in UTF-16 units: room for kMaxReplyLength
    // characters of two units each; the characters are counted apart.
    static constexpr int kMaxFieldLength = 2 * kMaxReplyLength;

    // The prompt is shown exactly as passed; a default longer than 64
    // characters is offered as its first 64. The window opens centred over
    // `parent`, or over the active window when none is given.
    TextPromptWindowModal(const QString& prompt, const QString& defaultText,
                          QWidget* parent = nullptr);
    ~TextPromptWindowModal() override;

    // Runs the window modally until OK or Cancel hides it.
    void ShowModal();

    // True when the user pressed Cancel, false after OK.
    bool DidCancel();
    // The field's text as it stood when OK was pressed, untrimmed and possibly
    // empty; empty after Cancel.
    QString Reply();

    QLabel* IconCanvas() const;
    QLabel* PromptText() const;
    QLineEdit* ProfileNameText() const;
    QPushButton* OKButton() const;
    QPushButton* CancelButton() const;

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildWindow();
    void Layout();
    void CreateControls();
    void Event_Open();
    void ProfileNameText_TextChange();
    void OKButton_Action();
    void CancelButton_Action();

    qint64 fMyModuleNumber = 17;
    bool fCancelled = false;
    QString fReply;

    QLabel* fIconCanvas = nullptr;
    QLabel* fPromptText = nullptr;
    QLineEdit* fProfileNameText = nullptr;
    QPushButton* fOKButton = nullptr;
    QPushButton* fCancelButton = nullptr;
};
