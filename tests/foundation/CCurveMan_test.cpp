/*
 * Tests how CCurveMan turns control points into curves, curves into 256-byte lookup tables, and
 * uses those tables to map picture channels or a 768-byte video table made of three 256-byte
 * planes. Many tests first set the identity, run one builder or applier, and then compare the held
 * points, the table and the target separately, because a failed build may change the points and
 * still leave the table alone. Unusable values are mostly reported by returning false, and missing
 * objects mostly by NilObjectException. The helpers at the top compute expected tables and
 * assemble curves blocks byte by byte, so the expectations do not come from the manager itself,
 * except where a test reads its table on purpose.
 */
#include "foundation/CCurveMan.h"

#include "foundation/CCurve.h"
#include "foundation/DPoint.h"
#include "foundation/Exceptions.h"
#include "platform/PlainMessageBox.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>; // (h, v)
using Levels = std::vector<std::pair<int, int>>;       // (output, input) as a curves block holds them

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

std::shared_ptr<DPoint> Point(double h, double v)
{
    return std::make_shared<DPoint>(h, v);
}

// Calls GetControlPoints twice: with null arrays it just returns the count, which sizes the
// vectors for the second call that fills them. The pairs come back as (input, output), the reverse
// of the order in Levels.
Points HeldPoints(const CCurve& curve)
{
    const qint64 count = curve.GetControlPoints(nullptr, nullptr);
    QVector<double> inputs(count), outputs(count);
    curve.GetControlPoints(&inputs, &outputs);
    Points held;
    for (qint64 i = 0; i < count; ++i)
        held.emplace_back(inputs[i], outputs[i]);
    return held;
}

int Entry(const QByteArray& table, int i)
{
    // Where char is signed, a table byte of 200 would read as -56, so it goes through unsigned
    // char before widening.
    return static_cast<unsigned char>(table[i]);
}

QByteArray IdentityLut()
{
    QByteArray table(256, '\0');
    for (int i = 0; i < 256; ++i)
        table[i] = char(i);
    return table;
}

// Three identity planes in a row; byte 300 holds 300 & 0xff = 44, entry 44 of the second plane.
// Mapping this table through a lookup table reproduces the lookup table in each plane, which makes
// results easy to compare.
QByteArray IdentityVideo()
{
    QByteArray video(768, '\0');
    for (int i = 0; i < 768; ++i)
        video[i] = char(i & 0xff);
    return video;
}

// The line 0.2 + 0.4 h: entry i is 51 + 0.4 i rounded (never a half).
int LineLevel(int i)
{
    // Adding 5 before the integer division by 10 rounds 0.4 i to the nearest whole number. For i =
    // 128 that is 517 / 10 = 51, giving 102. The last digit of 4 i is even, so it is never the 5
    // that would make a half.
    return 51 + (4 * i + 5) / 10;
}

// A curves block of 16-bit values: version, curve count, then each curve's
// point count and (output, input) pairs.
CurvesBlock curvesBlock(int version, int declaredCurves, const std::vector<Levels>& curves,
                        bool bigEndian = true)
{
    // declaredCurves is written as given and not compared with the number of curves passed, so the
    // caller has to keep the two in step.
    std::vector<int> values{version, declaredCurves};
    for (const Levels& curve : curves) {
        values.push_back(int(curve.size()));
        for (const auto& [output, input] : curve) {
            values.push_back(output);
            values.push_back(input);
        }
    }
    CurvesBlock block;
    block.bigEndian = bigEndian;
    // Two bytes per value. A two-point curve takes 2 + 2 * 4 = 10 bytes, so a block with one such
    // curve has 4 + 10 = 14.
    block.bytes.resize(qsizetype(values.size()) * 2);
    for (std::size_t k = 0; k < values.size(); ++k) {
        char* at = block.bytes.data() + 2 * k;
        if (bigEndian)
            qToBigEndian<qint16>(qint16(values[k]), at);
        else
            qToLittleEndian<qint16>(qint16(values[k]), at);
    }
    return block;
}

const Levels kIdentityLevels{{0, 0}, {255, 255}};
// Pairs are (output, input): input 0 gives 255 and input 255 gives 0, so entry i of the table is
// 255 - i.
const Levels kDescendingLevels{{255, 0}, {0, 255}};
// 51 / 255 = 0.2 and 153 / 255 = 0.6, the same line that LineLevel computes.
const Levels kLineLevels{{51, 0}, {153, 255}}; // 0.2 + 0.4 h

// The pixels depend on nothing but their position, so a second call with the same size gives an
// equal image. Tests use that to show that a destination was not written. The pixel at (0, 0) is
// (0, 0, 200).
QImage picture(int width, int height, QImage::Format format = QImage::Format_RGB32)
{
    QImage image(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) & 0xff, (x * 5 + y * 91) & 0xff, (x * 13 + 200) & 0xff));
    return image;
}

// Captures plain messages for the life of the test.
class CapturedMessages
{
public:
    CapturedMessages()
    {
        // The handler keeps a pointer to this object, so the object must stay where it is while
        // the handler is installed.
        SetPlainMessageHandler([this](const QString& text) { fTexts << text; });
    }
    // Removes the handler before fTexts is destroyed, so no later message can reach a dead object.
    ~CapturedMessages() { SetPlainMessageHandler(nullptr); }
    const QStringList& texts() const { return fTexts; }

private:
    QStringList fTexts;
};

// Needs at least eight entries, as the index is not checked. Each call makes new DPoint objects,
// so a test can replace one without affecting another array.
std::array<std::shared_ptr<DPoint>, 8> EightPoints(const Points& points)
{
    std::array<std::shared_ptr<DPoint>, 8> result;
    for (std::size_t k = 0; k < 8; ++k)
        result[k] = Point(points[k].first, points[k].second);
    return result;
}

// The inputs are unevenly spaced but each output equals its input, so the curve through them must
// give the identity table.
const Points kEightOnDiagonal{{0, 0}, {0.1, 0.1}, {0.25, 0.25}, {0.4, 0.4},
                              {0.55, 0.55}, {0.7, 0.7}, {0.85, 0.85}, {1, 1}};

