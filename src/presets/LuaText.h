#pragma once

#include <QString>

// Lightroom keeps its presets as Lua table constructors. Any text that goes
// into one between double quotes passes through here first, so that a typed
// name or a path can never end the string early or spill onto another line.
namespace LuaText {

// `text` as a Lua string literal, double quotes included. A backslash and a
// double quote are escaped with a backslash, a line feed and a carriage
// return become \n and \r, and every other control character (0-31 and 127)
// a three-digit decimal escape, which Lua 5.1 and later read back as the same
// byte. Everything else, UTF-8 beyond ASCII included, stands as it is.
QString Quoted(const QString& text);

} // namespace LuaText
