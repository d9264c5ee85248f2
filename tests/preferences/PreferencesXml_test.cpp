// The document format of the XML preferences file, apart from any file.
#include "preferences/PreferencesXml.h"

#include <QXmlStreamReader>
#include <gtest/gtest.h>

using namespace PreferencesXml;

namespace {

// The brackets make blanks visible in a failure message: a value of three blanks prints as A=[
// ].
std::string Describe(const QList<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries)
        text += e.first.toStdString() + "=[" + e.second.toStdString() + "] ";
    return text;
}

TEST(PreferencesXmlParse, TextNodesGiveEntriesKeyedByTheirParent)
{
    // The rule behind the cases is that each text node becomes one entry under the name of the
    // element directly around it. Root name and attributes play no part. Whitespace between tags
    // is dropped as indentation, yet the same blanks are kept when they are the whole content of
    // an element.
    const struct
    {
        const char* label;
        const char* document;
        // A list and not a map, because order counts and a key may repeat: a comment inside A
        // splits its text into two entries, both named A.
        QList<Entry> entries;
    } cases[] = {
        {"one key per element",
         "<Preferences App=\"KorvelTarnix\"><LinMode>1</LinMode><LRFilePath>Linux:a:</LRFilePath></Preferences>",
         {{"LinMode", "1"}, {"LRFilePath", "Linux:a:"}}},
        {"another root and another application are read alike",
         "<?xml version=\"1.0\"?><Settings App=\"Other\"><A>x</A></Settings>",
         {{"A", "x"}}},
        {"nested text is keyed by its own parent only",
         "<P><Outer><Inner>deep</Inner></Outer></P>",
         {{"Inner", "deep"}}},
        {"text directly in the root is keyed by the root",
         "<P>loose<A>x</A></P>",
         {{"P", "loose"}, {"A", "x"}}},
        {"two text nodes under one element: both, in document order",
         "<P><A>first<!-- c -->second</A></P>",
         {{"A", "first"}, {"A", "second"}}},
        {"an empty element gives nothing", "<P><A/><B></B><C>c</C></P>", {{"C", "c"}}},
        {"CDATA sections, comments and processing instructions give nothing",
         "<P><A><![CDATA[hidden]]></A><!-- note --><?pi data?><B>b</B></P>",
         {{"B", "b"}}},
        {"escaped characters come back",
         "<P><A>a &lt; b &amp; &quot;c&quot; &#x263A;</A></P>",
         {{"A", QString::fromUtf8("a < b & \"c\" \u263A")}}},
        {"indentation between elements is dropped",
         "<P>\n  <A>x</A>\n  <B>y</B>\n</P>\n",
         {{"A", "x"}, {"B", "y"}}},
        {"a value of blanks is kept", "<P><A>   </A></P>", {{"A", "   "}}},
        {"attributes give nothing", "<P App=\"x\"><A k=\"v\">t</A></P>", {{"A", "t"}}},
        {"prefixed names are kept whole", "<P><ns:A>v</ns:A></P>", {{"ns:A", "v"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ParseResult result = ParseEntries(QByteArray(c.document));
        ASSERT_TRUE(result.ok()) << result.errorString.toStdString();
        EXPECT_EQ(result.entries, c.entries) << Describe(result.entries);
    }
}

TEST(PreferencesXmlParse, DamagedDocumentsGiveAnErrorAndNoEntries)
{
    // The code separates a document that stops too early, empty or cut short, from one that breaks
    // the XML rules.
    const struct
    {
        const char* label;
        QByteArray document;
        qint64 code;
    } cases[] = {
        {"empty", QByteArray(), QXmlStreamReader::PrematureEndOfDocumentError},
        {"cut short", "<P><A>x</A>", QXmlStreamReader::PrematureEndOfDocumentError},
        {"mismatched tags", "<P><A>x</B></P>", QXmlStreamReader::NotWellFormedError},
        {"two roots", "<P/><Q/>", QXmlStreamReader::NotWellFormedError},
        {"not XML", "garbage", QXmlStreamReader::NotWellFormedError},
        {"undeclared entity", "<P><A>&nope;</A></P>", QXmlStreamReader::NotWellFormedError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const ParseResult result = ParseEntries(c.document);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.errorCode, c.code);
        // Entries read before the damage are dropped as well: in the cut short case A=x was
        // complete before the end was missed, and still must not be returned.
        EXPECT_TRUE(result.entries.isEmpty());
    }
}

TEST(PreferencesXmlParse, ExternalEntitiesAreNeverFetched)
{
    const QByteArray document = "<?xml version=\"1.0\"?>\n"
                                "<!DOCTYPE P [<!ENTITY secret SYSTEM \"file:///etc/passwd\">]>\n"
                                "<P><A>&secret;</A></P>";
    // The result of ok() is not checked, since refusing the document and skipping the entity are
    // both acceptable. What counts is that no entry carries text from the named file.
    const ParseResult result = ParseEntries(document);
    for (const Entry& e : result.entries)
        EXPECT_FALSE(e.second.contains(QStringLiteral("root:"))) << Describe(result.entries);
}

TEST(PreferencesXmlWrite, TheDocumentHoldsTheRootAndOneElementPerEntry)
{
    const WriteResult written =
        WriteDocument(QStringLiteral("KorvelTarnix"), {{"LinMode", "1"}, {"Path", "Linux:a b:"}});
    // Minus one means that no entry was left out; otherwise this is a position in the list passed
    // in.
    EXPECT_EQ(written.firstRejected, -1);
    // The bytes are compared whole, so the declaration, the missing indentation and the final line
    // break belong to the format.
    EXPECT_EQ(written.document,
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                         "<Preferences App=\"KorvelTarnix\"><LinMode>1</LinMode><Path>Linux:a b:</Path></Preferences>\n"));
}

TEST(PreferencesXmlWrite, ValuesComeBackUnchanged)
{
    // Each value is awkward for XML in its own way. A parser turns a raw carriage return into a
    // line feed, so it survives only when written as a character reference, and an ampersand must
    // be escaped again even where the text already looks escaped. The UTF-8 literal is split
    // before the e because a hex escape would swallow that letter as a digit.
    const QString values[] = {
        QStringLiteral("a < b & c > d"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("]]> ends CDATA"),
        QStringLiteral("line one\nline two"),
        QStringLiteral("carriage\rreturn and \r\n pair"),
        QStringLiteral("\ttab"),
        QStringLiteral(" leading and trailing "),
        QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e \xE2\x84\xA2 \xF0\x9F\x93\xB7"),
        QStringLiteral("&amp; already escaped"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        const WriteResult written = WriteDocument(QStringLiteral("App"), {{"Key", value}});
        const ParseResult read = ParseEntries(written.document);
        ASSERT_TRUE(read.ok());
        // A value with line breaks or escapes must come back as one entry, not as several pieces.
        ASSERT_EQ(read.entries.size(), 1);
        EXPECT_EQ(read.entries[0].second, value);
    }
}

TEST(PreferencesXmlWrite, EntriesXmlCannotHoldAreLeftOutAndTheRestKept)
{
    const QList<Entry> entries = {
        {"Good", "1"}, {"1Bad", "2"}, {"Fine", "3"}, {"Ctrl", QString(QChar(1))}, {"Last", "4"},
    };
    const WriteResult written = WriteDocument(QStringLiteral("App"), entries);
    // Positions count from 0, so 1 is the name that starts with a digit. The control character at
    // position 3 is left out too, but the first rejection is the one reported.
    EXPECT_EQ(written.firstRejected, 1);
    const ParseResult read = ParseEntries(written.document);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.entries, (QList<Entry>{{"Good", "1"}, {"Fine", "3"}, {"Last", "4"}}));
}

TEST(PreferencesXmlWrite, ElementNamesFollowTheXmlGrammar)
{
    // Digits, hyphen and dot may follow but not begin a name. One colon is allowed if both sides
    // are names themselves: a:b passes, while a:9 fails because 9 cannot begin the second part.
    const struct
    {
        // A QString, because the lone surrogate in the last case has no valid UTF-8 form.
        QString name;
        bool valid;
    } cases[] = {
        {"MeasurementFilePath", true}, {"_x", true},  {"a-b.c9", true},
        {QString::fromUtf8("Pr\xC3\xA9" "f"), true},  {"", false},
        {"9lives", false},             {"-x", false}, {"a b", false},
        {"a:b", true},                 {"a<b", false}, {".x", false},
        {":a", false},                 {"a:", false},  {"a:b:c", false},
        {"a:9", false},                {QString(QChar(0xD800)), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidElementName(c.name), c.valid) << c.name.toStdString();
}

TEST(PreferencesXmlWrite, TextMayHoldOnlyXmlCharacters)
{
    // Tab, line feed and carriage return are the control characters below 0x20 that XML 1.0
    // permits.
    EXPECT_TRUE(IsValidText(QStringLiteral("plain\t\n\r")));
    // This character takes two surrogates in a QString. The pair is valid, though half of one is
    // refused below.
    EXPECT_TRUE(IsValidText(QString::fromUtf8("\xF0\x9F\x93\xB7")));
    // A string of length one holding a null character, not an empty string.
    EXPECT_FALSE(IsValidText(QString(QChar(0))));
    EXPECT_FALSE(IsValidText(QString(QChar(0x1F))));
    EXPECT_FALSE(IsValidText(QString(QChar(0xFFFE))));
    EXPECT_FALSE(IsValidText(QString(QChar(0xDC00)))) << "an unpaired surrogate";
}

} // namespace
