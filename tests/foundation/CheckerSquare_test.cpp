/*
 * Pins down how a colour element keeps its stored colours and its on-screen marker in step, for
 * patch elements and for border ornaments. Small helpers compare whole records, and a table of
 * three groups lets one test body run over the photo, measured and raw measured colours through
 * the same calls. The tests first fix the state after construction, then who owns the marker, then
 * the setters and the placement arithmetic. The last ones cover Assign, which needs an application
 * service in place before it is called and behaves differently when that service refuses or is
 * absent.
 */
#include "foundation/CheckerSquare.h"
#include "foundation/Exceptions.h"
#include "foundation/PatchRectangle.h"

#include "support/FakeAppServices.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// qRgb sets the top byte to 255, so black here is 0xff000000 and not 0. An element whose colour
// field is merely zeroed would fail the comparison with it.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kCyan = qRgb(0, 255, 255);

// Compares without tolerance. That holds because callers pass numbers a float stores exactly, such
// as 52.5 or -3.25; a value like 0.1 would need the f suffix at the call to match.
void ExpectLab(const LabColor& lab, float L, float a, float b)
{
    EXPECT_EQ(lab.L, L);
    EXPECT_EQ(lab.a, a);
    EXPECT_EQ(lab.b, b);
}

// Exact as well, so it suits zeros and directly assigned values. A component that comes out of a
// conversion with an endless fraction needs EXPECT_NEAR instead.
void ExpectHsl(const HSLColor& hsl, float H, float S, float L)
{
    EXPECT_EQ(hsl.H, H);
    EXPECT_EQ(hsl.S, S);
    EXPECT_EQ(hsl.L, L);
}

// Takes left and top before width and height, the order of the columns in the placement tables
// below.
void ExpectMarker(const PatchRectangle& m, qint64 left, qint64 top, qint64 width, qint64 height)
{
    EXPECT_EQ(m.Left(), left);
    EXPECT_EQ(m.Top(), top);
    EXPECT_EQ(m.Width(), width);
    EXPECT_EQ(m.Height(), height);
}

// A marker as a window would leave it, so the element's reset is visible.
void Scribble(PatchRectangle& m)
{
    // Each value set here differs from what a new patch element must show, for instance border
    // width 4 against 1, so a property the constructor forgets to reset is caught.
    m.SetVisible(true);
    m.SetLeft(11);
    m.SetTop(12);
    m.SetWidth(13);
    m.SetHeight(14);
    m.SetFillColor(qRgb(1, 2, 3));
    m.SetBorderWidth(4);
    m.SetTopLeftColor(qRgb(5, 6, 7));
    m.SetBottomRightColor(qRgb(8, 9, 10));
}

// Holds the full state of a fresh patch element: black colours, zero Lab, HSL and means, and a
// hidden, empty, white marker with a thin black border. It does not fit ornaments, whose marker is
// cyan from the start.
void ExpectNewElement(const CheckerSquare& sq)
{
    EXPECT_EQ(sq.fXCenter, 0);
    EXPECT_EQ(sq.fYCenter, 0);
    EXPECT_EQ(sq.fPatchSize, 0);
    EXPECT_EQ(sq.fCenterPatchSize, 0);
    EXPECT_EQ(sq.fPhotoRGBColor, kBlack);
    // The argument picks the record: false reads the measured values, true the raw measured ones.
    // Both are checked, since they are stored apart.
    EXPECT_EQ(sq.GetMeasuredRGBColor(false), kBlack);
    EXPECT_EQ(sq.GetMeasuredRGBColor(true), kBlack);
    ExpectLab(sq.fPhotoLabColor, 0, 0, 0);
    ExpectLab(sq.GetMeasuredLabColor(false), 0, 0, 0);
    ExpectLab(sq.GetMeasuredLabColor(true), 0, 0, 0);
    ExpectHsl(sq.fPhotoHSLColor, 0, 0, 0);
    ExpectHsl(sq.GetMeasuredHSLColor(false), 0, 0, 0);
    ExpectHsl(sq.GetMeasuredHSLColor(true), 0, 0, 0);
    EXPECT_EQ(sq.GetMedianPhotoRGB(), 0);
    EXPECT_EQ(sq.GetMedianMeasuredRGB(false), 0);
    EXPECT_EQ(sq.GetMedianMeasuredRGB(true), 0);

    // An ASSERT leaves only this helper, not the calling test. It guards the dereference on the
    // next line.
    ASSERT_NE(sq.fRectangle, nullptr);
    const PatchRectangle& m = *sq.fRectangle;
    // Visible() is the marker's own flag, while isVisible() is the widget state, which stays false
    // as long as the parent window is not shown. The flag therefore carries the check for markers
    // inside a window.
    EXPECT_FALSE(m.Visible());
    EXPECT_FALSE(m.isVisible());
    ExpectMarker(m, 0, 0, 0, 0);
    EXPECT_EQ(m.FillColor(), kWhite);
    EXPECT_EQ(m.BorderWidth(), 1);
    EXPECT_EQ(m.TopLeftColor(), kBlack);
    EXPECT_EQ(m.BottomRightColor(), kBlack);
}

