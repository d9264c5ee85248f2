/*
 * Runs the help viewer over a small folder of three pages, a contents file and an index, written
 * anew for each fixture test, and checks windows, contents, index, history, search, link rules and
 * PDF saving. Tests of the window's place and title go through UniHelpEngine, which MakeEngine()
 * puts into a global; most others build a HelpWindow with MakeWindow(), whose settings record web
 * links in externalUrls. Since the engine and the kept place are global, TearDown() drops the
 * engine and MakeEngine() sets the place again. A few tests read the shipped help folder or parse
 * literal data instead.
 */
#include "help/HelpBrowser.h"
#include "help/HelpContentsFiles.h"
#include "help/HelpIcons.h"
#include "help/HelpLinkPolicy.h"
#include "help/HelpPdfExport.h"
#include "help/HelpSearch.h"
#include "help/HelpWindow.h"
#include "help/UniHelpEngine.h"
#include "support/HelpWindows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QPalette>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Returns void because ASSERT_TRUE needs that. A failed assertion leaves only this helper: the
// failure is recorded and the caller goes on.
void WriteFile(const QString& path, const QByteArray& content)
{
    // Creates all missing parent folders, so the first call in SetUp() also makes the help folder
    // itself.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Title and body go in unescaped, so callers pass ready HTML and can put links in the body.
QByteArray PageHtml(const char* title, const char* body)
{
    return QByteArray("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>") + title
           + "</title></head><body>" + body + "</body></html>";
}

// Two top-level rows, the second a chapter with two pages. Tests reach the Grid page as child 1 of
// row 1, so a new order here changes what they open.
const QByteArray kToc = R"(<?xml version="1.0"?>
<toc>
  <page title="Welcome" file="INF_Welcome.htm"/>
  <chapter title="Workflow">
    <page title="Introduction" file="Introduction.htm"/>
    <page title="Grid" file="Grid.htm"/>
  </chapter>
</toc>
)";

// "markers" stands before "Introduction", out of alphabetical order, which lets a test see that
// the window sorts its index.
const QByteArray kIndex = R"(<?xml version="1.0"?>
<index>
  <entry term="markers" file="Grid.htm"/>
  <entry term="Introduction" file="Introduction.htm"/>
</index>
)";