// ---- life cycle -----------------------------------------------------------

TEST(CCurveMan, NewManagerHasEmptyCurvesAndTablesOf256Bytes)
{
    CCurveMan man;
    for (const auto* curve : {&man.fMasterCurve, &man.fRedCurve, &man.fGrnCurve, &man.fBluCurve}) {
        // Asserts rather than expects, because the next line dereferences the pointer.
        ASSERT_TRUE(*curve);
        EXPECT_EQ((*curve)->GetControlPoints(nullptr, nullptr), 0);
    }
    for (const QByteArray* lut : {&man.fMasterLut, &man.fRedLut, &man.fGrnLut, &man.fBluLut})
        EXPECT_EQ(lut->size(), 256);
    // The saturation members start out empty, unlike the four curves and tables above.
    EXPECT_FALSE(man.fSatCurve);
    EXPECT_TRUE(man.fSatLut.isNull());
}

TEST(CCurveMan, FreedManagerRaisesTheNilObjectError)
{
    CCurveMan man;
    // Leaves the pointers and tables null, so later calls must raise instead of using them. The
    // destination is compared with a fresh picture to show that the raise came before any write.
    man.FreeCurves();
    EXPECT_FALSE(man.fMasterCurve);
    EXPECT_TRUE(man.fMasterLut.isNull());
    EXPECT_THROW(man.ClearCheckerCurve(), NilObjectException);
    QImage source = picture(2, 2);
    QImage destination = picture(2, 2);
    EXPECT_THROW(man.mApplyCheckerCurve(source, destination), NilObjectException);
    EXPECT_EQ(destination, picture(2, 2));
}

// ---- the master curve and pictures ----------------------------------------

TEST(CCurveMan, ClearCheckerCurveMakesTheIdentity)
{
    CCurveMan man;
    // Gives the manager another curve first, so that the clearing has something to replace.
    ASSERT_TRUE(man.BuildGammaCurveFrom(0.7));
    EXPECT_TRUE(man.ClearCheckerCurve());
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());

    const QImage source = picture(16, 9);
    QImage destination(16, 9, QImage::Format_RGB32);
    // A new QImage has undefined pixels. Black differs from the source, so equality afterwards
    // shows that the pixels were really written.
    destination.fill(Qt::black);
    man.mApplyCheckerCurve(source, destination);
    EXPECT_EQ(destination, source);
}

TEST(CCurveMan, IdentityEightPointsKeepLevelsAndMakePixelsOpaque)
{
    CCurveMan man;
    QImage source(4, 3, QImage::Format_ARGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source.setPixel(x, y, qRgba(x * 60, y * 100, 255 - x * 50, 0x40 * x));
    QImage destination(4, 3, QImage::Format_RGB32);
    destination.fill(Qt::black);

    EXPECT_TRUE(man.ApplyCheckerCurvePictures2(EightPoints(kEightOnDiagonal), source, destination));

    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            const QRgb in = source.pixel(x, y);
            const QRgb out = destination.pixel(x, y);
            EXPECT_EQ(qRed(out), qRed(in));
            EXPECT_EQ(qGreen(out), qGreen(in));
            EXPECT_EQ(qBlue(out), qBlue(in));
            EXPECT_EQ(qAlpha(out), 255);
        }
}

struct PictureFormatCase
{
    const char* name;
    QImage::Format source;
    QImage::Format destination;
};

void PrintTo(const PictureFormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveManPictureFormats : public ::testing::TestWithParam<PictureFormatCase>
{
};

// Each channel of (10, 128, 250) goes through the same table on its own:
// with the line 0.2 + 0.4 h that is (55, 102, 151).
TEST_P(CCurveManPictureFormats, EachChannelIsLookedUpInTheMasterTable)
{
    CCurveMan man;
    // One point gives no table, hence the false; the second point completes the line and the table
    // is built.
    ASSERT_FALSE(man.BuildAddToCheckerCurveFrom(0, Point(0, 0.2)));
    ASSERT_TRUE(man.BuildAddToCheckerCurveFrom(1, Point(1, 0.6)));

    QImage source(3, 2, GetParam().source);
    source.fill(qRgb(10, 128, 250));
    // The last pixel has the same levels in another channel order, so swapped channels would show.
    // An RGB888 row of 3 pixels takes 9 bytes padded to 12, so checking the second row also covers
    // the line stride.
    source.setPixel(2, 1, qRgb(250, 10, 128));
    QImage destination(3, 2, GetParam().destination);
    destination.fill(Qt::white);

    EXPECT_TRUE(man.ApplyCheckerCurvePictures(source, destination));

    EXPECT_EQ(destination.pixel(0, 0), qRgb(LineLevel(10), LineLevel(128), LineLevel(250)));
    // Repeats the line above with plain numbers, so a mistake in LineLevel cannot hide one in the
    // table.
    EXPECT_EQ(destination.pixel(0, 0), qRgb(55, 102, 151));
    EXPECT_EQ(destination.pixel(1, 1), qRgb(55, 102, 151));
    EXPECT_EQ(destination.pixel(2, 1), qRgb(151, 55, 102));
}

// The lambda turns each case name into the test's suffix, so names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CCurveManPictureFormats,
    ::testing::Values(PictureFormatCase{"rgb32", QImage::Format_RGB32, QImage::Format_RGB32},
                      PictureFormatCase{"argb32_to_premultiplied", QImage::Format_ARGB32,
                                        QImage::Format_ARGB32_Premultiplied},
                      PictureFormatCase{"rgb888_source", QImage::Format_RGB888, QImage::Format_RGB32},
                      PictureFormatCase{"rgb888_destination", QImage::Format_RGB32, QImage::Format_RGB888}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CCurveMan, PicturesOnlyMapThroughTheTableAsItStands)
{
    CCurveMan man;
    // Any table that is not the identity will do here: the expected levels are read from
    // fMasterLut itself, so the test does not depend on the curve's shape.
    ASSERT_TRUE(man.BuildSatCurveFrom(-10));
    const QImage source = picture(5, 5);
    QImage destination = picture(5, 5);
    destination.fill(Qt::white);

    EXPECT_TRUE(man.ApplyCheckerCurvePictures(source, destination));

    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb in = source.pixel(x, y);
            const QRgb out = destination.pixel(x, y);
            EXPECT_EQ(qRed(out), Entry(man.fMasterLut, qRed(in)));
            EXPECT_EQ(qGreen(out), Entry(man.fMasterLut, qGreen(in)));
            EXPECT_EQ(qBlue(out), Entry(man.fMasterLut, qBlue(in)));
        }
}

