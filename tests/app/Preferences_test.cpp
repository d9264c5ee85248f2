// The XML preferences store and its file.
#include "PreferencesSandbox.h"

#include "foundation/Exceptions.h"
#include "preferences/Preferences.h"
#include "preferences/PreferencesXml.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <cmath>
#include <limits>

namespace {

// Puts values through a Preferences store and checks the XML file by other routes: its raw bytes,
// the XML parser, or a second store opened on the same path. Values live both in the object and in
// the file; a getter reads the file again and prefers what it finds there, falling back on the
// object. Opening a store through Create reads the file and then writes it, so even a test that
// sets nothing finds a file. Failures to read or write arrive as text in plainMessages, which the
// sandbox's SetUp connects, while a missing preferences folder throws from everything but a write.
const QString kCompany = QStringLiteral("Brannoway");
// StoreFolder() spells out both names again, so a change here has to be made there too. The space
// checks that a folder name with one works.
const QString kProduct = QStringLiteral("Store Tests");

// A store that puts values in before the file is first read.
class PreferencesWithDefaults : public Preferences
{
public:
    using Preferences::Preferences;

protected:
    void SetDefaultValues() override
    {
        // With false the values stay in the object. The file is read afterwards, so a Colour
        // stored there can still replace blue.
        SetValue(QStringLiteral("Colour"), QStringLiteral("blue"), false);
        SetValue(QStringLiteral("Size"), QStringLiteral("3"), false);
    }
};

// Adds the place where the store's file is expected and ways to look into it without opening a
// store, which would itself rewrite the file.
class PreferencesStoreTest : public PreferencesSandbox
{
protected:
    QString StoreFolder() const
    {
        return root.filePath(QStringLiteral("config/Brannoway/Store Tests"));
    }
    QString StoreFile(const QString& name = QStringLiteral("Settings.xml")) const
    {
        return QDir(StoreFolder()).filePath(name);
    }
    QByteArray FileBytes(const QString& path) const
    {
        QFile file(path);
        // A file that cannot be opened gives the same empty bytes as an empty one, so tests about
        // a file's presence ask QFileInfo::exists instead.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // What a reader of the file finds in it.
    QList<QPair<QString, QString>> FileEntries(const QString& path) const
    {
        const PreferencesXml::ParseResult parsed = PreferencesXml::ParseEntries(FileBytes(path));
        // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(parsed.ok());
        return parsed.entries;
    }
    std::unique_ptr<Preferences> Open(const QString& file = QStringLiteral("Settings"))
    {
        // Each call makes a new object that knows just what the file holds, which is how the tests
        // see what was really saved.
        return Preferences::Create(kCompany, kProduct, file);
    }
    QString AppName() const { return Globals::GetApplicationName(); }
};

TEST_F(PreferencesStoreTest, ANewStoreCreatesTheFoldersAndAnEmptyDocument)
{
    auto prefs = Open();
    EXPECT_EQ(prefs->FilePath(), StoreFile());
    // Compared byte for byte: without entries the root is a self-closing element, and the document
    // ends in a newline.
    EXPECT_EQ(FileBytes(StoreFile()), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Preferences App=\"")
                                          + AppName().toUtf8() + QByteArray("\"/>\n"));
    EXPECT_TRUE(plainMessages.isEmpty());
}

TEST_F(PreferencesStoreTest, TheFileNameGetsXmlOnce)
{
    for (const char* name : {"Settings", "Settings.xml", "Settings.XML"}) {
        SCOPED_TRACE(name);
        auto prefs = Open(QString::fromLatin1(name));
        const QString path = prefs->FilePath();
        // A name that already ends in capitals may keep them; what matters is that no second
        // ending is added.
        EXPECT_TRUE(path == StoreFile() || path == StoreFile(QStringLiteral("Settings.XML")));
        EXPECT_FALSE(path.endsWith(QStringLiteral(".xml.xml"), Qt::CaseInsensitive));
    }
}

TEST_F(PreferencesStoreTest, DefaultsOfASubclassAreWrittenAtOnce)
{
    // No setter is called here: Create stores the defaults and then writes them to the file.
    auto prefs = Preferences::Create<PreferencesWithDefaults>(kCompany, kProduct, QStringLiteral("Settings"));
    EXPECT_EQ(FileEntries(StoreFile()),
              (QList<QPair<QString, QString>>{{"Colour", "blue"}, {"Size", "3"}}));
}

TEST_F(PreferencesStoreTest, TheFileOverridesDefaultsWhereItHasTheKey)
{
    // No store has been opened yet, so the folder has to be made by hand before a file can be put
    // in it.
    QDir().mkpath(StoreFolder());
    WriteTextFile(StoreFile(), "<Preferences App=\"x\"><Colour>red</Colour><Extra>kept</Extra></Preferences>");
    auto prefs = Preferences::Create<PreferencesWithDefaults>(kCompany, kProduct, QStringLiteral("Settings"));
    EXPECT_EQ(prefs->GetValue(QStringLiteral("Colour")), QStringLiteral("red"));
    // Traced through: the defaults are blue and 3, the file has red and kept, so the object ends
    // with red from the file, Extra added, and 3 left from the defaults.
    EXPECT_EQ(prefs->GetValue(QStringLiteral("Size")), QStringLiteral("3"));
    // A key nobody maps survives the rewrite; the root becomes ours.
    EXPECT_EQ(FileEntries(StoreFile()),
              (QList<QPair<QString, QString>>{{"Colour", "red"}, {"Extra", "kept"}, {"Size", "3"}}));
    EXPECT_TRUE(FileBytes(StoreFile()).contains("<Preferences App=\"" + AppName().toUtf8() + "\">"));
}

TEST_F(PreferencesStoreTest, AForeignKeyWithANamespacePrefixSurvivesTheFirstWrite)
{
    QDir().mkpath(StoreFolder());
    // The key is the qualified name ext:Window, which means nothing without the declaration on the
    // root. A store that kept just the name would write a prefix bound to no namespace.
    WriteTextFile(StoreFile(), "<Preferences App=\"x\" xmlns:ext=\"urn:example\">"
                               "<ext:Window>left</ext:Window><Colour>red</Colour></Preferences>");
    auto prefs = Open();
    EXPECT_TRUE(plainMessages.isEmpty()) << plainMessages.join(QLatin1Char('\n')).toStdString();
    // The file had ext:Window first. The entries come back sorted by key, not in the order of the
    // file.
    EXPECT_EQ(FileEntries(StoreFile()),
              (QList<QPair<QString, QString>>{{"Colour", "red"}, {"ext:Window", "left"}}));
    prefs->SetValue(QStringLiteral("Colour"), QStringLiteral("blue"), true);
    EXPECT_EQ(Open()->GetValue(QStringLiteral("ext:Window")), QStringLiteral("left"));

    // Each written file is namespace-well-formed XML, read by a
    // namespace-aware reader: the key is in the namespace it was declared in.
    for (int write = 0; write < 2; ++write) {
        SCOPED_TRACE(write);
        QXmlStreamReader reader(FileBytes(StoreFile()));
        reader.setNamespaceProcessing(true);
        bool found = false;
        while (!reader.atEnd()) {
            // With namespace processing on, name() is the local part, so the prefix is checked
            // separately below.
            if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Window")) {
                found = true;
                EXPECT_EQ(reader.namespaceUri(), QLatin1String("urn:example"));
                EXPECT_EQ(reader.prefix(), QLatin1String("ext"));
            }
        }
        // atEnd() is also true after an error, so leaving the loop does not show that the document
        // was read to its end.
        EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
        EXPECT_TRUE(found);
        // The second round thus reads a file written by a store that learned the declaration from
        // the first store's output, and xmllint below sees one rewrite more.
        Open()->SetValue(QStringLiteral("Colour"), QStringLiteral("green"), true);
    }
    // Where xmllint is not installed this part is skipped and the test still counts.
    if (!QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty()) {
        QProcess xmllint;
        xmllint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), StoreFile()});
        ASSERT_TRUE(xmllint.waitForFinished(10000));
        EXPECT_EQ(xmllint.exitCode(), 0);
        // A complaint about a namespace need not change the exit code, so the error output has to
        // be empty too.
        EXPECT_EQ(xmllint.readAllStandardError(), QByteArray()) << "libxml2 finds nothing to warn about";
    }
}

