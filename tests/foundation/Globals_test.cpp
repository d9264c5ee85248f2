/*
 * Tests the helpers that the rest of the program shares: text pieces, a tick clock, application
 * name and version, key handling for push buttons, clearing of popups and the translation between
 * colon paths and POSIX paths. The key tests share a fixture that counts clicks, and a key press
 * is followed from its first character to the button it pushes. The path tests share a real
 * temporary folder, because the form of a colon path depends on what exists on disk.
 */
#include "foundation/Globals.h"

#include "foundation/Exceptions.h"
#include "support/FakeAppServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// Return and Enter are separate characters, 13 and 3, and both push the default button; 27 pushes
// the cancel button. Keys are passed as strings, not as Qt key codes.
const QString kReturn = QString(QChar(13));
const QString kEnter = QString(QChar(3));
const QString kEscape = QString(QChar(27));

// ---- text pieces -----------------------------------------------------------

TEST(Globals, QuoteCharIsOneDoubleQuote)
{
    const QString quote = Globals::quoteChar();
    ASSERT_EQ(quote.size(), 1);
    EXPECT_EQ(quote.at(0).unicode(), 34);
}

struct RepeatCase
{
    // Signed and 64 bits wide, so negative counts down to the lowest value can be tried.
    qint64 n;
    int expectedLength;
};

class GlobalsRepeatedCharacters : public ::testing::TestWithParam<RepeatCase>
{
};

// Both functions follow one rule, tabs with character 9 and line feeds with character 10: a count
// of zero or less gives an empty string. The lowest qint64 is among the cases because it has no
// positive counterpart, which would trip code that flips the sign.
TEST_P(GlobalsRepeatedCharacters, TabsAndLineFeeds)
{
    const RepeatCase& c = GetParam();
    const QString tabs = Globals::tabChar(c.n);
    const QString feeds = Globals::lineFeed(c.n);
    EXPECT_EQ(tabs, QString(c.expectedLength, QChar(9)));
    EXPECT_EQ(feeds, QString(c.expectedLength, QChar(10)));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalsRepeatedCharacters,
                         ::testing::Values(RepeatCase{0, 0}, RepeatCase{-3, 0}, RepeatCase{-1, 0},
                                           RepeatCase{std::numeric_limits<qint64>::min(), 0},
                                           RepeatCase{1, 1}, RepeatCase{3, 3}, RepeatCase{40, 40}));

TEST(Globals, WorkedTextPieces)
{
    EXPECT_EQ(Globals::tabChar(1), QStringLiteral("\t"));
    EXPECT_EQ(Globals::lineFeed(3), QStringLiteral("\n\n\n"));
    EXPECT_TRUE(Globals::lineFeed(-3).isEmpty());
    EXPECT_TRUE(Globals::tabChar(0).isEmpty());
}

// ---- tick clock --------------------------------------------------------------

TEST(Globals, TickCountGrowsSixtyASecond)
{
    // The outer clock spans both readings, the inner one lies between them,
    // so the tick difference is bounded by the two however the test is
    // scheduled.
    QElapsedTimer outer;
    // Started before the first reading and read after the last, so its time is never shorter than
    // the span between the two readings.
    outer.start();
    const qint32 before = Globals::TickCount();
    QElapsedTimer inner;
    inner.start();
    // About 30 ticks, long enough for a wrong rate to stand out from the tolerance of one tick.
    QThread::msleep(500);
    const qint64 innerMs = inner.elapsed();
    const qint32 after = Globals::TickCount();
    const qint64 outerMs = outer.elapsed();

    // Taken as a 32-bit difference, as callers do, so a wrap in between
    // changes nothing.
    const qint32 difference = qint32(quint32(after) - quint32(before));
    // One tick of slack on either side, since each reading is cut to a whole tick. For 500 ms the
    // least allowed is 500 * 60 / 1000 - 1 = 29; if the outer clock shows 520 ms, the most is 31 +
    // 1 = 32.
    EXPECT_GE(difference, innerMs * 60 / 1000 - 1);
    EXPECT_LE(difference, outerMs * 60 / 1000 + 1);
}

