// The menu bar from the keyboard on a real X server: Alt and an access key
// open a menu, a letter picks its entry, Ctrl+, opens the preferences.
#include "app/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class MenuKeysTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->setMenuBar(Menu::Instance());
        window.resize(600, 400);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        Menu::Instance()->Bind(QStringLiteral("Preferences"), &window, [this] {
            ++preferencesOpened;
            return true;
        });
    }

    void TearDown() override
    {
        for (QWidget* popup = QApplication::activePopupWidget(); popup; popup = QApplication::activePopupWidget())
            popup->close();
        // The bar outlives the window: the next test builds or takes it again.
        Menu::Instance()->setParent(nullptr);
    }

    QWidget window;
    int preferencesOpened = 0;
};

TEST_F(MenuKeysTest, AltAndAnAccessKeyOpenTheMenuAndALetterPicksAnEntry)
{
    QMenu* edit = Menu::Instance()->MenuNamed(QStringLiteral("EditMenu"));
    ASSERT_NE(edit, nullptr);
    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([edit] { return edit->isVisible(); }, 3000)) << "Alt+E opens Edit";

    QTest::keyClick(edit, Qt::Key_E); // Pr&eferences...
    EXPECT_TRUE(QTest::qWaitFor([this] { return preferencesOpened == 1; }, 3000));
    EXPECT_FALSE(edit->isVisible());
}

TEST_F(MenuKeysTest, F1OpensTheHelp)
{
    int helpOpened = 0;
    Menu::Instance()->Bind(QStringLiteral("HelpIndex"), &window, [&helpOpened] {
        ++helpOpened;
        return true;
    });
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(QTest::qWaitFor([&helpOpened] { return helpOpened == 1; }, 3000));
}

TEST_F(MenuKeysTest, ControlCommaOpensThePreferences)
{
    QTest::keyClick(&window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return preferencesOpened == 1; }, 3000));
}

} // namespace