TEST_F(PreferencesStoreTest, OnlyTheNamespacesOfKeptKeysAreDeclared)
{
    QDir().mkpath(StoreFolder());
    // Three cases in one file: a is declared on the root and used, b is declared on the element
    // that uses it, and c is declared but no key uses it. The first two must be written again and
    // c dropped.
    WriteTextFile(StoreFile(), "<Preferences App=\"x\" xmlns:a=\"urn:a\"><a:One>1</a:One>"
                               "<b:Two xmlns:b=\"urn:b\" xmlns:c=\"urn:c\">2</b:Two></Preferences>");
    auto prefs = Open();
    prefs->SetValue(QStringLiteral("Colour"), QStringLiteral("blue"), true);
    const QByteArray written = FileBytes(StoreFile());
    EXPECT_TRUE(written.contains("xmlns:a=\"urn:a\"")) << written.constData();
    EXPECT_TRUE(written.contains("xmlns:b=\"urn:b\"")) << written.constData();
    EXPECT_FALSE(written.contains("urn:c")) << written.constData();
}

TEST_F(PreferencesStoreTest, TypedValuesAreStoredAsText)
{
    auto prefs = Open();
    // The setters are wrapped in lambdas because each row calls a different overload. Text needs
    // the third argument to be written at once; the other types are written without it. Two to the
    // power of 40 does not fit 32 bits, so Big fails if the value is narrowed on its way, and Text
    // holds characters that XML has to escape.
    const struct
    {
        const char* key;
        std::function<void()> set;
        const char* text;
    } cases[] = {
        {"BoolOn", [&] { prefs->SetValue(QStringLiteral("BoolOn"), true); }, "True"},
        {"BoolOff", [&] { prefs->SetValue(QStringLiteral("BoolOff"), false); }, "False"},
        {"Int", [&] { prefs->SetValue(QStringLiteral("Int"), -5); }, "-5"},
        {"Big", [&] { prefs->SetValue(QStringLiteral("Big"), qint64(1) << 40); }, "1099511627776"},
        {"Real", [&] { prefs->SetValue(QStringLiteral("Real"), 0.25); }, "0.25"},
        {"Text", [&] { prefs->SetValue(QStringLiteral("Text"), QStringLiteral("a<b&c"), true); }, "a<b&c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        c.set();
        // Written at once: a second store that names the same file sees it.
        auto other = Open();
        EXPECT_EQ(other->GetValue(QString::fromLatin1(c.key)), QString::fromLatin1(c.text));
    }
}

TEST_F(PreferencesStoreTest, TypedGettersConvertTheFilesText)
{
    QDir().mkpath(StoreFolder());
    // The root has no App attribute here, and the file is read all the same.
    WriteTextFile(StoreFile(), "<Preferences>"
                               "<B1>TRUE</B1><B2>yes</B2><B3> true</B3>"
                               "<I1>7.9</I1><I2>-7.9</I2><I3>12abc</I3><I4>abc</I4><I5>1e30</I5>"
                               "<D1>2.5e3</D1><D2>INF</D2><D3>1e400</D3>"
                               "</Preferences>");
    auto prefs = Open();
    // The word true is matched in any case but as a whole: yes does not count, nor does true with
    // a space before it.
    EXPECT_TRUE(prefs->GetValueBoolean(QStringLiteral("B1")));
    EXPECT_FALSE(prefs->GetValueBoolean(QStringLiteral("B2")));
    EXPECT_FALSE(prefs->GetValueBoolean(QStringLiteral("B3")));
    EXPECT_EQ(prefs->GetValueInteger(QStringLiteral("I1")), 7);
    // Cut towards zero; rounding down would give -8.
    EXPECT_EQ(prefs->GetValueInteger(QStringLiteral("I2")), -7);
    // The number at the start counts and the rest is ignored, so 12abc is 12, and abc, with no
    // number at its start, is 0.
    EXPECT_EQ(prefs->GetValueInteger(QStringLiteral("I3")), 12);
    EXPECT_EQ(prefs->GetValueInteger(QStringLiteral("I4")), 0);
    // Too large for 64 bits, the value stops at the largest integer and does not wrap.
    EXPECT_EQ(prefs->GetValueInteger(QStringLiteral("I5")), std::numeric_limits<qint64>::max());
    EXPECT_EQ(prefs->GetValueDouble(QStringLiteral("D1")), 2500.0);
    EXPECT_TRUE(std::isinf(prefs->GetValueDouble(QStringLiteral("D2"))));
    // 1e400 is beyond the range of a double and becomes infinity, not 0.
    EXPECT_TRUE(std::isinf(prefs->GetValueDouble(QStringLiteral("D3"))));
}

TEST_F(PreferencesStoreTest, AKeyNobodyHasGivesTheEmptyValueOfItsType)
{
    auto prefs = Open();
    // None of these calls reports anything, so a caller cannot tell a missing key from a stored
    // empty text, False or 0.
    EXPECT_EQ(prefs->GetValue(QStringLiteral("Missing")), QString());
    EXPECT_FALSE(prefs->GetValueBoolean(QStringLiteral("Missing")));
    EXPECT_EQ(prefs->GetValueInteger(QStringLiteral("Missing")), 0);
    EXPECT_EQ(prefs->GetValueDouble(QStringLiteral("Missing")), 0.0);
}

TEST_F(PreferencesStoreTest, SettingTextWithoutUpdateTouchesOnlyTheObject)
{
    auto prefs = Open();
    prefs->SetValue(QStringLiteral("Name"), QStringLiteral("draft"), false);
    EXPECT_FALSE(FileBytes(StoreFile()).contains("draft")) << "nothing written";
    EXPECT_EQ(prefs->GetValue(QStringLiteral("Name")), QStringLiteral("draft")) << "the file lacks the key";

    prefs->SetValue(QStringLiteral("Name"), QStringLiteral("saved"), true);
    // Now the object says draft and the file says saved. An unsaved change to a key the file
    // already has is therefore not seen by the getter.
    prefs->SetValue(QStringLiteral("Name"), QStringLiteral("draft"), false);
    EXPECT_EQ(prefs->GetValue(QStringLiteral("Name")), QStringLiteral("saved")) << "the file's value wins";
}

TEST_F(PreferencesStoreTest, TheLastWriterWins)
{
    auto first = Open();
    auto second = Open();
    first->SetValue(QStringLiteral("K"), 1);
    second->SetValue(QStringLiteral("K"), 2);
    // The first store set 1 itself and still answers 2, since the getter goes back to the file.
    EXPECT_EQ(first->GetValueInteger(QStringLiteral("K")), 2);
}

TEST_F(PreferencesStoreTest, ADoubleComesBackExactly)
{
    auto prefs = Open();
    // Neither 0.1 nor a third is exact in binary, so they come back equal only if enough digits
    // are written. The comparison is exact on purpose.
    for (double v : {0.1, -1.0 / 3.0, 6.02214076e23, std::numeric_limits<double>::infinity()}) {
        prefs->SetValue(QStringLiteral("D"), v);
        EXPECT_EQ(Open()->GetValueDouble(QStringLiteral("D")), v);
    }
    // Kept out of the loop because NaN is not equal to itself.
    prefs->SetValue(QStringLiteral("D"), std::nan(""));
    EXPECT_TRUE(std::isnan(Open()->GetValueDouble(QStringLiteral("D"))));
}

TEST_F(PreferencesStoreTest, AnUnreadableFileIsReportedAndReplacedFromTheObject)
{
    QDir().mkpath(StoreFolder());
    // The closing tag of the root is missing, which makes the document malformed although its
    // Colour element is complete.
    WriteTextFile(StoreFile(), "<Preferences><Colour>red</Colour>");
    auto prefs = Preferences::Create<PreferencesWithDefaults>(kCompany, kProduct, QStringLiteral("Settings"));
    ASSERT_EQ(plainMessages.size(), 1);
    EXPECT_EQ(plainMessages[0], QStringLiteral("Preferences.ReadPrefs\nerr=4\nwhat=\nwhere=4\nname=Settings.xml\n"));
    // Not red: nothing is taken from a file that fails to parse, not even the entries before the
    // break.
    EXPECT_EQ(prefs->GetValue(QStringLiteral("Colour")), QStringLiteral("blue"));
    EXPECT_EQ(FileEntries(StoreFile()),
              (QList<QPair<QString, QString>>{{"Colour", "blue"}, {"Size", "3"}}));
}

TEST_F(PreferencesStoreTest, AnUnreadableFileIsKeptAsideBeforeItIsReplaced)
{
    QDir().mkpath(StoreFolder());
    const QByteArray damaged = "<Preferences><Colour>red</Colour><Size>7</Size>";
    WriteTextFile(StoreFile(), damaged);
    // This store has no defaults, so without the copy nothing of the old text would be left after
    // the rewrite.
    auto prefs = Open();
    EXPECT_EQ(FileBytes(StoreFile(QStringLiteral("Settings.xml.damaged"))), damaged)
        << "the user's own text survives the rewrite";

    // The same damage seen again is not copied again; other damage does not
    // overwrite the earlier copy.
    WriteTextFile(StoreFile(), damaged);
    // The getter reads the file again and so meets the damage that was just put back.
    prefs->GetValue(QStringLiteral("Colour"));
    const QByteArray other = "<Preferences><Colour>green";
    WriteTextFile(StoreFile(), other);
    prefs->GetValue(QStringLiteral("Colour"));
    EXPECT_EQ(FileBytes(StoreFile(QStringLiteral("Settings.xml.damaged"))), damaged);
    // The first name is taken by different bytes, so the new copy gets the next number.
    EXPECT_EQ(FileBytes(StoreFile(QStringLiteral("Settings.xml.damaged-2"))), other);
    EXPECT_FALSE(QFileInfo::exists(StoreFile(QStringLiteral("Settings.xml.damaged-3"))));
    // One message from opening and one from each of the two getter calls.
    EXPECT_EQ(plainMessages.size(), 3) << "each unreadable read is still reported";
}

// Larger than the store reads: kept whole all the same before it is
// replaced, whatever its size.
TEST_F(PreferencesStoreTest, AnOversizedFileIsKeptWholeBeforeItIsReplaced)
{
    QDir().mkpath(StoreFolder());
    // The value alone fills the limit and the tags add 30 bytes, so the file is over it whatever
    // the limit is.
    const QByteArray huge = "<Preferences><Colour>" + QByteArray(Preferences::kMaxFileBytes, 'r') + "</Colour>";
    WriteTextFile(StoreFile(), huge);
    auto prefs = Open();
    ASSERT_EQ(plainMessages.size(), 1);
    EXPECT_TRUE(plainMessages[0].startsWith(QStringLiteral("Preferences.ReadPrefs\n"))) << plainMessages[0].toStdString();
    // Compared inside EXPECT_TRUE, so a failure does not print two huge buffers.
    EXPECT_TRUE(FileBytes(StoreFile(QStringLiteral("Settings.xml.damaged"))) == huge);
    EXPECT_TRUE(FileEntries(StoreFile()).isEmpty());
}

// Linked into place, the file is copied; when the copy cannot be made
// whole, the file is not replaced.
TEST_F(PreferencesStoreTest, AnUnreadableFileThatCannotBeKeptIsNotReplaced)
{
    QDir().mkpath(StoreFolder());
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("dotfiles")));
    const QString target = root.filePath(QStringLiteral("dotfiles/Settings.xml"));
    ASSERT_TRUE(NonRegularFiles::MakeLink(target, StoreFile()));
    const QByteArray damaged = "<Preferences><Colour>" + QByteArray(2000, 'r');
    // The text goes to the link's target, 2021 bytes in all, more than the limit set below allows
    // a copy to have.
    WriteTextFile(target, damaged);
    {
        FileSizeLimit limit(1000);
        // Without the limit the copy would succeed and the checks below would not apply.
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        auto prefs = Open();
        // Even an explicit save must hold back. The new document would fit within 1000 bytes, so
        // it is the failed copy that stops it, not the limit.
        prefs->SetValue(QStringLiteral("Colour"), QStringLiteral("blue"), true);
    }
    EXPECT_EQ(FileBytes(target), damaged);
    // A copy that was cut short must not stay behind under the name of a good one.
    EXPECT_FALSE(QFileInfo::exists(StoreFile(QStringLiteral("Settings.xml.damaged"))));
    EXPECT_FALSE(plainMessages.isEmpty());
}

