/*
 * Checks the text tables of five modules through one common shape: AllModules turns each module's
 * own list into Text records, and the tests walk those records to compare keys, counts, English
 * defaults and translated results. The expected wording is typed out a second time in
 * kEnglishTexts and matched by position, so the sequence of the modules and of the texts inside
 * them matters. Further tests call single accessors whose wording is easy to damage. The last two
 * tests create a TableTranslator, which changes what the accessors return for as long as the
 * object lives; the tests before them rely on none being alive.
 */
#include "foundation/CheckerStrings.h"
#include "foundation/Tarnix111StringsToTranslate.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsExtra.h"
#include "foundation/TarnixStringsToTranslate.h"

#include "support/TableTranslator.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Accessor = QString (*)(const QString&);

// One text of a module in a form that no longer depends on the module's own entry type. The
// accessor is kept as a plain function pointer, and a default argument is not part of a pointer's
// type. Calls through it must therefore pass the language themselves, which is why the loops write
// text({}) where a direct call such as CheckerStrings::kOK() can leave it out.
struct Text
{
    QByteArray key;
    // UTF-8 bytes of the default wording, held as bytes so that they can be compared without a
    // decoding step in between.
    QByteArray english;
    Accessor text;
};

struct Module
{
    // Doubles as the first half of the module's keys: the key test builds "CheckerStrings.k" from
    // it, so it must be spelled exactly as the keys spell it.
    const char* name;
    std::vector<Text> texts;
    // Typed in by hand, not derived from texts. Adding or removing a text means changing this
    // number, the sum at the end of the key test and the kEnglishTexts table together.
    int expectedCount;
};

// Accepts any entry type that has key, english and text members, so one set of loops can serve all
// the modules. The order of the entries is kept, and the position check against kEnglishTexts
// depends on that.
template <typename Entry>
std::vector<Text> TextsOf(const std::vector<Entry>& entries)
{
    std::vector<Text> texts;
    for (const Entry& e : entries)
        texts.push_back({QByteArray(e.key), QByteArray(e.english), e.text});
    return texts;
}

// Builds the list anew on each call and returns it by value. The tests loop straight over the
// returned temporary, which a range-based for keeps alive until the loop ends, so a reference to
// one of its modules or texts must not be kept longer than that. The sequence of modules here has
// to match the sequence of the sections in kEnglishTexts.
std::vector<Module> AllModules()
{
    return {
        {"CheckerStrings", TextsOf(CheckerStrings::AllTexts()), 60},
        {"TarnixStringsToTranslate", TextsOf(TarnixStringsToTranslate::AllTexts()), 45},
        {"TarnixStringsExtra", TextsOf(TarnixStringsExtra::AllTexts()), 2},
        {"Tarnix11StringsToTranslate", TextsOf(Tarnix11StringsToTranslate::AllTexts()), 9},
        {"Tarnix111StringsToTranslate", TextsOf(Tarnix111StringsToTranslate::AllTexts()), 4},
    };
}

bool IsAscii(const QByteArray& bytes)
{
    // Plain char may be signed, in which case the byte 0xE2 would read as -30 and slip under the
    // limit. The cast makes it 226, which is above 127 and ends the search. An empty array never
    // enters the loop and so counts as ASCII.
    for (char c : bytes)
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    return true;
}

TEST(TextModules, EachModuleHasItsTextsUnderUniqueKeys)
{
    // Lives outside the module loop, so a key that turned up in two different modules is caught as
    // well as one repeated inside a single module.
    QSet<QByteArray> keysOfTheApplication;
    for (const Module& m : AllModules()) {
        SCOPED_TRACE(m.name);
        EXPECT_EQ(static_cast<int>(m.texts.size()), m.expectedCount);
        // Including the rest of the module name keeps near namesakes apart: a key that starts with
        // "Tarnix111StringsToTranslate.k" does not start with "Tarnix11StringsToTranslate.k",
        // because the ninth characters differ, 1 against S.
        const QByteArray prefix = QByteArray(m.name) + ".k";
        for (const Text& t : m.texts) {
            SCOPED_TRACE(t.key.toStdString());
            EXPECT_TRUE(t.key.startsWith(prefix));
            // The prefix already contains one dot, so a count of one means that the name after it
            // has none.
            EXPECT_EQ(t.key.count('.'), 1);
            EXPECT_FALSE(keysOfTheApplication.contains(t.key));
            keysOfTheApplication.insert(t.key);
        }
    }
    // The sum is 120. A set drops repeats, so the total is reached only when no key occurs twice.
    // It also notices a whole module dropped from AllModules, which the counts inside the loop
    // cannot do because they would simply not run for it.
    EXPECT_EQ(keysOfTheApplication.size(), 60 + 45 + 2 + 9 + 4);
}