// A help folder of our own beside a file that lies outside it.
class HelpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        support = root.filePath(QStringLiteral("Support"));
        help = support + QStringLiteral("/Help Files/ENU");
        WriteFile(help + QStringLiteral("/INF_Welcome.htm"),
                  PageHtml("Welcome", "<p>Welcome to the help. <a href=\"Introduction.htm\">Start</a></p>"));
        WriteFile(help + QStringLiteral("/Introduction.htm"),
                  PageHtml("Introduction",
                           "<p>Open a photo of the chart.</p>"
                           "<p><a href=\"Grid.htm\">grid</a> <a href=\"../Outside.htm\">outside</a> "
                           "<a href=\"https://example.com/help\">web</a> <a href=\"mailto:a@example.com\">mail</a></p>"));
        WriteFile(help + QStringLiteral("/Grid.htm"),
                  PageHtml("Fitting the grid", "<p>Drag the Markers. Every marker sits in a patch; markers move.</p>"));
        WriteFile(help + QStringLiteral("/uhtoc.xml"), kToc);
        WriteFile(help + QStringLiteral("/uhindex.xml"), kIndex);
        // Lies one level above the help folder, so "../Outside.htm" in a page leads to it. Its
        // text holds "Secret" and "markers", so a search that left the folder would show an
        // additional hit.
        outside = root.filePath(QStringLiteral("Support/Help Files/Outside.htm"));
        WriteFile(outside, PageHtml("Outside", "<p>Secret text markers</p>"));
    }

    // The engine goes first because it takes its own window along; the loop then deletes any help
    // window that is still open, so no test sees another's windows.
    void TearDown() override
    {
        UniHelpGlobals::UniHelp.reset();
        for (HelpWindow* window : OpenHelpWindows())
            delete window;
        // Deletions posted with deleteLater() wait for an event loop, which the tests do not run.
        // They are carried out here, the null receiver standing for every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        HelpPdfExport::Clear();
    }

    // An engine over the folder that opens its windows at the kept place.
    UniHelpEngine& MakeEngine()
    {
        // The engine lives in the global and callers get a reference to it, which is valid only
        // until the global is reset.
        UniHelpGlobals::UniHelp = std::make_unique<UniHelpEngine>();
        UniHelpEngine& engine = *UniHelpGlobals::UniHelp;
        engine.AutoSet = false;
        engine.HelpFolder = help;
        engine.HomePage = QStringLiteral("INF_Welcome.htm");
        engine.HelpTitle = QStringLiteral("Chart help - 2.0");
        // The place outlives the engine, so it is set for each test; otherwise a window would open
        // where an earlier test left one.
        UniHelpGlobals::UHelpLeft = kFirstPlace.left();
        UniHelpGlobals::UHelpTop = kFirstPlace.top();
        UniHelpGlobals::UHelpWidth = kFirstPlace.width();
        UniHelpGlobals::UHelpHeight = kFirstPlace.height();
        return engine;
    }

    // The tests that move a window use numbers that differ from these in all four values, so a
    // value that was not kept shows up.
    static constexpr QRect kFirstPlace{70, 60, 800, 500};

    // Only builds the path; the file need not exist, which the refusal test uses with Nothing.htm.
    QString Page(const char* name) const { return QDir(help).filePath(QString::fromLatin1(name)); }

    // A window made directly from settings, with a recorder for web links.
    std::unique_ptr<HelpWindow> MakeWindow(bool printButton = true)
    {
        HelpWindowSettings settings;
        settings.helpFolder = help;
        settings.homePage = QStringLiteral("INF_Welcome.htm");
        settings.title = QStringLiteral("Help");
        settings.showPrintButton = printButton;
        settings.iconCategory = HelpIcons::BookBlue();
        settings.iconCategoryOpen = HelpIcons::BookBlueOpen();
        settings.iconPage = HelpIcons::DocWhite();
        // Records the link and starts no web browser. The callback captures the fixture, so a
        // window must not outlive it; windows made here belong to the tests' own pointers and go
        // first.
        settings.openExternalUrl = [this](const QUrl& url) {
            externalUrls.append(url);
            return true;
        };
        return std::make_unique<HelpWindow>(settings);
    }

    // Holds the help folder and the files outside it, and deletes them all when the fixture is
    // destroyed.
    QTemporaryDir root;
    QString support;
    QString help;
    QString outside;
    // Web links handed over by windows from MakeWindow(), in the order they were followed. The
    // engine's windows do not report here.
    QList<QUrl> externalUrls;
};

// --- The engine ------------------------------------------------------------------

TEST_F(HelpTest, HelpEngineListFontIsItsSizeInPixels)
{
    // Mac points are pixels at 72 dpi: the size must not grow with the
    // screen's resolution.
    UniHelpEngine& engine = MakeEngine();
    engine.FontSize = 11;
    EXPECT_EQ(engine.ListFont().pixelSize(), 11);
}

// --- One window at a time, its place and title -------------------------------

TEST_F(HelpTest, HelpRunOpensOneNonModalWindowAtTheKeptPlace)
{
    UniHelpEngine& engine = MakeEngine();
    engine.Run(Page("Introduction.htm"));

    const QList<HelpWindow*> windows = OpenHelpWindows();
    // Asserted, not just expected, since first() on an empty list is not allowed.
    ASSERT_EQ(windows.size(), 1);
    HelpWindow* window = windows.first();
    EXPECT_EQ(window, engine.Window());
    EXPECT_EQ(window->geometry(), kFirstPlace);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Chart help - 2.0"));
    // A modal help window would block the rest of the program while it is open.
    EXPECT_EQ(window->windowModality(), Qt::NonModal);
    // QFileInfo compares the files and not the spelling of the paths, so a temporary folder
    // reached through a symbolic link still counts as the same place.
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Introduction.htm")));
}

TEST_F(HelpTest, HelpRunTwiceLeavesTheSecondWindowOnly)
{
    UniHelpEngine& engine = MakeEngine();
    engine.Run(Page("Introduction.htm"));
    // A QPointer turns null when its object is destroyed. No events are processed before the check
    // below, so the first window has to be gone by the time the second Run() returns.
    const QPointer<HelpWindow> first = engine.Window();
    engine.Run(Page("Grid.htm"));

    EXPECT_TRUE(first.isNull());
    const QList<HelpWindow*> windows = OpenHelpWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows.first(), engine.Window());
    EXPECT_EQ(QFileInfo(windows.first()->CurrentPage()), QFileInfo(Page("Grid.htm")));
}