TEST(Globals, TickCountNeverRunsBackwards)
{
    qint32 previous = Globals::TickCount();
    for (int i = 0; i < 1000; ++i) {
        const qint32 now = Globals::TickCount();
        // Equal readings are fine, as a tick lasts about 17 ms and the loop is much faster. The
        // unsigned subtraction keeps the result right across a wrap: from 2147483640 to
        // -2147483640 is 16 ticks, while a signed subtraction would overflow.
        EXPECT_GE(qint32(quint32(now) - quint32(previous)), 0);
        previous = now;
    }
}

// ---- application name and version ----------------------------------------------

struct NameCase
{
    const char* executable;
    const char* name;
};

class GlobalsApplicationName : public ::testing::TestWithParam<NameCase>
{
};

// The name is the last part of the path, without a closing .app and without any other dots, so
// /x/A.B.app gives AB. The order counts: with the dots removed first, the ending would no longer
// be recognised and ABapp would be left.
TEST_P(GlobalsApplicationName, FromTheExecutablesDisplayName)
{
    // Stands in for the running application and must be alive during the call, since the name is
    // read from its executable path.
    FakeAppServices app;
    app.executableFile = QString::fromUtf8(GetParam().executable);
    EXPECT_EQ(Globals::GetApplicationName(), QString::fromUtf8(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Cases, GlobalsApplicationName,
                         ::testing::Values(NameCase{"/Applications/Name.app", "Name"},
                                           NameCase{"/opt/bin/Name", "Name"},
                                           NameCase{"Name.app", "Name"},
                                           NameCase{"/x/A.B.app", "AB"},
                                           NameCase{"/x/Korvel Tarnix 2.1.app", "Korvel Tarnix 21"},
                                           NameCase{"/opt/KorvelTarnix/bin/KorvelTarnix",
                                                    "KorvelTarnix"}));

TEST(Globals, ApplicationVersionIsTheShortVersionUnchanged)
{
    FakeAppServices app;
    // The trailing space is deliberate: the version must come back untrimmed.
    app.shortVersion = QStringLiteral("2.1b3 ");
    EXPECT_EQ(Globals::GetApplicationVersion(), QStringLiteral("2.1b3 "));
}

// ---- keyboard rule -----------------------------------------------------------------

// A window with push buttons that count their clicks.
class GlobalsKeyWindow : public ::testing::Test
{
protected:
    // Each button gets its role from the flags alone, and its clicks are counted under its
    // address. Buttons are found in the order they are added, so the order of the calls in a test
    // is part of that test.
    QPushButton* AddButton(QWidget* parent, bool isDefault, bool isCancel, bool enabled = true)
    {
        auto* button = new QPushButton(parent);
        // Buttons inside a QDialog are auto-default unless told otherwise. Switched off so that
        // isDefault alone decides.
        button->setAutoDefault(false);
        // A plain widget does not limit its buttons to one default, which is why some tests can
        // have two.
        button->setDefault(isDefault);
        Globals::SetCancelButton(button, isCancel);
        button->setEnabled(enabled);
        // The button is also the context object, so the connection ends with it. The first click
        // creates the entry at 0 before it is raised to 1.
        QObject::connect(button, &QPushButton::clicked, button, [this, button] { ++clicks[button]; });
        return button;
    }

    // Uses value() and not the index operator, so asking about a button that was never clicked
    // adds no entry.
    int ClicksOf(QPushButton* button) const { return clicks.value(button, 0); }
    int TotalClicks() const
    {
        int total = 0;
        for (int n : clicks)
            total += n;
        return total;
    }

    // Stays hidden unless a test shows it, so the key rule cannot depend on visible buttons.
    QWidget window;
    QHash<QPushButton*, int> clicks;
};

// The return value tells whether a button was pushed, so false means the key is still free for
// other use.
TEST_F(GlobalsKeyWindow, ReturnWithOnlyADisabledDefaultPushesNothing)
{
    AddButton(&window, true, false, false);
    EXPECT_FALSE(Globals::ProcessKeyDown(&window, kReturn));
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(GlobalsKeyWindow, ReturnPushesOnlyTheFirstOfTwoDefaults)
{
    // Made first, so the search meets a child that is no button and has to go past it.
    new QLabel(QStringLiteral("before"), &window);
    QPushButton* first = AddButton(&window, true, false);
    QPushButton* second = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::ProcessKeyDown(&window, kReturn));
    EXPECT_EQ(ClicksOf(first), 1);
    EXPECT_EQ(ClicksOf(second), 0);
}

// The search looks for the first button that is both default and enabled; a disabled one does not
// end it.
TEST_F(GlobalsKeyWindow, DisabledDefaultIsPassedOverForTheNextOne)
{
    QPushButton* disabled = AddButton(&window, true, false, false);
    QPushButton* enabled = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::ProcessKeyDown(&window, kReturn));
    EXPECT_EQ(ClicksOf(disabled), 0);
    EXPECT_EQ(ClicksOf(enabled), 1);
}

TEST_F(GlobalsKeyWindow, EnterBehavesLikeReturn)
{
    // Comes before the default button, so an Enter key that took any special button would push
    // this one.
    AddButton(&window, false, true);
    QPushButton* ok = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::ProcessKeyDown(&window, kEnter));
    EXPECT_EQ(ClicksOf(ok), 1);
    EXPECT_EQ(TotalClicks(), 1);
}

