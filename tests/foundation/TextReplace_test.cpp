/*
 * Checks the three functions that put values into message texts: ReplaceAllNoCase and
 * ReplaceFirst, which each fill one token, and FillPlaceholders, which fills several in one pass.
 * Tables of small cases settle the matching rules first, then real module texts are filled the way
 * a message would be, some of them in several steps where the order of the calls counts. In all of
 * them an inserted value is final and is not searched for tokens again.
 */
#include "foundation/TextReplace.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"

#include "support/TableTranslator.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// One row for either single-token function: text is searched for token, and value takes its place.
struct Case
{
    const char* name;
    QString text;
    QString token;
    QString value;
    QString expected;
};

TEST(TextReplace, ReplaceAllNoCase)
{
    // The scan goes from left to right and continues behind what it has put in. In "aaa" the token
    // "aa" matches at 0, "b" is written, and the single "a" left over is too short to match, which
    // gives "ba". Continuing inside the inserted value would never end in the row where that value
    // holds the token. An empty token, which would match everywhere, leaves the text alone.
    const Case cases[] = {
        {"lower-case token fills capital N", "{appName} quits", "{appname}", "KT", "KT quits"},
        {"upper-case text", "{APPNAME}", "{appname}", "KT", "KT"},
        {"upper-case token", "a {appname} b", "{APPNAME}", "KT", "a KT b"},
        {"every occurrence", "{appname}, {appName} and {APPNAME}", "{appname}", "X",
         "X, X and X"},
        {"adjacent occurrences", "{appname}{appName}", "{appname}", "X", "XX"},
        {"value holding the token is not filled again", "<{appname}>", "{appname}",
         "{appname}{appName}", "<{appname}{appName}>"},
        {"occurrences do not overlap", "aaa", "aa", "b", "ba"},
        {"token absent", "nothing here", "#1", "X", "nothing here"},
        {"empty value removes the token", "Combine Presets...", "...", "", "Combine Presets"},
        {"empty token changes nothing", "abc", "", "X", "abc"},
        {"empty text", "", "#1", "X", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceAllNoCase(c.text, c.token, c.value), c.expected);
    }
}