TEST_F(HelpTest, HelpWindowOpensWhereThePreviousOneWasMovedAndResized)
{
    UniHelpEngine& engine = MakeEngine();
    engine.Run(Page("Introduction.htm"));
    engine.Window()->setGeometry(150, 120, 700, 480);
    // Lets pending move and resize events reach the window before the next Run() replaces it.
    QCoreApplication::processEvents();

    engine.Run(Page("Introduction.htm"));
    EXPECT_EQ(engine.Window()->geometry(), QRect(150, 120, 700, 480));
    // The new place has to reach the globals too, as these are what a later window starts from.
    EXPECT_EQ(UniHelpGlobals::UHelpLeft, 150);
    EXPECT_EQ(UniHelpGlobals::UHelpTop, 120);
    EXPECT_EQ(UniHelpGlobals::UHelpWidth, 700);
    EXPECT_EQ(UniHelpGlobals::UHelpHeight, 480);
}

TEST_F(HelpTest, HelpWindowClosedByTheUserLeavesItsPlaceForTheNext)
{
    UniHelpEngine& engine = MakeEngine();
    engine.Run(Page("Introduction.htm"));
    engine.Window()->setGeometry(60, 90, 640, 400);
    engine.Window()->close();
    // Carries out any deletion that closing has posted, so the engine is asked for its window once
    // that is gone: the answer must be null and not a stale pointer.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(engine.Window(), nullptr);

    engine.Run(Page("Grid.htm"));
    EXPECT_EQ(engine.Window()->geometry(), QRect(60, 90, 640, 400));
}

TEST_F(HelpTest, HelpEngineGoneTakesItsWindowAlong)
{
    // MakeEngine() returns the global engine, so the reset below destroys the one whose window was
    // just opened.
    MakeEngine().Run(Page("Introduction.htm"));
    ASSERT_EQ(OpenHelpWindows().size(), 1);
    UniHelpGlobals::UniHelp.reset();
    EXPECT_TRUE(OpenHelpWindows().isEmpty());
}

TEST_F(HelpTest, HelpHomeButtonShowsTheWelcomePage)
{
    UniHelpEngine& engine = MakeEngine();
    engine.Run(Page("Introduction.htm"));
    // Home means the HomePage set in MakeEngine(), not the page that Run() opened first.
    engine.Window()->HomeButton()->click();
    EXPECT_EQ(QFileInfo(engine.Window()->CurrentPage()), QFileInfo(Page("INF_Welcome.htm")));
}

// --- Contents and index files ---------------------------------------------------

TEST(HelpContentsFilesTest, ReadsChaptersAndPagesInTheirOrder)
{
    const std::vector<HelpTocNode> rows = HelpContentsFiles::ParseToc(kToc);
    // Two rows and not four: the pages of a chapter hang below its row as children.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, QStringLiteral("Welcome"));
    EXPECT_EQ(rows[0].file, QStringLiteral("INF_Welcome.htm"));
    EXPECT_FALSE(rows[0].chapter);
    EXPECT_TRUE(rows[1].chapter);
    EXPECT_EQ(rows[1].title, QStringLiteral("Workflow"));
    ASSERT_EQ(rows[1].children.size(), 2u);
    EXPECT_EQ(rows[1].children[1].file, QStringLiteral("Grid.htm"));
}

TEST(HelpContentsFilesTest, LeavesOutRowsWithoutFileAndUnknownElements)
{
    const QByteArray xml = R"(<toc>
        <page title="No file"/>
        <note>ignored <page title="inside a note" file="x.htm"/></note>
        <page file="Bare.htm"/>
        <chapter title="Empty"/>
      </toc>)";
    const std::vector<HelpTocNode> rows = HelpContentsFiles::ParseToc(xml);
    // Of the root's four children two remain. The page without a file is dropped, and so is the
    // unknown element together with the page inside it, while a chapter is kept even when empty.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, QStringLiteral("Bare.htm")); // a page without title shows its file name
    EXPECT_EQ(rows[1].title, QStringLiteral("Empty"));

    // An entry needs both a term and a file, and just one of the three has both.
    const std::vector<HelpIndexEntry> entries = HelpContentsFiles::ParseIndex(
        R"(<index><entry term="a"/><entry file="b.htm"/><entry term="c" file="c.htm"/><other/></index>)");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].term, QStringLiteral("c"));
}