// Four buttons, each ruling out one mistake: taking the default button, stopping at a disabled
// cancel button, or pushing more than the first match.
TEST_F(GlobalsKeyWindow, EscapePushesTheFirstEnabledCancelButton)
{
    QPushButton* ok = AddButton(&window, true, false);
    QPushButton* disabledCancel = AddButton(&window, false, true, false);
    QPushButton* cancel = AddButton(&window, false, true);
    QPushButton* laterCancel = AddButton(&window, false, true);
    EXPECT_TRUE(Globals::ProcessKeyDown(&window, kEscape));
    EXPECT_EQ(ClicksOf(ok), 0);
    EXPECT_EQ(ClicksOf(disabledCancel), 0);
    EXPECT_EQ(ClicksOf(cancel), 1);
    EXPECT_EQ(ClicksOf(laterCancel), 0);
}

TEST_F(GlobalsKeyWindow, EscapeWithoutCancelButtonPushesNothing)
{
    AddButton(&window, true, false);
    EXPECT_FALSE(Globals::ProcessKeyDown(&window, kEscape));
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(GlobalsKeyWindow, OtherKeysPushNothing)
{
    // Both default and cancel, so a key wrongly taken for either role would give a click.
    AddButton(&window, true, true);
    for (const QString& key : {QStringLiteral("a"), QStringLiteral(" "), QStringLiteral("\t"),
                               QString(QChar(28)), QString()}) {
        EXPECT_FALSE(Globals::ProcessKeyDown(&window, key));
    }
    EXPECT_EQ(TotalClicks(), 0);
}

// The key is judged first, so an ordinary key returns false even without a window. Keys that do
// push buttons need one and raise an error on null, as the next test shows.
TEST(Globals, OtherKeysDoNotLookAtTheWindow)
{
    EXPECT_FALSE(Globals::ProcessKeyDown(nullptr, QStringLiteral("a")));
}

TEST(Globals, KeyWithNoWindowIsANilObjectError)
{
    EXPECT_THROW(Globals::ProcessKeyDown(nullptr, kReturn), NilObjectException);
    EXPECT_THROW(Globals::ClearAllPopups(nullptr), NilObjectException);
}

// A string that starts with Return pushes the button whatever follows, while a Return in second
// place is ignored. The count of 1 at the end covers both calls.
TEST_F(GlobalsKeyWindow, OnlyTheFirstCharacterCounts)
{
    QPushButton* ok = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::ProcessKeyDown(&window, kReturn + "x"));
    EXPECT_FALSE(Globals::ProcessKeyDown(&window, "x" + kReturn));
    EXPECT_EQ(ClicksOf(ok), 1);
}

