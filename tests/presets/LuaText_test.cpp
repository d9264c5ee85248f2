/*
 * Checks how Quoted turns a text into a Lua string literal on a single line. Quotes, backslashes
 * and line breaks get their short escapes, while other control characters become a backslash with
 * three decimal digits, such as \009 for a tab. Non-ASCII letters stay as they are.
 */
#include "presets/LuaText.h"

#include <gtest/gtest.h>

namespace {

TEST(LuaText, QuotesAndEscapesEveryCharacterThatCouldEndTheString)
{
    // The byte 1 and the digit 2 are joined from two strings because C++ would read \x012 as one
    // character. The zero character comes from QChar, since a plain C string would end there.
    const struct
    {
        QString text;
        QString literal;
    } cases[] = {
        {"Studio Daylight", R"("Studio Daylight")"},
        {"", R"("")"},
        {R"(Say "cheese")", R"("Say \"cheese\"")"},
        {R"(back\slash)", R"("back\\slash")"},
        {R"(ends with \)", R"("ends with \\")"},
        {QString("two\nlines"), R"("two\nlines")"},
        {QString("carriage\rreturn"), R"("carriage\rreturn")"},
        {QString("tab\there"), R"("tab\009here")"},
        {QString("bell\a"), R"("bell\007")"},
        {QString("del\x7f"), R"("del\127")"},
        // A digit after an escape must not join it: \0012 would be byte 1 then "2".
        {QString("one\x01") + "2", R"("one\0012")"},
        {QString(QChar(0)) + "nul", R"("\000nul")"},
        {"<&>]]--[[", R"("<&>]]--[[")"},
        {QString::fromUtf8("Ünïcødé ☀"), QString::fromUtf8("\"Ünïcødé ☀\"")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LuaText::Quoted(c.text), c.literal) << c.text.toStdString();
}

} // namespace
