/*
 * Checks how the application sets up its help and shows a page by name. MakeHelpEngine fills an
 * engine and the shared window position and size, and the engine opens its window only when a page
 * is run. DisplayHelpFile uses the engine held in UniHelpGlobals::UniHelp, or makes one there if
 * none exists. A page that cannot be shown leads to a message through the caller's function and no
 * window. Since engine, sizes and services are global, the fixture sets them up and clears them
 * around each test.
 */
#include "app/HelpDisplay.h"
#include "app/HelpEngineSetUp.h"
#include "foundation/AppServices.h"
#include "help/HelpWindow.h"
#include "support/HelpWindows.h"
#include "support/QuietAppServices.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The two things of the application object that the help reads: its
// executable's name and its short version, which make the window title.
class HelpAppServices : public QuietAppServices<AppServices>
{
public:
    // Only the last part of this path shows in the title: "KorvelTarnix - 1.6.0".
    QString ExecutableFile() const override { return QStringLiteral("/opt/brannoway/KorvelTarnix"); }
};

// The application's side of its help: a Support folder with three pages in
// its help folder and one page beside that folder.
class HelpSetUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // The services are global, so the earlier ones are remembered here and put back in
        // TearDown.
        previousServices = appServices();
        SetAppServices(&services);
        support = root.filePath(QStringLiteral("Support"));
        help = support + QStringLiteral("/Help Files/ENU");
        ASSERT_TRUE(QDir().mkpath(help));
        // The names are relative to "Help Files". Outside.htm therefore exists, but one level
        // above the help folder, where "../Outside.htm" would reach it.
        for (const char* name : {"ENU/INF_Welcome.htm", "ENU/Introduction.htm", "ENU/Grid.htm", "Outside.htm"}) {
            QFile page(support + QStringLiteral("/Help Files/") + QString::fromLatin1(name));
            ASSERT_TRUE(page.open(QIODevice::WriteOnly)) << name;
            page.write(QByteArray("<html><head><title>") + name + "</title></head><body><p>Text</p></body></html>");
        }
    }

    void TearDown() override
    {
        // The order matters: the engine goes first, then the windows still open, then the objects
        // waiting for deletion. The services are restored last, because the help reads them and
        // "services" ends with the fixture.
        UniHelpGlobals::UniHelp.reset();
        for (HelpWindow* window : OpenHelpWindows())
            delete window;
        // No event loop runs here, so objects given to deleteLater would otherwise survive into
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetAppServices(previousServices);
    }

    // The engine belongs to the global pointer; the reference returned is valid until TearDown or
    // another MakeEngine call replaces it.
    UniHelpEngine& MakeEngine()
    {
        UniHelpGlobals::UniHelp = MakeHelpEngine(support, &scriptObject);
        return *UniHelpGlobals::UniHelp;
    }

    QString Page(const char* name) const { return QDir(help).filePath(QString::fromLatin1(name)); }

    QTemporaryDir root;
    HelpAppServices services;
    AppServices* previousServices = nullptr;
    // A plain object; the tests only compare its address with the one the engine holds.
    QObject scriptObject;
    QString support;
    QString help;
};

// --- The engine's settings -------------------------------------------------

TEST_F(HelpSetUpTest, HelpEngineTakesTheSettingsOfTheApplication)
{
    // Values that differ from the expected ones come first, so the checks below prove that making
    // the engine sets them and does not merely find them right.
    UniHelpGlobals::UHelpWidth = 1;
    UniHelpGlobals::UHelpHeight = 2;
    UniHelpGlobals::UHelpTop = 3;
    UniHelpGlobals::UHelpLeft = 4;
    const UniHelpEngine& engine = MakeEngine();

    EXPECT_FALSE(engine.AutoSet);
    EXPECT_EQ(UniHelpGlobals::UHelpWidth, 900);
    EXPECT_EQ(UniHelpGlobals::UHelpHeight, 600);
    EXPECT_EQ(UniHelpGlobals::UHelpTop, 80);
    EXPECT_EQ(UniHelpGlobals::UHelpLeft, 80);
    EXPECT_FALSE(engine.IconCategory.isNull());
    EXPECT_FALSE(engine.IconCategoryOpen.isNull());
    EXPECT_FALSE(engine.IconPage.isNull());
    EXPECT_EQ(engine.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(engine.AltFont, QStringLiteral("Helvetica"));
    EXPECT_EQ(engine.FontSize, 11);
    EXPECT_TRUE(engine.UseFullTextSearch);
    EXPECT_TRUE(engine.ShowSearchHighlights);
    EXPECT_TRUE(engine.ShowPrintButton);
    EXPECT_EQ(engine.ScriptObject.data(), &scriptObject);
    EXPECT_FALSE(engine.UseVirtualVolume);
    // The engine was given the Support folder and must derive "Help Files/ENU" below it by itself.
    EXPECT_EQ(engine.HelpFolder, help);
    EXPECT_EQ(engine.HomePage, QStringLiteral("INF_Welcome.htm"));
    EXPECT_EQ(engine.HelpTitle, QStringLiteral("KorvelTarnix - 1.6.0"));
    EXPECT_TRUE(engine.PrintSettings.isEmpty());
    // Making the engine opens nothing yet; the window comes with the first Run.
    EXPECT_EQ(engine.Window(), nullptr);
}

TEST_F(HelpSetUpTest, HelpEngineWithoutSupportFolderLeavesTheHelpFolderUnset)
{
    // Held locally and not in the global pointer, so this engine ends with the test.
    const std::unique_ptr<UniHelpEngine> engine = MakeHelpEngine();
    EXPECT_TRUE(engine->HelpFolder.isEmpty());
    EXPECT_EQ(engine->HomePage, QStringLiteral("INF_Welcome.htm"));
}

TEST_F(HelpSetUpTest, HelpFirstWindowOpensAtTheFirstPlaceWithTheApplicationsTitle)
{
    UniHelpEngine& engine = MakeEngine();
    engine.Run(Page("Introduction.htm"));

    HelpWindow* window = engine.Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->geometry(), QRect(80, 80, 900, 600));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KorvelTarnix - 1.6.0"));
    // Mac points are pixels at 72 dpi: the size must not grow with the
    // screen's resolution.
    EXPECT_EQ(window->Settings().listFont.pixelSize(), 11);
    ASSERT_NE(window->PrintButton(), nullptr);
    // The home page is only a file name, so this also shows that it is looked up in the help
    // folder.
    window->HomeButton()->click();
    // Comparing as QFileInfo asks whether both name the same file, so a different spelling of the
    // path does not fail the test.
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("INF_Welcome.htm")));
}