// The three colour groups, so each rule is checked on all of them.
struct Group
{
    const char* name;
    // Takes Lab first and colour second for all three groups. SetPhotoColor has its parameters the
    // other way round, and the table entry swaps them, so the tests need not care.
    std::function<void(CheckerSquare&, const LabColor&, QRgb)> set;
    std::function<QRgb(const CheckerSquare&)> colour;
    // Returns a reference and not a copy, because one test compares the address of the stored
    // record with that of the caller's.
    std::function<const LabColor&(const CheckerSquare&)> lab;
    std::function<const HSLColor&(const CheckerSquare&)> hsl;
    std::function<qint64(const CheckerSquare&)> mean;
};

// The lambdas for Lab and HSL spell out their reference return type. Without it they would return
// a copy, and the std::function would hand out a reference to a temporary that is already gone. A
// new colour group added here is picked up by each test that loops over the table.
const Group kGroups[] = {
    {"photo", [](CheckerSquare& s, const LabColor& l, QRgb c) { s.SetPhotoColor(c, l); },
     [](const CheckerSquare& s) { return s.fPhotoRGBColor; },
     [](const CheckerSquare& s) -> const LabColor& { return s.fPhotoLabColor; },
     [](const CheckerSquare& s) -> const HSLColor& { return s.fPhotoHSLColor; },
     [](const CheckerSquare& s) { return s.GetMedianPhotoRGB(); }},
    {"measured", [](CheckerSquare& s, const LabColor& l, QRgb c) { s.SetMeasuredColor(l, c); },
     [](const CheckerSquare& s) { return s.GetMeasuredRGBColor(false); },
     [](const CheckerSquare& s) -> const LabColor& { return s.GetMeasuredLabColor(false); },
     [](const CheckerSquare& s) -> const HSLColor& { return s.GetMeasuredHSLColor(false); },
     [](const CheckerSquare& s) { return s.GetMedianMeasuredRGB(false); }},
    {"raw measured", [](CheckerSquare& s, const LabColor& l, QRgb c) { s.SetRawMeasuredColor(l, c); },
     [](const CheckerSquare& s) { return s.GetMeasuredRGBColor(true); },
     [](const CheckerSquare& s) -> const LabColor& { return s.GetMeasuredLabColor(true); },
     [](const CheckerSquare& s) -> const HSLColor& { return s.GetMeasuredHSLColor(true); },
     [](const CheckerSquare& s) { return s.GetMedianMeasuredRGB(true); }},
};

} // namespace

// Runs the constructors in turn, and each must end in the same fresh state. They differ in where
// the marker comes from and in whether index and ornament flag are given; left out, these are 0
// and false.
TEST(CheckerSquareTest, NewElementIsBlackAndItsMarkerHiddenAndEmpty)
{
    // Declared outside the blocks so that it outlives the elements. It is the Qt parent of the
    // markers made with new and deletes them when the test ends.
    QWidget window;
    {
        SCOPED_TRACE("marker, index, ornament");
        auto* marker = new PatchRectangle(&window);
        Scribble(*marker);
        CheckerSquare sq(marker, 5, false);
        ExpectNewElement(sq);
        // The element must adopt the marker it is given and not make a second one.
        EXPECT_EQ(sq.fRectangle, marker);
        EXPECT_EQ(sq.GetIndex(), 5);
        EXPECT_FALSE(sq.IsBorderOrnament());
    }
    {
        SCOPED_TRACE("marker");
        auto* marker = new PatchRectangle(&window);
        Scribble(*marker);
        CheckerSquare sq(marker);
        ExpectNewElement(sq);
        EXPECT_EQ(sq.GetIndex(), 0);
        EXPECT_FALSE(sq.IsBorderOrnament());
    }
    {
        SCOPED_TRACE("parent control");
        // With a plain widget as argument the element creates its own marker as a child of that
        // widget, which the parent check below confirms.
        CheckerSquare sq(&window);
        ExpectNewElement(sq);
        EXPECT_EQ(sq.fRectangle->parentWidget(), &window);
        EXPECT_EQ(sq.GetIndex(), 0);
    }
    {
        SCOPED_TRACE("free-standing");
        CheckerSquare sq;
        ExpectNewElement(sq);
        EXPECT_EQ(sq.fRectangle->parentWidget(), nullptr);
        EXPECT_FALSE(sq.IsBorderOrnament());
    }
}