// Enabled is the condition, not visible: a default button that is hidden still answers the key.
TEST_F(GlobalsKeyWindow, HiddenEnabledDefaultIsPushedByReturn)
{
    // With the window on screen, the button is invisible because of its own state and not its
    // parent's.
    window.show();
    QPushButton* hidden = AddButton(&window, true, false);
    hidden->hide();
    ASSERT_FALSE(hidden->isVisible());
    EXPECT_TRUE(Globals::ProcessKeyDown(&window, kReturn));
    EXPECT_EQ(ClicksOf(hidden), 1);
}

TEST_F(GlobalsKeyWindow, ButtonsOfNeverShownWindowArePushed)
{
    QPushButton* ok = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::PushNormalButton(&window, Globals::kDefaultButton));
    EXPECT_EQ(ClicksOf(ok), 1);
}

// 0 clicks even though the button has both roles: a kind outside the known ones must not fall back
// to either.
TEST_F(GlobalsKeyWindow, UnknownKindsPushNothing)
{
    AddButton(&window, true, true);
    for (qint64 kind : {qint64(2), qint64(-1), std::numeric_limits<qint64>::max()})
        EXPECT_FALSE(Globals::PushNormalButton(&window, kind));
    EXPECT_EQ(TotalClicks(), 0);
}

TEST_F(GlobalsKeyWindow, OtherControlsArePassedOver)
{
    // A check box is a clickable button in Qt too, but not a push button; it must neither be
    // toggled nor end the search.
    auto* check = new QCheckBox(&window);
    new QLineEdit(&window);
    QPushButton* plain = AddButton(&window, false, false);
    QPushButton* ok = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::PushNormalButton(&window, Globals::kDefaultButton));
    EXPECT_FALSE(check->isChecked());
    EXPECT_EQ(ClicksOf(plain), 0);
    EXPECT_EQ(ClicksOf(ok), 1);
}

// The search goes down into nested containers. The frame was created before the second button, so
// the button inside it comes first.
TEST_F(GlobalsKeyWindow, ButtonsInsideGroupsAreFoundInCreationOrder)
{
    auto* group = new QFrame(&window);
    QPushButton* inGroup = AddButton(group, true, false);
    QPushButton* after = AddButton(&window, true, false);
    EXPECT_TRUE(Globals::PushNormalButton(&window, Globals::kDefaultButton));
    EXPECT_EQ(ClicksOf(inGroup), 1);
    EXPECT_EQ(ClicksOf(after), 0);
}

// A dialog is a child object of its parent window but a window of its own, so the parent's search
// must stop at it. Otherwise Return in the main window could confirm a dialog.
TEST_F(GlobalsKeyWindow, ButtonsOfAChildDialogBelongToThatDialog)
{
    auto* dialog = new QDialog(&window);
    QPushButton* dialogDefault = AddButton(dialog, true, false);
    EXPECT_FALSE(Globals::PushNormalButton(&window, Globals::kDefaultButton));
    EXPECT_EQ(ClicksOf(dialogDefault), 0);
    EXPECT_TRUE(Globals::PushNormalButton(dialog, Globals::kDefaultButton));
    EXPECT_EQ(ClicksOf(dialogDefault), 1);
}

TEST(Globals, CancelFlagIsOffUntilSet)
{
    QPushButton button;
    EXPECT_FALSE(Globals::IsCancelButton(&button));
    Globals::SetCancelButton(&button, true);
    EXPECT_TRUE(Globals::IsCancelButton(&button));
    Globals::SetCancelButton(&button, false);
    EXPECT_FALSE(Globals::IsCancelButton(&button));
    // Null is answered with false here, unlike the window functions, which raise an error.
    EXPECT_FALSE(Globals::IsCancelButton(nullptr));
}

// ---- popups --------------------------------------------------------------------------

TEST(Globals, ClearAllPopupsWithoutPopupsChangesNothing)
{
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("kept"), &window);
    auto* label = new QLabel(QStringLiteral("label"), &window);
    Globals::ClearAllPopups(&window);
    EXPECT_EQ(field->text(), QStringLiteral("kept"));
    EXPECT_EQ(label->text(), QStringLiteral("label"));
}

