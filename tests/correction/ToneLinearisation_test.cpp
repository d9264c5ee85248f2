/*
 * Follows the tone correction from measured greys to a mapped picture. MakeLinearisationPoints
 * turns six grey means into eight points, CurvePointsFrom sorts them, drops those that are not
 * numbers and merges equal inputs, and BuildMasterCurve fills the 256-entry table from the result.
 * ApplyLinearisation runs the whole chain on an image. Points lie in 0..1, while the expectations
 * are mostly written in 255ths. The last two tests cover the lightness stretch and the grey level
 * on their own.
 */
#include "correction/ToneLinearisation.h"

#include "foundation/CCurve.h"
#include "foundation/CCurveMan.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace ToneLinearisation;

constexpr double kTolerance = 1e-12;

// Builds the means from darkest to lightest. Only the two end references are filled in; the four
// in between stay 0, and the expected points show that they have no influence.
GreyRampMeans Ramp(std::array<qint64, 6> photo, qint64 darkestReference, qint64 lightestReference)
{
    GreyRampMeans means;
    means.photo = photo;
    means.reference = {darkestReference, 0, 0, 0, 0, lightestReference};
    return means;
}

// Scales the point to 255ths, so that the expectations can be compared with grey levels directly.
void ExpectPoint(const DPoint& point, double h255, double v255)
{
    EXPECT_NEAR(point.h * 255.0, h255, 1e-9);
    EXPECT_NEAR(point.v * 255.0, v255, 1e-9);
}

// One pixel for each level, with the level as its x position. After mapping, pixel i therefore
// shows table entry i.
QImage GreyWedge()
{
    QImage wedge(256, 1, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i)
        wedge.setPixel(i, 0, qRgb(i, i, i));
    return wedge;
}

std::vector<int> TableOf(const CCurveMan& curveMan)
{
    std::vector<int> table;
    // The entries are read as unsigned bytes, otherwise those above 127 could come out negative
    // where char is signed.
    for (int i = 0; i < 256; ++i)
        table.push_back(static_cast<unsigned char>(curveMan.fMasterLut[i]));
    return table;
}

// Equal neighbours are allowed, since a curve flatter than the diagonal has to repeat some 8-bit
// outputs.
void ExpectRising(const std::vector<int>& table)
{
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_GE(table[i], table[i - 1]) << "entry " << i;
}

TEST(ToneLinearisation, EvenRampPutsTheMiddlePointsOnTheDiagonal)
{
    // Inputs at 15, 35, 55 and 75 percent of 40..240: 70, 110, 150, 190; the
    // photo greys are exactly there, so the outputs equal the inputs.
    const auto points = MakeLinearisationPoints(Ramp({40, 70, 110, 150, 190, 240}, 42, 236));
    ExpectPoint(points[0], 0, 0);
    // The darkest and lightest greys map straight to their references, 40 to 42 and 240 to 236.
    // The middle points take no share of those shifts.
    ExpectPoint(points[1], 40, 42);
    ExpectPoint(points[2], 70, 70);
    ExpectPoint(points[3], 110, 110);
    ExpectPoint(points[4], 150, 150);
    ExpectPoint(points[5], 190, 190);
    ExpectPoint(points[6], 240, 236);
    ExpectPoint(points[7], 255, 255);
}

TEST(ToneLinearisation, AGreyOffItsPlaceMovesTheOutputAQuarterTheOtherWay)
{
    struct Case
    {
        qint64 patch36;
        double expectedV; // in 255ths, input 70
    };
    // 10 lighter than its place: 70 - 2.5; 10 darker: 70 + 2.5.
    const Case cases[] = {{80, 67.5}, {60, 72.5}, {70, 70.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.patch36);
        const auto points = MakeLinearisationPoints(Ramp({40, c.patch36, 110, 150, 190, 240}, 40, 240));
        ExpectPoint(points[2], 70, c.expectedV);
        // The neighbouring point stays put, because each middle output depends on its own grey and
        // the two ends of the photo range.
        ExpectPoint(points[3], 110, 110);
    }
}