TEST(CCurveMan, MissingPictureRaisesBeforeWriting)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    // A default-constructed QImage is null, which counts as missing and raises, unlike a
    // destination that is merely too small.
    const QImage none;
    QImage destination = picture(4, 4);
    EXPECT_THROW(man.mApplyCheckerCurve(none, destination), NilObjectException);
    EXPECT_EQ(destination, picture(4, 4));

    QImage noDestination;
    EXPECT_THROW(man.ApplyCheckerCurvePictures(picture(4, 4), noDestination), NilObjectException);
    EXPECT_TRUE(noDestination.isNull());
}

TEST(CCurveMan, SmallerDestinationIsLeftUntouched)
{
    CCurveMan man;
    ASSERT_TRUE(man.BuildSatCurveFrom(-10));
    const QImage source = picture(8, 6);
    // One size is too narrow, one too low and one both, so each dimension has to be checked.
    for (const QSize size : {QSize(7, 6), QSize(8, 5), QSize(1, 1)}) {
        QImage destination(size, QImage::Format_RGB32);
        destination.fill(Qt::white);
        // Shares pixels with the destination until one of them is written; a write detaches the
        // destination and leaves this copy as it was.
        const QImage before = destination;
        EXPECT_FALSE(man.ApplyCheckerCurvePictures(source, destination)) << size.width() << "x" << size.height();
        // This variant's outcome is judged by the pixels alone, which must still be as they were.
        man.mApplyCheckerCurve(source, destination);
        EXPECT_EQ(destination, before);
    }
}

TEST(CCurveMan, LargerDestinationGetsTheSourceAreaOnly)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    const QImage source = picture(3, 2);
    QImage destination(5, 4, QImage::Format_RGB32);
    // A colour to recognise: outside the 3 by 2 source area it must still be there afterwards.
    destination.fill(qRgb(1, 2, 3));

    EXPECT_TRUE(man.ApplyCheckerCurvePictures(source, destination));

    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            const QRgb expected = (x < 3 && y < 2) ? source.pixel(x, y) : qRgb(1, 2, 3);
            EXPECT_EQ(destination.pixel(x, y), expected) << x << "," << y;
        }
}

TEST(CCurveMan, DestinationSharingTheSourceBufferIsDetached)
{
    CCurveMan man;
    ASSERT_TRUE(man.BuildSatCurveFrom(-10));
    const QImage source = picture(4, 4);
    const QImage original = source;
    QImage destination = source; // same pixels, shared until written
    man.mApplyCheckerCurve(source, destination);
    EXPECT_EQ(source, original);
    // Red at (0, 0) is 0 in the source and must come out as table entry 0, which is 10 for this
    // curve. Had the source been overwritten, the lookup would start from 10 instead.
    EXPECT_EQ(qRed(destination.pixel(0, 0)), Entry(man.fMasterLut, qRed(source.pixel(0, 0))));
}

TEST(CCurveMan, SecondEightPointBuildReplacesTheFirst)
{
    CCurveMan man;
    const Points second{{0, 0.05}, {0.12, 0.2}, {0.3, 0.35}, {0.45, 0.5},
                        {0.6, 0.62}, {0.75, 0.77}, {0.9, 0.9}, {1, 0.98}};
    ASSERT_TRUE(man.BuildCheckerCurve2From(EightPoints(kEightOnDiagonal)));
    // Six of the second set's inputs differ from the first's, so points left over from the first
    // build would lengthen the held list.
    ASSERT_TRUE(man.BuildCheckerCurve2From(EightPoints(second)));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), second);
}

TEST(CCurveMan, EightPointsWithAMissingOneRaiseAndKeepTheTable)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    auto points = EightPoints(kEightOnDiagonal);
    points[3] = nullptr;
    QImage destination = picture(2, 2);
    EXPECT_THROW(man.ApplyCheckerCurvePictures2(points, picture(2, 2), destination), NilObjectException);
    // The points are added one by one after the old curve is cleared, so the three before the
    // missing one remain. The table is untouched because it is built only after the points are in.
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {0.1, 0.1}, {0.25, 0.25}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
    EXPECT_EQ(destination, picture(2, 2));
}

TEST(CCurveMan, FailedEightPointBuildLeavesThePicturesAlone)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    Points repeated = kEightOnDiagonal;
    // Both points are (0.4, 0.4). No table can be built with two points at one input, and the call
    // must then skip the picture as well.
    repeated[4] = repeated[3]; // two points at one input
    QImage destination(2, 2, QImage::Format_RGB32);
    destination.fill(Qt::white);
    EXPECT_FALSE(man.ApplyCheckerCurvePictures2(EightPoints(repeated), picture(2, 2), destination));
    EXPECT_EQ(destination.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

TEST(CCurveMan, NonFiniteEightPointsAreRefusedWithNothingChanged)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    Points bad = kEightOnDiagonal;
    bad[5].second = kNaN;
    EXPECT_FALSE(man.BuildCheckerCurve2From(EightPoints(bad)));
    // The old points are still here, so the values are checked before the curve is cleared. A
    // missing point, by contrast, leaves a partly filled curve.
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

// ---- other ways of building the master curve ---------------------------------

TEST(CCurveMan, SixOutputsAtFixedInputsAreReproducedAtTheirLevels)
{
    CCurveMan man;
    EXPECT_TRUE(man.BuildCheckerCurveFrom({20 / 255.0, 60 / 255.0, 110 / 255.0, 150 / 255.0, 200 / 255.0,
                                           240 / 255.0}));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve).size(), 6u);
    // The six outputs belong to evenly spaced inputs, k / 5 of full scale, which are the levels 51
    // k. A curve through its points must hit each output exactly there.
    const int inputs[] = {0, 51, 102, 153, 204, 255};
    const int outputs[] = {20, 60, 110, 150, 200, 240};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Entry(man.fMasterLut, inputs[k]), outputs[k]);
}

