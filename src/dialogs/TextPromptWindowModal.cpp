/*
 * Asks for one short line of text in a modal window and keeps the reply and whether it was
 * cancelled. Construction places the window over its parent's window or the active one, fills in
 * the prompt and the default text, and shows it. ShowModal then blocks until OK or Cancel hides
 * the window, after which the opener reads DidCancel and Reply. While the user types, a validator
 * corrects the text in place. Guarded operations pass fMyModuleNumber with a number of their own,
 * so the constructor sets that field first.
 */
#include "dialogs/TextPromptWindowModal.h"

#include "dialogs/DialogLook.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Guarded.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QValidator>

namespace {

// The position after the first `count` characters (code points) of `text`;
// its size when it holds no more.
qsizetype EndOfFirstCharacters(const QString& text, qsizetype count)
{
    qsizetype at = 0;
    for (qsizetype n = 0; n < count && at < text.size(); ++n) {
        // A surrogate pair is one character but two units. For "a", an emoji and "b", four units
        // in all, a count of 2 gives position 3. An unpaired half counts as one character here.
        const bool pair = text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return at;
}

QString FirstCharacters(const QString& text, int count)
{
    return text.left(EndOfFirstCharacters(text, count));
}

// QLineEdit's limit counts UTF-16 units, so 40 emoji would leave room for 24
// characters, not 32, and where a character no longer fits whole the field
// keeps the first half of it. The field's own limit is therefore set to
// two units a character, and this validator keeps the limit in characters:
// it drops unpaired surrogates, and what no longer fits is dropped from
// just before the cursor, that is from the end of what was typed or pasted
// (as the field's limit drops the end of a paste).
class WholeCharactersValidator : public QValidator
{
public:
    WholeCharactersValidator(int maxCharacters, QObject* parent) : QValidator(parent), fMax(maxCharacters) {}

    // Works in two passes: the first copies the input without unpaired surrogates and counts its
    // characters, the second removes characters until the count is within fMax. The cursor is
    // carried along in newPos throughout.
    State validate(QString& input, int& pos) const override
    {
        QString whole;
        whole.reserve(input.size());
        int newPos = pos;
        qsizetype characters = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool pairedHigh =
                c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
            if (pairedHigh) {
                whole += c;
                // Advancing i here skips the low half, which the next round would otherwise take
                // for an unpaired one and drop.
                whole += input.at(++i);
                ++characters;
            } else if (c.isSurrogate()) {
                // A dropped unit ahead of the cursor pulls the cursor back by one: with a stray
                // half at index 1 and the cursor at 3, the cursor ends at 2.
                if (i < pos)
                    --newPos;
            } else {
                whole += c;
                ++characters;
            }
        }
        // Each round removes one character. With fMax 3, typing "xy" after the "a" of "abc" gives
        // "axybc" and cursor 3; "y" goes, then "x", leaving "abc" and cursor 1.
        for (; characters > fMax; --characters) {
            if (newPos > 0) {
                const bool pair = newPos >= 2 && whole.at(newPos - 1).isLowSurrogate()
                                  && whole.at(newPos - 2).isHighSurrogate();
                const int width = pair ? 2 : 1;
                whole.remove(newPos - width, width);
                newPos -= width;
            } else {
                // With nothing before the cursor the end of the text is cut instead: "abcd" with
                // the cursor at 0 and fMax 3 becomes "abc".
                whole.truncate(EndOfFirstCharacters(whole, characters - 1));
            }
        }
        // Both parameters are references through which QLineEdit takes over the corrected text and
        // cursor, so they must change together.
        if (whole != input) {
            input = whole;
            pos = newPos;
        }
        // Invalid would make the field undo the whole edit, so a paste that is too long would
        // vanish instead of being shortened. Empty text is acceptable too.
        return Acceptable;
    }

private:
    int fMax;
};

void CentreOver(QWidget* window, const QWidget* over)
{
    if (!over) {
        DialogLook::CentreOnMainScreen(window);
        return;
    }
    const QPoint centre = over->frameGeometry().center();
    // Integer halves: a 527 by 153 window over a frame centred at (960, 540) is moved to (697,
    // 464).
    window->move(centre.x() - window->width() / 2, centre.y() - window->height() / 2);
}

} // namespace

TextPromptWindowModal::TextPromptWindowModal(const QString& prompt, const QString& defaultText,
                                             QWidget* parent)
    : QDialog(parent)
{
    fMyModuleNumber = 17;
    RunGuarded(fMyModuleNumber, 1, [&] {
        BuildWindow();
        if (fProfileNameText->maxLength() != kMaxFieldLength)
            fProfileNameText->setMaxLength(kMaxFieldLength);
        // Cut by characters, so the default text cannot end in half of a surrogate pair that was
        // whole.
        const QString offered = FirstCharacters(defaultText, kMaxReplyLength);
        fPromptText->setText(prompt);
        fProfileNameText->setText(offered);
        show();
    });
}

TextPromptWindowModal::~TextPromptWindowModal() = default;

void TextPromptWindowModal::BuildWindow()
{
    Layout();
    CreateControls();
    Event_Open();
}