TEST(ToneLinearisation, OutputsAboveOneStayInThePointsAndAreClampedInTheTable)
{
    // Darkest 153 (0.6) and lightest 255: point 5 sits at 0.6 + 0.75 x 0.4 =
    // 0.9. A grey of 26 (0.10196) there gives 0.9 + 0.25 x 0.79804 = 1.09951.
    const auto points = MakeLinearisationPoints(Ramp({153, 170, 190, 210, 26, 255}, 153, 255));
    EXPECT_NEAR(points[5].h, 0.9, kTolerance);
    // The point keeps its value above 1, so limiting to the byte range is left to the building of
    // the table.
    EXPECT_NEAR(points[5].v, 1.0995098, 1e-6);

    CCurveMan curveMan;
    ASSERT_TRUE(BuildMasterCurve(curveMan, CurvePointsFrom(points)));
    EXPECT_EQ(TableOf(curveMan)[255], 255);
}

TEST(ToneLinearisation, RampOnTheDiagonalGivesTheIdentityTable)
{
    CCurveMan curveMan;
    const auto points = MakeLinearisationPoints(Ramp({40, 70, 110, 150, 190, 240}, 40, 240));
    // A failed build ends the test here, since the table read next would not belong to these
    // points.
    ASSERT_TRUE(BuildMasterCurve(curveMan, CurvePointsFrom(points)));
    const std::vector<int> table = TableOf(curveMan);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[i], i) << "entry " << i;
}

TEST(ToneLinearisation, PhotographedGreyRampGivesARisingCurve)
{
    // A photo whose mid greys came out light and whose black and white are
    // slightly off the reference's.
    CCurveMan curveMan;
    // The middle inputs are 60.9, 102.1, 143.3 and 184.5. A quarter of each grey's distance is
    // taken off, which gives outputs of 60.625, 102.625, 143.625 and 183.625.
    const auto points = MakeLinearisationPoints(Ramp({30, 62, 100, 142, 188, 236}, 25, 243));
    ASSERT_TRUE(BuildMasterCurve(curveMan, CurvePointsFrom(points)));
    const std::vector<int> table = TableOf(curveMan);
    ExpectRising(table);
    EXPECT_EQ(table[0], 0);
    EXPECT_EQ(table[255], 255);
    // Black is pulled down towards its reference of 25 at the photo's 30.
    EXPECT_LT(table[30], 30);
    // White is pushed up towards its reference of 243 at the photo's 236.
    EXPECT_GT(table[236], 236);
}

TEST(ToneLinearisation, PointsOnOneInputAreMergedIntoTheirMeanOutput)
{
    // Every grey photographed at 128: points 1 to 6 share the input 128.
    // Outputs 100, 128, 128, 128, 128 and 160 (in 255ths) average to
    // 772 / 6 = 128.667.
    const auto merged = CurvePointsFrom(MakeLinearisationPoints(Ramp({128, 128, 128, 128, 128, 128}, 100, 160)));
    // Eight points shrink to three: the fixed ends and one for the six that coincide. Without
    // merging, the curve would have several outputs for one input.
    ASSERT_EQ(merged.size(), 3u);
    ExpectPoint(merged[0], 0, 0);
    EXPECT_NEAR(merged[1].h * 255.0, 128.0, 1e-9);
    EXPECT_NEAR(merged[1].v * 255.0, 128.6666666667, 1e-6);
    ExpectPoint(merged[2], 255, 255);

    CCurveMan curveMan;
    EXPECT_TRUE(BuildMasterCurve(curveMan, merged));
    ExpectRising(TableOf(curveMan));
}