TEST(CCurveMan, NonFiniteOutputsAreRefusedWithNothingChanged)
{
    for (double bad : {kNaN, kInf, -kInf}) {
        CCurveMan man;
        ASSERT_TRUE(man.ClearCheckerCurve());
        QImage destination = picture(2, 2);
        // The bad value is third, with finite ones before it. The held points must not change, so
        // those first two may not be added either.
        EXPECT_FALSE(man.ApplyCheckerCurvePictures({0, 0.2, bad, 0.6, 0.8, 1}, picture(2, 2), destination));
        EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
        EXPECT_EQ(man.fMasterLut, IdentityLut());
        EXPECT_EQ(destination, picture(2, 2));
    }
}

TEST(CCurveMan, SixPointsWithOrWithoutEnds)
{
    const Points six{{0.1, 0.1}, {0.25, 0.25}, {0.4, 0.4}, {0.55, 0.55}, {0.7, 0.7}, {0.85, 0.85}};
    std::array<std::shared_ptr<DPoint>, 6> points;
    for (std::size_t k = 0; k < 6; ++k)
        points[k] = Point(six[k].first, six[k].second);

    CCurveMan man;
    // The flag decides whether (0, 0) and (1, 1) are added. Without them the curve holds just the
    // six points given.
    ASSERT_TRUE(man.BuildCheckerCurve1From(points, false));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), six);

    const QImage source = picture(6, 4);
    QImage destination(6, 4, QImage::Format_RGB32);
    // Same manager, now with the ends: 6 + 2 = 8 points. The earlier six must have been dropped
    // first.
    EXPECT_TRUE(man.ApplyCheckerCurvePictures1(points, true, source, destination));
    Points withEnds = six;
    withEnds.insert(withEnds.begin(), {0, 0});
    withEnds.emplace_back(1, 1);
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), withEnds);
    EXPECT_EQ(man.fMasterLut, IdentityLut()); // all on the diagonal
    EXPECT_EQ(destination, source);
}

TEST(CCurveMan, AddingPointByPointBuildsTheTableFromTheSecondPoint)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());

    // Index 0 clears the curve before adding, so the identity's points go. With one point there is
    // nothing to build, and the table keeps its old content.
    EXPECT_FALSE(man.BuildAddToCheckerCurveFrom(0, Point(0, 0.2)));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0.2}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());

    EXPECT_TRUE(man.BuildAddToCheckerCurveFrom(1, Point(1, 0.6)));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Entry(man.fMasterLut, i), LineLevel(i)) << "entry " << i;

    // Added last but held in the middle: the curve orders its points by input, not by arrival.
    EXPECT_TRUE(man.BuildAddToCheckerCurveFrom(2, Point(0.5, 0.4)));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0.2}, {0.5, 0.4}, {1, 0.6}}));

    // Starting again clears the curve.
    EXPECT_FALSE(man.BuildAddToCheckerCurveFrom(0, Point(0.3, 0.3)));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0.3, 0.3}}));
}

TEST(CCurveMan, AddingANegativeIndexAddsWithoutBuilding)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    // A negative index neither clears the curve nor builds a table, so the point joins the two
    // already there and the table no longer matches the curve.
    EXPECT_FALSE(man.BuildAddToCheckerCurveFrom(-1, Point(0.5, 0.9)));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {0.5, 0.9}, {1, 1}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

TEST(CCurveMan, AddingANonFinitePointIsRefused)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    // Index 0 would normally clear the curve. The old points survive, so the finite check comes
    // before the clearing.
    EXPECT_FALSE(man.BuildAddToCheckerCurveFrom(0, Point(kNaN, 0.5)));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
    EXPECT_THROW(man.BuildAddToCheckerCurveFrom(1, nullptr), NilObjectException);
}

// ---- gamma, contrast, black level ---------------------------------------------