// The window owns a marker that was handed in, so destroying the element must not delete it or
// take it out of the window.
TEST(CheckerSquareTest, ElementLeavesItsWindowsMarkerInPlace)
{
    QWidget window;
    auto* marker = new PatchRectangle(&window);
    {
        // The element lives only for this block; its destructor has run before the checks below.
        CheckerSquare sq(marker, 3, false);
    }
    EXPECT_EQ(marker->parentWidget(), &window);
    // Looks for the marker among the window's children by pointer value, so this also shows that
    // it is still registered there.
    EXPECT_TRUE(window.findChildren<PatchRectangle*>().contains(marker));
}

// A marker the element makes inside a parent dies with that parent, as Qt children do. The
// element's pointer must then read as null and not dangle.
TEST(CheckerSquareTest, MarkerMadeInAParentControlBelongsToIt)
{
    // Held by pointer so that the window can be destroyed while the element is still alive, the
    // reverse of the usual order for locals.
    auto window = std::make_unique<QWidget>();
    CheckerSquare sq(window.get());
    ASSERT_NE(sq.fRectangle, nullptr);
    window.reset();
    EXPECT_EQ(sq.fRectangle, nullptr);
    sq.SetSizeAndColor(13, kWhite); // a gone marker is left alone
}

// A null marker is a legal state: colours are still stored and the placement calls do nothing.
TEST(CheckerSquareTest, MissingMarkerIsLeftAlone)
{
    // Made as an ornament because a patch returns from the ornament placement anyway, which would
    // leave the null case unproved. The second element is a patch for the same reason, as
    // ornaments ignore SetSizeAndColor.
    CheckerSquare sq(static_cast<PatchRectangle*>(nullptr), 2, true);
    EXPECT_EQ(sq.fRectangle, nullptr);
    sq.SetOrnamentSizeAndPosition(100, 50, 20, 10);
    CheckerSquare patch(static_cast<PatchRectangle*>(nullptr), 2, false);
    patch.SetSizeAndColor(13, kWhite);
    patch.SetPhotoColor(kWhite, LabColor(1, 2, 3));
    EXPECT_EQ(patch.GetMedianPhotoRGB(), 255);
}

// The stored mean is the sum of the channels divided by three and rounded. (255, 255, 254) sums to
// 764, a third of which is 254 2/3, so 255 is expected where plain integer division would give
// 254. A sum divided by three never ends in one half, so no rule for ties is needed.
TEST(CheckerSquareTest, ChannelMeanRoundsToNearest)
{
    struct Case
    {
        int r, g, b;
        qint64 mean;
    };
    const Case cases[] = {
        {255, 255, 254, 255}, // 254 2/3
        {1, 1, 0, 1},         // 2/3
        {1, 0, 0, 0},         // 1/3
        {0, 0, 0, 0},
        {255, 255, 255, 255},
        {10, 20, 30, 20},
        {100, 101, 101, 101}, // 100 2/3
        {100, 100, 101, 100}, // 100 1/3
    };
    for (const Group& group : kGroups) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << group.name << " (" << c.r << ", " << c.g << ", " << c.b << ")");
            // A new element for each case, so that a setter which fails to update the mean cannot
            // pass on the value of the case before.
            CheckerSquare sq;
            group.set(sq, LabColor(), qRgb(c.r, c.g, c.b));
            EXPECT_EQ(group.mean(sq), c.mean);
        }
    }
}