void TextPromptWindowModal::Layout()
{
    setWindowTitle(CheckerStrings::kEmptyString());
    DialogLook::MakeModalWindow(this, QSize(527, 153));
    // Without a parent the active window is used; if there is none either, CentreOver falls back
    // to the main screen.
    QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    CentreOver(this, over);
}

void TextPromptWindowModal::CreateControls()
{
    fIconCanvas = new QLabel(this);
    fIconCanvas->setObjectName(QStringLiteral("IconCanvas"));
    DialogLook::MakeLozengeCanvas(fIconCanvas);
    fIconCanvas->setGeometry(30, 26, 64, 87);

    fPromptText = new QLabel(this);
    fPromptText->setObjectName(QStringLiteral("PromptText"));
    DialogLook::MakeGreyLabel(fPromptText, 12, false, true);
    fPromptText->setGeometry(123, 26, 375, 28);

    fProfileNameText = new QLineEdit(this);
    fProfileNameText->setObjectName(QStringLiteral("ProfileNameText"));
    fProfileNameText->setFont(DialogLook::SystemFont(12));
    fProfileNameText->setFrame(false);
    fProfileNameText->setMaxLength(kMaxFieldLength);
    // QLineEdit does not take ownership of a validator, so the field is made its parent and
    // deletes it.
    fProfileNameText->setValidator(new WholeCharactersValidator(kMaxReplyLength, fProfileNameText));
    QPalette palette = fProfileNameText->palette();
    palette.setColor(QPalette::Text, QColor(0xDC, 0xDC, 0xDC));
    palette.setColor(QPalette::Base, QColor(0x3E, 0x3E, 0x3E));
    fProfileNameText->setPalette(palette);
    fProfileNameText->setGeometry(123, 67, 375, 22);
    connect(fProfileNameText, &QLineEdit::textChanged, this,
            &TextPromptWindowModal::ProfileNameText_TextChange);

    fOKButton = new QPushButton(this);
    fOKButton->setObjectName(QStringLiteral("OKButton"));
    DialogLook::MakePushButton(fOKButton, CheckerStrings::kOK());
    fOKButton->setGeometry(345, 111, 99, 22);
    connect(fOKButton, &QPushButton::clicked, this, &TextPromptWindowModal::OKButton_Action);

    fCancelButton = new QPushButton(this);
    fCancelButton->setObjectName(QStringLiteral("CancelButton"));
    DialogLook::MakePushButton(fCancelButton, CheckerStrings::kCancel());
    fCancelButton->setGeometry(217, 111, 99, 22);
    connect(fCancelButton, &QPushButton::clicked, this, &TextPromptWindowModal::CancelButton_Action);
}

void TextPromptWindowModal::Event_Open()
{
    RunGuarded(fMyModuleNumber, 4, [&] {
        fCancelled = false;
        fReply.clear();
    });
}

void TextPromptWindowModal::ShowModal()
{
    ModalAnswers::Exec(this);
}

bool TextPromptWindowModal::DidCancel()
{
    // The guarded body hands its result out through this local, which stays false if the body does
    // not get as far as the assignment.
    bool cancelled = false;
    RunGuarded(fMyModuleNumber, 2, [&] { cancelled = fCancelled; });
    return cancelled;
}

QString TextPromptWindowModal::Reply()
{
    QString reply;
    RunGuarded(fMyModuleNumber, 3, [&] { reply = fReply; });
    return reply;
}

// textChanged is sent for changes made in code as well as by typing, so the constructor's setText
// can also lead here.
void TextPromptWindowModal::ProfileNameText_TextChange()
{
    RunGuarded(fMyModuleNumber, 7, [&] {
        if (fProfileNameText->maxLength() != kMaxFieldLength)
            fProfileNameText->setMaxLength(kMaxFieldLength);
    });
}

void TextPromptWindowModal::OKButton_Action()
{
    RunGuarded(fMyModuleNumber, 6, [&] {
        fCancelled = false;
        // The reply is stored only here. Cancel leaves fReply alone, and OK on an empty field
        // gives an empty reply, so only DidCancel tells the two apart.
        fReply = fProfileNameText->text();
        hide();
    });
}

void TextPromptWindowModal::CancelButton_Action()
{
    RunGuarded(fMyModuleNumber, 5, [&] {
        fCancelled = true;
        hide();
    });
}

void TextPromptWindowModal::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}

// Escape: neither button is the cancel button.
void TextPromptWindowModal::reject() {}

// After OK the window is already hidden, so a later close skips the cancel branch and fCancelled
// stays false.
void TextPromptWindowModal::closeEvent(QCloseEvent* event)
{
    // The opener closes the window once it has hidden itself. A close forced
    // by the window manager while it runs must never pass for OK.
    if (isVisible())
        CancelButton_Action();
    event->accept();
}

QLabel* TextPromptWindowModal::IconCanvas() const { return fIconCanvas; }
QLabel* TextPromptWindowModal::PromptText() const { return fPromptText; }
QLineEdit* TextPromptWindowModal::ProfileNameText() const { return fProfileNameText; }
QPushButton* TextPromptWindowModal::OKButton() const { return fOKButton; }
QPushButton* TextPromptWindowModal::CancelButton() const { return fCancelButton; }