TEST_F(PreferencesStoreTest, AKeyThatCannotBeAnElementIsReportedAndTheOthersStillWritten)
{
    auto prefs = Open();
    prefs->SetValue(QStringLiteral("Alpha"), QStringLiteral("a"), false);
    prefs->SetValue(QStringLiteral("Beta"), QStringLiteral("b"), false);
    prefs->SetValue(QStringLiteral("Gamma"), QStringLiteral("c"), false);
    // A space is not allowed in an element name. This is the one call that writes, so a single
    // write meets all four entries and gives a single message.
    prefs->SetValue(QStringLiteral("bad key"), QStringLiteral("x"), true);

    ASSERT_EQ(plainMessages.size(), 1);
    // Four entries: the step number is their count plus one.
    EXPECT_EQ(plainMessages[0], QStringLiteral("Preferences.WriteFields\nerr=5\nwhat=\nwhere=5\n"));
    EXPECT_EQ(FileEntries(StoreFile()),
              (QList<QPair<QString, QString>>{{"Alpha", "a"}, {"Beta", "b"}, {"Gamma", "c"}}));
}

TEST_F(PreferencesStoreTest, AFileThatCannotBeWrittenIsReportedAndLeftAsItWas)
{
    auto prefs = Open();
    prefs->SetValue(QStringLiteral("K"), QStringLiteral("old"), true);
    const QByteArray before = FileBytes(StoreFile());
    // The file's name taken by a folder: the new file cannot replace it.
    Preferences blocked(kCompany, kProduct, QStringLiteral("Blocked"));
    // The name is still free because the constructor, unlike Create, writes no file. Going through
    // Create would put a file there and this folder could not be made.
    ASSERT_TRUE(QDir().mkpath(StoreFile(QStringLiteral("Blocked.xml"))));
    plainMessages.clear();
    blocked.SetValue(QStringLiteral("K"), QStringLiteral("new"), false);
    blocked.WriteFile();
    ASSERT_EQ(plainMessages.size(), 1);
    EXPECT_TRUE(plainMessages[0].startsWith(QStringLiteral("Preferences.WritePrefs\nerr=")));
    // The message gives the name as it was passed in, without the ending; the one about reading
    // names the file itself.
    EXPECT_TRUE(plainMessages[0].endsWith(QStringLiteral("\nwhat=\nwhere=10\nname=Blocked\n")))
        << plainMessages[0].toStdString();
    // The error number comes from a failed file operation and is not fixed here, only required not
    // to be 0.
    EXPECT_FALSE(plainMessages[0].startsWith(QStringLiteral("Preferences.WritePrefs\nerr=0\n")));
    EXPECT_EQ(FileBytes(StoreFile()), before);
}

