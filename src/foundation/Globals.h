#pragma once

#include <QString>
#include <QtGlobal>

class QPushButton;
class QWidget;

// Small shared operations used by windows, writers and loaders all over the
// application. The module keeps no state between calls.
class QKeyEvent;
namespace Globals {

// One double-quote character.
QString quoteChar();

// Sixtieths of a second since the system started, from the monotonic clock.
// The count is kept in 64 bits and handed out as its low 32 bits, so it wraps
// after about 414 days of uptime; callers only subtract two readings taken a
// few seconds apart, and that difference stays right across the wrap when it
// is taken as a 32-bit value.
qint32 TickCount();

// The keyboard rule of the application's windows: Return or Enter pushes the
// window's default button, Escape its cancel button. True when a button was
// pushed; any other key returns false without looking at the window.
bool ProcessKeyDown(QWidget* window, const QString& key);

// The key of a key press as ProcessKeyDown reads it: the typed text, or the
// control character of Return (13), Enter (3) or Escape (27) where the
// platform delivers none.
QString KeyDownText(const QKeyEvent* event);

// The name of the application's executable without its extension; a name
// with several dots keeps the fields before the last, joined without dots.
QString GetApplicationName();
QString GetApplicationVersion();

// n tab characters or n line feeds; the empty text for n of 0 or less.
QString tabChar(qint64 n);
QString lineFeed(qint64 n);

// The kinds of button PushNormalButton looks for.
inline constexpr qint64 kDefaultButton = 0;
inline constexpr qint64 kCancelButton = 1;

// Pushes the first enabled default (kind 0) or cancel (kind 1) button of the
// window, in the order the window's controls were created; hidden buttons
// count. True when a button was pushed; any other kind pushes nothing.
bool PushNormalButton(QWidget* window, qint64 kind);

// Qt has no cancel flag on a push button; this one marks the button that
// Escape pushes.
void SetCancelButton(QPushButton* button, bool isCancel);
bool IsCancelButton(const QPushButton* button);

// Empties every popup menu (QComboBox) of the window.
void ClearAllPopups(QWidget* window);

// The colon-separated absolute path of a file or folder; a folder's path ends
// in ":". The empty path gives the empty text.
QString AbsolutePathRS(const QString& posixPath);

// The POSIX path that a stored absolute path leads to: the colon-separated
// form the application stores, or an absolute POSIX path; the empty text when
// the text is neither.
QString FolderItemFromAbsolutePath(const QString& colonPath);

// What a person reads for a stored colon-separated path: the POSIX path, as a
// shell or file manager takes it (a text that is no colon path as it stands).
QString ShownPath(const QString& colonPath);

// What a person reads for the file or folder at `posixPath`: its absolute
// POSIX path.
QString ShownPathOf(const QString& posixPath);

} // namespace Globals