TEST(TextReplace, ReplaceFirst)
{
    // Only the leftmost match is replaced, whatever its capitals: in "{AppName} {appname}" the
    // first one goes although the second is spelled exactly like the token.
    const Case cases[] = {
        {"first of two", "#1 and #1", "#1", "X", "X and #1"},
        {"value holding the token", "#1 x", "#1", "a#1b", "a#1b x"},
        {"letters match without regard to case", "{AppName} {appname}", "{appname}", "KT",
         "KT {appname}"},
        {"token absent", "no value", "#1", "X", "no value"},
        {"empty token changes nothing", "abc", "", "X", "abc"},
        {"token at the very end", "Folder #1", "#1", "\"Mac:\"", "Folder \"Mac:\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReplaceFirst(c.text, c.token, c.value), c.expected);
    }
}

TEST(TextReplace, AppNameTokenFillsTheModuleTexts)
{
    // The token is spelled "{appname}" while many module texts write "{appName}", so these
    // messages are filled only because case is ignored.
    const QString token = CheckerStrings::kAppNameSub();
    const QString app = CheckerStrings::kAppName();

    EXPECT_EQ(ReplaceAllNoCase(CheckerStrings::kAboutTitle(), token, app),
              QString("About KorvelTarnix"));
    EXPECT_EQ(ReplaceAllNoCase(TarnixStringsToTranslate::kErrNoMeasurements(), token, app),
              QString("KorvelTarnix can't locate a measurement file. Please use the Preferences "
                      "dialog to select one."));
    // The finish screen names the photo editor, not the application.
    EXPECT_EQ(ReplaceAllNoCase(TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedTextb(),
                               token, TarnixStringsToTranslate::kACR()),
              QString("After you quit KorvelTarnix, you must relaunch Camera RAW to use your new "
                      "calibration."));
}

TEST(TextReplace, SwitchTargetsMessageFillsBothNamesAndTheVariant)
{
    // The name goes in first and the variant second. That order works because the application name
    // has no "#" in it, so the second step finds just the one placeholder.
    const QString named = ReplaceAllNoCase(
        TarnixStringsToTranslate::kMustCloseApplicationToSwitchTargets(),
        CheckerStrings::kAppNameSub(), CheckerStrings::kAppName());
    EXPECT_EQ(ReplaceAllNoCase(named, "#", "Velvra 48"),
              QString("KorvelTarnix needs to quit and relaunch to use the Velvra 48 patch target. "
                      "Please relaunch KorvelTarnix to continue."));
    EXPECT_EQ(ReplaceAllNoCase(named, "#", "24"),
              QString("KorvelTarnix needs to quit and relaunch to use the 24 patch target. "
                      "Please relaunch KorvelTarnix to continue."));
}

TEST(TextReplace, ExceptionMessageIsFullyFilled)
{
    QString message = ReplaceAllNoCase(CheckerStrings::kErrExceptionNumber(),
                                       CheckerStrings::kAppNameSub(), CheckerStrings::kAppName());
    // Filling in separate steps searches earlier values again, so it is right only while no value
    // holds a later token. "NilObjectException" has no "#2", so the last step touches the text's
    // own placeholder alone.
    message = ReplaceAllNoCase(message, "#1", "NilObjectException");
    message = ReplaceAllNoCase(message, "#2", "[014:003]");
    EXPECT_EQ(message,
              QString("Unexpected error NilObjectException has occurred at code location "
                      "[014:003]. KorvelTarnix will now quit. Please report this error, and "
                      "relaunch KorvelTarnix."));
}

TEST(TextReplace, AlreadyRunningKeepsItsTwoSpaces)
{
    EXPECT_EQ(ReplaceAllNoCase(CheckerStrings::kAlreadyRunning(), "#1", CheckerStrings::kAppName()),
              QString("There is already a copy of KorvelTarnix running on your system.  Please do "
                      "not launch a second copy."));
}

TEST(TextReplace, FileExistsWarningTakesTheNameOnce)
{
    EXPECT_EQ(ReplaceFirst(CheckerStrings::k11FileWarningExists(), "#1", "My Preset"),
              QString("A file named \"My Preset\" already exists at this location. You will "
                      "replace it if you continue. Do you still wish to use this file name?"));
    // A name that itself reads "#1" is put in as it is.
    EXPECT_TRUE(ReplaceFirst(CheckerStrings::k11FileWarningExists(), "#1", "#1")
                    .startsWith("A file named \"#1\" already"));
}

TEST(TextReplace, MissingFolderPathStaysAsStored)
{
    // The text has no quotation marks of its own, so the value brings them. The path also contains
    // "#1", which must survive as part of the folder name.
    const QString quoted = "\"Macintosh HD:Users:me:Presets #1:\"";
    EXPECT_EQ(ReplaceFirst(Tarnix11StringsToTranslate::kErrMissingFolder2(), "#1", quoted),
              QString("Folder \"Macintosh HD:Users:me:Presets #1:\" is missing!"));
}

TEST(TextReplace, TranslationWithoutThePlaceholderIsShownWithoutTheValue)
{
    // Neither translation contains "#1". The value is then dropped without a trace: it is not
    // appended, and the text comes back unchanged.
    TableTranslator german(
        {{"LanguageCode", "de"},
         {"CheckerStrings.k11FileWarningExists", QString("Die Datei gibt es schon.")},
         {"CheckerStrings.kErrDuringAverage", QString("Fehler beim Mitteln!")}});

    EXPECT_EQ(ReplaceFirst(CheckerStrings::k11FileWarningExists(), "#1", "My Preset"),
              QString("Die Datei gibt es schon."));
    EXPECT_EQ(ReplaceAllNoCase(CheckerStrings::kErrDuringAverage(), "#1", "-39"),
              QString("Fehler beim Mitteln!"));
}

TEST(TextReplace, PlaceholdersAreFilledInOnePass)
{
    // Each value contains the other's token on purpose. Replacing one after the other would turn
    // "Preset #2.xmp" into "Preset Disk #1 full.xmp"; a single pass leaves both values as given.
    const QList<std::pair<QString, QString>> values = {{"#1", "Linux:tmp:Preset #2.xmp"}, {"#2", "Disk #1 full"}};
    struct Case
    {
        const char* text;
        const char* filled;
    };
    const Case cases[] = {
        {"Saved as \"#1\": #2", "Saved as \"Linux:tmp:Preset #2.xmp\": Disk #1 full"},
        {"#2 (#1)", "Disk #1 full (Linux:tmp:Preset #2.xmp)"},
        {"No placeholder", "No placeholder"},
        {"#1#1", "Linux:tmp:Preset #2.xmpLinux:tmp:Preset #2.xmp"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillPlaceholders(QString::fromUtf8(c.text), values), QString::fromUtf8(c.filled)) << c.text;
    // The longer token wins where two start at one place.
    EXPECT_EQ(FillPlaceholders("#10 #1", {{"#1", "one"}, {"#10", "ten"}}), QString("ten one"));
}

} // namespace