TEST_F(PreferencesStoreTest, DeletingRemovesOnlyTheFile)
{
    auto prefs = Open();
    prefs->SetValue(QStringLiteral("K"), QStringLiteral("v"), true);
    prefs->DeleteFile();
    EXPECT_FALSE(QFileInfo::exists(StoreFile()));
    EXPECT_EQ(prefs->GetValue(QStringLiteral("K")), QStringLiteral("v")) << "the object keeps its values";
    EXPECT_FALSE(QFileInfo::exists(StoreFile())) << "reading writes nothing";
    prefs->DeleteFile(); // nothing to delete: nothing happens
    // The next write creates the file again from the whole object, so K returns along with K2.
    prefs->SetValue(QStringLiteral("K2"), true);
    EXPECT_EQ(FileEntries(StoreFile()), (QList<QPair<QString, QString>>{{"K", "v"}, {"K2", "True"}}));
}

TEST_F(PreferencesStoreTest, WithoutAPreferencesFolderTheCallerHearsOfIt)
{
    auto prefs = Open();
    // A file where the user's folder should be: no folder can be made there.
    const QString blocker = root.filePath(QStringLiteral("not-a-folder"));
    WriteTextFile(blocker, "x");
    // Changed after the store was opened, so the calls below fail only because the store looks the
    // folder up again each time and does not remember the first answer.
    SaveEnv("XDG_CONFIG_HOME", blocker + QStringLiteral("/config"));
    EXPECT_THROW(prefs->GetValue(QStringLiteral("K")), NilObjectException);
    EXPECT_THROW(prefs->DeleteFile(), NilObjectException);
    // Opening needs the folder as well, so no store object comes out of it.
    EXPECT_THROW(Open(), NilObjectException);
    // A write reports it instead, where=3: no folder for the file.
    plainMessages.clear();
    // WriteFile does not throw, so code that saves has to watch for the message instead of an
    // exception.
    prefs->WriteFile();
    ASSERT_EQ(plainMessages.size(), 1);
    EXPECT_EQ(plainMessages[0], QStringLiteral("Preferences.WritePrefs\nerr=0\nwhat=\nwhere=3\nname=Settings\n"));
}

} // namespace