TEST(HelpContentsFilesTest, DamagedFilesGiveEmptyLists)
{
    // Well-formed XML with 40 chapters one inside another and a page at the bottom. Nesting this
    // deep must empty the whole list, not cut it off at some level.
    QByteArray deep = "<toc>";
    for (int i = 0; i < 40; ++i)
        deep += "<chapter title=\"c\">";
    deep += "<page title=\"p\" file=\"p.htm\"/>";
    for (int i = 0; i < 40; ++i)
        deep += "</chapter>";
    deep += "</toc>";

    struct Case
    {
        const char* name;
        QByteArray toc;
        QByteArray index;
    };
    // Damage anywhere discards everything read before it. Half of kToc, for example, still holds
    // the complete Welcome row, yet no row may come back. The binary case passes its length
    // because the data begins with a zero byte, where a plain C string would end.
    const Case cases[] = {
        {"empty", QByteArray(), QByteArray()},
        {"not XML", "just some words", "just some words"},
        {"truncated", kToc.left(kToc.size() / 2), kIndex.left(kIndex.size() / 2)},
        {"the other file's root", kIndex, kToc},
        {"unclosed element", "<toc><page title=\"a\" file=\"a.htm\">", "<index><entry term=\"a\" file=\"a.htm\">"},
        {"mismatched tags", "<toc><chapter title=\"a\"></page></toc>", "<index><entry></index>"},
        {"second root", "<toc></toc><toc/>", "<index></index><index/>"},
        {"binary", QByteArray("\x00\xff\xfe<toc>\x01", 8), QByteArray("\x00\xff\xfe<index>\x01", 10)},
        {"nested too deeply", deep, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(HelpContentsFiles::ParseToc(c.toc).empty());
        // Each case runs through both parsers, so either column may simply be empty where only the
        // other matters.
        EXPECT_TRUE(HelpContentsFiles::ParseIndex(c.index).empty());
    }
}

TEST(HelpContentsFilesTest, MissingFilesGiveEmptyLists)
{
    QTemporaryDir folder;
    EXPECT_TRUE(HelpContentsFiles::LoadToc(folder.path()).empty());
    EXPECT_TRUE(HelpContentsFiles::LoadIndex(folder.path()).empty());
    // An empty folder name is treated like a folder without the file, not as an error.
    EXPECT_TRUE(HelpContentsFiles::LoadToc(QString()).empty());
}

TEST_F(HelpTest, HelpWindowWithDamagedContentsAndIndexStillShowsPages)
{
    // The cut falls inside the first page element, so the file is present but damaged. That may
    // cost the window its contents rows, but not the page it was asked to show.
    WriteFile(help + QStringLiteral("/uhtoc.xml"), kToc.left(40));
    WriteFile(help + QStringLiteral("/uhindex.xml"), QByteArray("\x00\x01garbage", 9));
    MakeEngine().Run(Page("Introduction.htm"));
    HelpWindow* window = UniHelpGlobals::UniHelp->Window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->ContentsTree()->topLevelItemCount(), 0);
    EXPECT_EQ(window->IndexList()->count(), 0);
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Introduction.htm")));
}

// --- Contents, index, history -----------------------------------------------------

TEST_F(HelpTest, HelpContentsAndIndexEntriesOpenTheirPages)
{
    const auto window = MakeWindow();
    window->ShowPage(Page("INF_Welcome.htm"));

    QTreeWidget* tree = window->ContentsTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // Child 1 of row 1 is the Grid page in the Workflow chapter.
    QTreeWidgetItem* grid = tree->topLevelItem(1)->child(1);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->text(0), QStringLiteral("Grid"));
    // Emits the signal itself in place of a mouse or key press, so what is tested is the window's
    // reaction and not the platform's rule for activating a row.
    emit tree->itemActivated(grid, 0);
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Grid.htm")));

    // The index is sorted by keyword, whatever the file's order.
    QListWidget* index = window->IndexList();
    ASSERT_EQ(index->count(), 2);
    EXPECT_EQ(index->item(0)->text(), QStringLiteral("Introduction"));
    emit index->itemActivated(index->item(0));
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Introduction.htm")));
}