// Only the items go. One popup is disabled and the other sits inside a frame, so neither state nor
// nesting may exclude a popup from clearing.
TEST(Globals, ClearAllPopupsEmptiesEveryPopupAndKeepsTheirSettings)
{
    QWidget window;
    auto* first = new QComboBox(&window);
    first->addItems({"a", "b", "c"});
    first->setCurrentIndex(2);
    first->setEnabled(false);
    auto* group = new QFrame(&window);
    auto* second = new QComboBox(group);
    second->addItems({"x", "y"});
    second->setEditable(true);
    second->setMaxVisibleItems(7);
    auto* field = new QLineEdit(QStringLiteral("kept"), &window);

    Globals::ClearAllPopups(&window);

    EXPECT_EQ(first->count(), 0);
    EXPECT_EQ(second->count(), 0);
    EXPECT_FALSE(first->isEnabled());
    EXPECT_TRUE(second->isEditable());
    EXPECT_EQ(second->maxVisibleItems(), 7);
    EXPECT_EQ(field->text(), QStringLiteral("kept"));
}

// Clearing the first popup changes its current index from 0 to -1, and Qt calls the handler at
// once, in the middle of the walk. A walk that had gathered plain pointers beforehand would then
// touch a deleted popup, so it has to notice when one is gone.
TEST(Globals, ClearAllPopupsSurvivesAHandlerThatDeletesALaterPopup)
{
    QWidget window;
    auto* first = new QComboBox(&window);
    first->addItem("a");
    QPointer<QComboBox> second = new QComboBox(&window);
    second->addItem("b");
    // Connected after the item was added, because adding the first item also changes the current
    // index and would delete the second popup too early.
    QObject::connect(first, &QComboBox::currentIndexChanged, &window, [&second] { delete second; });
    Globals::ClearAllPopups(&window);
    EXPECT_EQ(first->count(), 0);
    EXPECT_TRUE(second.isNull());
}

// ---- colon paths -----------------------------------------------------------------------

TEST(Globals, AbsolutePathOfNothingIsEmpty)
{
    EXPECT_TRUE(Globals::AbsolutePathRS(QString()).isEmpty());
}

// A folder and a file that really exist, since the colon form of an item ends in a colon only if
// it is a folder on disk.
class GlobalsAbsolutePaths : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The name holds a colon, a space and accented letters. The colon matters most, as it is
        // the separator in colon paths and needs translating in both directions.
        folder = dir.path() + "/Presets: \u00e9t\u00e9";
        ASSERT_TRUE(QDir().mkpath(folder));
        file = folder + "/Preferences.xml";
        // Closed when SetUp returns, so the content is written before a test begins.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<prefs/>");
    }

    // Deletes the folder and its contents when the fixture goes.
    QTemporaryDir dir;
    QString folder;
    QString file;
};

TEST_F(GlobalsAbsolutePaths, FolderEndsInExactlyOneColon)
{
    // With and without a closing slash; both must give one colon at the end, never two. The colon
    // form starts with the volume name Linux in place of the root slash.
    for (const QString& path : {folder, folder + "/"}) {
        const QString colon = Globals::AbsolutePathRS(path);
        EXPECT_TRUE(colon.startsWith(QStringLiteral("Linux:"))) << colon.toStdString();
        EXPECT_TRUE(colon.endsWith(':')) << colon.toStdString();
        EXPECT_FALSE(colon.endsWith(QStringLiteral("::"))) << colon.toStdString();
    }
}

TEST_F(GlobalsAbsolutePaths, FileHasNoTrailingColon)
{
    const QString colon = Globals::AbsolutePathRS(file);
    EXPECT_TRUE(colon.endsWith(QStringLiteral(":Preferences.xml"))) << colon.toStdString();
}

// What does not exist cannot be known as a folder, so no colon is added. A folder translated
// before it is created therefore looks like a file.
TEST_F(GlobalsAbsolutePaths, MissingItemIsNotAFolder)
{
    const QString colon = Globals::AbsolutePathRS(folder + "/not there");
    EXPECT_TRUE(colon.endsWith(QStringLiteral(":not there"))) << colon.toStdString();
}