TEST(CCurveMan, GammaHalfIsTheIdentity)
{
    CCurveMan man;
    EXPECT_TRUE(man.BuildGammaCurveFrom(0.5));
    // The gamma value is the output of a middle point at input 0.5, so 0.5 puts that point on the
    // diagonal.
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {0.5, 0.5}, {1, 1}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

TEST(CCurveMan, GammaSevenTenthsBrightensTheMidTones)
{
    CCurveMan man;
    QByteArray video = IdentityVideo();
    EXPECT_TRUE(man.ApplyGammaCurveToVideoLut(0.7, &video));
    // 0.7 of full scale is 178.5 and belongs to input 127.5. Entry 128 lies just beyond it and
    // reads 179.
    EXPECT_EQ(Entry(man.fMasterLut, 128), 179);
    for (int plane = 0; plane < 3; ++plane) {
        EXPECT_EQ(Entry(video, plane * 256 + 128), 179);
        EXPECT_EQ(Entry(video, plane * 256 + 0), 0);
        EXPECT_EQ(Entry(video, plane * 256 + 255), 255);
    }
}

TEST(CCurveMan, NonFiniteGammaIsRefusedWithNothingChanged)
{
    for (double g : {kNaN, kInf, -kInf}) {
        CCurveMan man;
        // A known curve and table are needed here, since the checks below compare against them
        // after the refusal.
        ASSERT_TRUE(man.ClearCheckerCurve());
        QByteArray video = IdentityVideo();
        EXPECT_FALSE(man.ApplyGammaCurveToVideoLut(g, &video));
        EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
        EXPECT_EQ(man.fMasterLut, IdentityLut());
        EXPECT_EQ(video, IdentityVideo());
    }
}

TEST(CCurveMan, ContrastZeroChangesNothing)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    // Zero is reported as false, and the existing curve is not even rebuilt.
    EXPECT_FALSE(man.BuildContrastCurveFrom(0));
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

TEST(CCurveMan, ContrastTwentyMovesTheQuarterTones)
{
    CCurveMan man;
    // k moves the quarter points by k / 255: 0.25 rises to about 0.328 and 0.75 falls to about
    // 0.672. The ends and the middle stay, so they can be compared exactly, while the moved
    // outputs need a tolerance for rounding.
    EXPECT_TRUE(man.BuildContrastCurveFrom(20));
    const Points held = HeldPoints(*man.fMasterCurve);
    ASSERT_EQ(held.size(), 5u);
    EXPECT_EQ(held[0], std::make_pair(0.0, 0.0));
    EXPECT_EQ(held[1].first, 0.25);
    EXPECT_NEAR(held[1].second, 0.25 + 20 / 255.0, 1e-15);
    EXPECT_EQ(held[2], std::make_pair(0.5, 0.5));
    EXPECT_EQ(held[3].first, 0.75);
    EXPECT_NEAR(held[3].second, 0.75 - 20 / 255.0, 1e-15);
    EXPECT_EQ(held[4], std::make_pair(1.0, 1.0));
}

struct ContrastCase
{
    const char* name;
    double k;
    bool quarterLifted; // the quarter tone rises and the three-quarter tone falls
};

void PrintTo(const ContrastCase& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveManContrast : public ::testing::TestWithParam<ContrastCase>
{
};

TEST_P(CCurveManContrast, QuarterTonesMoveWithTheSignOfK)
{
    CCurveMan man;
    QByteArray video = IdentityVideo();
    EXPECT_TRUE(man.ApplyContrastCurveToVideoLut(GetParam().k, &video));
    for (int plane = 0; plane < 3; ++plane) {
        // Entries 64 and 191 are the ones nearest the quarter points, as 0.25 * 255 = 63.75 and
        // 0.75 * 255 = 191.25.
        const int quarter = Entry(video, plane * 256 + 64);
        const int threeQuarter = Entry(video, plane * 256 + 191);
        EXPECT_EQ(quarter > 64, GetParam().quarterLifted);
        EXPECT_EQ(threeQuarter < 191, GetParam().quarterLifted);
        // Needed for negative k: an unmoved 64 is also "not greater than 64" and would pass the
        // comparison above.
        EXPECT_NE(quarter, 64);
        EXPECT_NE(threeQuarter, 191);
        EXPECT_EQ(Entry(video, plane * 256 + 0), 0);
        EXPECT_EQ(Entry(video, plane * 256 + 255), 255);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CCurveManContrast,
                         ::testing::Values(ContrastCase{"plus_twenty", 20, true},
                                           ContrastCase{"plus_twenty_and_a_half_truncated", 20.5, true},
                                           ContrastCase{"minus_twenty", -20, false},
                                           ContrastCase{"minus_twenty_point_nine_truncated", -20.9, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CCurveMan, ContrastThatIsNoWholeNumberOrNotFiniteMapsNothing)
{
    // 0.9 and -0.9 both become 0 when cut toward zero, which means no change; rounding down would
    // turn -0.9 into -1. The infinities and 1e300 fit no integer type, so they must be refused
    // before any conversion.
    for (double k : {0.9, -0.9, 0.0, kNaN, kInf, -kInf, 1e300}) {
        CCurveMan man;
        ASSERT_TRUE(man.ClearCheckerCurve());
        QByteArray video = IdentityVideo();
        EXPECT_FALSE(man.ApplyContrastCurveToVideoLut(k, &video)) << k;
        EXPECT_EQ(video, IdentityVideo()) << k;
        EXPECT_EQ(man.fMasterLut, IdentityLut()) << k;
    }
}

TEST(CCurveMan, BlackLevelMinusTenLiftsBlackToTen)
{
    CCurveMan man;
    QByteArray video = IdentityVideo();
    EXPECT_TRUE(man.ApplySatAdjustToVideoLut(-10, &video));
    // The black level needs just two points, so the curve is a straight line from the lifted black
    // to white.
    EXPECT_EQ(HeldPoints(*man.fMasterCurve).size(), 2u);
    for (int plane = 0; plane < 3; ++plane) {
        EXPECT_EQ(Entry(video, plane * 256 + 0), 10);
        EXPECT_EQ(Entry(video, plane * 256 + 255), 255);
    }
    // A later entry may equal the one before it but must not be lower.
    for (int i = 1; i < 256; ++i)
        EXPECT_LE(Entry(man.fMasterLut, i - 1), Entry(man.fMasterLut, i));
}

TEST(CCurveMan, BlackLevelTenCrushesLevelsUpToTen)
{
    CCurveMan man;
    EXPECT_TRUE(man.BuildSatCurveFrom(10));
    // With a positive value the line reaches zero at that input, and the entries below it are held
    // at 0 instead of going negative.
    for (int i = 0; i <= 10; ++i)
        EXPECT_EQ(Entry(man.fMasterLut, i), 0) << "entry " << i;
    EXPECT_EQ(Entry(man.fMasterLut, 11), 1); // (11 - 10) / 245 of full scale
    EXPECT_EQ(Entry(man.fMasterLut, 255), 255);
}

TEST(CCurveMan, BlackLevelOutsideItsRangeChangesNothing)
{
    // Accepted values are non-zero and at most 20 in size. 20.5 is refused rather than cut to 20,
    // unlike the fractions given to the contrast curve.
    for (double s : {0.0, 21.0, -21.0, 20.5, kNaN, kInf}) {
        CCurveMan man;
        ASSERT_TRUE(man.ClearCheckerCurve());
        QByteArray video = IdentityVideo();
        EXPECT_FALSE(man.ApplySatAdjustToVideoLut(s, &video)) << s;
        EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}})) << s;
        EXPECT_EQ(man.fMasterLut, IdentityLut()) << s;
        EXPECT_EQ(video, IdentityVideo()) << s;
    }
}

TEST(CCurveMan, BlackLevelAtTheLimitsIsAccepted)
{
    CCurveMan man;
    EXPECT_TRUE(man.BuildSatCurveFrom(-20));
    EXPECT_EQ(Entry(man.fMasterLut, 0), 20);
    // Built on the same manager, so the second curve must fully replace the lifted black of the
    // first.
    EXPECT_TRUE(man.BuildSatCurveFrom(20));
    EXPECT_EQ(Entry(man.fMasterLut, 20), 0);
}

// ---- video tables ---------------------------------------------------------

TEST(CCurveMan, MasterTableMapsAllThreePlanes)
{
    CCurveMan man;
    ASSERT_FALSE(man.BuildAddToCheckerCurveFrom(0, Point(0, 0.2)));
    ASSERT_TRUE(man.BuildAddToCheckerCurveFrom(1, Point(1, 0.6)));
    QByteArray video = IdentityVideo();
    man.mApplyMasterCurveToVideoLut(&video);
    for (int j = 0; j < 768; ++j)
        EXPECT_EQ(Entry(video, j), LineLevel(j & 0xff)) << "byte " << j;
}

TEST(CCurveMan, ShortOrMissingVideoTableIsRefused)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    // One byte short of the three full planes, the closest size that must be refused.
    QByteArray shortVideo = IdentityVideo().left(767);
    const QByteArray before = shortVideo;

    EXPECT_FALSE(man.ApplyGammaCurveToVideoLut(0.7, &shortVideo));
    EXPECT_FALSE(man.ApplyContrastCurveToVideoLut(20, &shortVideo));
    EXPECT_FALSE(man.ApplySatAdjustToVideoLut(-10, &shortVideo));
    // The calls from here on give no result to test, so the comparison with the saved copy has to
    // show that they wrote nothing.
    man.mApplyMasterCurveToVideoLut(&shortVideo);
    man.DoMasterPlanarLookupOn(&shortVideo, 0);
    man.DoCurvesPlanarLookupOn(&shortVideo, 0);
    EXPECT_EQ(shortVideo, before);

    // A null pointer raises, whereas a table that is too short is refused quietly.
    EXPECT_THROW(man.mApplyMasterCurveToVideoLut(nullptr), NilObjectException);
    EXPECT_THROW(man.DoMasterPlanarLookupOn(nullptr, 0), NilObjectException);
    EXPECT_THROW(man.DoCurvesPlanarLookupOn(nullptr, 0), NilObjectException);
    EXPECT_THROW(man.ApplyGammaCurveToVideoLut(0.7, nullptr), NilObjectException);
}

