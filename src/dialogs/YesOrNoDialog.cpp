#include "dialogs/YesOrNoDialog.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const LozengeDialog::Placement kPlacement = {
    QSize(540, 180),         QRect(120, 25, 393, 100), QRect(414, 139, 99, 22),
    QRect(291, 139, 99, 22), QRect(12, 139, 18, 20),   QRect(40, 141, 239, 20), true,
};

} // namespace

YesOrNoDialog::YesOrNoDialog()
    : LozengeDialog(kPlacement, QStringLiteral("PromptText"))
{
    PrepareQuestion();
    OfferDontShow(false, false);
    show();
}

YesOrNoDialog::YesOrNoDialog(bool dontShowInitially)
    : LozengeDialog(kPlacement, QStringLiteral("PromptText"))
{
    PrepareQuestion();
    OfferDontShow(true, dontShowInitially);
    show();
}

YesOrNoDialog::~YesOrNoDialog() = default;

void YesOrNoDialog::PrepareQuestion()
{
    Globals::SetCancelButton(CancelButton(), true);
    MessageText()->setText(CheckerStrings::kHuh());
}

void YesOrNoDialog::SetPrompt(const QString& question)
{
    MessageText()->setText(question);
}

void YesOrNoDialog::SetNoYesButtons(const QString& noCaption, const QString& yesCaption)
{
    CancelButton()->setText(noCaption);
    OKButton()->setText(yesCaption);
}

bool YesOrNoDialog::GetResponse()
{
    ShowModal();
    return GivenAnswer() == Answer::OK;
}

// Escape pushes the cancel button, which answers no.
void YesOrNoDialog::reject()
{
    Globals::PushNormalButton(this, Globals::kCancelButton);
}

void YesOrNoDialog::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // No close box: a close forced by the window manager answers no, as Escape does.
    if (!Globals::PushNormalButton(this, Globals::kCancelButton))
        event->ignore();
}

QLabel* YesOrNoDialog::PromptText() const { return MessageText(); }