TEST_F(GlobalsAbsolutePaths, FolderPathAndFileNameLeadBackToTheFile)
{
    // The closing colon of a folder is what allows a file name to be appended directly.
    const QString joined = Globals::AbsolutePathRS(folder) + "Preferences.xml";
    EXPECT_EQ(joined, Globals::AbsolutePathRS(file));
    const QString found = Globals::FolderItemFromAbsolutePath(joined);
    // Compared as files and not as text, so two spellings of the same path count as equal.
    EXPECT_EQ(QFileInfo(found), QFileInfo(file));
    EXPECT_TRUE(QFileInfo(found).isFile());
}

TEST_F(GlobalsAbsolutePaths, FolderLeadsBackToTheFolder)
{
    const QString found = Globals::FolderItemFromAbsolutePath(Globals::AbsolutePathRS(folder));
    // The way back drops the closing separator, so the result equals the cleaned path.
    EXPECT_EQ(found, QDir::cleanPath(folder));
    EXPECT_TRUE(QFileInfo(found).isDir());
}

// An empty result means the path leads nowhere: the volume name is not ours, the text is empty, or
// a path with slashes does not start at the root.
TEST(Globals, ForeignColonPathLeadsNowhere)
{
    EXPECT_TRUE(Globals::FolderItemFromAbsolutePath("Macintosh HD:Users:anna:").isEmpty());
    EXPECT_TRUE(Globals::FolderItemFromAbsolutePath(QString()).isEmpty());
    EXPECT_TRUE(Globals::FolderItemFromAbsolutePath("Pictures/chart.jpg").isEmpty()) << "relative to nothing";
}

TEST(Globals, StoredPathsLeadToTheSameFileInEitherForm)
{
    // Files written before keep their colon paths; a POSIX path read from
    // anywhere else leads to the same place.
    EXPECT_EQ(Globals::FolderItemFromAbsolutePath("Linux:home:ann:Pictures:chart.jpg"),
              QStringLiteral("/home/ann/Pictures/chart.jpg"));
    EXPECT_EQ(Globals::FolderItemFromAbsolutePath("/home/ann/Pictures/chart.jpg"),
              QStringLiteral("/home/ann/Pictures/chart.jpg"));
    // A closing slash is removed, the same as for a folder given in colon form.
    EXPECT_EQ(Globals::FolderItemFromAbsolutePath("/home/ann/Pictures/"), QStringLiteral("/home/ann/Pictures"));
}

// ShownPathOf takes a POSIX path, ShownPath a stored one that may be in colon form. Both return
// the cleaned POSIX spelling.
TEST_F(GlobalsAbsolutePaths, PeopleReadPathsAsAShellTakesThem)
{
    EXPECT_EQ(Globals::ShownPathOf(file), QDir::cleanPath(file));
    // Cleaned as text alone: sub does not exist, and the .. after it still cancels it.
    EXPECT_EQ(Globals::ShownPathOf(folder + "/./sub/.."), QDir::cleanPath(folder));
    EXPECT_EQ(Globals::ShownPath(Globals::AbsolutePathRS(file)), QDir::cleanPath(file));
    EXPECT_EQ(Globals::ShownPath(Globals::AbsolutePathRS(folder)), QDir::cleanPath(folder));
    // Colon paths write a colon inside a name as a slash, so 10/30 comes back as 10:30. Exchanging
    // the two characters keeps the name from being split in two.
    EXPECT_EQ(Globals::ShownPath("Linux:home:ann:10/30 chart.jpg"), QStringLiteral("/home/ann/10:30 chart.jpg"));
    // What is no colon path of ours is shown as it stands, never hidden.
    EXPECT_EQ(Globals::ShownPath("Macintosh HD:Users:ann:"), QStringLiteral("Macintosh HD:Users:ann:"));
    EXPECT_EQ(Globals::ShownPath("Sample Measurement File Path"), QStringLiteral("Sample Measurement File Path"));
    EXPECT_TRUE(Globals::ShownPath(QString()).isEmpty());
    EXPECT_TRUE(Globals::ShownPathOf(QString()).isEmpty());
}

} // namespace
