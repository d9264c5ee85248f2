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

// The field counts UTF-16 units; a cut that would split a surrogate pair
// drops the whole character instead of leaving half of it.
QString firstCharacters(const QString& text, int count)
{
    if (text.size() <= count)
        return text;
    QString cut = text.left(count);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// The field's limit counts UTF-16 units too, and where a typed or pasted
// character no longer fits whole it keeps the first half of it. This drops
// every unpaired surrogate, so the field only ever holds whole characters.
class WholeCharactersValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override
    {
        QString whole;
        whole.reserve(input.size());
        int newPos = pos;
        for (qsizetype i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            const bool pairedHigh =
                c.isHighSurrogate() && i + 1 < input.size() && input.at(i + 1).isLowSurrogate();
            if (pairedHigh) {
                whole += c;
                whole += input.at(++i);
            } else if (c.isSurrogate()) {
                if (i < pos)
                    --newPos;
            } else {
                whole += c;
            }
        }
        if (whole.size() != input.size()) {
            input = whole;
            pos = newPos;
        }
        return Acceptable;
    }
};

void centreOver(QWidget* window, const QWidget* over)
{
    if (!over) {
        DialogLook::CentreOnMainScreen(window);
        return;
    }
    const QPoint centre = over->frameGeometry().center();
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
        if (fProfileNameText->maxLength() != kMaxReplyLength)
            fProfileNameText->setMaxLength(kMaxReplyLength);
        const QString offered = firstCharacters(defaultText, kMaxReplyLength);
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
    QWidget* over = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
    centreOver(this, over);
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
    fProfileNameText->setMaxLength(kMaxReplyLength);
    fProfileNameText->setValidator(new WholeCharactersValidator(fProfileNameText));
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

void TextPromptWindowModal::ProfileNameText_TextChange()
{
    RunGuarded(fMyModuleNumber, 7, [&] {
        if (fProfileNameText->maxLength() != kMaxReplyLength)
            fProfileNameText->setMaxLength(kMaxReplyLength);
    });
}

void TextPromptWindowModal::OKButton_Action()
{
    RunGuarded(fMyModuleNumber, 6, [&] {
        fCancelled = false;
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
