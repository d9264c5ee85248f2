/*
 * Decides whether an editing command fits the widget with the focus, and carries it out. CanDo and
 * Do sort the widget in the same order: a line edit (straight or through a combo box), then
 * QTextEdit, then QPlainTextEdit. Do asks CanDo first, so the DoIn helpers rely on the command
 * being allowed and check nothing themselves.
 */
#include "app/TextFieldEditing.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TextFieldEditing {

namespace {

bool ClipboardHasText()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard && !clipboard->text().isEmpty();
}

// A null focus comes out as nullptr, since qobject_cast passes null through. So does a combo box
// that is not editable, and CanDo then answers false for it.
QLineEdit* LineEditOf(QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return line;
    // An editable combo box keeps the focus itself and lends it to its field.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}

bool CanDoInLine(Command command, const QLineEdit& line)
{
    const bool selection = line.hasSelectedText();
    // Qt's own field refuses to copy what it shows as dots.
    const bool readable = line.echoMode() == QLineEdit::Normal;
    switch (command) {
    case Command::Cut:
        return selection && readable && !line.isReadOnly();
    case Command::Copy:
        return selection && readable;
    case Command::Paste:
        // QLineEdit has no canPaste of its own, unlike the text areas, so the clipboard is asked
        // for text here.
        return !line.isReadOnly() && ClipboardHasText();
    case Command::Clear:
        return selection && !line.isReadOnly();
    }
    return false;
}

void DoInLine(Command command, QLineEdit& line)
{
    switch (command) {
    case Command::Cut:
        line.cut();
        break;
    case Command::Copy:
        line.copy();
        break;
    case Command::Paste:
        line.paste();
        break;
    case Command::Clear:
        line.del(); // with a selection, removes exactly the selection
        break;
    }
}

// QTextEdit and QPlainTextEdit share these operations without sharing a base.
template <class Area>
bool CanDoInArea(Command command, const Area& area)
{
    const bool selection = area.textCursor().hasSelection();
    switch (command) {
    case Command::Cut:
    case Command::Clear:
        return selection && !area.isReadOnly();
    case Command::Copy:
        return selection;
    case Command::Paste:
        return !area.isReadOnly() && area.canPaste();
    }
    return false;
}

template <class Area>
void DoInArea(Command command, Area& area)
{
    switch (command) {
    case Command::Cut:
        area.cut();
        break;
    case Command::Copy:
        area.copy();
        break;
    case Command::Paste:
        area.paste();
        break;
    // textCursor() hands out a copy. Removing through it changes the document, and setTextCursor
    // then moves the visible cursor to match. The clipboard is not touched, which is the
    // difference from Cut.
    case Command::Clear: {
        QTextCursor cursor = area.textCursor();
        cursor.removeSelectedText();
        area.setTextCursor(cursor);
        break;
    }
    }
}

} // namespace

bool CanDo(Command command, QWidget* focus)
{
    if (QLineEdit* line = LineEditOf(focus))
        return CanDoInLine(command, *line);
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return CanDoInArea(command, *text);
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return CanDoInArea(command, *plain);
    return false;
}

void Do(Command command, QWidget* focus)
{
    // Clear depends on this test: QLineEdit::del() without a selection deletes the character after
    // the cursor, so "abc" with the cursor behind "a" would become "ac".
    if (!CanDo(command, focus))
        return;
    if (QLineEdit* line = LineEditOf(focus))
        DoInLine(command, *line);
    else if (auto* text = qobject_cast<QTextEdit*>(focus))
        DoInArea(command, *text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        DoInArea(command, *plain);
}

} // namespace TextFieldEditing
