#include "foundation/CheckerStrings.h"
#include "foundation/Tarnix111StringsToTranslate.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsExtra.h"
#include "foundation/TarnixStringsToTranslate.h"

#include "TableTranslator.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Accessor = QString (*)(const QString&);

struct Text
{
    QByteArray key;
    QByteArray english;
    Accessor text;
};

struct Module
{
    const char* name;
    std::vector<Text> texts;
    int expectedCount;
};

template <typename Entry>
std::vector<Text> textsOf(const std::vector<Entry>& entries)
{
    std::vector<Text> texts;
    for (const Entry& e : entries)
        texts.push_back({QByteArray(e.key), QByteArray(e.english), e.text});
    return texts;
}

std::vector<Module> allModules()
{
    return {
        {"CheckerStrings", textsOf(CheckerStrings::AllTexts()), 60},
        {"TarnixStringsToTranslate", textsOf(TarnixStringsToTranslate::AllTexts()), 45},
        {"TarnixStringsExtra", textsOf(TarnixStringsExtra::AllTexts()), 2},
        {"Tarnix11StringsToTranslate", textsOf(Tarnix11StringsToTranslate::AllTexts()), 9},
        {"Tarnix111StringsToTranslate", textsOf(Tarnix111StringsToTranslate::AllTexts()), 4},
    };
}

bool isAscii(const QByteArray& bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

TEST(TextModules, EachModuleHasItsTextsUnderUniqueKeys)
{
    QSet<QByteArray> keysOfTheApplication;
    for (const Module& m : allModules()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(static_cast<int>(m.texts.size()), m.expectedCount);
        const QByteArray prefix = QByteArray(m.name) + ".k";
        for (const Text& t : m.texts) {
            SCOPED_TRACE(t.key.toStdString());
            EXPECT_TRUE(t.key.startsWith(prefix));
            EXPECT_EQ(t.key.count('.'), 1);
            EXPECT_FALSE(keysOfTheApplication.contains(t.key));
            keysOfTheApplication.insert(t.key);
        }
    }
    EXPECT_EQ(keysOfTheApplication.size(), 60 + 45 + 2 + 9 + 4);
}

TEST(TextModules, WithoutTranslationEveryAccessorGivesItsEnglishDefault)
{
    for (const Module& m : allModules()) {
        for (const Text& t : m.texts) {
            SCOPED_TRACE(t.key.toStdString());
            EXPECT_EQ(t.text({}).toStdString(), t.english.toStdString());
            EXPECT_EQ(t.text("de").toStdString(), t.english.toStdString());
        }
    }
}

TEST(TextModules, OnlyTheTwoSignsAreOutsideAscii)
{
    QSet<QByteArray> nonAscii;
    for (const Module& m : allModules())
        for (const Text& t : m.texts)
            if (!isAscii(t.english))
                nonAscii.insert(t.key);
    EXPECT_EQ(nonAscii, (QSet<QByteArray>{"CheckerStrings.kTMChar", "CheckerStrings.kBulletMac"}));
}

struct Exact
{
    const char* name;
    Accessor text;
    std::string utf8;
};

TEST(TextModules, TrickyDefaultsByteForByte)
{
    const Exact cases[] = {
        {"two spaces between the sentences", CheckerStrings::kAlreadyRunning,
         "There is already a copy of #1 running on your system.  Please do not launch a "
         "second copy."},
        {"trailing blank before the appended file name", CheckerStrings::kErrCantWriteImageFile,
         "Can't write image file "},
        {"trailing blank before the language folder", TarnixStringsToTranslate::kErrNoHelpFile,
         "Couldn't locate Help file named "},
        {"trade-mark sign", CheckerStrings::kTMChar, "\xE2\x84\xA2"},
        {"bullet", CheckerStrings::kBulletMac, "\xE2\x80\xA2"},
        {"empty", CheckerStrings::kEmptyString, ""},
        {"quotes around #1", CheckerStrings::k11FileWarningExists,
         "A file named \"#1\" already exists at this location. You will replace it if you "
         "continue. Do you still wish to use this file name?"},
        {"quotes and markers in the drop prompt", TarnixStringsToTranslate::kDragAndDropString,
         "Use Lightroom: \"Edit in KorvelTarnix#\";@@the File:Open command;@@or use "
         "Drag-and-Drop@@to import a KorvelTarnix# target photo into this Preview area."},
        {"quotes around the calibration name",
         TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedTexta,
         "Your calibration \"{calibrationname}\" has been saved to:{pathname}"},
        {"angle brackets stay plain", Tarnix11StringsToTranslate::kLRPrefsWarning,
         "Make sure that in Lightroom's Preferences:Presets panel, <Store presets with "
         "catalog> is unchecked."},
        {"both placeholders", CheckerStrings::kErrExceptionNumber,
         "Unexpected error #1 has occurred at code location #2. {appname} will now quit. "
         "Please report this error, and relaunch {appname}."},
        {"token", CheckerStrings::kAppNameSub, "{appname}"},
        {"ellipsis", CheckerStrings::kEllipsis, "..."},
        {"patch count, not line feeds", TarnixStringsToTranslate::kMainPrompt24and48Append,
         "@@ Patch KorvelTarnix"},
        {"odd capitals", TarnixStringsToTranslate::kPromptTargetModesOnOpen2,
         "You can switch between target modes in KorvelTARNIX Preferences."},
        {"application name", CheckerStrings::kAppName, "KorvelTarnix"},
        {"company name", CheckerStrings::kCompanyName, "Brannoway"},
        {"help language folder", CheckerStrings::kLanguage, "ENU"},
        {"profile file", CheckerStrings::kAdobeRGBName, "Adobe RGB (1998).icc"},
        {"four question marks", CheckerStrings::kHuh, "????"},
        {"editor preset name", TarnixStringsExtra::kLRExternalEditorName, "KorvelTarnix Editing"},
        {"no", Tarnix111StringsToTranslate::kNo, "No"},
        {"yes", Tarnix111StringsToTranslate::kYes, "Yes"},
    };
    for (const Exact& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text({}).toStdString(), c.utf8);
    }
}