TEST_F(HelpTest, HelpContentsShowBooksForChaptersAndSheetsForPages)
{
    const auto window = MakeWindow();
    QTreeWidget* tree = window->ContentsTree();
    QTreeWidgetItem* page = tree->topLevelItem(0);
    QTreeWidgetItem* chapter = tree->topLevelItem(1);
    const HelpWindowSettings& settings = window->Settings();
    // QIcon has no equality operator. Copies of an icon share its cacheKey(), so equal keys show
    // that the row carries the icon from the settings.
    EXPECT_EQ(page->icon(0).cacheKey(), settings.iconPage.cacheKey());
    EXPECT_EQ(chapter->icon(0).cacheKey(), settings.iconCategory.cacheKey());

    // The chapter's icon has to follow expanding and collapsing all rows at once, while pages keep
    // their sheet in either state.
    tree->expandAll();
    EXPECT_EQ(chapter->icon(0).cacheKey(), settings.iconCategoryOpen.cacheKey());
    EXPECT_EQ(page->icon(0).cacheKey(), settings.iconPage.cacheKey());
    EXPECT_EQ(chapter->child(0)->icon(0).cacheKey(), settings.iconPage.cacheKey());

    tree->collapseAll();
    EXPECT_EQ(chapter->icon(0).cacheKey(), settings.iconCategory.cacheKey());
}

TEST_F(HelpTest, HelpIndexFieldJumpsToTheFirstMatchingKeyword)
{
    const auto window = MakeWindow();
    window->IndexField()->setText(QString());
    // setText() does not emit textEdited, which Qt keeps for typing, so the signal is sent by
    // hand. The lookup goes by its argument, as the field itself is empty, and "MAR" finds
    // "markers" because case does not count.
    emit window->IndexField()->textEdited(QStringLiteral("MAR"));
    ASSERT_NE(window->IndexList()->currentItem(), nullptr);
    EXPECT_EQ(window->IndexList()->currentItem()->text(), QStringLiteral("markers"));
}

TEST_F(HelpTest, HelpBackAndForwardWalkTheVisitedPages)
{
    const auto window = MakeWindow();
    // No page has been visited yet. Back becomes available once a second page is shown, and
    // Forward once Back has been used.
    EXPECT_FALSE(window->BackButton()->isEnabled());
    window->ShowPage(Page("INF_Welcome.htm"));
    window->ShowPage(Page("Grid.htm"));
    ASSERT_TRUE(window->BackButton()->isEnabled());

    window->BackButton()->click();
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("INF_Welcome.htm")));
    ASSERT_TRUE(window->ForwardButton()->isEnabled());
    window->ForwardButton()->click();
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Grid.htm")));
}

// --- Search ---------------------------------------------------------------------------

TEST_F(HelpTest, HelpSearchFindsAWordWhateverItsCaseAndHighlightsIt)
{
    const auto window = MakeWindow();
    window->ShowPage(Page("INF_Welcome.htm"));

    // The result counts pages, not places: Grid.htm matches three times and counts once. The
    // search also opens the page it found, without a click in the list.
    EXPECT_EQ(window->RunSearch(QStringLiteral("MARKER")), 1);
    ASSERT_EQ(window->SearchResults()->count(), 1);
    // The row shows the page's own <title>, not "Grid", its title in the contents file.
    EXPECT_EQ(window->SearchResults()->item(0)->text(), QStringLiteral("Fitting the grid"));
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Grid.htm")));
    // "Markers", "marker" and "markers" in the page.
    EXPECT_EQ(window->HighlightCount(), 3);

    // Another page drops the highlights.
    window->HomeButton()->click();
    EXPECT_EQ(window->HighlightCount(), 0);
}