TEST(CCurveMan, PlanarLookupTouchesOnlyItsIndex)
{
    CCurveMan man;
    ASSERT_TRUE(man.BuildSatCurveFrom(-10));
    QByteArray video = IdentityVideo();
    man.DoMasterPlanarLookupOn(&video, 0);
    QByteArray expected = IdentityVideo();
    // The index addresses one entry in each plane, so index 0 means bytes 0, 256 and 512.
    expected[0] = char(10);
    expected[256] = char(10);
    expected[512] = char(10);
    EXPECT_EQ(video, expected);

    // 256 is a valid byte of the whole table but not of a plane, so the limit is the plane's size:
    // it would otherwise change entry 0 of the next plane.
    for (qint64 outside : {-1, 256, 1000})
        man.DoMasterPlanarLookupOn(&video, outside);
    EXPECT_EQ(video, expected);
}

// ---- curves blocks --------------------------------------------------------

TEST(CCurveMan, IdentityBlockGivesIdentityTableAndKeepsTheVideoTable)
{
    CCurveMan man;
    CurvesBlock block = curvesBlock(4, 1, {kIdentityLevels});
    QByteArray video = IdentityVideo();
    EXPECT_TRUE(man.ApplyPSCurvesToVideoLut(&block, &video));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
    EXPECT_EQ(video, IdentityVideo());
}

TEST(CCurveMan, OneCurveBlockMapsEveryPlaneThroughTheMaster)
{
    CCurveMan man;
    CurvesBlock block = curvesBlock(4, 1, {kLineLevels});
    QByteArray video = IdentityVideo();
    // With a single curve in the block the channel tables play no part, so the three planes come
    // out alike.
    EXPECT_TRUE(man.ApplyPSCurvesToVideoLut(&block, &video));
    for (int j = 0; j < 768; ++j)
        EXPECT_EQ(Entry(video, j), LineLevel(j & 0xff)) << "byte " << j;
}

// The master table comes first, then each channel's own.
TEST(CCurveMan, FourCurveBlockMapsEachPlaneThroughMasterThenItsOwn)
{
    CCurveMan man;
    // The curves are stored in the order master, red, green, blue. The identity master lets each
    // channel's own table show by itself.
    CurvesBlock block = curvesBlock(4, 4, {kIdentityLevels, kDescendingLevels, kLineLevels, kIdentityLevels});
    QByteArray video = IdentityVideo();
    EXPECT_TRUE(man.ApplyPSCurvesToVideoLut(&block, &video));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Entry(video, i), 255 - i) << "red " << i;
        EXPECT_EQ(Entry(video, 256 + i), LineLevel(i)) << "green " << i;
        EXPECT_EQ(Entry(video, 512 + i), i) << "blue " << i;
    }

    CCurveMan second;
    // This pair of tables reveals the order. For input 0, master first gives 51 and then 255 - 51
    // = 204; red first would give 255 and then 153.
    CurvesBlock darker = curvesBlock(4, 4, {kLineLevels, kDescendingLevels, kIdentityLevels, kIdentityLevels});
    QByteArray video2 = IdentityVideo();
    EXPECT_TRUE(second.ApplyPSCurvesToVideoLut(&darker, &video2));
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(Entry(video2, i), 255 - LineLevel(i)) << "red " << i;
        EXPECT_EQ(Entry(video2, 256 + i), LineLevel(i)) << "green " << i;
    }
}