TEST(ToneLinearisation, BlackAndWhiteAtTheEndsMergeWithTheFixedEnds)
{
    // Darkest grey 0 shares the input 0 with (0, 0): outputs 0 and 10 give 5.
    // Lightest 255 shares 1 with (1, 1): outputs 250 and 255 give 252.5.
    const auto merged = CurvePointsFrom(MakeLinearisationPoints(Ramp({0, 60, 100, 150, 200, 255}, 10, 250)));
    // Both ends absorb one point each, so eight become six. The fixed ends give way to the mean
    // instead of keeping 0 and 255.
    ASSERT_EQ(merged.size(), 6u);
    ExpectPoint(merged.front(), 0, 5);
    ExpectPoint(merged.back(), 255, 252.5);
    CCurveMan curveMan;
    EXPECT_TRUE(BuildMasterCurve(curveMan, merged));
}

// With all means at 0 the six measured points fall on (0, 0) and merge with the fixed start. What
// remains is the two ends, a straight diagonal.
TEST(ToneLinearisation, NeverSampledRampGivesTheIdentity)
{
    const auto merged = CurvePointsFrom(MakeLinearisationPoints(Ramp({0, 0, 0, 0, 0, 0}, 0, 0)));
    ASSERT_EQ(merged.size(), 2u);
    ExpectPoint(merged[0], 0, 0);
    ExpectPoint(merged[1], 255, 255);
    CCurveMan curveMan;
    ASSERT_TRUE(BuildMasterCurve(curveMan, merged));
    const std::vector<int> table = TableOf(curveMan);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(table[i], i) << "entry " << i;
}

TEST(ToneLinearisation, PointsThatAreNotNumbersAreLeftOut)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // One point lacks a number in its input and the other in its output, so both coordinates have
    // to be examined. Such a value compares false with everything and would upset sorting and
    // merging.
    std::array<DPoint, 8> points = {DPoint(0, 0),     DPoint(nan, 0.2), DPoint(0.3, nan), DPoint(0.5, 0.4),
                                    DPoint(0.6, 0.6), DPoint(0.75, 0.75), DPoint(0.9, 0.9), DPoint(1, 1)};
    const auto merged = CurvePointsFrom(points);
    ASSERT_EQ(merged.size(), 6u);
    // The former fourth point has moved up to second place, directly after the fixed start.
    ExpectPoint(merged[1], 0.5 * 255, 0.4 * 255);

    // Here even the two ends are unusable, and the result falls back to (0, 0) and (1, 1) rather
    // than to an empty list.
    points.fill(DPoint(nan, nan));
    const auto identity = CurvePointsFrom(points);
    ASSERT_EQ(identity.size(), 2u);
    ExpectPoint(identity[0], 0, 0);
    ExpectPoint(identity[1], 255, 255);
}

TEST(ToneLinearisation, RampDarkerAtTheTopStillBuildsACurve)
{
    // The lightest grey darker than the darkest: the photo range is negative
    // and points 2 to 5 walk downwards, 240 -> 210, 170, 130, 90.
    const auto points = MakeLinearisationPoints(Ramp({240, 190, 150, 110, 70, 40}, 240, 40));
    ExpectPoint(points[2], 210, 210 - 0.25 * (190 - 210));
    const auto merged = CurvePointsFrom(points);
    ASSERT_EQ(merged.size(), 8u);
    // The points arrive with inputs 0, 240, 210, 170, 130, 90, 40 and 255, and have to leave in
    // strictly rising order.
    for (std::size_t i = 1; i < merged.size(); ++i)
        EXPECT_LT(merged[i - 1].h, merged[i].h);
    CCurveMan curveMan;
    EXPECT_TRUE(BuildMasterCurve(curveMan, merged));
}