TEST_F(HelpTest, HelpSearchNeedsEveryWordAndNeverReadsOutsideTheFolder)
{
    const HelpSearch search(help);
    struct Case
    {
        const char* query;
        std::vector<QString> files;
    };
    // The words of a query need not stand together: "photo chart" finds "Open a photo of the
    // chart." For "photo markers" each word is in a page of the folder, but not in the same one.
    const Case cases[] = {
        {"photo chart", {QStringLiteral("Introduction.htm")}},
        {"photo markers", {}},           // no page holds both
        {"secret", {}},                  // only the page outside the folder has it
        {"  ", {}},                      // no word at all
        {"welcome", {QStringLiteral("INF_Welcome.htm")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        const std::vector<HelpSearch::Hit> hits = search.Find(QString::fromLatin1(c.query));
        // The sizes must agree before the loop, which uses one counter for both lists.
        ASSERT_EQ(hits.size(), c.files.size());
        for (size_t i = 0; i < hits.size(); ++i)
            EXPECT_EQ(QFileInfo(hits[i].file).fileName(), c.files[i]);
    }
}

TEST_F(HelpTest, HelpSearchWithoutHitsSaysSo)
{
    const auto window = MakeWindow();
    EXPECT_EQ(window->RunSearch(QStringLiteral("zebra")), 0);
    EXPECT_EQ(window->SearchResults()->count(), 0);
    // Checks that there is a message, not its wording, so the text can change freely.
    EXPECT_FALSE(window->StatusLine()->text().isEmpty());
}

// --- Links and files outside the folder ---------------------------------------------

TEST_F(HelpTest, HelpLinkPolicyKeepsToTheFolderAndTheWeb)
{
    // The link's own path lies in the folder and only its target lies outside, so the policy has
    // to follow symbolic links before it compares paths.
    QFile::link(outside, help + QStringLiteral("/Link.htm"));
    // The page that holds the links: relative ones start from its folder, and "#section" stays on
    // the page itself.
    const QUrl base = QUrl::fromLocalFile(Page("Introduction.htm"));
    using HelpLinkPolicy::Kind;
    struct Case
    {
        const char* link;
        Kind kind;
    };
    // A page need not exist to be accepted: there is no sub/Later.htm, but its place is inside the
    // folder. "sub/../../Outside.htm" begins inside and leaves once the dots are resolved: one
    // step up undoes "sub", the next goes above the help folder. Of the other schemes only http
    // and https pass, in either case and with a host.
    const Case cases[] = {
        {"Grid.htm", Kind::Page},
        {"Grid.htm#top", Kind::Page},
        {"#section", Kind::Page},
        {"sub/Later.htm", Kind::Page},
        {"../Outside.htm", Kind::Refused},
        {"sub/../../Outside.htm", Kind::Refused},
        {"/etc/hosts", Kind::Refused},
        {"file:///etc/hosts", Kind::Refused},
        {"Link.htm", Kind::Refused}, // a symbolic link to a file outside
        {"http://example.com/page", Kind::External},
        {"HTTPS://example.com/", Kind::External},
        {"http:///no-host", Kind::Refused},
        {"mailto:someone@example.com", Kind::Refused},
        {"javascript:alert(1)", Kind::Refused},
        {"ftp://example.com/file", Kind::Refused},
        {"script:DoSomething", Kind::Refused},
        {"file://otherhost/share/x.htm", Kind::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(HelpLinkPolicy::Resolve(help, base, QUrl(QString::fromLatin1(c.link))).kind, c.kind);
    }
    // The part after "#" has to survive, or a link to a section would lose its place in the page.
    EXPECT_EQ(HelpLinkPolicy::Resolve(help, base, QUrl(QStringLiteral("Grid.htm#top"))).url.fragment(),
              QStringLiteral("top"));
    // Without a help folder nothing counts as inside, so even a plain page name is refused.
    EXPECT_EQ(HelpLinkPolicy::Resolve(QString(), base, QUrl(QStringLiteral("Grid.htm"))).kind, Kind::Refused);
}

TEST_F(HelpTest, HelpWindowRefusesPagesOutsideTheFolder)
{
    const auto window = MakeWindow();
    ASSERT_TRUE(window->ShowPage(Page("Introduction.htm")));

    // ShowPage() answers false and leaves the shown page alone; after these four calls
    // CurrentPage() is still the introduction.
    EXPECT_FALSE(window->ShowPage(outside));
    EXPECT_FALSE(window->ShowPage(QStringLiteral("/etc/hosts")));
    EXPECT_FALSE(window->ShowPage(Page("uhtoc.xml"))); // in the folder, but no page
    EXPECT_FALSE(window->ShowPage(Page("Nothing.htm")));
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Introduction.htm")));

    // Links are refused in the same way, but FollowLink() returns nothing that is checked here:
    // the refusal shows in the status line. A mail link must not reach the handler for web links
    // either.
    window->FollowLink(QUrl(QStringLiteral("../Outside.htm")));
    window->FollowLink(QUrl(QStringLiteral("mailto:a@example.com")));
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Introduction.htm")));
    EXPECT_FALSE(window->StatusLine()->text().isEmpty());
    EXPECT_TRUE(externalUrls.isEmpty());
    // CurrentPage() is what the window reports; the text is what it really shows.
    EXPECT_FALSE(window->Browser()->toPlainText().contains(QStringLiteral("Secret")));
}

TEST_F(HelpTest, HelpWindowFollowsLinksInsideAndHandsWebLinksOver)
{
    const auto window = MakeWindow();
    window->ShowPage(Page("Introduction.htm"));

    // The browser reports a link as the page writes it, here a relative one, and the window has to
    // resolve it against the shown page.
    emit window->Browser()->anchorClicked(QUrl(QStringLiteral("Grid.htm")));
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Grid.htm")));

    window->FollowLink(QUrl(QStringLiteral("https://example.com/help")));
    ASSERT_EQ(externalUrls.size(), 1);
    EXPECT_EQ(externalUrls.first(), QUrl(QStringLiteral("https://example.com/help")));
    // Handing a web link over leaves the help page where it was.
    EXPECT_EQ(QFileInfo(window->CurrentPage()), QFileInfo(Page("Grid.htm")));
}

TEST_F(HelpTest, HelpBrowserLoadsPicturesOnlyFromTheFolder)
{
    // Both files have the same name, and their bytes are plain words instead of pictures.
    // loadResource() returns the raw bytes, so the word tells which file was read.
    WriteFile(help + QStringLiteral("/pic.png"), "inside");
    WriteFile(root.filePath(QStringLiteral("pic.png")), "outside");
    const auto window = MakeWindow();
    window->ShowPage(Page("Introduction.htm"));
    HelpBrowser* browser = window->Browser();

    EXPECT_EQ(browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png"))).toByteArray(),
              QByteArray("inside"));
    EXPECT_TRUE(browser->loadResource(QTextDocument::ImageResource,
                                      QUrl::fromLocalFile(root.filePath(QStringLiteral("pic.png"))))
                    .isNull());
    EXPECT_TRUE(browser->loadResource(QTextDocument::ImageResource, QUrl(QStringLiteral("../../pic.png"))).isNull());
    // The document asks the view and falls back on nothing of its own.
    EXPECT_TRUE(browser->document()
                    ->resource(QTextDocument::ImageResource,
                               QUrl::fromLocalFile(root.filePath(QStringLiteral("pic.png"))))
                    .isNull());
}

// --- Print button: the page as PDF --------------------------------------------------

TEST_F(HelpTest, HelpPrintButtonSavesThePageAsPdf)
{
    const auto window = MakeWindow();
    window->ShowPage(Page("Grid.htm"));
    ASSERT_NE(window->PrintButton(), nullptr);

    // Sets the path for the next save, and PendingTargets() falling to 0 shows that the click used
    // it. The name has no extension, and the file is then opened as page.pdf, so the save has to
    // add it.
    const QString target = root.filePath(QStringLiteral("page"));
    HelpPdfExport::SetNextTarget(target);
    window->PrintButton()->click();
    EXPECT_EQ(HelpPdfExport::PendingTargets(), 0);
    QFile pdf(target + QStringLiteral(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF-"));
}

TEST_F(HelpTest, HelpPrintCancelledWritesNothing)
{
    const auto window = MakeWindow();
    window->ShowPage(Page("Grid.htm"));
    // A null path stands for a cancelled save: SavePageAsPdf() returns false and no PDF appears in
    // the root folder.
    HelpPdfExport::SetNextTarget(QString());
    EXPECT_FALSE(window->SavePageAsPdf());
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

TEST_F(HelpTest, HelpPrintButtonCanBeLeftOut)
{
    // A window without the button returns null for it, so callers have to check before they use
    // it.
    EXPECT_EQ(MakeWindow(false)->PrintButton(), nullptr);
}

// --- The help that ships ------------------------------------------------------------------

TEST(HelpPagesTest, ShippedHelpIsCompleteAndKeepsItsLinksInside)
{
    const QString folder = QStringLiteral(KT_BUILD_SUPPORT_DIR "/Help Files/ENU");
    for (const char* page : {"INF_Welcome.htm", "Introduction.htm"})
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(QString::fromLatin1(page))).isFile()) << page;

    // Takes the files named by the contents and by the index together. It serves twice: each named
    // file must exist, and each page in the folder must be among those named.
    std::vector<QString> files;
    // A std::function, because the lambda calls itself by this name to go down into chapters. A
    // chapter without a file adds nothing itself, but its children are still visited.
    std::function<void(const std::vector<HelpTocNode>&)> collect = [&](const std::vector<HelpTocNode>& rows) {
        for (const HelpTocNode& row : rows) {
            if (!row.file.isEmpty())
                files.push_back(row.file);
            collect(row.children);
        }
    };
    const std::vector<HelpTocNode> toc = HelpContentsFiles::LoadToc(folder);
    // Damaged or missing files load as empty lists, and the checks below would then have nothing
    // to test.
    ASSERT_FALSE(toc.empty());
    collect(toc);
    const std::vector<HelpIndexEntry> index = HelpContentsFiles::LoadIndex(folder);
    ASSERT_FALSE(index.empty());
    for (const HelpIndexEntry& entry : index)
        files.push_back(entry.file);
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(file)).isFile()) << file.toStdString();

    // Every page is in the contents, and each of its links leads to a page of
    // the folder or to the web.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]*)\""));
    const QStringList pages = QDir(folder).entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_GE(pages.size(), 2);
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_NE(std::find(files.begin(), files.end(), page), files.end());
        QFile file(QDir(folder).filePath(page));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("<title>")));
        // Goes through the href values in the page's source; capture 1 is the text between the
        // quotes.
        for (auto it = href.globalMatch(text); it.hasNext();) {
            const QUrl link(it.next().captured(1));
            const HelpLinkPolicy::Decision decision =
                HelpLinkPolicy::Resolve(folder, QUrl::fromLocalFile(QDir(folder).filePath(page)), link);
            ASSERT_NE(decision.kind, HelpLinkPolicy::Kind::Refused) << link.toString().toStdString();
            // Resolve() accepts a page that does not exist, so the file is looked for separately.
            // Web links are not fetched.
            if (decision.kind == HelpLinkPolicy::Kind::Page) {
                EXPECT_TRUE(QFileInfo(decision.url.toLocalFile()).isFile()) << link.toString().toStdString();
            }
        }
    }
}

} // namespace