// Every text of the five modules, in each module's order, as the design
// words it (UTF-8). Written out here rather than taken from the modules'
// own lists, so that a text changed in a module shows.
struct PinnedText
{
    // Compared along with the wording, so two entries that changed places are reported even if
    // their texts were alike, and used as the label of a failure.
    const char* key;
    // The two signs are written as escaped bytes, so the expected value does not depend on the
    // encoding in which the compiler reads the source.
    const char* utf8;
};
// Entry i is compared with entry i of all module lists joined together, so a new text belongs at
// the same position here as in its module. Counting from 0, the sections start at 0, 60, 105, 107
// and 116, and the last entry is 119. One entry left out would shift all that follow it, but the
// size check stops the test before such a shift can flood the output.
const PinnedText kEnglishTexts[] = {
    // CheckerStrings
    {"CheckerStrings.kMenuEdit", "Edit"},
    {"CheckerStrings.kEditCut", "Cut"},
    {"CheckerStrings.kEditCopy", "Copy"},
    {"CheckerStrings.kEditPaste", "Paste"},
    {"CheckerStrings.kEditClear", "Clear"},
    {"CheckerStrings.kPreferences", "Preferences..."},
    {"CheckerStrings.kOpenImage", "Open Image..."},
    {"CheckerStrings.kQuit", "Quit"},
    {"CheckerStrings.kTools", "Tools"},
    {"CheckerStrings.kHelp", "Help"},
    {"CheckerStrings.kHelpIndex", "Help Index"},
    {"CheckerStrings.kAbout", "About"},
    {"CheckerStrings.kSRSoftwareUpdate", "Software Update..."},
    {"CheckerStrings.kEllipsis", "..."},
    {"CheckerStrings.kOK", "OK"},
    {"CheckerStrings.kCancel", "Cancel"},
    {"CheckerStrings.kDontShowThisAgain", "Don't show this again"},
    {"CheckerStrings.kHuh", "????"},
    {"CheckerStrings.kEmptyString", ""},
    {"CheckerStrings.kAboutTitle", "About {appname}"},
    {"CheckerStrings.kAboutVersionText", "@@ Version ##"},
    {"CheckerStrings.kInitializing", "Initializing..."},
    {"CheckerStrings.kProcessComplete", "Process Complete"},
    {"CheckerStrings.kSR1_SU_AutomaticallyCheckForUpdates", "Automatically check for software updates on launch"},
    {"CheckerStrings.kLinearization", "Linearization:"},
    {"CheckerStrings.kLin", "Lin"},
    {"CheckerStrings.kLinPlusCal", "Lin + Calibration"},
    {"CheckerStrings.kAveragePrompt1", "Please select the first file to average from the popup below:"},
    {"CheckerStrings.kAveragePrompt2", "Please select the second file to average from the popup below:"},
    {"CheckerStrings.kNoDataFiles", "-- No Data Files --"},
    {"CheckerStrings.k11AverageToPrompt", "Please enter a file name to average to:"},
    {"CheckerStrings.kAppName", "KorvelTarnix"},
    {"CheckerStrings.kAppNameSub", "{appname}"},
    {"CheckerStrings.kCompanyName", "Brannoway"},
    {"CheckerStrings.kSupportFolderName", "Support"},
    {"CheckerStrings.kHelpFolderName", "Help Files"},
    {"CheckerStrings.kLanguage", "ENU"},
    {"CheckerStrings.kResourcesFolderName", "Resources"},
    {"CheckerStrings.kWorkingSpacesFolderName", "Defs"},
    {"CheckerStrings.kAdobeRGBName", "Adobe RGB (1998).icc"},
    {"CheckerStrings.kLabIDProfileName", "Lab.icc"},
    {"CheckerStrings.kTMChar", "\xE2\x84\xA2"},
    {"CheckerStrings.kBulletMac", "\xE2\x80\xA2"},
    {"CheckerStrings.kStageDevShort", "d"},
    {"CheckerStrings.kStageDevLong", "Dev"},
    {"CheckerStrings.kStageAlphaShort", "a"},
    {"CheckerStrings.kStageAlphaLong", "Alpha"},
    {"CheckerStrings.kStageBetaShort", "b"},
    {"CheckerStrings.kStageBetaLong", "Beta"},
    {"CheckerStrings.kStageReleaseLong", "Release"},
    {"CheckerStrings.kAlreadyRunning", "There is already a copy of #1 running on your system.  Please do not launch a second copy."},
    {"CheckerStrings.kErrOSXTooOld", "Mac OSX versions prior to Tiger (10.4.x) are not supported. Please upgrade to Tiger (or a later version of OSX) to run this software."},
    {"CheckerStrings.kErrMissingFolder", "Folder #1 is missing! Please reinstall the software and try again."},
    {"CheckerStrings.kErrMissingFile", "File #1 is missing! Please reinstall the software and try again."},
    {"CheckerStrings.kErrExceptionNumber", "Unexpected error #1 has occurred at code location #2. {appname} will now quit. Please report this error, and relaunch {appname}."},
    {"CheckerStrings.kErrCouldntOpenImage", "Couldn't open the image!"},
    {"CheckerStrings.kErrBadFileNameChars", "Illegal characters in your file name have been removed."},
    {"CheckerStrings.k11FileWarningExists", "A file named \"#1\" already exists at this location. You will replace it if you continue. Do you still wish to use this file name?"},
    {"CheckerStrings.kErrDuringAverage", "Unexpected error #1 while averaging files!"},
    {"CheckerStrings.kErrCantWriteImageFile", "Can't write image file "},
    // TarnixStringsToTranslate
    {"TarnixStringsToTranslate.kACR", "Camera RAW"},
    {"TarnixStringsToTranslate.kACRPreset", "Save To ACR"},
    {"TarnixStringsToTranslate.kBuildAnotherCalibration", "Build Another Calibration"},
    {"TarnixStringsToTranslate.kCalibration", "Calibration"},
    {"TarnixStringsToTranslate.kCameraUtility", "Camera Utility"},
    {"TarnixStringsToTranslate.kTarnixMeasurementFile", "KorvelTarnix# Measurement File:"},
    {"TarnixStringsToTranslate.kChoose", "Choose..."},
    {"TarnixStringsToTranslate.kChooseACRPresetsFolder", "Choose Your ACR Presets Folder"},
    {"TarnixStringsToTranslate.kChooseLRPresetsFolder", "Choose Your Lightroom Presets Folder"},
    {"TarnixStringsToTranslate.kColorimetric", "Colorimetric"},
    {"TarnixStringsToTranslate.kCombineACR", "Combine ACR Presets..."},
    {"TarnixStringsToTranslate.kCombineLightroom", "Combine Lightroom Presets..."},
    {"TarnixStringsToTranslate.kDragAndDropString", "Use Lightroom: \"Edit in KorvelTarnix#\";@@the File:Open command;@@or use Drag-and-Drop@@to import a KorvelTarnix# target photo into this Preview area."},
    {"TarnixStringsToTranslate.kErrNoHelpFile", "Couldn't locate Help file named "},
    {"TarnixStringsToTranslate.kErrNoAdobeRGBProfile", "Adobe RGB (1998).icc is missing. Please reinstall the software and try again."},
    {"TarnixStringsToTranslate.kErrNoLabIDProfile", "Lab.icc is missing. Please reinstall the software and try again."},
    {"TarnixStringsToTranslate.kErrNoMeasurements", "{appName} can't locate a measurement file. Please use the Preferences dialog to select one."},
    {"TarnixStringsToTranslate.kLightroom", "Lightroom"},
    {"TarnixStringsToTranslate.kLightroomPreset", "Save To Lightroom"},
    {"TarnixStringsToTranslate.kLRPresetsFolder", "Lightroom Presets Folder"},
    {"TarnixStringsToTranslate.kMode", "Mode:"},
    {"TarnixStringsToTranslate.kOpenACRPresetsFolder", "Open ACR Presets Folder..."},
    {"TarnixStringsToTranslate.kOpenLightroomPresetsFolder", "Open Lightroom Presets Folder..."},
    {"TarnixStringsToTranslate.kPortrait", "Portrait"},
    {"TarnixStringsToTranslate.kPrompt1String", "* Your Target image has been loaded.@@* The Target samples should be near the center of each patch.@@* To align: click and drag markers."},
    {"TarnixStringsToTranslate.kSaturation", "Saturation"},
    {"TarnixStringsToTranslate.kSaveACRPreset", "Save ACR preset to file:"},
    {"TarnixStringsToTranslate.kSaveLRPreset", "Save Lightroom preset to file:"},
    {"TarnixStringsToTranslate.kSaveToFile", "Save Calibration"},
    {"TarnixStringsToTranslate.kUseCameraUtility", "Use the Camera Utility to Calibrate Your Camera"},
    {"TarnixStringsToTranslate.kYourCalibrationHasBeenCreatedAndSaved", "Your calibration has been created and saved."},
    {"TarnixStringsToTranslate.kYourCalibrationHasBeenCreatedTexta", "Your calibration \"{calibrationname}\" has been saved to:{pathname}"},
    {"TarnixStringsToTranslate.kYourCalibrationHasBeenCreatedTextb", "After you quit KorvelTarnix, you must relaunch {appName} to use your new calibration."},
    {"TarnixStringsToTranslate.kUseDefault", "Use Default"},
    {"TarnixStringsToTranslate.kACRPresetsFolder", "ACR Presets Folder"},
    {"TarnixStringsToTranslate.kMustCloseApplicationToSwitchTargets", "{appName} needs to quit and relaunch to use the # patch target. Please relaunch {appName} to continue."},
    {"TarnixStringsToTranslate.kMode24Patches", "KorvelTarnix 24"},
    {"TarnixStringsToTranslate.kMode48Patches", "KorvelTarnix 48"},
    {"TarnixStringsToTranslate.kFile", "File"},
    {"TarnixStringsToTranslate.kMainPrompt24and48Append", "@@ Patch KorvelTarnix"},
    {"TarnixStringsToTranslate.kMode48PatchesMini", "Korvel Tarnix Velvra"},
    {"TarnixStringsToTranslate.kMainPromptMini", "48 Patch Korvel Tarnix Velvra"},
    {"TarnixStringsToTranslate.kMeasurementFileMissingMini", "The currently selected measurement file doesn't contain Korvel Tarnix Velvra measurements; will continue with original KorvelTarnix measurements instead. Please go into Preferences and select a measurement file that contains Korvel Tarnix Velvra measurements for best results."},
    {"TarnixStringsToTranslate.kBadMeasurementFile", "The currently selected measurement file doesn't appear to be correct. Please go into the Preferences dialog and select an appropriate measurements file."},
    {"TarnixStringsToTranslate.kPromptTargetModesOnOpen2", "You can switch between target modes in KorvelTARNIX Preferences."},
    // TarnixStringsExtra
    {"TarnixStringsExtra.kErrReadingPreset", "There was an unexpected error while reading from or writing to a preset file."},
    {"TarnixStringsExtra.kLRExternalEditorName", "KorvelTarnix Editing"},
    // Tarnix11StringsToTranslate
    {"Tarnix11StringsToTranslate.kSavePhocusPreset", "Save Phocus preset to file:"},
    {"Tarnix11StringsToTranslate.kOpenPhocusPresetsFolder", "Open Phocus Presets Folder..."},
    {"Tarnix11StringsToTranslate.kPhocusPresetsFolder", "Phocus Presets Folder"},
    {"Tarnix11StringsToTranslate.kChoosePhocusPresetsFolder", "Choose Your Phocus Presets Folder"},
    {"Tarnix11StringsToTranslate.kPhocusPreset", "Save To Phocus"},
    {"Tarnix11StringsToTranslate.kPhocus", "Phocus"},
    {"Tarnix11StringsToTranslate.kErrMissingFolder2", "Folder #1 is missing!"},
    {"Tarnix11StringsToTranslate.kLRPrefsWarning", "Make sure that in Lightroom's Preferences:Presets panel, <Store presets with catalog> is unchecked."},
    {"Tarnix11StringsToTranslate.kCombinePhocus", "Combine Phocus Presets..."},
    // Tarnix111StringsToTranslate
    {"Tarnix111StringsToTranslate.kCreateUserPresetFolderPrompt", "Would you like to create the user presets folder at this location?"},
    {"Tarnix111StringsToTranslate.kUnexpectedError", "Unexpected error."},
    {"Tarnix111StringsToTranslate.kNo", "No"},
    {"Tarnix111StringsToTranslate.kYes", "Yes"},
};

