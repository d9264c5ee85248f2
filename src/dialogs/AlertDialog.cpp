#include "dialogs/AlertDialog.h"

#include "dialogs/MessageFit.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

namespace {

const LozengeDialog::Placement kPlacement = {
    QSize(540, 230),      QRect(120, 25, 386, 100), QRect(413, 183, 99, 22),
    QRect(290, 183, 99, 22), QRect(14, 183, 20, 20),  QRect(38, 185, 236, 20),
};

} // namespace

AlertDialog::AlertDialog(const QString& message, bool withCancel)
    : LozengeDialog(kPlacement, QStringLiteral("AlertText"))
{
    OfferDontShow(false, false);
    ShowMessage(message, withCancel);
}

AlertDialog::AlertDialog(const QString& message, bool dontShowInitially, bool withCancel)
    : LozengeDialog(kPlacement, QStringLiteral("AlertText"))
{
    OfferDontShow(true, dontShowInitially);
    ShowMessage(message, withCancel);
}

AlertDialog::~AlertDialog() = default;

void AlertDialog::ShowMessage(const QString& message, bool withCancel)
{
    // A long path is shortened in the middle, so the sentences around it stay
    // readable in the box.
    QLabel* text = MessageText();
    const QString shown = MessageFit::ShortenPaths(message, text->font(), text->contentsRect().size());
    text->setText(shown);
    // A path or address in a message can be copied from it.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The whole message, paths and all, where the user can still read it.
    text->setToolTip(shown == message ? QString() : message);
    CancelButton()->setVisible(withCancel);
    OKButton()->setDefault(true);
    show();
}

bool AlertDialog::DidCancel() const
{
    return GivenAnswer() == Answer::Cancel;
}

// Escape: no button of this window is the cancel button.
void AlertDialog::reject() {}

void AlertDialog::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        event->accept();
        return;
    }
    // The window has no close box; a close forced by the window manager must
    // never pass for OK, so it is Cancel where Cancel is offered.
    if (CancelButton()->isVisibleTo(this))
        CancelButton_Action();
    else
        event->ignore();
}

QLabel* AlertDialog::AlertText() const { return MessageText(); }