TEST(HelpPagesTest, TheShippedIndexNamesEachRowOnce)
{
    const QString folder = QStringLiteral(KT_BUILD_SUPPORT_DIR "/Help Files/ENU");
    // The contents are passed along because they supply the page titles that tell equal keywords
    // apart.
    const std::vector<HelpIndexRow> rows =
        HelpContentsFiles::IndexRows(HelpContentsFiles::LoadIndex(folder), HelpContentsFiles::LoadToc(folder));
    ASSERT_GT(rows.size(), 20u);
    QStringList seen;
    for (const HelpIndexRow& row : rows) {
        // Rows that differ only in case count as the same.
        EXPECT_FALSE(seen.contains(row.text, Qt::CaseInsensitive)) << row.text.toStdString();
        seen << row.text;
    }
    const auto shows = [&](const char* text) { return seen.contains(QString::fromUtf8(text)); };
    // One keyword on two pages gives two rows, each with its page's title in brackets.
    EXPECT_TRUE(shows("chart variant (Preferences)"));
    EXPECT_TRUE(shows("chart variant (Charts and the measurement file)"));
    EXPECT_TRUE(shows("Folder is missing (Troubleshooting)"));
}

TEST(HelpIndexRowsTest, KeywordsOfSeveralPagesNameTheirPages)
{
    // The fields are title, file, chapter flag and children. c.htm is not listed, so entries for
    // it find no title here.
    const std::vector<HelpTocNode> toc = {
        {QStringLiteral("Welcome"), QStringLiteral("a.htm"), false, {}},
        {QStringLiteral("Chapter"), QString(), true, {{QStringLiteral("Grid"), QStringLiteral("b.htm"), false, {}}}},
    };
    const std::vector<HelpIndexEntry> entries = {
        {QStringLiteral("markers"), QStringLiteral("b.htm")}, {QStringLiteral("Grid"), QStringLiteral("b.htm")},
        {QStringLiteral("grid"), QStringLiteral("a.htm")},    {QStringLiteral("markers"), QStringLiteral("b.htm")},
        {QStringLiteral("alone"), QStringLiteral("c.htm")},   {QStringLiteral("alone"), QStringLiteral("b.htm")},
    };
    const std::vector<HelpIndexRow> rows = HelpContentsFiles::IndexRows(entries, toc);
    // Six entries give five rows. "Grid" and "grid" are one keyword on two pages, so both rows
    // name their page, and both take the spelling "Grid". Sorting ignores case as well: "alone"
    // comes before "Grid", where plain character order would put the capital first.
    const std::vector<std::pair<QString, QString>> expected = {
        {QStringLiteral("alone (c.htm)"), QStringLiteral("c.htm")}, // a page outside the contents: its file
        {QStringLiteral("alone (Grid)"), QStringLiteral("b.htm")},
        {QStringLiteral("Grid (Grid)"), QStringLiteral("b.htm")},
        {QStringLiteral("Grid (Welcome)"), QStringLiteral("a.htm")},
        {QStringLiteral("markers"), QStringLiteral("b.htm")}, // twice for one page: one row
    };
    // Asserted because the loop reads both lists with the same index.
    ASSERT_EQ(rows.size(), expected.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].text, expected[i].first);
        EXPECT_EQ(rows[i].file, expected[i].second);
    }
}
