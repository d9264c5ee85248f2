// Every file the program reads on the main thread, with another user who can
// write its folder swapping a pipe in for it and back: no read ever waits on
// the pipe (the window would freeze until someone writes to it).
#include "AveragingSandbox.h"

#include "colour/IccProfile.h"
#include "colour/MeasurementFile.h"
#include "help/HelpBrowser.h"
#include "help/HelpContentsFiles.h"
#include "help/HelpSearch.h"
#include "platform/DisplayProfileSource.h"
#include "platform/PlainMessageBox.h"
#include "preferences/OldPreferences.h"
#include "preferences/Preferences.h"
#include "support/PipeSwap.h"
#include "support/ProfileBytes.h"
#include "support/ScopedEnv.h"

#include <QTextDocument>
#include <QUrl>

#include <chrono>
#include <functional>

namespace {

// Reads a file over and over while its path keeps changing between a regular file and a pipe, and
// fails if a read had to be released from waiting. A table pairs a function that writes a sound
// file with one that reads it through the program's own code. For each row the test makes the
// file, starts a PipeSwap on its path, repeats the read, stops the swapping and then asks for the
// verdict. The fixture sends plain messages to an empty handler, so a reader's report of a failed
// read does not hold up the loop.
class MainThreadReadsTest : public AveragingSandbox
{
protected:
    void SetUp() override
    {
        // The base goes first, so that the empty handler is the one in force even if the base
        // installs its own.
        AveragingSandbox::SetUp();
        SetPlainMessageHandler([](const QString&) {});
    }
    void TearDown() override
    {
        // The handler is global to the process; left in place it would swallow the messages of
        // later tests.
        SetPlainMessageHandler(nullptr);
        AveragingSandbox::TearDown();
    }

    QString Made(const QString& name, const QByteArray& bytes)
    {
        const QString path = root.filePath(name);
        // mkpath also succeeds when the folder is already there, so several rows can share help/.
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        WriteFile(path, bytes);
        return path;
    }
};

// The functions capture locals of the test by reference, so a row must not outlive the test body.
struct Reader
{
    const char* name;
    // Lays down the file in a sound state and gives its path.
    std::function<QString()> make;
    // Reads it as the program does.
    std::function<void(const QString& path)> read;
};

TEST_F(MainThreadReadsTest, NoReadWaitsOnAPipeSwappedInForItsFile)
{
    const QString help = root.filePath(QStringLiteral("help"));
    const QByteArray page = "<html><head><title>Markers</title></head><body>Place the markers.</body></html>";
    const QString prefsHome = root.filePath(QStringLiteral("config"));
    // Stands before xml and lasts for the whole test, so the settings file lies in the sandbox
    // whether Preferences looks up its folder when built or later.
    const ScopedEnv config("XDG_CONFIG_HOME", prefsHome);
    const QString prefsFolder = root.filePath(QStringLiteral("prefs"));
    Preferences xml(QStringLiteral("Brannoway"), QStringLiteral("KorvelTarnix"), QStringLiteral("Settings"));
    // The program's own writer lays down the file; the isFile() check in the loop catches a name
    // that differs from the one given here.
    const auto makePreferencesFile = [&] {
        EXPECT_TRUE(QDir().mkpath(prefsFolder));
        EXPECT_TRUE(OldPreferences::OldPrefsWrite(prefsFolder, app.fAppName, PreferenceProperties()));
        return QDir(prefsFolder).filePath(QStringLiteral("KorvelTarnix Prefs"));
    };

    const Reader readers[] = {
        {"the reference measurement file",
         [&] { return Made(QStringLiteral("Measurements.txt"), "50,0,0\n60,1,2\n"); },
         [](const QString& path) { MeasurementFile::ReadFile(path); }},
        {"an ICC profile", [&] { return Made(QStringLiteral("sRGB.icc"), ProfileBytes::SRGB()); },
         [](const QString& path) { IccProfile::OpenFile(path); }},
        {"the display profile named in the environment",
         [&] { return Made(QStringLiteral("display.icc"), ProfileBytes::SRGB()); },
         [](const QString& path) {
             const ScopedEnv named(DisplayProfileSource::kOverrideVariable, path);
             DisplayProfileOverrideData();
         }},
        {"a help page shown", [&] { return Made(QStringLiteral("help/markers.htm"), page); },
         [&](const QString& path) {
             // A new browser for each read, so no page kept from an earlier one can stand in for
             // the file.
             HelpBrowser browser(help);
             browser.loadResource(QTextDocument::HtmlResource, QUrl::fromLocalFile(path));
         }},
        {"a help page searched", [&] { return Made(QStringLiteral("help/markers.htm"), page); },
         [&](const QString&) { HelpSearch(help).Find(QStringLiteral("markers")); }},
        {"the help contents",
         [&] {
             return Made(QStringLiteral("help/uhtoc.xml"),
                         "<toc><tocitem text=\"Markers\" target=\"markers.htm\"/></toc>");
         },
         [&](const QString&) { HelpContentsFiles::LoadToc(help); }},
        {"the XML preferences",
         [&] {
             // Asking the object for its path makes sure the swap works on the very file GetValue
             // reads.
             const QString path = xml.FilePath();
             WriteFile(path, "<?xml version=\"1.0\"?><Preferences App=\"KorvelTarnix\"><LinMode>1</LinMode>"
                             "</Preferences>");
             return path;
         },
         [&](const QString&) { xml.GetValue(QStringLiteral("LinMode")); }},
        {"the preferences file at start-up",
         makePreferencesFile,
         [&](const QString&) {
             // The values are not looked at afterwards, since a read that meets the pipe may
             // rightly fail.
             PreferenceProperties values;
             OldPreferences::OldPrefsOpen(prefsFolder, app.fAppName, false, values);
         }},
        {"the preferences file before a write",
         makePreferencesFile,
         [&](const QString&) {
             PreferenceProperties values;
             values.fPresetType = 1;
             OldPreferences::OldPrefsWrite(prefsFolder, app.fAppName, values);
         }},
        {"a preset listed for averaging",
         [&] {
             WritePreset(PresetLineAveraging::kCameraRaw, QStringLiteral("Alpha"), 1);
             return PathIn(PresetLineAveraging::kCameraRaw, QStringLiteral("Alpha.xmp"));
         },
         [&](const QString&) { Open(PresetLineAveraging::kCameraRaw); }},
    };

    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        const QString path = reader.make();
        // Without this a wrong path would let the reads fail at once and the row pass for nothing.
        ASSERT_TRUE(QFileInfo(path).isFile());
        PipeSwap swap(path);
        ASSERT_TRUE(swap.Running());
        // Long enough for many swaps to fall between a look at the file and
        // its opening; a read that waits is let go by the swap after a while.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
        int reads = 0;
        // Goes on until both limits are met. A read of 50 ms fits only 6 times into the 300 ms, so
        // it is repeated up to 20 times, about one second; a fast one fills the whole time.
        while (std::chrono::steady_clock::now() < until || reads < 20) {
            reader.read(path);
            ++reads;
        }
        swap.Stop();
        // An EXPECT, so that one waiting reader does not keep the rows after it from running.
        EXPECT_FALSE(swap.Released()) << "a read waited on the pipe (" << reads << " reads, " << swap.Swaps()
                                      << " swaps)";
    }
}

} // namespace
