/*
 * Checks that the tests run on Qt's xcb platform, on a 1280 by 1024 screen.
 */
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(Desktop, RunsOnARealXServer)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    EXPECT_EQ(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
}
