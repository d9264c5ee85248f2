// The help window from the keyboard on a real X server: the arrow keys in the
// Contents show the page they reach, Ctrl+F goes to the search field, Escape
// and Ctrl+W close the window.
#include "help/HelpIcons.h"
#include "help/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

class HelpKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HelpWindowSettings settings;
        settings.helpFolder = QStringLiteral(KT_BUILD_SUPPORT_DIR "/Help Files/ENU");
        settings.homePage = QStringLiteral("INF_Welcome.htm");
        settings.title = QStringLiteral("Help");
        settings.iconCategory = HelpIcons::BookBlue();
        settings.iconCategoryOpen = HelpIcons::BookBlueOpen();
        settings.iconPage = HelpIcons::DocWhite();
        settings.openExternalUrl = [](const QUrl&) { return true; };
        window = std::make_unique<HelpWindow>(settings);
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->GoHome();
    }

    // The page shown once the key's work is done.
    QString Shown() const
    {
        QCoreApplication::processEvents();
        return QFileInfo(window->CurrentPage()).fileName();
    }

    std::unique_ptr<HelpWindow> window;
};

TEST_F(HelpKeysTest, TheArrowKeysInTheContentsShowThePageTheyReach)
{
    QTreeWidget* contents = window->ContentsTree();
    contents->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([contents] { return contents->hasFocus(); }, 2000));
    ASSERT_EQ(Shown(), QStringLiteral("INF_Welcome.htm")) << window->CurrentPage().toStdString();
    ASSERT_NE(contents->currentItem(), nullptr) << "the row of the page shown";

    contents->expandAll();
    QTest::keyClick(contents, Qt::Key_Down);
    EXPECT_EQ(Shown(), QStringLiteral("Introduction.htm"));
    QTest::keyClick(contents, Qt::Key_Up);
    EXPECT_EQ(Shown(), QStringLiteral("INF_Welcome.htm"));
    QTest::keyClick(contents, Qt::Key_Down);
    EXPECT_EQ(Shown(), QStringLiteral("Introduction.htm"));
    // A chapter without a page of its own leaves the page shown; the first
    // page in it is the next row down.
    QTest::keyClick(contents, Qt::Key_Down);
    EXPECT_EQ(Shown(), QStringLiteral("Introduction.htm"));
    EXPECT_TRUE(contents->currentItem()->isExpanded());
    QTest::keyClick(contents, Qt::Key_Down);
    EXPECT_EQ(Shown(), QStringLiteral("Photographing.htm"));
    // A page chosen elsewhere moves the row along without a second load.
    window->GoHome();
    EXPECT_EQ(contents->currentItem()->text(0), QStringLiteral("Welcome"));
}

TEST_F(HelpKeysTest, ControlFGoesToTheSearchField)
{
    window->ContentsTree()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return window->SearchField()->hasFocus(); }, 2000));
    EXPECT_EQ(window->Tabs()->currentWidget(), window->SearchField()->parentWidget());
}

TEST_F(HelpKeysTest, EscapeAndControlWCloseTheWindow)
{
    for (const QKeyCombination keys : {QKeyCombination(Qt::Key_Escape), QKeyCombination(Qt::ControlModifier, Qt::Key_W)}) {
        SCOPED_TRACE(QKeySequence(keys).toString().toStdString());
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->SearchField()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), keys.key(), keys.keyboardModifiers());
        EXPECT_TRUE(QTest::qWaitFor([this] { return !window->isVisible(); }, 2000));
    }
}

} // namespace