TEST(TextModules, WithoutTranslationEveryAccessorGivesTheDesignsEnglishText)
{
    // The module lists are joined into one so that a single index can run through them and the
    // pinned table side by side.
    std::vector<Text> all;
    for (const Module& m : AllModules())
        all.insert(all.end(), m.texts.begin(), m.texts.end());
    // Has to be an ASSERT: the loop is bounded by the size of the joined list alone, and with an
    // EXPECT it would go on to read past the end of kEnglishTexts if a module had grown.
    ASSERT_EQ(all.size(), std::size(kEnglishTexts));
    for (std::size_t i = 0; i < all.size(); ++i) {
        const PinnedText& pinned = kEnglishTexts[i];
        SCOPED_TRACE(pinned.key);
        EXPECT_EQ(all[i].key, QByteArray(pinned.key)) << "texts in the module's order";
        EXPECT_EQ(all[i].english.toStdString(), std::string(pinned.utf8));
        // toStdString encodes the QString as UTF-8, so this compares bytes with bytes. The line
        // above checks the listed default, this one what the accessor really returns.
        EXPECT_EQ(all[i].text({}).toStdString(), std::string(pinned.utf8));
        // With no translator alive, naming a language must make no difference: the English text
        // comes back instead of an empty string or the key.
        EXPECT_EQ(all[i].text("de").toStdString(), std::string(pinned.utf8));
    }
}

