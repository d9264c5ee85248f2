// The main window's own events: closing, the magnifier key and moves.
#include "mainwindow/CheckerWindow.h"

#include "foundation/Globals.h"
#include "foundation/Guarded.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMoveEvent>

namespace {
constexpr qint64 kCancelCloseLocation = 100;
const QString kMagnifierKey = QStringLiteral("a");
} // namespace

void CheckerWindow::closeEvent(QCloseEvent* event)
{
    // Closing the only window while an open-file dialog runs would leave the
    // application with no window and no way to quit.
    if (fServices.fIsDoingOpenDialog) {
        event->ignore();
        return;
    }
    Event_CancelClose(fServices.fQuitting);
    event->accept();
    Event_Close();
}

bool CheckerWindow::Event_CancelClose(bool appQuitting)
{
    RunGuarded(fMyModuleNumber, kCancelCloseLocation, [&] {
        MainWindowServices& app = fServices;
        if (app.fIsDoingOpenDialog)
            return;
        // A quit started elsewhere closes the window without a second quit.
        if (!appQuitting)
            app.DoQuit();
    });
    return false;
}

void CheckerWindow::Event_Close()
{
    Globals::ClearAllPopups(this);
}

bool CheckerWindow::Event_KeyDown(const QString& key)
{
    if (fServices.fIsDoingOpenDialog)
        return false;
    if (key.compare(kMagnifierKey, Qt::CaseInsensitive) != 0)
        return false;
    fMagnifierKeyDown = true;
    if (IsShowingMagnifier())
        return false;
    if (!fOurCanvas->HasCursor())
        return false;
    if (fShowCentersBox->isChecked())
        ShowPatchCenters(false);
    ShowMagnifier(true);
    return true;
}

void CheckerWindow::Event_KeyUp(const QString&)
{
    if (fServices.fIsDoingOpenDialog)
        return;
    fMagnifierKeyDown = false;
    if (IsShowingMagnifier()) {
        ShowMagnifier(false);
        if (fShowCentersBox->isChecked())
            ShowPatchCenters(true);
    }
}

void CheckerWindow::Event_Moved()
{
    DoMovedEvent();
}

void CheckerWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    Event_Moved();
}

bool CheckerWindow::IsFirstDeliveryToThisWindow(QObject* watched) const
{
    // A key event travels from the focus widget up through its parents, and
    // the application's filter sees it at each of them; only the first sight
    // counts. With no focus widget in this window, the window itself is the
    // first to receive it.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus->window() == this)
        return widget == focus;
    return widget == this;
}

bool CheckerWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && IsFirstDeliveryToThisWindow(watched)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Holding a key repeats press and release pairs. Every press counts,
        // so a held "a" shows the magnifier once the pointer comes over the
        // preview; only the real release ends it.
        if (type == QEvent::KeyPress) {
            if (Event_KeyDown(key->text()))
                return true;
        } else if (!key->isAutoRepeat()) {
            Event_KeyUp(key->text());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