TEST(CCurveMan, CurvesBeyondTheFourthAreIgnored)
{
    CCurveMan man;
    // The fifth curve descends, so taking it for any channel would show; blue is checked because
    // it is the last one read.
    CurvesBlock block = curvesBlock(4, 5, {kIdentityLevels, kIdentityLevels, kIdentityLevels,
                                           kIdentityLevels, kDescendingLevels});
    EXPECT_TRUE(man.BuildCurvesFrom(&block, false));
    EXPECT_EQ(man.fBluLut, IdentityLut());
}

TEST(CCurveMan, VersionOtherThanFourIsAnnouncedAndChangesNothing)
{
    // Installed before the call, so the announcement is recorded here instead of being shown.
    CapturedMessages messages;
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    CurvesBlock block = curvesBlock(1, 1, {kLineLevels});
    QByteArray video = IdentityVideo();

    EXPECT_FALSE(man.ApplyPSCurvesToVideoLut(&block, &video));

    EXPECT_EQ(messages.texts(), QStringList{"Not a legal curves file!"});
    EXPECT_EQ(HeldPoints(*man.fMasterCurve), (Points{{0, 0}, {1, 1}}));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
    EXPECT_EQ(video, IdentityVideo());
}

TEST(CCurveMan, BlockIsReadBigEndianWhateverItWasSetTo)
{
    CapturedMessages messages;
    CCurveMan man;
    CurvesBlock block = curvesBlock(4, 1, {kLineLevels}); // big-endian bytes
    // The flag now contradicts the bytes. Read little-endian, the version 4 would be 0x0400 = 1024
    // and the block would be refused with a message. The call sets the flag in the caller's block,
    // which the check below relies on.
    block.bigEndian = false;
    QByteArray video = IdentityVideo();
    EXPECT_TRUE(man.ApplyPSCurvesToVideoLut(&block, &video));
    EXPECT_TRUE(block.bigEndian);
    EXPECT_TRUE(messages.texts().isEmpty());
    EXPECT_EQ(Entry(video, 0), 51);
}

TEST(CCurveMan, BuildCurvesFromReadsInTheBlocksOwnByteOrder)
{
    CCurveMan man;
    // BuildCurvesFrom leaves the flag as it finds it, so here both the bytes and the flag are
    // little-endian.
    CurvesBlock little = curvesBlock(4, 1, {kLineLevels}, false);
    EXPECT_TRUE(man.BuildCurvesFrom(&little, false));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Entry(man.fMasterLut, i), LineLevel(i));
}

TEST(CCurveMan, SeventeenPointsAreRefusedWithTheCurvesCleared)
{
    CCurveMan man;
    // Fills the four curves beforehand, because a new manager's curves are empty and their
    // clearing would not be noticed.
    for (const auto* curve : {&man.fMasterCurve, &man.fRedCurve, &man.fGrnCurve, &man.fBluCurve}) {
        (*curve)->AddPoint(Point(0, 0));
        (*curve)->AddPoint(Point(1, 1));
    }
    Levels seventeen;
    for (int k = 0; k < 17; ++k)
        seventeen.emplace_back(k * 15, k * 15);

    CurvesBlock block = curvesBlock(4, 1, {seventeen});
    // Refusal does not restore the old curves: they are cleared before the point count is judged,
    // so the caller loses them.
    EXPECT_FALSE(man.BuildCurvesFrom(&block, false));
    for (const auto* curve : {&man.fMasterCurve, &man.fRedCurve, &man.fGrnCurve, &man.fBluCurve})
        EXPECT_EQ((*curve)->GetControlPoints(nullptr, nullptr), 0);
}

