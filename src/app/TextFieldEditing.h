#pragma once

class QWidget;

// What the Edit menu does to the text field that has the keyboard focus: a
// line edit (also the one inside an editable combo box) or a text area. The
// field's own rules hold: nothing is cut or copied out of a password field,
// and a read-only field only gives its text away.
namespace TextFieldEditing {

enum class Command { Cut, Copy, Paste, Clear };

// True when the command would change something for that focus widget; false
// for anything that is not a text field (and for no widget at all).
bool CanDo(Command command, QWidget* focus);
// Does the command when CanDo allows it; otherwise nothing.
void Do(Command command, QWidget* focus);

} // namespace TextFieldEditing
