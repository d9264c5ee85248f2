// Paths shown in the Preferences window.
#include "platform/ColonPath.h"
#include "preferences/PathLabel.h"

#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

// Checks how a path is fitted into a given pixel width and number of lines: whole when it fits,
// broken after a slash when it needs another line, and with an ellipsis in the middle when the
// lines run out. Most tests call PathLabel::ShownText directly, and the last drives a live label
// through SetPath and resize. One font of fixed pixel size goes both to the code under test and to
// the measurements, so the two agree on widths.
QFont TestFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

bool EveryLineFits(const QString& shown, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    for (const QString& line : shown.split(QLatin1Char('\n'))) {
        if (metrics.horizontalAdvance(line) > width)
            return false;
    }
    return true;
}

TEST(PathLabel, AShortPathIsShownWhole)
{
    const QString path = QStringLiteral("/home/me/Prefs");
    EXPECT_EQ(PathLabel::ShownText(path, TestFont(), 559, 2), path);
}

TEST(PathLabel, ALongerPathWrapsAfterASlash)
{
    const QFont font = TestFont();
    // Room for the text up to the last slash plus 2 pixels, too little for "Photos", so the break
    // can only fall after that slash.
    const int width = QFontMetrics(font).horizontalAdvance(QStringLiteral("/home/someone/folder/")) + 2;
    const QString path = QStringLiteral("/home/someone/folder/Photos");
    const QString shown = PathLabel::ShownText(path, font, width, 2);
    EXPECT_EQ(shown, QStringLiteral("/home/someone/folder/\nPhotos"));
}

TEST(PathLabel, ATooLongPathLosesItsMiddleOnly)
{
    const QFont font = TestFont();
    QString path = QStringLiteral("/home");
    // The path grows to 492 characters, far more than three lines of 300 pixels can hold at this
    // font size, so each line count has to shorten it.
    for (int i = 0; i < 60; ++i)
        path += QStringLiteral("/level%1").arg(i);
    path += QStringLiteral("/Measurements.txt");
    for (int lines : {1, 2, 3}) {
        SCOPED_TRACE(lines);
        const QString shown = PathLabel::ShownText(path, font, 300, lines);
        // The shortened text must use the lines it is given: with 3 lines, exactly 2 breaks.
        EXPECT_EQ(shown.count(QLatin1Char('\n')), lines - 1);
        EXPECT_EQ(shown.count(QChar(0x2026)), 1);
        EXPECT_TRUE(shown.startsWith(QStringLiteral("/home/")));
        EXPECT_TRUE(shown.endsWith(QStringLiteral("Measurements.txt")));
        EXPECT_TRUE(EveryLineFits(shown, font, 300));
    }
}

TEST(PathLabel, NamesWithoutSlashesBreakAnywhereAndKeepSurrogatePairs)
{
    const QFont font = TestFont();
    QString path;
    for (int i = 0; i < 80; ++i)
        path += QString::fromUtf8("\xF0\x9F\x93\xB7"); // a camera, outside the basic plane
    const QString shown = PathLabel::ShownText(path, font, 120, 2);
    // Each camera is two UTF-16 units, so a break or ellipsis put between them would leave half a
    // character on either side. Both directions are checked to catch a stray half of either kind.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown.at(i).isHighSurrogate()) {
            ASSERT_LT(i + 1, shown.size());
            EXPECT_TRUE(shown.at(i + 1).isLowSurrogate()) << i;
        }
        if (shown.at(i).isLowSurrogate()) {
            ASSERT_GT(i, 0);
            EXPECT_TRUE(shown.at(i - 1).isHighSurrogate()) << i;
        }
    }
}

TEST(PathLabel, TheLabelKeepsThePathAndShowsItAsPlainText)
{
    PathLabel label;
    label.setFont(TestFont());
    label.resize(559, 37);
    label.show(); // a hidden widget hears of a resize only when it is shown
    // A stored colon path is shown as the POSIX path a shell takes; a "/" in
    // a colon path's name is a ":" in the POSIX name.
    label.SetPath(QStringLiteral("Linux:home:<i>x<:i>:10/30.jpg"));
    EXPECT_EQ(label.Path(), QStringLiteral("Linux:home:<i>x<:i>:10/30.jpg"));
    EXPECT_EQ(label.text(), QStringLiteral("/home/<i>x</i>/10:30.jpg"));
    EXPECT_EQ(label.textFormat(), Qt::PlainText);

    QString longPath = QStringLiteral("Linux:");
    for (int i = 0; i < 60; ++i)
        longPath += QStringLiteral("level%1:").arg(i);
    label.SetPath(longPath);
    EXPECT_TRUE(label.text().contains(QChar(0x2026)));
    // SetPath is not called again here, so the label has to rebuild its text from the full path it
    // kept; the shortened text has already lost the middle.
    label.resize(4000, 37);
    EXPECT_EQ(label.text().remove(QLatin1Char('\n')), PosixPathFromColon(longPath)) << "a wider label shows it all";
    EXPECT_EQ(label.Path(), longPath);
}

} // namespace