TEST(TextModules, OnlyTheTwoSignsAreOutsideAscii)
{
    // Collects the keys instead of counting them, so a mismatch tells which text changed. A
    // typographic apostrophe slipping into "Don't show this again" would add that text's key to
    // the set.
    QSet<QByteArray> nonAscii;
    for (const Module& m : AllModules())
        for (const Text& t : m.texts)
            if (!IsAscii(t.english))
                nonAscii.insert(t.key);
    // Sets compare without regard to order. The extra parentheses are needed because the
    // preprocessor would otherwise take the comma inside the braces as the start of another macro
    // argument.
    EXPECT_EQ(nonAscii, (QSet<QByteArray>{"CheckerStrings.kTMChar", "CheckerStrings.kBulletMac"}));
}

// Ties an accessor to the exact bytes it must return; the name only labels a failure and says what
// is delicate about the text.
struct Exact
{
    const char* name;
    Accessor text;
    std::string utf8;
};

TEST(TextModules, TrickyDefaultsByteForByte)
{
    // These rows name the accessors directly and do not pass through AllTexts, so they hold the
    // functions to their wording even if a list entry pointed at the wrong one. Long texts are
    // split into neighbouring literals, which the compiler joins without adding anything: the
    // blank before a closing quote, as in "launch a ", is part of the expected bytes.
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
        // Nothing is trimmed or normalised before comparing. "Can't write image file " has 23
        // characters, and a version without its last blank, with 22, would fail.
        EXPECT_EQ(c.text({}).toStdString(), c.utf8);
    }
}