TEST(TextModules, SignsAreSingleCharacters)
{
    const QString tm = CheckerStrings::kTMChar();
    ASSERT_EQ(tm.size(), 1);
    EXPECT_EQ(tm.at(0).unicode(), 0x2122);
    const QString bullet = CheckerStrings::kBulletMac();
    ASSERT_EQ(bullet.size(), 1);
    EXPECT_EQ(bullet.at(0).unicode(), 0x2022);
    EXPECT_TRUE(CheckerStrings::kEmptyString().isEmpty());
}

TEST(TextModules, MenuWordsThatOpenAWindowEndInTheEllipsis)
{
    const Accessor menuWords[] = {
        CheckerStrings::kPreferences,
        CheckerStrings::kOpenImage,
        CheckerStrings::kSRSoftwareUpdate,
        TarnixStringsToTranslate::kCombineLightroom,
        TarnixStringsToTranslate::kCombineACR,
        TarnixStringsToTranslate::kOpenLightroomPresetsFolder,
        TarnixStringsToTranslate::kOpenACRPresetsFolder,
        Tarnix11StringsToTranslate::kCombinePhocus,
        Tarnix11StringsToTranslate::kOpenPhocusPresetsFolder,
    };
    for (Accessor word : menuWords) {
        SCOPED_TRACE(word({}).toStdString());
        EXPECT_TRUE(word({}).endsWith(CheckerStrings::kEllipsis()));
    }
    EXPECT_EQ(Tarnix11StringsToTranslate::kCombinePhocus().remove(CheckerStrings::kEllipsis()),
              QString("Combine Phocus Presets"));
}

TEST(TextModules, EveryAccessorLooksUpItsOwnKey)
{
    QHash<QByteArray, QString> table{{"LanguageCode", "xx"}};
    for (const Module& m : allModules())
        for (const Text& t : m.texts)
            table.insert(t.key, "<" + QString::fromLatin1(t.key) + ">");
    TableTranslator everything(table);

    for (const Module& m : allModules()) {
        for (const Text& t : m.texts) {
            SCOPED_TRACE(t.key.toStdString());
            const QString translated = "<" + QString::fromLatin1(t.key) + ">";
            EXPECT_EQ(t.text({}), translated);
            EXPECT_EQ(t.text("xx"), translated);
            EXPECT_EQ(t.text("yy").toStdString(), t.english.toStdString());
        }
    }
}

TEST(TextModules, TranslatedTextsReplaceOnlyTheirOwnDefaults)
{
    {
        TableTranslator german({{"LanguageCode", "de"},
                                {"CheckerStrings.kOK", QString("Jawohl")},
                                {"Tarnix111StringsToTranslate.kYes", QString("Ja")},
                                {"CheckerStrings.kTMChar", QString("(TM)")}});

        EXPECT_EQ(CheckerStrings::kOK(), QString("Jawohl"));
        EXPECT_EQ(CheckerStrings::kOK("de"), QString("Jawohl"));
        EXPECT_EQ(Tarnix111StringsToTranslate::kYes(), QString("Ja"));
        EXPECT_EQ(CheckerStrings::kTMChar(), QString("(TM)"));

        EXPECT_EQ(CheckerStrings::kCancel(), QString("Cancel"));
        EXPECT_EQ(Tarnix111StringsToTranslate::kNo(), QString("No"));
        EXPECT_EQ(TarnixStringsToTranslate::kErrNoHelpFile(),
                  QString("Couldn't locate Help file named "));

        EXPECT_EQ(CheckerStrings::kOK("fr"), QString("OK"));
        EXPECT_EQ(Tarnix111StringsToTranslate::kYes("fr"), QString("Yes"));
    }
    EXPECT_EQ(CheckerStrings::kOK(), QString("OK"));
    EXPECT_EQ(Tarnix111StringsToTranslate::kYes(), QString("Yes"));
}

} // namespace