TEST(CheckerSquareTest, SetterStoresColourLabAndHsl)
{
    for (const Group& group : kGroups) {
        SCOPED_TRACE(group.name);
        CheckerSquare sq;
        // By hand: the largest channel is 200 and the smallest 50, so hue is 60 * (100 - 50) / 150
        // = 20, saturation is 150 / 250 = 60 % and lightness is 125 / 255 = 49.01961 %.
        group.set(sq, LabColor(52.5f, -3.25f, 40.0f), qRgb(200, 100, 50));
        EXPECT_EQ(group.colour(sq), qRgb(200, 100, 50));
        ExpectLab(group.lab(sq), 52.5f, -3.25f, 40.0f);
        EXPECT_EQ(group.hsl(sq).H, 20.0f);
        EXPECT_EQ(group.hsl(sq).S, 60.0f);
        EXPECT_NEAR(group.hsl(sq).L, 49.01961, 5e-6);
        EXPECT_EQ(group.mean(sq), 117); // 350 / 3 = 116 2/3
    }
}

// The element must keep its own Lab record. If it held on to the caller's, a later change there
// would alter the stored colour without a setter call.
TEST(CheckerSquareTest, SetterCopiesTheCallersLab)
{
    for (const Group& group : kGroups) {
        SCOPED_TRACE(group.name);
        CheckerSquare sq;
        LabColor callers(10.0f, 20.0f, 30.0f);
        group.set(sq, callers, qRgb(1, 2, 3));
        EXPECT_NE(&group.lab(sq), &callers);
        // Overwrites the caller's record after the call; the stored values must still be the old
        // ones.
        callers.Assign(99.0f, 98.0f, 97.0f);
        ExpectLab(group.lab(sq), 10.0f, 20.0f, 30.0f);
    }
}

// Checked in both directions: after the measured setter the raw record must still be zero, and
// after the raw setter the measured record must still hold its 90s.
TEST(CheckerSquareTest, MeasuredAndRawGroupsAreSeparate)
{
    CheckerSquare sq;
    sq.SetMeasuredColor(LabColor(50, 1, 2), qRgb(90, 90, 90));
    ExpectLab(sq.GetMeasuredLabColor(true), 0, 0, 0);
    EXPECT_EQ(sq.GetMeasuredRGBColor(true), kBlack);
    ExpectHsl(sq.GetMeasuredHSLColor(true), 0, 0, 0);
    EXPECT_EQ(sq.GetMedianMeasuredRGB(true), 0);
    EXPECT_EQ(sq.GetMedianMeasuredRGB(false), 90);

    sq.SetRawMeasuredColor(LabColor(60, 3, 4), qRgb(30, 30, 30));
    ExpectLab(sq.GetMeasuredLabColor(false), 50, 1, 2);
    EXPECT_EQ(sq.GetMeasuredRGBColor(false), qRgb(90, 90, 90));
    EXPECT_EQ(sq.GetMedianMeasuredRGB(false), 90);
    EXPECT_EQ(sq.GetMedianMeasuredRGB(true), 30);
    ExpectLab(sq.GetMeasuredLabColor(true), 60, 3, 4);

    // Neither touches the photo group.
    EXPECT_EQ(sq.fPhotoRGBColor, kBlack);
    EXPECT_EQ(sq.GetMedianPhotoRGB(), 0);
}

// Despite the HSL in its name, the getter returns the same number as the mean of the measured RGB
// channels. The raw colour is set to one with mean 20, so reading the wrong group would not give
// 117.
TEST(CheckerSquareTest, MedianMeasuredHslIsTheNormalisedChannelMean)
{
    CheckerSquare sq;
    sq.SetMeasuredColor(LabColor(), qRgb(200, 100, 50));
    sq.SetRawMeasuredColor(LabColor(), qRgb(10, 20, 30));
    EXPECT_EQ(sq.GetMedianMeasuredHSL(), sq.GetMedianMeasuredRGB(false));
    EXPECT_EQ(sq.GetMedianMeasuredHSL(), 117);
}