TEST(ToneLinearisation, MasterCurveHoldsTheMergedPoints)
{
    CCurveMan curveMan;
    const auto merged = CurvePointsFrom(MakeLinearisationPoints(Ramp({0, 60, 100, 150, 200, 255}, 10, 250)));
    ASSERT_TRUE(BuildMasterCurve(curveMan, merged));
    // Called without arrays, this only returns the number of points, which is needed to size the
    // two vectors before the second call.
    const qint64 count = curveMan.fMasterCurve->GetControlPoints(nullptr, nullptr);
    ASSERT_EQ(count, qint64(merged.size()));
    QVector<double> inputs(count), outputs(count);
    curveMan.fMasterCurve->GetControlPoints(&inputs, &outputs);
    for (qint64 i = 0; i < count; ++i) {
        // Exact equality is meant: the curve has to keep the points as given, without rounding
        // them to table steps.
        EXPECT_EQ(inputs[i], merged[i].h);
        EXPECT_EQ(outputs[i], merged[i].v);
    }
}

TEST(ToneLinearisation, PreviewIsMappedThroughTheTable)
{
    CCurveMan curveMan;
    const QImage source = GreyWedge();
    // The copy gives the destination the size and format of the source.
    QImage destination = source.copy();
    const auto points = MakeLinearisationPoints(Ramp({30, 62, 100, 142, 188, 236}, 25, 243));
    ASSERT_TRUE(ApplyLinearisation(curveMan, points, source, destination));
    const std::vector<int> table = TableOf(curveMan);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(destination.pixel(i, 0), qRgb(table[i], table[i], table[i])) << "level " << i;
    // The destination started out equal to the source, so this shows that the mapping really
    // changed something.
    EXPECT_NE(destination, source);

    // On the diagonal the preview comes back unchanged.
    QImage unchanged = source.copy();
    ASSERT_TRUE(ApplyLinearisation(curveMan, MakeLinearisationPoints(Ramp({40, 70, 110, 150, 190, 240}, 40, 240)),
                                   source, unchanged));
    EXPECT_EQ(unchanged, source);
}

// The source is 256 pixels wide and the destination 10. The call has to report failure, and the
// first pixel must still have its fill colour.
TEST(ToneLinearisation, TooSmallADestinationIsNotMapped)
{
    CCurveMan curveMan;
    const QImage source = GreyWedge();
    QImage destination(10, 1, QImage::Format_RGB32);
    destination.fill(qRgb(1, 2, 3));
    EXPECT_FALSE(ApplyLinearisation(curveMan, MakeLinearisationPoints(Ramp({30, 62, 100, 142, 188, 236}, 25, 243)),
                                    source, destination));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(ToneLinearisation, StretchUpMapsThePhotoRangeOntoTheReferenceRange)
{
    struct Case
    {
        float L;
        double blackL, upStretch, upOffset;
        float expected;
    };
    // (30 - 10) x 1.5 + 5 = 35; (60.3 - 20) x 1.25 + 3.5 = 53.875;
    // the photo's black lands on the reference's black.
    const Case cases[] = {
        {30.0f, 10.0, 1.5, 5.0, 35.0f},
        {60.3f, 20.0, 1.25, 3.5, 53.875f},
        {12.0f, 12.0, 2.0, 4.0, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.L);
        // The wider tolerance allows for float input: 60.3 has no exact representation.
        EXPECT_NEAR(StretchUpLightness(c.L, c.blackL, c.upStretch, c.upOffset), c.expected, 1e-5);
    }
}

// The three channels count equally and the mean is not rounded to a level. Qt's weighted qGray
// would give 54 instead of 60 for the first colour.
TEST(ToneLinearisation, GreyLevelIsTheUnroundedChannelMean)
{
    EXPECT_DOUBLE_EQ(GreyLevelOf(qRgb(30, 60, 90)), 0.23529411764705882);  // 60 / 255
    EXPECT_DOUBLE_EQ(GreyLevelOf(qRgb(255, 255, 254)), 0.9986928104575163); // 254.667 / 255
    EXPECT_DOUBLE_EQ(GreyLevelOf(qRgb(0, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(GreyLevelOf(qRgb(255, 255, 255)), 1.0);
}

} // namespace