TEST(TextModules, SignsAreSingleCharacters)
{
    const QString tm = CheckerStrings::kTMChar();
    // Stops the test when the size is wrong, because at(0) on an empty string would break its
    // precondition. Three here instead of one would mean that the UTF-8 bytes had been taken as
    // three separate characters.
    ASSERT_EQ(tm.size(), 1);
    // The bytes E2 84 A2 decode to 0x2000 + 0x100 + 0x22 = 0x2122. In the same way E2 80 A2 gives
    // the bullet, 0x2022.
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
        // kEllipsis is three full stops, so a text ending in the single character U+2026 would
        // fail here although it looks the same on screen.
        EXPECT_TRUE(word({}).endsWith(CheckerStrings::kEllipsis()));
    }
    // The dots follow the last word directly, so taking them out leaves no trailing blank behind.
    // This works only while the menu text and kEllipsis use the same characters.
    EXPECT_EQ(Tarnix11StringsToTranslate::kCombinePhocus().remove(CheckerStrings::kEllipsis()),
              QString("Combine Phocus Presets"));
}

TEST(TextModules, EveryAccessorLooksUpItsOwnKey)
{
    // LanguageCode tells which language the table is for. The checks below show its effect: a
    // request with an empty language or with "xx" reads the table, and a request for "yy" does
    // not.
    QHash<QByteArray, QString> table{{"LanguageCode", "xx"}};
    for (const Module& m : AllModules())
        for (const Text& t : m.texts)
            table.insert(t.key, "<" + QString::fromLatin1(t.key) + ">");
    // Must stay alive through the loops below, since the accessors return to English once the
    // translator is destroyed.
    TableTranslator everything(table);

    for (const Module& m : AllModules()) {
        for (const Text& t : m.texts) {
            SCOPED_TRACE(t.key.toStdString());
            const QString translated = "<" + QString::fromLatin1(t.key) + ">";
            EXPECT_EQ(t.text({}), translated);
            EXPECT_EQ(t.text("xx"), translated);
            // A language other than the table's falls back to the English default even though the
            // table has an entry for this very key.
            EXPECT_EQ(t.text("yy").toStdString(), t.english.toStdString());
        }
    }
}