TEST(CCurveMan, SixteenPointsAreAccepted)
{
    CCurveMan man;
    Levels sixteen;
    // Steps of 17 reach exactly 15 * 17 = 255, so the sixteen points span the full range on the
    // diagonal and give the identity table.
    for (int k = 0; k < 16; ++k)
        sixteen.emplace_back(k * 17, k * 17);
    CurvesBlock block = curvesBlock(4, 1, {sixteen});
    EXPECT_TRUE(man.BuildCurvesFrom(&block, false));
    EXPECT_EQ(man.fMasterCurve->GetControlPoints(nullptr, nullptr), 16);
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

TEST(CCurveMan, ZeroPointsAreRefused)
{
    CCurveMan man;
    // The block is complete, with a count of 0 and no pairs, so the count itself is what gets
    // refused.
    CurvesBlock block = curvesBlock(4, 1, {Levels{}});
    EXPECT_FALSE(man.BuildCurvesFrom(&block, false));
}

TEST(CCurveMan, InvertMirrorsEachPointAcrossTheDiagonal)
{
    CCurveMan man;
    // The pair is output 64 at input 128. Inverting keeps the input and reflects the output about
    // the diagonal, 2 * 128 - 64 = 192; input and output are not swapped. Points already on the
    // diagonal, such as the two ends, stay where they are.
    CurvesBlock block = curvesBlock(4, 1, {Levels{{0, 0}, {64, 128}, {255, 255}}});
    ASSERT_TRUE(man.BuildCurvesFrom(&block, true));
    const Points held = HeldPoints(*man.fMasterCurve);
    ASSERT_EQ(held.size(), 3u);
    EXPECT_NEAR(held[1].first, 128 / 255.0, 1e-15);
    EXPECT_NEAR(held[1].second, 192 / 255.0, 1e-15);
    EXPECT_NEAR(held[2].second, 1.0, 1e-15);
    EXPECT_EQ(Entry(man.fMasterLut, 128), 192);
}

TEST(CCurveMan, BuildCurveAdvancesThePositionPastTheCurve)
{
    CCurveMan man;
    CurvesBlock block = curvesBlock(4, 2, {kIdentityLevels, kLineLevels});
    // Starts behind the version and the curve count, two bytes each.
    qint64 position = 4;
    CCurve curve;
    EXPECT_TRUE(man.BuildCurve(&block, position, &curve, false));
    // The position moves by the two-byte point count plus four bytes for each of the two points,
    // from 4 to 14, which is where the next curve starts.
    EXPECT_EQ(position, 4 + 2 + 2 * 4);
    EXPECT_TRUE(man.BuildCurve(&block, position, &curve, false));
    EXPECT_EQ(position, block.bytes.size());
    // BuildCurve adds to what the curve already holds, giving 2 + 2 = 4 points. A caller who wants
    // just one curve's points has to clear it first.
    EXPECT_EQ(curve.GetControlPoints(nullptr, nullptr), 4);
}

TEST(CCurveMan, MissingBlockIsRefused)
{
    CCurveMan man;
    qint64 position = 4;
    CCurve curve;
    // The builders answer a missing block with false, while the call that also takes a video table
    // raises.
    EXPECT_FALSE(man.BuildCurve(nullptr, position, &curve, false));
    EXPECT_FALSE(man.BuildCurvesFrom(nullptr, false));
    EXPECT_THROW(man.ApplyPSCurvesToVideoLut(nullptr, nullptr), NilObjectException);
}

struct ShortBlockCase
{
    const char* name;
    int keepBytes; // of a block announcing four curves of two points
};

void PrintTo(const ShortBlockCase& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveManShortBlock : public ::testing::TestWithParam<ShortBlockCase>
{
};

// Blocks cut short anywhere are refused without reading past their end (the
// sanitiser build checks the reading), and a video table given with them
// stays as it was.
TEST_P(CCurveManShortBlock, IsRefused)
{
    CapturedMessages messages;
    CCurveMan man;
    CurvesBlock full = curvesBlock(4, 4, {kIdentityLevels, kDescendingLevels, kLineLevels, kIdentityLevels});
    CurvesBlock block = full;
    // Copies the bytes into a buffer of their own. Shortening the full array could keep its larger
    // allocation, and a read past the end would then go unnoticed.
    block.bytes = QByteArray(full.bytes.constData(), GetParam().keepBytes); // a tight copy
    QByteArray video = IdentityVideo();
    EXPECT_FALSE(man.BuildCurvesFrom(&block, false));
    EXPECT_FALSE(man.ApplyPSCurvesToVideoLut(&block, &video));
    EXPECT_EQ(video, IdentityVideo());
    // A block that is merely too short is refused without the message used for a wrong version.
    EXPECT_TRUE(messages.texts().isEmpty());
}

// The full block has 2 + 2 + 4 * 10 = 44 bytes. Keeping 9 cuts the last byte of the first point,
// 10 ends right after that point, and 43 loses just the final byte of the fourth curve.
INSTANTIATE_TEST_SUITE_P(Cases, CCurveManShortBlock,
                         ::testing::Values(ShortBlockCase{"no_version", 1},
                                           ShortBlockCase{"no_curve_count", 3},
                                           ShortBlockCase{"no_point_count", 4},
                                           ShortBlockCase{"half_a_point_count", 5},
                                           ShortBlockCase{"first_point_cut", 9},
                                           ShortBlockCase{"second_point_missing", 10},
                                           ShortBlockCase{"last_byte_missing", 4 + 4 * 10 - 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CCurveMan, ShortCurveAddsNoPoints)
{
    CCurveMan man;
    CurvesBlock full = curvesBlock(4, 1, {Levels{{0, 0}, {128, 128}, {255, 255}}});
    CurvesBlock block = full;
    // Removes the last input value and leaves two whole points. They must not be added either, so
    // the length is checked for the complete curve before the first point goes in.
    block.bytes.chop(2);
    qint64 position = 4;
    CCurve curve;
    EXPECT_FALSE(man.BuildCurve(&block, position, &curve, false));
    EXPECT_EQ(curve.GetControlPoints(nullptr, nullptr), 0);
}

TEST(CCurveMan, OnePointCurveIsReadButGivesNoTable)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    CurvesBlock block = curvesBlock(4, 1, {Levels{{128, 128}}});
    QByteArray video = IdentityVideo();
    EXPECT_FALSE(man.ApplyPSCurvesToVideoLut(&block, &video));
    // Unlike a cut block, this one is read in full, so the master curve has been replaced. The old
    // table remains, as one point is not enough to build from, and the video table is not mapped.
    EXPECT_EQ(man.fMasterCurve->GetControlPoints(nullptr, nullptr), 1);
    EXPECT_EQ(man.fMasterLut, IdentityLut());
    EXPECT_EQ(video, IdentityVideo());
}

TEST(CCurveMan, RepeatedInputInABlockGivesNoTable)
{
    CCurveMan man;
    ASSERT_TRUE(man.ClearCheckerCurve());
    // Input 128 appears with outputs 100 and 150. The points can be read, but no single table
    // entry fits both, so the build fails.
    CurvesBlock block = curvesBlock(4, 1, {Levels{{0, 0}, {100, 128}, {150, 128}, {255, 255}}});
    EXPECT_FALSE(man.BuildCurvesFrom(&block, false));
    EXPECT_EQ(man.fMasterLut, IdentityLut());
}

TEST(CCurveMan, FailedChannelCurveLeavesLaterTablesAlone)
{
    CCurveMan man;
    // A marker value that none of the block's curves would produce throughout, so any rebuild of
    // the blue table would show.
    man.fBluLut = QByteArray(256, char(7));
    // The green curve has one point: red is rebuilt, green fails, blue is not reached.
    CurvesBlock block = curvesBlock(4, 4, {kIdentityLevels, kDescendingLevels, Levels{{9, 9}}, kIdentityLevels});
    EXPECT_FALSE(man.BuildCurvesFrom(&block, false));
    // The tables are replaced one after another and not rolled back on failure. After a false the
    // manager may hold a new red table beside an old blue one.
    EXPECT_EQ(Entry(man.fRedLut, 0), 255);
    EXPECT_EQ(man.fBluLut, QByteArray(256, char(7)));
}

} // namespace