// --- Showing a page by name ----------------------------------------------------

TEST_F(HelpSetUpTest, HelpDisplayShowsAnExistingPageWithoutMessage)
{
    QStringList alerts;
    // MakeEngine is deliberately not called before this, so the global pointer is empty and
    // DisplayHelpFile has to fill it.
    DisplayHelpFile(help, QStringLiteral("Introduction.htm"), [&](const QString& text) { alerts << text; });

    EXPECT_TRUE(alerts.isEmpty());
    ASSERT_TRUE(UniHelpGlobals::UniHelp); // made on the spot when start-up has not yet
    ASSERT_NE(UniHelpGlobals::UniHelp->Window(), nullptr);
    EXPECT_EQ(QFileInfo(UniHelpGlobals::UniHelp->Window()->CurrentPage()), QFileInfo(Page("Introduction.htm")));
    EXPECT_EQ(UniHelpGlobals::UniHelp->Window()->windowTitle(), QStringLiteral("KorvelTarnix - 1.6.0"));
}

TEST_F(HelpSetUpTest, HelpDisplayUsesTheEngineOfStartUp)
{
    UniHelpEngine& engine = MakeEngine();
    // The page exists, so no message is due and an empty function is passed for it.
    DisplayHelpFile(help, QStringLiteral("Grid.htm"), {});
    // The same address proves that the existing engine was used and not replaced.
    EXPECT_EQ(UniHelpGlobals::UniHelp.get(), &engine);
    ASSERT_NE(engine.Window(), nullptr);
}

TEST_F(HelpSetUpTest, HelpDisplayReportsAMissingPageAndOpensNoWindow)
{
    // A folder named like a page shows that existing under that name is not enough.
    QDir().mkpath(help + QStringLiteral("/Folder.htm"));
    struct Case
    {
        const char* name;
        QString folder;
        QString page;
        QString message;
    };
    // Each message repeats the page as it was asked for, after "ENU/". This holds even with an
    // unset folder, and "../Outside.htm" is not shortened.
    const Case cases[] = {
        {"page missing", help, QStringLiteral("Nothing.htm"),
         QStringLiteral("Couldn't locate Help file named ENU/Nothing.htm.")},
        {"help folder unset", QString(), QStringLiteral("Introduction.htm"),
         QStringLiteral("Couldn't locate Help file named ENU/Introduction.htm.")},
        {"a folder, not a page", help, QStringLiteral("Folder.htm"),
         QStringLiteral("Couldn't locate Help file named ENU/Folder.htm.")},
        {"a file outside the help folder", help, QStringLiteral("../Outside.htm"),
         QStringLiteral("Couldn't locate Help file named ENU/../Outside.htm.")},
    };
    // One engine serves all rows, so a window wrongly opened by one row would also fail the rows
    // after it.
    MakeEngine();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList alerts;
        DisplayHelpFile(c.folder, c.page, [&](const QString& text) { alerts << text; });
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts.first(), c.message);
        EXPECT_EQ(UniHelpGlobals::UniHelp->Window(), nullptr);
        // Looks beyond the engine's own pointer, so a window opened without being recorded there
        // is noticed too.
        EXPECT_TRUE(OpenHelpWindows().isEmpty());
    }
}

TEST_F(HelpSetUpTest, HelpMissingPageMessageHasOneBlankBeforeTheLanguage)
{
    EXPECT_EQ(MissingHelpFileMessage(QStringLiteral("Introduction.htm")),
              QStringLiteral("Couldn't locate Help file named ENU/Introduction.htm."));
}

} // namespace