// Callers may keep the address of a record across later updates. Setters must therefore write into
// the existing fields and not replace the records.
TEST(CheckerSquareTest, GettersHandOutTheElementsOwnRecords)
{
    CheckerSquare sq;
    // Addresses are taken before the setters run and compared again afterwards.
    const LabColor* lab = &sq.GetMeasuredLabColor(false);
    const LabColor* rawLab = &sq.GetMeasuredLabColor(true);
    const HSLColor* hsl = &sq.GetMeasuredHSLColor(false);
    const HSLColor* rawHsl = &sq.GetMeasuredHSLColor(true);
    EXPECT_EQ(lab, &sq.fMeasuredLabColor);
    EXPECT_EQ(rawLab, &sq.fRawMeasuredLabColor);
    EXPECT_EQ(hsl, &sq.fMeasuredHSLColor);
    EXPECT_EQ(rawHsl, &sq.fRawMeasuredHSLColor);

    sq.SetMeasuredColor(LabColor(1, 2, 3), qRgb(4, 5, 6));
    sq.SetRawMeasuredColor(LabColor(7, 8, 9), qRgb(10, 11, 12));
    EXPECT_EQ(&sq.GetMeasuredLabColor(false), lab);
    EXPECT_EQ(&sq.GetMeasuredLabColor(true), rawLab);
    EXPECT_EQ(&sq.GetMeasuredHSLColor(false), hsl);
    EXPECT_EQ(&sq.GetMeasuredHSLColor(true), rawHsl);
    // Reads through the pointer taken at the start, so the new value has to show up at the old
    // address.
    EXPECT_EQ(lab->L, 1.0f);
    EXPECT_EQ(rawLab->L, 7.0f);
}

// The marker is a square whose left and top are the centre minus half the size, with a half
// rounded towards the upper left. For size 13 and centre 100, 100 - 6.5 = 93.5 gives 93; for size
// 12 it is exactly 94. Size 0 leaves an empty marker on the centre itself.
TEST(CheckerSquareTest, SetSizeAndColorPlacesTheMarkerAroundTheCentre)
{
    struct Case
    {
        qint64 size, left, top;
    };
    const Case cases[] = {
        {13, 93, 43}, {19, 90, 40}, {0, 100, 50}, {12, 94, 44}, {1, 99, 49}, {2, 99, 49},
    };
    QWidget window;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "size " << c.size);
        auto* marker = new PatchRectangle(&window);
        CheckerSquare sq(marker, 0, false);
        // Set after the element is built, since the constructor hides the marker and resets its
        // border.
        marker->SetVisible(true);
        marker->SetBorderWidth(1);
        marker->SetTopLeftColor(qRgb(255, 0, 0));
        marker->SetBottomRightColor(qRgb(255, 0, 0));
        // The centre comes from these fields, not from the call, so they have to be filled in
        // before SetSizeAndColor.
        sq.fXCenter = 100;
        sq.fYCenter = 50;
        sq.SetSizeAndColor(c.size, qRgb(12, 34, 56));
        ExpectMarker(*marker, c.left, c.top, c.size, c.size);
        EXPECT_EQ(marker->FillColor(), qRgb(12, 34, 56));
        // Visibility and border are the sampling's business.
        EXPECT_TRUE(marker->Visible());
        EXPECT_EQ(marker->TopLeftColor(), qRgb(255, 0, 0));
        EXPECT_EQ(marker->BottomRightColor(), qRgb(255, 0, 0));
    }
}

TEST(CheckerSquareTest, PatchElementIgnoresOrnamentPlacement)
{
    QWidget window;
    auto* marker = new PatchRectangle(&window);
    CheckerSquare sq(marker, 7, false);
    sq.SetOrnamentSizeAndPosition(100, 50, 20, 10);
    // Still the empty rectangle from construction; an ornament given the same call would stand at
    // 90, 45 with size 20 by 10.
    ExpectMarker(*marker, 0, 0, 0, 0);
}

// For an ornament the colour setters and SetSizeAndColor do nothing. Its marker stays cyan and its
// colour records keep their fresh values.
TEST(CheckerSquareTest, OrnamentIsCyanAndIgnoresColourAndSizeSetters)
{
    QWidget window;
    auto* marker = new PatchRectangle(&window);
    Scribble(*marker);
    CheckerSquare sq(marker, 48, true);
    EXPECT_TRUE(sq.IsBorderOrnament());
    EXPECT_EQ(sq.GetIndex(), 48);
    EXPECT_EQ(marker->FillColor(), kCyan);
    EXPECT_EQ(marker->BorderWidth(), 1);
    EXPECT_EQ(marker->TopLeftColor(), kCyan);
    EXPECT_EQ(marker->BottomRightColor(), kCyan);
    EXPECT_FALSE(marker->Visible());

    sq.fXCenter = 100;
    sq.fYCenter = 50;
    // A patch would move its marker to 93, 43 with size 13 here, so the empty rectangle checked
    // below shows that the call was ignored.
    sq.SetSizeAndColor(13, qRgb(1, 2, 3));
    for (const Group& group : kGroups)
        group.set(sq, LabColor(1, 2, 3), qRgb(200, 100, 50));

    EXPECT_EQ(marker->FillColor(), kCyan);
    ExpectMarker(*marker, 0, 0, 0, 0);
    for (const Group& group : kGroups) {
        SCOPED_TRACE(group.name);
        EXPECT_EQ(group.colour(sq), kBlack);
        ExpectLab(group.lab(sq), 0, 0, 0);
        ExpectHsl(group.hsl(sq), 0, 0, 0);
        EXPECT_EQ(group.mean(sq), 0);
    }
}

