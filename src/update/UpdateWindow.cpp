/*
 * Builds the parts the update dialogs share and routes their keys. A key press goes first to
 * Event_KeyDown, which may push a button; one it does not take goes on to QDialog, whose Escape
 * handling calls reject. The override of reject does not hide the dialog itself.
 */
#include "update/UpdateWindow.h"

#include "dialogs/DialogLook.h"
#include "foundation/Globals.h"
#include "update/SoftwareUpdateSTRs.h"
#include "update/UpdateWindowLook.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

void UpdateWindow::MakeWindow(const QSize& size)
{
    DialogLook::MakeModalWindow(this, size);
    DialogLook::CentreOnMainScreen(this);
}

QLabel* UpdateWindow::MakeAlertCanvas()
{
    auto* canvas = new QLabel(this);
    canvas->setObjectName(QStringLiteral("AlertCanvas"));
    DialogLook::MakeLozengeCanvas(canvas);
    canvas->setGeometry(30, 26, 64, 87);
    return canvas;
}

QLabel* UpdateWindow::MakeVersionLabel(const QString& name, const QString& text, int left)
{
    auto* label = new QLabel(this);
    UpdateWindowLook::MakeLabel(label, name, 13, false, false);
    label->setText(text);
    // The installed label ends at 115 + 260 = 375, so the latest one, starting at 381, clears it
    // by six pixels.
    label->setGeometry(left, 100, 260, 20);
    return label;
}

QLabel* UpdateWindow::MakeLatestLabel()
{
    return MakeVersionLabel(QStringLiteral("mLatest"), SoftwareUpdateSTRs::IDS_SU_LatestVersion(), 381);
}

QLabel* UpdateWindow::MakeCurrentLabel()
{
    return MakeVersionLabel(QStringLiteral("mCurrent"), SoftwareUpdateSTRs::IDS_SU_InstalledVersion(), 115);
}

bool UpdateWindow::Event_KeyDown(const QString& key)
{
    return Globals::ProcessKeyDown(this, key);
}

void UpdateWindow::keyPressEvent(QKeyEvent* event)
{
    // Qt's own dialog keys push only a visible default button.
    if (Event_KeyDown(Globals::KeyDownText(event))) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void UpdateWindow::reject()
{
    Globals::PushNormalButton(this, Globals::kCancelButton);
}

// QDialog's own handler calls reject and refuses the close if the dialog is still visible
// afterwards; with the reject above, the window could then stay open.
void UpdateWindow::closeEvent(QCloseEvent* event)
{
    // A button's close and one from the window manager both end the run,
    // with no button pressed.
    event->accept();
}

void UpdateWindow::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}
