// Translations of the user's UI languages, made with the build's lrelease.
#include "app/Translations.h"
#include "foundation/CheckerStrings.h"
#include "foundation/LocalizedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives each test an empty folder for translation files and a helper that compiles them. The tests
// then install from that folder and look texts up through the same functions the program uses.
class TranslationsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Skipping in SetUp keeps the test body from running, so a machine without the tool
        // reports a skip and not a failure.
        if (!QFileInfo(QStringLiteral(KT_LRELEASE)).isExecutable())
            GTEST_SKIP() << "no lrelease (Debian: qt6-l10n-tools)";
    }

    // A small translation, written as a translator would and compiled by
    // lrelease into `name`.qm in the test's folder.
    void MakeTranslation(const QString& name, const QString& language, const QList<std::pair<QString, QString>>& texts)
    {
        // Builds the translation source as XML: one context, with the text key in the place where
        // Qt expects the source text.
        QString ts = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                    "<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"%1\">\n<context>\n"
                                    "<name>KorvelTarnix</name>\n")
                         .arg(language);
        for (const auto& [key, text] : texts) {
            // Both parts are escaped, since a bare "<" or "&" in a text would break the XML.
            // Passing them to arg together fills both places in one pass, so a "%2" inside a key
            // is not replaced.
            ts += QStringLiteral("<message><source>%1</source><translation>%2</translation></message>\n")
                      .arg(key.toHtmlEscaped(), text.toHtmlEscaped());
        }
        ts += QStringLiteral("</context>\n</TS>\n");
        const QString source = root.filePath(name + QStringLiteral(".ts"));
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ts.toUtf8());
        // Closing writes out what is still buffered; lrelease is a separate process and reads the
        // file from disk.
        file.close();

        QProcess lrelease;
        lrelease.start(QStringLiteral(KT_LRELEASE),
                       {QStringLiteral("-silent"), source, QStringLiteral("-qm"), root.filePath(name + QStringLiteral(".qm"))});
        // False when the program did not start or took longer than 30 seconds; the exit code means
        // something only once it has finished.
        ASSERT_TRUE(lrelease.waitForFinished(30000));
        ASSERT_EQ(lrelease.exitCode(), 0) << lrelease.readAllStandardError().toStdString();
    }

    QTemporaryDir root;
};

TEST_F(TranslationsTest, TheUsersLanguageIsLoadedAndAnswersTheTextKeys)
{
    // The file name ends in the language code by which Install finds it. Only two texts of the
    // interface are translated, which leaves kHelp as the untranslated example.
    MakeTranslation(QStringLiteral("korveltarnix_de"), QStringLiteral("de"),
                    {{QStringLiteral("LanguageCode"), QStringLiteral("de")},
                     {QStringLiteral("CheckerStrings.kOK"), QStringLiteral("Gut")},
                     {QStringLiteral("CheckerStrings.kTools"), QStringLiteral("Werkzeuge")}});

    const struct
    {
        const char* name;
        const char* locale;
        bool loaded;
    } cases[] = {
        {"the language itself", "de", true},
        {"a country of it", "de_AT", true},
        {"another language", "fr_FR", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Owned by the loop body: destroying a QTranslator also removes it from the application,
        // so every row starts without the translation of the row before.
        std::unique_ptr<QTranslator> installed(Translations::Install(root.path(), QLocale(QString::fromLatin1(c.locale))));
        EXPECT_EQ(installed != nullptr, c.loaded);
        EXPECT_EQ(CheckerStrings::kOK(), c.loaded ? QStringLiteral("Gut") : QStringLiteral("OK"));
        // The same translation reached directly by key; the second argument is the English text
        // returned when no translation answers.
        EXPECT_EQ(GetLocalizedString("CheckerStrings.kTools", "Tools"),
                  c.loaded ? QStringLiteral("Werkzeuge") : QStringLiteral("Tools"));
        // A key the translation lacks keeps its English text.
        EXPECT_EQ(CheckerStrings::kHelp(), QStringLiteral("Help"));
    }
    EXPECT_EQ(CheckerStrings::kOK(), QStringLiteral("OK")) << "a removed translation answers nothing";
}

TEST_F(TranslationsTest, TheFirstUiLanguageWithAFileWins)
{
    // Both files lie in the folder, so finding just any file is not enough: for "nl_BE" the answer
    // has to be "Goed" and not "Gut".
    MakeTranslation(QStringLiteral("korveltarnix_de"), QStringLiteral("de"),
                    {{QStringLiteral("CheckerStrings.kOK"), QStringLiteral("Gut")}});
    MakeTranslation(QStringLiteral("korveltarnix_nl"), QStringLiteral("nl"),
                    {{QStringLiteral("CheckerStrings.kOK"), QStringLiteral("Goed")}});
    std::unique_ptr<QTranslator> installed(Translations::Install(root.path(), QLocale(QStringLiteral("nl_BE"))));
    ASSERT_NE(installed, nullptr);
    EXPECT_EQ(CheckerStrings::kOK(), QStringLiteral("Goed"));
}

TEST_F(TranslationsTest, NoFolderOrADamagedFileLeavesEnglish)
{
    EXPECT_EQ(Translations::Install(root.filePath(QStringLiteral("missing")), QLocale(QStringLiteral("de"))), nullptr);
    EXPECT_EQ(Translations::Install(QString(), QLocale(QStringLiteral("de"))), nullptr);
    // Carries the very name looked for under "de", so it is the content and not a missing file
    // that makes Install return null.
    QFile damaged(root.filePath(QStringLiteral("korveltarnix_de.qm")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a translation file");
    damaged.close();
    EXPECT_EQ(Translations::Install(root.path(), QLocale(QStringLiteral("de"))), nullptr);
    EXPECT_EQ(CheckerStrings::kOK(), QStringLiteral("OK"));
}

// Needs neither the fixture nor lrelease, as it only checks how the path is put together from the
// application folder and the name of the support folder.
TEST(Translations, TheFolderLiesInTheSupportTree)
{
    EXPECT_EQ(Translations::FolderIn(QStringLiteral("/opt/kt"), QStringLiteral("Support")),
              QStringLiteral("/opt/kt/Support/Translations"));
}

} // namespace
