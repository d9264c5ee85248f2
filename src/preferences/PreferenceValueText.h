#pragma once

#include <QString>
#include <QtGlobal>

// The text forms in which the XML preferences file keeps Booleans, integers
// and floating-point numbers. Everything here works in the C locale, whatever
// language the user runs in: a file written in Germany reads the same in
// Japan.
namespace PreferenceValueText {

// "True" or "False".
QString FromBoolean(bool value);
// True exactly when the text is "true" in any mix of capitals; anything else,
// a blank before it included, is false.
bool ToBoolean(const QString& text);

// Decimal digits with a leading "-" when negative.
QString FromInteger(qint64 value);
// The number at the start of the text (see LeadingNumber) truncated toward
// zero. Numbers beyond the 64-bit range give the nearest end of the range;
// a text that does not begin with a number, and "NaN", give 0. Integers
// beyond 2^53 come back only as precisely as a double holds them.
qint64 ToInteger(const QString& text);

// The shortest decimal text that reads back as exactly the same number;
// infinities and NaN as "INF", "-INF" and "NaN" (the XML Schema forms).
QString FromDouble(double value);
// The number at the start of the text, or the infinity or NaN that the whole
// text names in the forms FromDouble writes ("+INF" too); 0 for a text that
// does not begin with a number. A number too large for a double gives an
// infinity of its sign, one too small a zero of its sign.
double ToDouble(const QString& text);

// How many characters at the start of `text` read as a decimal number: an
// optional sign, digits with an optional decimal point (at least one digit in
// all), then an optional exponent ("e" or "E", an optional sign, digits).
// 0 when the text does not begin with a number.
qsizetype LeadingNumberLength(const QString& text);

} // namespace PreferenceValueText
