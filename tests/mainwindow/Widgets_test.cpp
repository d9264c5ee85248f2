// The small controls the main window is built from.
#include "foundation/Exceptions.h"
#include "mainwindow/ElidedLabel.h"
#include "mainwindow/PatchCenter.h"

#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

TEST(PatchCenterMarker, TakesTheDesignLook)
{
    QWidget window;
    PatchCenter design(0, &window);
    PatchCenter further(&window);
    // The constructor with an index of 0 and the one without an index must end in the same state,
    // so both markers go through one set of checks.
    for (const PatchCenter* marker : {&design, &further}) {
        EXPECT_EQ(marker->objectName(), QStringLiteral("PatchCenter"));
        EXPECT_EQ(marker->Index(), 0);
        EXPECT_EQ(marker->geometry(), QRect(125, 625, 13, 13));
        EXPECT_FALSE(marker->Visible());
        EXPECT_EQ(marker->FillColor(), qRgb(255, 255, 255));
        EXPECT_EQ(marker->TopLeftColor(), qRgb(0, 0, 0));
        EXPECT_EQ(marker->BottomRightColor(), qRgb(0, 0, 0));
        EXPECT_EQ(marker->BorderWidth(), 1);
        EXPECT_EQ(marker->parentWidget(), &window);
        // With this attribute Qt passes mouse events to the widget beneath, so a marker does not
        // block clicks on what it covers.
        EXPECT_TRUE(marker->testAttribute(Qt::WA_TransparentForMouseEvents));
    }
    PatchCenter indexed(5, &window);
    EXPECT_EQ(indexed.Index(), 5);
}

TEST(PatchCenterMarker, NeedsAWindow)
{
    EXPECT_THROW(PatchCenter(nullptr), NilObjectException);
}

TEST(ElidedLabelLines, ShortTextIsLeftWhole)
{
    QFont font;
    font.setPixelSize(12);
    EXPECT_EQ(ElidedLabel::FitLines(QStringLiteral("Linux:home:a.jpg"), font, 600, 2),
              QStringList({"Linux:home:a.jpg"}));
    // The empty paragraph takes a line of its own, so this text fills exactly the three lines
    // allowed.
    EXPECT_EQ(ElidedLabel::FitLines(QStringLiteral("one\n\ntwo"), font, 600, 3), QStringList({"one", "", "two"}));
}

TEST(ElidedLabelLines, ALongPathKeepsItsStartAndItsEnd)
{
    QFont font;
    font.setPixelSize(12);
    QString path = QStringLiteral("Linux:home");
    // The finished path has 376 characters, far more than two lines of 300 pixels can hold at this
    // font size, so something has to be left out.
    for (int i = 0; i < 40; ++i)
        path += QStringLiteral(":folder%1").arg(i);
    path += QStringLiteral(":chart photo.jpg");
    const int width = 300;
    const QStringList lines = ElidedLabel::FitLines(path, font, width, 2);
    ASSERT_EQ(lines.size(), 2);
    const QString shown = lines.join(QString());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Linux:home:folder0")));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("chart photo.jpg")));
    // The ellipsis marks the cut, which must fall between the start and the file name checked
    // above.
    EXPECT_TRUE(shown.contains(QChar(0x2026)));
    const QFontMetrics metrics(font);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
}

TEST(ElidedLabelLines, AWordLongerThanALineIsBrokenAnywhere)
{
    QFont font;
    font.setPixelSize(12);
    // The word offers no place to break, and ten lines are more than enough. Joining the lines
    // must give back the same 80 letters, with no hyphen or ellipsis added.
    const QString word(80, QLatin1Char('x'));
    const QStringList lines = ElidedLabel::FitLines(word, font, 200, 10);
    EXPECT_GT(lines.size(), 1);
    EXPECT_EQ(lines.join(QString()), word);
}

TEST(ElidedLabelLines, TheLabelKeepsItsWholeTextAndDrawsWhatFits)
{
    ElidedLabel label;
    QFont font;
    font.setPixelSize(12);
    label.setFont(font);
    // High enough for one line but not for two, so DisplayedLines() has to shorten the text while
    // text() still returns it whole.
    label.resize(200, QFontMetrics(font).lineSpacing() + 2);
    const QString text = QStringLiteral("Linux:a:very:long:path:that:cannot:fit:in:one:line:of:two:hundred:px.jpg");
    label.setText(text);
    EXPECT_EQ(label.text(), text);
    // Plain text keeps a file name that looks like markup from being rendered as such.
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    const QStringList lines = label.DisplayedLines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(".jpg")));
}

} // namespace
