/*
 * Checks how a text file of measured Lab values becomes the reference colours of the chart.
 * Parsing and the stretch factor are tested on their own, then Sampling::DoLoadLabs runs against a
 * fake host that supplies the chosen path and records the effects. The load writes each line to a
 * record in both the 48-patch and the 24-patch table, then fits the measured lightness to the
 * range found in the photo.
 */
#include "FakePreviewHost.h"
#include "foundation/Globals.h"
#include "sampling/DevelopmentLabs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DevelopmentLabs, FieldsAreTheFirstThreeCommaValues)
{
    // Extra fields are ignored, and a missing or non-numeric field becomes 0 without spoiling its
    // neighbours: "x" gives L = 0 while 5 and 6 survive. Whitespace around a number, here a tab,
    // is tolerated. Lines absent from the text leave zeros up to index 23.
    const auto labs = ParseDevelopmentLabs(QStringLiteral("52.1,-3.4,18.9,extra\n1,2\nx,5,\t6\n"));
    EXPECT_FLOAT_EQ(labs[0].L, 52.1f);
    EXPECT_FLOAT_EQ(labs[0].a, -3.4f);
    EXPECT_FLOAT_EQ(labs[0].b, 18.9f);
    EXPECT_FLOAT_EQ(labs[1].L, 1.0f);
    EXPECT_FLOAT_EQ(labs[1].b, 0.0f);
    EXPECT_FLOAT_EQ(labs[2].L, 0.0f);
    EXPECT_FLOAT_EQ(labs[2].a, 5.0f);
    EXPECT_FLOAT_EQ(labs[2].b, 6.0f);
    EXPECT_FLOAT_EQ(labs[23].L, 0.0f);
}

TEST(DevelopmentLabs, TabsAreNotSeparators)
{
    // Without a comma the whole line is one field, which is not a number, so L is 0 and not 50.
    const auto labs = ParseDevelopmentLabs(QStringLiteral("50\t1\t2\n"));
    EXPECT_FLOAT_EQ(labs[0].L, 0.0f);
}

TEST(DevelopmentLabs, StretchFactor)
{
    // The factor is the photo's lightness range over the measured one: (90 - 10) / (100 - 0) =
    // 0.8. An empty measured range, 50 to 50, gives 1 instead of a division by zero.
    EXPECT_DOUBLE_EQ(DevelopmentStretchFactor(95, 20, 96, 21), 1.0);
    EXPECT_DOUBLE_EQ(DevelopmentStretchFactor(90, 10, 100, 0), 0.8);
    EXPECT_DOUBLE_EQ(DevelopmentStretchFactor(90, 10, 50, 50), 1.0);
}

namespace {

class DoLoadLabsTest : public testing::Test
{
protected:
    // The file closes when the function returns, so the text is on disk before the loader opens
    // the path.
    QString WriteFile(const QString& text)
    {
        const QString path = dir.filePath(QStringLiteral("labs.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
        return path;
    }

    QTemporaryDir dir;
    FakePreviewHost host;
};

} // namespace

TEST_F(DoLoadLabsTest, CancelChangesNothing)
{
    // An empty path stands for a cancelled file dialog.
    host.chosenTextFile.clear();
    EXPECT_FALSE(Sampling::DoLoadLabs(host, host));
    EXPECT_EQ(host.startScreens, 0);
    EXPECT_EQ(host.popupIndex, 0);
}

TEST_F(DoLoadLabsTest, LinesLandInTheirRecordsAndAreStretched)
{
    QString text;
    for (int k = 0; k < 24; ++k) {
        double L = 40 + k;
        if (k == 18)
            L = 96;
        if (k == 23)
            L = 21;
        text += QStringLiteral("%1,%2,%3\n").arg(L).arg(k).arg(-k);
    }
    host.chosenTextFile = WriteFile(text);
    host.CheckerSquareAt(4).fPhotoLabColor = LabColor(95, 0, 0);
    host.CheckerSquareAt(44).fPhotoLabColor = LabColor(20, 0, 0);
    ASSERT_TRUE(Sampling::DoLoadLabs(host, host));

    struct Case
    {
        int line;
        int record48;
    };
    // The 48-patch table has its own order, while the 24-patch table is indexed by the line
    // itself.
    const Case cases[] = {{0, 47}, {5, 7}, {6, 6}, {11, 46}, {17, 5}, {18, 4}, {23, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const CheckerSquare& s48 = host.CheckerSquareAt(c.record48);
        const CheckerSquare& s24 = host.CheckerSquare24At(c.line);
        EXPECT_FLOAT_EQ(s48.fRawMeasuredLabColor.a, static_cast<float>(c.line));
        EXPECT_FLOAT_EQ(s24.fRawMeasuredLabColor.b, static_cast<float>(-c.line));
        // s = (95 - 20) / (96 - 21) = 1: every measured L is the raw L less one.
        EXPECT_FLOAT_EQ(s48.fMeasuredLabColor.L, s48.fRawMeasuredLabColor.L - 1.0f);
        EXPECT_FLOAT_EQ(s24.fMeasuredLabColor.L, s24.fRawMeasuredLabColor.L - 1.0f);
        EXPECT_FLOAT_EQ(s48.fMeasuredLabColor.a, s48.fRawMeasuredLabColor.a);
    }
    EXPECT_EQ(host.controls.fLabFileText->text(), host.chosenTextFile);
    EXPECT_FALSE(host.controls.fLoadLabsButton->isEnabled());
    EXPECT_EQ(host.popupIndex, 1);
    EXPECT_TRUE(host.colorThingsBoxValue);
    EXPECT_EQ(host.startScreens, 1);
    // Hidden and enabled are separate states; the load sets the box up for use without showing it.
    EXPECT_TRUE(host.controls.fLinearizeBox->isHidden());
    EXPECT_TRUE(host.controls.fLinearizeBox->isEnabled());
}

TEST_F(DoLoadLabsTest, AFailedConversionKeepsThePreviousColour)
{
    host.chosenTextFile = WriteFile(QStringLiteral("50,0,0\n"));
    host.failLabToRGB = true;
    ASSERT_TRUE(Sampling::DoLoadLabs(host, host));
    EXPECT_EQ(host.CheckerSquareAt(47).fRawMeasuredRGBColor, qRgb(0, 0, 0));
}

TEST_F(DoLoadLabsTest, AnUnreadableFileRaises)
{
    // A file that cannot be read throws, which keeps it distinct from the false returned on
    // cancel.
    host.chosenTextFile = dir.filePath(QStringLiteral("missing.txt"));
    EXPECT_THROW(Sampling::DoLoadLabs(host, host), RuntimeException);
}
