#include "foundation/CCurve.h"
#include "foundation/DPoint.h"
#include "foundation/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<double, double>>; // (h, v)

std::shared_ptr<DPoint> Point(double h, double v)
{
    return std::make_shared<DPoint>(h, v);
}

void AddAll(CCurve& curve, const Points& points)
{
    for (const auto& [h, v] : points)
        curve.AddPoint(Point(h, v));
}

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

// A table pre-filled with a byte no curve of these tests produces everywhere,
// so an untouched table is recognisable.
QByteArray MarkedTable(qsizetype size = 256)
{
    return QByteArray(size, char(0xA5));
}

int Entry(const QByteArray& table, int i)
{
    return static_cast<unsigned char>(table[i]);
}

// ---- insertion order ------------------------------------------------------

TEST(CCurve, NewCurveHoldsNoPoints)
{
    CCurve curve;
    EXPECT_EQ(curve.GetControlPoints(nullptr, nullptr), 0);
}

struct OrderCase
{
    const char* name;
    Points added;
    Points held;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveOrder : public ::testing::TestWithParam<OrderCase>
{
};

TEST_P(CCurveOrder, PointsAreHeldInOrderOfInput)
{
    CCurve curve;
    AddAll(curve, GetParam().added);
    EXPECT_EQ(HeldPoints(curve), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CCurveOrder,
    ::testing::Values(
        OrderCase{"ends_then_middle", {{1, 1}, {0, 0}, {0.5, 0.6}}, {{0, 0}, {0.5, 0.6}, {1, 1}}},
        OrderCase{"already_ordered", {{0, 0}, {0.5, 0.6}, {1, 1}}, {{0, 0}, {0.5, 0.6}, {1, 1}}},
        OrderCase{"reversed", {{1, 1}, {0.5, 0.6}, {0, 0}}, {{0, 0}, {0.5, 0.6}, {1, 1}}},
        OrderCase{"equal_input_newest_first", {{0.5, 0.8}, {0.5, 0.2}}, {{0.5, 0.2}, {0.5, 0.8}}},
        OrderCase{"three_equal_inputs_newest_first",
                  {{0, 0}, {0.5, 0.1}, {0.5, 0.2}, {1, 1}, {0.5, 0.3}},
                  {{0, 0}, {0.5, 0.3}, {0.5, 0.2}, {0.5, 0.1}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CCurve, ThirtyThirdPointIsDropped)
{
    CCurve curve;
    Points first32;
    for (int i = 0; i < 32; ++i)
        first32.emplace_back(i / 31.0, i / 62.0);
    AddAll(curve, first32);
    ASSERT_EQ(curve.GetControlPoints(nullptr, nullptr), 32);

    curve.AddPoint(Point(0.5, 0.9));
    curve.AddPoint(Point(-1.0, 0.0));

    EXPECT_EQ(curve.GetControlPoints(nullptr, nullptr), 32);
    EXPECT_EQ(HeldPoints(curve), first32);
}

TEST(CCurve, NullPointThrowsAndChangesNothing)
{
    CCurve curve;
    AddAll(curve, {{0, 0}, {1, 1}});
    EXPECT_THROW(curve.AddPoint(nullptr), NilObjectException);
    EXPECT_EQ(HeldPoints(curve), (Points{{0, 0}, {1, 1}}));
}

TEST(CCurve, ClearThenAddStartsANewCurve)
{
    CCurve curve;
    AddAll(curve, {{0, 0}, {0.5, 0.6}, {1, 1}});
    curve.Clear();
    EXPECT_EQ(curve.GetControlPoints(nullptr, nullptr), 0);
    curve.AddPoint(Point(0.7, 0.3));
    EXPECT_EQ(HeldPoints(curve), (Points{{0.7, 0.3}}));
}

TEST(CCurve, KeepsThePointsItIsGiven)
{
    CCurve curve;
    auto black = Point(0, 0);
    auto white = Point(1, 0.5);
    curve.AddPoint(black);
    curve.AddPoint(white);

    white->v = 1.0;

    EXPECT_EQ(HeldPoints(curve), (Points{{0, 0}, {1, 1}}));
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    EXPECT_EQ(Entry(table, 255), 255);
}

// ---- reading the points back ----------------------------------------------

TEST(CCurve, GetControlPointsWithoutListsOnlyCounts)
{
    CCurve curve;
    AddAll(curve, {{0, 0.1}, {0.5, 0.6}, {1, 0.9}});
    QVector<double> untouched{7, 7, 7};

    EXPECT_EQ(curve.GetControlPoints(nullptr, nullptr), 3);
    EXPECT_EQ(curve.GetControlPoints(&untouched, nullptr), 3);
    EXPECT_EQ(curve.GetControlPoints(nullptr, &untouched), 3);
    EXPECT_EQ(untouched, (QVector<double>{7, 7, 7}));
}

TEST(CCurve, GetControlPointsTwoStepRead)
{
    CCurve curve;
    AddAll(curve, {{1, 0.9}, {0, 0.1}, {0.5, 0.6}});

    const qint64 count = curve.GetControlPoints(nullptr, nullptr);
    ASSERT_EQ(count, 3);
    QVector<double> inputs(count, -1), outputs(count, -1);
    EXPECT_EQ(curve.GetControlPoints(&inputs, &outputs), 3);

    EXPECT_EQ(inputs, (QVector<double>{0, 0.5, 1}));
    EXPECT_EQ(outputs, (QVector<double>{0.1, 0.6, 0.9}));
}

TEST(CCurve, GetControlPointsNeverLengthensTheLists)
{
    CCurve curve;
    AddAll(curve, {{0, 0.1}, {0.5, 0.6}, {1, 0.9}});
    QVector<double> shortInputs(2, -1);
    QVector<double> longOutputs(5, -1);

    EXPECT_EQ(curve.GetControlPoints(&shortInputs, &longOutputs), 3);

    EXPECT_EQ(shortInputs, (QVector<double>{0, 0.5}));
    EXPECT_EQ(longOutputs, (QVector<double>{0.1, 0.6, 0.9, -1, -1}));
}

// ---- the table ------------------------------------------------------------

TEST(CCurve, TwoEndPointsGiveTheIdentity)
{
    CCurve curve;
    AddAll(curve, {{0, 0}, {1, 1}});
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Entry(table, i), i) << "entry " << i;
}

// A natural spline through points on one straight line is that line:
// v = 0.2 + 0.4 h gives 51 + 0.4 i on the 0..255 scale, rounded. The
// fractions of 0.4 i are multiples of 0.2, never a half, so the rounding is
// unambiguous.
TEST(CCurve, CollinearPointsGiveTheirLine)
{
    for (const Points& points : {Points{{0, 0.2}, {1, 0.6}},
                                 Points{{0, 0.2}, {0.25, 0.3}, {0.5, 0.4}, {1, 0.6}},
                                 Points{{0, 0.2}, {0.1, 0.24}, {0.3, 0.32}, {0.7, 0.48}, {1, 0.6}}}) {
        CCurve curve;
        AddAll(curve, points);
        QByteArray table = MarkedTable();
        ASSERT_TRUE(curve.MakeLut(&table)) << points.size() << " points";
        for (int i = 0; i < 256; ++i)
            EXPECT_EQ(Entry(table, i), 51 + (4 * i + 5) / 10) << points.size() << " points, entry " << i;
    }
}

// The curve passes through its control points: a point at an input that is a
// table input (k / 255) and an output of an exact level gives that level.
TEST(CCurve, TablePassesThroughTheControlPoints)
{
    const int inputs[] = {0, 51, 102, 153, 204, 255};
    const int outputs[] = {20, 60, 110, 150, 200, 240};
    CCurve curve;
    for (int k = 0; k < 6; ++k)
        curve.AddPoint(Point(inputs[k] / 255.0, outputs[k] / 255.0));
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(Entry(table, inputs[k]), outputs[k]) << "input level " << inputs[k];
}

// Natural splines through equally spaced points, with the second derivatives
// M solved by hand from M[j-1] + 4 M[j] + M[j+1] = 6 (y[j+1] - 2 y[j] + y[j-1]) / w^2
// (w the spacing) and M = 0 at both ends:
//   (0, 0), (0.5, g), (1, 1)                                 M = 0, 6 (1 - 2g), 0
//   (0, 0), (0.25, 0.25 + d), (0.5, 0.5), (0.75, 0.75 - d), (1, 1)
//                                                            M = 0, -48d, 0, 48d, 0
// Between knots j and j + 1, with A = (x[j+1] - t) / w and B = 1 - A, the curve
// is A y[j] + B y[j+1] + (M[j] (A^3 - A) + M[j+1] (B^3 - B)) w^2 / 6.
struct EvenSpline
{
    const char* name;
    std::vector<double> y; // at inputs 0, w, 2w, ... 1
    std::vector<double> m;
};

void PrintTo(const EvenSpline& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveEvenSpline : public ::testing::TestWithParam<EvenSpline>
{
};

TEST_P(CCurveEvenSpline, TableFollowsTheHandSolvedSpline)
{
    const EvenSpline& c = GetParam();
    const int intervals = int(c.y.size()) - 1;
    const double w = 1.0 / intervals;
    CCurve curve;
    for (int j = intervals; j >= 0; --j) // any order: the curve sorts them
        curve.AddPoint(Point(j * w, c.y[j]));
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));

    int checked = 0;
    for (int i = 0; i < 256; ++i) {
        const double t = i / 255.0;
        const int j = std::min(int(t / w), intervals - 1);
        const double a = ((j + 1) * w - t) / w;
        const double b = 1.0 - a;
        double v = a * c.y[j] + b * c.y[j + 1]
                   + (c.m[j] * (a * a * a - a) + c.m[j + 1] * (b * b * b - b)) * w * w / 6.0;
        v = std::clamp(v, 0.0, 1.0);
        const double level = v * 255.0;
        if (std::fabs(level - std::floor(level) - 0.5) < 1e-9)
            continue; // a tie the last bits decide
        EXPECT_EQ(Entry(table, i), int(level + 0.5)) << "entry " << i;
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

EvenSpline MidTone(const char* name, double g)
{
    return {name, {0, g, 1}, {0, 6 * (1 - 2 * g), 0}};
}

EvenSpline Contrast(const char* name, double d)
{
    return {name, {0, 0.25 + d, 0.5, 0.75 - d, 1}, {0, -48 * d, 0, 48 * d, 0}};
}

INSTANTIATE_TEST_SUITE_P(Cases, CCurveEvenSpline,
                         ::testing::Values(MidTone("midtone_0_2", 0.2), MidTone("midtone_0_35", 0.35),
                                           MidTone("midtone_0_7", 0.7), MidTone("midtone_0_9_overshoots", 0.9),
                                           Contrast("contrast_plus_20", 20 / 255.0),
                                           Contrast("contrast_minus_20", -20 / 255.0),
                                           Contrast("contrast_plus_60", 60 / 255.0)),
                         [](const auto& info) { return std::string(info.param.name); });

// The table's inputs are reached by adding the step 1/255 again and again,
// which leaves some of them a few units in the last place below k / 255. On
// the line from (0, 0) to (1, 0.01) the levels at 50/255, 150/255 and 250/255
// are 0.5, 1.5 and 2.5; the summed inputs land just below, so those entries
// round down.
TEST(CCurve, TableInputsAreSummedSteps)
{
    CCurve curve;
    AddAll(curve, {{0, 0}, {1, 0.01}});
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    EXPECT_EQ(Entry(table, 49), 0);
    EXPECT_EQ(Entry(table, 50), 0);
    EXPECT_EQ(Entry(table, 51), 1);
    EXPECT_EQ(Entry(table, 150), 1);
    EXPECT_EQ(Entry(table, 250), 2);
    EXPECT_EQ(Entry(table, 255), 3);
}

struct ClampCase
{
    const char* name;
    Points points;
    int from, to;   // entries from..to hold `level`
    int level;
    int neighbour;  // the entry just outside that range, which does not
};

void PrintTo(const ClampCase& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveClamp : public ::testing::TestWithParam<ClampCase>
{
};

TEST_P(CCurveClamp, OvershootIsLimitedToTheLevelRange)
{
    const ClampCase& c = GetParam();
    CCurve curve;
    AddAll(curve, c.points);
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    for (int i = c.from; i <= c.to; ++i)
        EXPECT_EQ(Entry(table, i), c.level) << "entry " << i;
    EXPECT_NE(Entry(table, c.neighbour), c.level);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CCurveClamp,
    ::testing::Values(ClampCase{"rises_above_one", {{0, 0}, {0.1, 0.5}, {1, 1}}, 60, 255, 255, 59},
                      ClampCase{"falls_below_zero", {{0, 0}, {0.9, 0.5}, {1, 1}}, 0, 195, 0, 196}),
    [](const auto& info) { return std::string(info.param.name); });

// (0.2, 0.3) to (1, 1) is the line 0.125 + 0.875 h, extended to the left of
// its first point: 0.125 * 255 = 31.875 at input 0.
TEST(CCurve, FirstIntervalExtendsToTheLeft)
{
    CCurve curve;
    AddAll(curve, {{0.2, 0.3}, {1, 1}});
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    EXPECT_EQ(Entry(table, 0), 32);
    EXPECT_EQ(Entry(table, 8), 39);   // 31.875 + 7
    EXPECT_EQ(Entry(table, 255), 255);
}

TEST(CCurve, LastIntervalExtendsToTheRight)
{
    CCurve curve;
    AddAll(curve, {{0, 0.2}, {0.5, 0.4}}); // the line 0.2 + 0.4 h, ending at 0.5
    QByteArray table = MarkedTable();
    ASSERT_TRUE(curve.MakeLut(&table));
    EXPECT_EQ(Entry(table, 200), 51 + 80);
    EXPECT_EQ(Entry(table, 255), 153);
}

// Points taken from gently curving rising functions give splines that keep
// rising, so their tables never step down.
TEST(CCurve, RisingPointsGiveANonDecreasingTable)
{
    const Points sets[] = {
        {{0, 0}, {0.5, 0.7}, {1, 1}},
        {{0, 0}, {0.5, 0.3}, {1, 1}},
        {{0, 0}, {0.25, 0.15625}, {0.5, 0.375}, {0.75, 0.65625}, {1, 1}}, // (h + h^2) / 2
        {{0, 0.05}, {0.2, 0.25}, {0.4, 0.43}, {0.6, 0.6}, {0.8, 0.76}, {1, 0.9}},
        {{0.1, 0.1}, {0.3, 0.35}, {0.45, 0.5}, {0.7, 0.72}, {0.9, 0.88}},
    };
    for (const Points& points : sets) {
        CCurve curve;
        AddAll(curve, points);
        QByteArray table = MarkedTable();
        ASSERT_TRUE(curve.MakeLut(&table));
        for (int i = 1; i < 256; ++i)
            EXPECT_LE(Entry(table, i - 1), Entry(table, i)) << points.size() << " points, entry " << i;
    }
}

TEST(CCurve, WritesExactly256Entries)
{
    CCurve curve;
    AddAll(curve, {{0, 0}, {1, 1}});
    QByteArray table = MarkedTable(300);
    ASSERT_TRUE(curve.MakeLut(&table));
    EXPECT_EQ(table.size(), 300);
    EXPECT_EQ(Entry(table, 255), 255);
    for (int i = 256; i < 300; ++i)
        EXPECT_EQ(Entry(table, i), 0xA5) << "byte " << i;
}

TEST(CCurve, MakeLutKeepsNothingBetweenCalls)
{
    CCurve curve;
    AddAll(curve, {{0, 0.2}, {1, 0.6}});
    QByteArray first = MarkedTable();
    QByteArray second(256, '\0');
    ASSERT_TRUE(curve.MakeLut(&first));
    ASSERT_TRUE(curve.MakeLut(&second));
    EXPECT_EQ(first, second);
}

// ---- refusals: false, and the table as it was ------------------------------

struct RefusalCase
{
    const char* name;
    Points points;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

class CCurveRefusal : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(CCurveRefusal, MakeLutRefusesWithoutWriting)
{
    CCurve curve;
    AddAll(curve, GetParam().points);
    QByteArray table = MarkedTable();
    EXPECT_FALSE(curve.MakeLut(&table));
    EXPECT_EQ(table, MarkedTable());
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, CCurveRefusal,
    ::testing::Values(RefusalCase{"empty", {}},
                      RefusalCase{"one_point", {{0.5, 0.5}}},
                      RefusalCase{"two_points_same_input", {{0.5, 0.2}, {0.5, 0.8}}},
                      RefusalCase{"duplicate_input_inside", {{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}}},
                      RefusalCase{"nan_output", {{0, 0}, {0.5, kNaN}, {1, 1}}},
                      RefusalCase{"nan_input", {{0, 0}, {kNaN, 0.5}, {1, 1}}},
                      RefusalCase{"infinite_output", {{0, 0}, {0.5, kInf}, {1, 1}}},
                      RefusalCase{"infinite_input", {{0, 0}, {1, 1}, {kInf, 1}}},
                      // Widths this small overflow the second derivatives.
                      RefusalCase{"overflowing_spline", {{0, 0}, {1e-300, 1}, {2e-300, 0}, {1, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CCurve, PointMovedOutOfOrderAfterAddingIsRefused)
{
    CCurve curve;
    auto middle = Point(0.5, 0.5);
    curve.AddPoint(Point(0, 0));
    curve.AddPoint(middle);
    curve.AddPoint(Point(1, 1));
    middle->h = 1.5;
    QByteArray table = MarkedTable();
    EXPECT_FALSE(curve.MakeLut(&table));
    EXPECT_EQ(table, MarkedTable());
}

TEST(CCurve, MakeLutRefusesMissingEmptyAndShortTables)
{
    CCurve curve;
    AddAll(curve, {{0, 0}, {1, 1}});
    EXPECT_FALSE(curve.MakeLut(nullptr));

    QByteArray empty;
    EXPECT_FALSE(curve.MakeLut(&empty));
    EXPECT_TRUE(empty.isEmpty());

    QByteArray shortTable = MarkedTable(255);
    EXPECT_FALSE(curve.MakeLut(&shortTable));
    EXPECT_EQ(shortTable, MarkedTable(255));
}

} // namespace
