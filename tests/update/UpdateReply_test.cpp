#include "update/UpdateReply.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Fields = std::map<std::string, std::string>;

// The record the reply gives for "Macintosh", as name to text (names as asked
// for); nothing when the root has no such child.
std::optional<UpdateRecord> ReadMacintosh(const QByteArray& xml)
{
    return ReadUpdateRecord(ParseUpdateDocument(xml), QStringLiteral("Macintosh"));
}

TEST(UpdateReply, TheRecordOfTheFirstMacintoshChildOfTheRoot)
{
    const struct
    {
        const char* name;
        const char* xml;
        Fields expected; // looked up by these names; "" means no entry
    } cases[] = {
        {"plain", "<r><Macintosh><Version>1.7</Version><Build>12</Build><Reason>New</Reason><URL>u</URL></Macintosh></r>",
         {{"Version", "1.7"}, {"Build", "12"}, {"Reason", "New"}, {"URL", "u"}}},
        {"second child of the root",
         "<r><Windows><Version>9.9</Version></Windows><Macintosh><Version>1.7</Version></Macintosh></r>",
         {{"Version", "1.7"}}},
        {"only the first Macintosh",
         "<r><Macintosh><Version>1.7</Version></Macintosh><Macintosh><Version>2.0</Version><Build>3</Build></Macintosh></r>",
         {{"Version", "1.7"}, {"Build", ""}}},
        {"names in other capitals", "<r><MACINTOSH><version>1.8</version></MACINTOSH></r>", {{"Version", "1.8"}}},
        {"nested fields count like direct ones",
         "<r><Macintosh><Release><Version>1.9</Version></Release></Macintosh></r>", {{"Version", "1.9"}}},
        {"the later of two texts wins", "<r><Macintosh><Version>1.7</Version><x><Version>1.8</Version></x></Macintosh></r>",
         {{"Version", "1.8"}}},
        {"attributes, CDATA and comments give nothing",
         "<r><Macintosh Version=\"5\"><Build><![CDATA[7]]></Build><Reason><!-- no --></Reason></Macintosh></r>",
         {{"Version", ""}, {"Build", ""}, {"Reason", ""}}},
        {"a comment splits a text; the later part wins",
         "<r><Macintosh><Version>1.7<!-- c -->.2</Version></Macintosh></r>", {{"Version", ".2"}}},
        {"entities are resolved", "<r><Macintosh><Reason>a &amp; b &#x41;</Reason></Macintosh></r>",
         {{"Reason", "a & b A"}}},
        {"an empty element has no entry", "<r><Macintosh><Version/><Reason></Reason></Macintosh></r>",
         {{"Version", ""}, {"Reason", ""}}},
        {"text outside the record is not read", "<r>1.0<Version>3.0</Version><Macintosh/></r>", {{"Version", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<UpdateRecord> record = ReadMacintosh(c.xml);
        ASSERT_TRUE(record.has_value());
        for (const auto& [name, text] : c.expected) {
            const QString key = QString::fromStdString(name);
            EXPECT_EQ(record->Value(key).toStdString(), text) << name;
            EXPECT_EQ(record->HasKey(key), !text.empty()) << name;
        }
    }
}

TEST(UpdateReply, NoMacintoshDirectlyUnderTheRootGivesNoRecord)
{
    for (const char* xml : {"<r><Platforms><Macintosh><Version>1</Version></Macintosh></Platforms></r>",
                            "<Macintosh><Version>1</Version></Macintosh>", "<r/>",
                            "<r><Mac><Version>1</Version></Mac></r>"}) {
        EXPECT_FALSE(ReadMacintosh(xml).has_value()) << xml;
    }
}

TEST(UpdateReply, WhatIsNotWellFormedXmlThrows)
{
    for (const char* xml : {"", "   ", "<html><body>Not Found</body>", "Service unavailable", "<r><a></r>",
                            "<r/><r/>", "<r>&undefined;</r>", "\xFF\xFE<\x00r\x00"}) {
        SCOPED_TRACE(xml);
        try {
            ParseUpdateDocument(QByteArray(xml));
            ADD_FAILURE() << "no exception";
        } catch (const XmlException& e) {
            EXPECT_NE(e.ErrorNumber(), 0);
            EXPECT_STRNE(e.what(), "");
        }
    }
}

TEST(UpdateReply, HostileDocumentsAreReadWithoutHarm)
{
    // Deep nesting: no recursion, so no stack to run out of.
    const int depth = 100000;
    QByteArray deep = "<r><Macintosh>";
    for (int i = 0; i < depth; ++i)
        deep += "<a>";
    deep += "<Version>4.0</Version>";
    for (int i = 0; i < depth; ++i)
        deep += "</a>";
    deep += "</Macintosh></r>";
    const std::optional<UpdateRecord> record = ReadMacintosh(deep);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->Value(QStringLiteral("Version")), QStringLiteral("4.0"));

    // Entity expansion ("billion laughs") is refused rather than followed.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\">";
    char previous = 'a';
    for (char name = 'b'; name <= 'j'; ++name) {
        laughs += QByteArray("<!ENTITY ") + name + " \"";
        for (int i = 0; i < 10; ++i)
            laughs += QByteArray("&") + previous + ";";
        laughs += "\">";
        previous = name;
    }
    laughs += "]><r><Macintosh><Reason>&j;</Reason></Macintosh></r>";
    EXPECT_THROW(ParseUpdateDocument(laughs), XmlException);

    // An external entity is never fetched: its text stays empty.
    const QByteArray external = "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
                                "<r><Macintosh><Reason>&x;</Reason></Macintosh></r>";
    try {
        const std::optional<UpdateRecord> r = ReadMacintosh(external);
        if (r) {
            EXPECT_FALSE(r->Value(QStringLiteral("Reason")).contains(QStringLiteral("root:")));
        }
    } catch (const XmlException&) {
    }
}

TEST(UpdateReply, FindDecodesOnlyWhenAsked)
{
    UpdateRecord record;
    record.Set(QStringLiteral("URL"), QStringLiteral("https%3A%2F%2Fexample.com%2Fa%20b+c%zz%C3%A9"));
    EXPECT_EQ(Find(record, QStringLiteral("url"), false), QStringLiteral("https%3A%2F%2Fexample.com%2Fa%20b+c%zz%C3%A9"));
    EXPECT_EQ(Find(record, QStringLiteral("URL"), true), QStringLiteral("https://example.com/a b+c%zz\u00E9"));
    EXPECT_EQ(Find(record, QStringLiteral("Reason"), true), QString());
    for (const char* end : {"%", "%4", "%%41"})
        EXPECT_EQ(PercentDecoded(QStringLiteral("a") + QLatin1String(end)),
                  QStringLiteral("a") + QLatin1String(end).toString().replace(QStringLiteral("%41"), QStringLiteral("A")))
            << end;
    EXPECT_EQ(Find(record, QStringLiteral("Reason"), false), QString());
}

} // namespace