TEST(TextModules, TranslatedTextsReplaceOnlyTheirOwnDefaults)
{
    {
        // The inner block sets the lifetime of the translator. Only three texts are in its table,
        // so the same object shows both translated texts and texts it has no entry for.
        TableTranslator german({{"LanguageCode", "de"},
                                {"CheckerStrings.kOK", QString("Jawohl")},
                                {"Tarnix111StringsToTranslate.kYes", QString("Ja")},
                                {"CheckerStrings.kTMChar", QString("(TM)")}});

        EXPECT_EQ(CheckerStrings::kOK(), QString("Jawohl"));
        EXPECT_EQ(CheckerStrings::kOK("de"), QString("Jawohl"));
        EXPECT_EQ(Tarnix111StringsToTranslate::kYes(), QString("Ja"));
        EXPECT_EQ(CheckerStrings::kTMChar(), QString("(TM)"));

        // Keys absent from the table keep their English wording while their neighbours are
        // translated: kYes gives "Ja" while kNo, from the same module, stays "No".
        EXPECT_EQ(CheckerStrings::kCancel(), QString("Cancel"));
        EXPECT_EQ(Tarnix111StringsToTranslate::kNo(), QString("No"));
        EXPECT_EQ(TarnixStringsToTranslate::kErrNoHelpFile(),
                  QString("Couldn't locate Help file named "));

        // kOK is in the table, but the table is for "de", so a request for "fr" gives the default.
        EXPECT_EQ(CheckerStrings::kOK("fr"), QString("OK"));
        EXPECT_EQ(Tarnix111StringsToTranslate::kYes("fr"), QString("Yes"));
    }
    // The translator went out of scope at the brace above, and the same calls that gave "Jawohl"
    // and "Ja" are back to English. Nothing from it may linger between calls or into the next
    // test.
    EXPECT_EQ(CheckerStrings::kOK(), QString("OK"));
    EXPECT_EQ(Tarnix111StringsToTranslate::kYes(), QString("Yes"));
}

} // namespace
