/*
 * Gathers stateless helpers for keys, buttons, popups, paths and the application's name. A key
 * press can go through KeyDownText, which turns it into text, then ProcessKeyDown, which maps the
 * first character to a button kind, and PushNormalButton, which searches the window's controls and
 * clicks a match. Helpers that need a window or the application object throw NilObjectException
 * when it is missing, while conversion between path forms is left to the colon-path functions.
 */
#include "foundation/Globals.h"

#include "foundation/AppServices.h"
#include "foundation/Exceptions.h"
#include "platform/ColonPath.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <chrono>

namespace {

const char* const kCancelProperty = "ktCancel";

AppServices& RequireAppServices()
{
    AppServices* services = appServices();
    if (!services)
        throw NilObjectException("no application object");
    return *services;
}

QWidget& RequireWindow(QWidget* window)
{
    if (!window)
        throw NilObjectException("no window");
    return *window;
}

QString Repeated(qint64 n, char16_t character)
{
    if (n <= 0)
        return {};
    return QString(qsizetype(n), QChar(character));
}

// The window's controls in the order they were created. A dialog parented to
// the window is a window of its own, so its controls are left out.
QList<QWidget*> ControlsOf(QWidget& window)
{
    QList<QWidget*> controls;
    // The argument may itself sit inside a window; window() then gives the enclosing one, so its
    // descendants are still compared with the right top level.
    QWidget* topLevel = window.window();
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->window() == topLevel)
            controls.append(child);
    }
    return controls;
}

} // namespace

namespace Globals {

QString quoteChar()
{
    return QString(QChar(u'"'));
}

qint32 TickCount()
{
    // On Linux the steady clock counts from boot and never jumps with the
    // wall clock.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(sinceStart).count();
    // Multiplying before dividing keeps the fraction of a second: 1,500,000 microseconds give 90
    // ticks, where dividing first would give 60.
    const qint64 ticks = micros * 60 / 1000000;
    // The unsigned steps keep just the low 32 bits, so on reaching 2^31 ticks the result turns
    // negative.
    return qint32(quint32(quint64(ticks)));
}

bool ProcessKeyDown(QWidget* window, const QString& key)
{
    if (key.isEmpty())
        return false;
    switch (key.at(0).unicode()) {
    case 13: // Return
    case 3:  // Enter
        return PushNormalButton(window, kDefaultButton);
    case 27: // Escape
        return PushNormalButton(window, kCancelButton);
    default:
        return false;
    }
}

QString KeyDownText(const QKeyEvent* event)
{
    if (!event)
        return {};
    switch (event->key()) {
    case Qt::Key_Return:
        return QString(QChar(13));
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Escape:
        return QString(QChar(27));
    default:
        return event->text();
    }
}

QString GetApplicationName()
{
    const QString displayName = QFileInfo(RequireAppServices().ExecutableFile()).fileName();
    QStringList fields = displayName.split(u'.');
    // A name without a point is a single field; removing it would leave nothing. "My.Tool.bin" has
    // three and gives "MyTool".
    if (fields.size() == 1)
        return displayName;
    fields.removeLast();
    return fields.join(QString());
}

QString GetApplicationVersion()
{
    return RequireAppServices().ShortVersion();
}

QString tabChar(qint64 n)
{
    return Repeated(n, u'\t');
}

QString lineFeed(qint64 n)
{
    return Repeated(n, u'\n');
}

bool PushNormalButton(QWidget* window, qint64 kind)
{
    QWidget& target = RequireWindow(window);
    if (kind != kDefaultButton && kind != kCancelButton)
        return false;

    for (QWidget* control : ControlsOf(target)) {
        auto* button = qobject_cast<QPushButton*>(control);
        if (!button)
            continue;
        const bool matches = kind == kDefaultButton ? button->isDefault() : IsCancelButton(button);
        // A disabled match does not end the search; a later enabled one can still be pushed.
        if (!matches || !button->isEnabled())
            continue;
        // click() runs the button's handlers whether or not it is shown.
        button->click();
        // Returns straight after the click: a handler may delete controls, and the list holds
        // plain pointers that would then dangle.
        return true;
    }
    return false;
}

void SetCancelButton(QPushButton* button, bool isCancel)
{
    if (!button)
        throw NilObjectException("no button");
    button->setProperty(kCancelProperty, isCancel);
}

bool IsCancelButton(const QPushButton* button)
{
    // A button never marked has no such property, and the invalid QVariant converts to false.
    return button && button->property(kCancelProperty).toBool();
}

void ClearAllPopups(QWidget* window)
{
    // clear() raises the popup's change signal, whose handlers may delete
    // controls; a popup gone by its turn is passed over.
    QList<QPointer<QComboBox>> popups;
    for (QWidget* control : ControlsOf(RequireWindow(window))) {
        if (auto* popup = qobject_cast<QComboBox*>(control))
            popups.append(popup);
    }
    for (const QPointer<QComboBox>& popup : popups) {
        if (popup)
            popup->clear();
    }
}

QString AbsolutePathRS(const QString& posixPath)
{
    if (posixPath.isEmpty())
        return {};
    // isDir() asks the file system, so a path that does not exist is converted as a file.
    return ColonPathFromPosix(posixPath, QFileInfo(posixPath).isDir());
}

QString FolderItemFromAbsolutePath(const QString& colonPath)
{
    // Cleaning works on the text alone, without the disk: "/a//b/../c" becomes "/a/c".
    if (colonPath.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(colonPath);
    return PosixPathFromColon(colonPath);
}

QString ShownPath(const QString& colonPath)
{
    return ShownPathFromColon(colonPath);
}

QString ShownPathOf(const QString& posixPath)
{
    return ShownPathFromPosix(posixPath);
}

} // namespace Globals