// Same rounding as for patches, but with separate width and height: 13 by 7 around 100, 50 gives
// 93.5 and 46.5, stored as 93 and 46.
TEST(CheckerSquareTest, OrnamentPlacementCentresTheMarker)
{
    struct Case
    {
        qint64 x, y, width, height, left, top;
    };
    const Case cases[] = {
        {100, 50, 20, 10, 90, 45},
        {100, 50, 13, 7, 93, 46},
        {100, 50, 0, 0, 100, 50},
    };
    QWidget window;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        auto* marker = new PatchRectangle(&window);
        CheckerSquare sq(marker, 60, true);
        sq.SetOrnamentSizeAndPosition(c.x, c.y, c.width, c.height);
        ExpectMarker(*marker, c.left, c.top, c.width, c.height);
        EXPECT_EQ(sq.fXCenter, 0); // the centre fields are not used
        EXPECT_EQ(sq.fYCenter, 0);
    }
}

// Unlike the colour setters, Assign works on ornaments too, hence the loop over both kinds. It
// stores position, sizes and colour and gets the Lab from the application, but leaves the photo
// HSL and the mean as they were.
TEST(CheckerSquareTest, AssignConvertsThePhotoColourThroughTheApplication)
{
    for (bool ornament : {false, true}) {
        SCOPED_TRACE(ornament ? "ornament" : "patch");
        // Has to exist while Assign runs. Made anew in each pass, so the call count is 1 both
        // times.
        FakeAppServices app;
        QWidget window;
        CheckerSquare sq(new PatchRectangle(&window), 1, ornament);
        // Seeds that do not belong to the colour assigned below. The mean of (30, 60, 90) would be
        // 60, so a 44 afterwards shows that it was not recalculated.
        sq.fPhotoHSLColor.Assign(11, 22, 33);
        sq.fMedianPhotoRGBValue = 44;

        sq.Assign(120, 80, 19, 7, qRgb(30, 60, 90));
        EXPECT_EQ(sq.fXCenter, 120);
        EXPECT_EQ(sq.fYCenter, 80);
        EXPECT_EQ(sq.fPatchSize, 19);
        EXPECT_EQ(sq.fCenterPatchSize, 7);
        EXPECT_EQ(sq.fPhotoRGBColor, qRgb(30, 60, 90));
        EXPECT_EQ(app.matchCalls, 1);
        ExpectLab(sq.fPhotoLabColor, 30, 60, 90); // the fake writes r, g, b
        ExpectHsl(sq.fPhotoHSLColor, 11, 22, 33);
        EXPECT_EQ(sq.GetMedianPhotoRGB(), 44);
    }
}

// After a refused conversion the RGB is the new colour while the Lab is still that of the old one,
// so the two no longer describe the same colour.
TEST(CheckerSquareTest, AssignKeepsTheLabWhenTheConversionFails)
{
    FakeAppServices app;
    app.matchResult = false;
    CheckerSquare sq;
    sq.SetPhotoColor(qRgb(1, 2, 3), LabColor(4, 5, 6));
    sq.Assign(10, 20, 13, 5, qRgb(200, 100, 50));
    EXPECT_EQ(app.matchCalls, 1);
    EXPECT_EQ(sq.fPhotoRGBColor, qRgb(200, 100, 50));
    ExpectLab(sq.fPhotoLabColor, 4, 5, 6);
}

TEST(CheckerSquareTest, AssignWithoutApplicationRaisesNilObject)
{
    // A precondition of the test: an application left in place would do the conversion and nothing
    // would be thrown.
    ASSERT_EQ(appServices(), nullptr);
    CheckerSquare sq;
    EXPECT_THROW(sq.Assign(1, 2, 3, 4, qRgb(5, 6, 7)), NilObjectException);
    ExpectLab(sq.fPhotoLabColor, 0, 0, 0);
}
