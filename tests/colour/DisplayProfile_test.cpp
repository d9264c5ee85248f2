#include "colour/DisplayProfile.h"

#include "platform/DisplayProfileSource.h"
#include "support/ProfileBytes.h"
#include "support/ScopedEnv.h"

#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <lcms2.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Stores the text as a multi-localised record with a single en-US entry. cmsWriteTag keeps a
// duplicate of what it is given, so the record made here has to be freed here.
void WriteText(cmsHPROFILE profile, cmsTagSignature tag, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(mlu, "en", "US", text);
    cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
}

// An sRGB display profile that says which screen it belongs to.
QByteArray NamedSRGB(const char* description)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    // Replaces the description lcms2 gives its own sRGB. The colours stay the same on every
    // screen, so this text is the only way to tell the profiles apart.
    WriteText(profile, cmsSigProfileDescriptionTag, description);
    return ProfileBytes::Saved(profile);
}

// Well-formed ICC data whose colour space is Lab, so a refusal rests on the colour space and not
// on parsing. The null white point means D50 to lcms2.
QByteArray LabProfileBytes()
{
    return ProfileBytes::Saved(cmsCreateLab4Profile(nullptr));
}

// Packs four characters with the first one in the top byte, as ICC files store them: "vcgt" gives
// 0x76636774. The cast to eight unsigned bits comes before the widening, or a negative char would
// spread its sign over the higher bytes. The text must hold at least four characters.
cmsTagSignature Signature(const char* text)
{
    return cmsTagSignature((cmsUInt32Number(cmsUInt8Number(text[0])) << 24)
                           | (cmsUInt32Number(cmsUInt8Number(text[1])) << 16)
                           | (cmsUInt32Number(cmsUInt8Number(text[2])) << 8) | cmsUInt8Number(text[3]));
}

// A display profile with the given copyright text (none for nullptr) and
// private tags, saved and reopened as a monitor would hand it over.
IccProfile CalibratedProfile(const char* copyright, const std::vector<const char*>& privateTags,
                             double version = 4.3)
{
    cmsHPROFILE profile = cmsCreate_sRGBProfile();
    cmsSetProfileVersion(profile, version);
    if (copyright)
        WriteText(profile, cmsSigCopyrightTag, copyright);
    else
        cmsWriteTag(profile, cmsSigCopyrightTag, nullptr);
    // These twelve bytes are no valid vcgt table. cmsWriteRawTag stores them unread, so the
    // calibration cases rest on a tag being there and not on what it holds.
    const char payload[12] = "private";
    for (const char* tag : privateTags)
        cmsWriteRawTag(profile, Signature(tag), payload, sizeof payload);
    return IccProfile::OpenMemory(ProfileBytes::Saved(profile));
}

// The red colorant of sRGB adapted to D50 (IEC 61966-2.1 with the Bradford
// adaptation the ICC prescribes).
bool HasSRGBRedColorant(const IccProfile& profile)
{
    if (profile.IsNull() || !cmsIsTag(profile.Handle(), cmsSigRedColorantTag))
        return false;
    // The memory belongs to the profile: it must not be freed and is valid only while the profile
    // is open.
    const auto* red = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile.Handle(), cmsSigRedColorantTag));
    // A tolerance of 0.002 absorbs rounding and still tells sRGB from a wider space such as Adobe
    // RGB, whose red has an X of about 0.61.
    return red && std::fabs(red->X - 0.4361) < 2e-3 && std::fabs(red->Y - 0.2225) < 2e-3
        && std::fabs(red->Z - 0.0139) < 2e-3;
}

// Puts the process's display source back and the override variable unset,
// whatever a test did.
class DisplayProfileLookup : public ::testing::Test
{
protected:
    // gtest calls this after a failed ASSERT too, so a fake screen list cannot leak into a test
    // that needs the window system's own screens.
    void TearDown() override { DisplayProfileSource::SetScreensForTesting(std::nullopt); }

    // Lives from before the test body until after TearDown. A test that wants the variable set
    // makes its own ScopedEnv in the body, whose lifetime nests inside this one.
    const ScopedEnv noOverride{DisplayProfileSource::kOverrideVariable, std::nullopt};

    static void UseScreens(std::vector<DisplayProfileSource::Screen> screens)
    {
        DisplayProfileSource::SetScreensForTesting(std::move(screens));
    }
};

// Two monitors side by side, the second one shorter, as a desk often has them.
std::vector<DisplayProfileSource::Screen> TwoMonitors()
{
    // The right monitor covers x 1920 to 3199 but only y 0 to 599, so the strip below it belongs
    // to no screen.
    return {{QRect(0, 0, 1920, 1080), NamedSRGB("Left monitor")},
            {QRect(1920, 0, 1280, 600), NamedSRGB("Right monitor")}};
}

// Two monitors with a gap of 100 pixels between them.
std::vector<DisplayProfileSource::Screen> MonitorsWithGap()
{
    return {{QRect(0, 0, 1000, 800), NamedSRGB("Left monitor")},
            {QRect(1100, 0, 1000, 800), NamedSRGB("Right monitor")}};
}

struct PlacementCase
{
    // Also becomes part of the gtest name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // A function and not a list, so the profiles are built when the case runs and not while the
    // case table is made.
    std::vector<DisplayProfileSource::Screen> (*screens)();
    QRect window;
    // Serves twice: as the text WindowProfile must return and, when a monitor is found, as the
    // description of the profile it must hand out.
    QString expected;
};

// gtest finds this function through the argument's namespace. Without it a failure would print the
// raw bytes of the struct.
void PrintTo(const PlacementCase& c, std::ostream* out)
{
    *out << c.name;
}

// WithParamInterface adds the parameter alone. TestWithParam would bring a second ::testing::Test
// base beside the one from the fixture.
class WindowPlacement : public DisplayProfileLookup, public ::testing::WithParamInterface<PlacementCase>
{
};

TEST_P(WindowPlacement, PicksTheMonitorUnderTheWindow)
{
    const PlacementCase& c = GetParam();
    UseScreens(c.screens());
    // A Lab profile, which no screen in the cases carries, so an argument left alone cannot pass
    // for a result.
    const IccProfile before = IccProfile::BuiltInLab2();
    IccProfile profile = before;
    const QString text = WindowProfile(DisplayProfileSource::Current(), c.window.left(), c.window.top(),
                                       c.window.width(), c.window.height(), profile);
    EXPECT_EQ(text, c.expected);
    // With no monitor found the argument keeps its old profile. That differs from a monitor whose
    // data cannot be opened, where it becomes null.
    if (c.expected == kCannotIdentifyMonitor)
        EXPECT_TRUE(profile.IsSameProfile(before)) << "the profile argument is not set";
    else
        EXPECT_EQ(profile.Description(), c.expected);
}

// The cases fix an order of rules. The screen that holds the window's centre wins; if none does,
// the first screen in list order that the window overlaps; if there is none, no monitor is found.
// CentreOnBorderBelongsToRight has its centre at 1918 + 4 / 2 = 1920, the first column of the
// right monitor. EdgeToEdgeWithScreenIsOutside covers x -200 to -1 and so shares no pixel with the
// screen that starts at 0.
INSTANTIATE_TEST_SUITE_P(
    DisplayProfile, WindowPlacement,
    ::testing::Values(
        PlacementCase{"WhollyOnFirst", TwoMonitors, QRect(100, 100, 800, 600), "Left monitor"},
        PlacementCase{"WhollyOnSecond", TwoMonitors, QRect(2000, 50, 400, 300), "Right monitor"},
        // Centre (1950, 300) on the right monitor; 920 x 1080 of the window on
        // the left one against 980 x 600 on the right one.
        PlacementCase{"CentreDecidesOverArea", TwoMonitors, QRect(1000, 0, 1900, 600), "Right monitor"},
        // Centre (1919.5, 300): the half keeps it on the left monitor.
        PlacementCase{"OddWidthCentreBeforeBorder", TwoMonitors, QRect(1919, 290, 1, 20), "Left monitor"},
        PlacementCase{"CentreOnBorderBelongsToRight", TwoMonitors, QRect(1918, 290, 4, 20), "Right monitor"},
        // Centre (1950, 600) lies just below the short right monitor, on no
        // display; of the two the window overlaps, the first one counts.
        PlacementCase{"CentreBelowShortMonitor", TwoMonitors, QRect(1700, 500, 500, 200), "Left monitor"},
        // Centre (1050, 400) in the gap; the window reaches both monitors.
        PlacementCase{"CentreInGapOverlapsBoth", MonitorsWithGap, QRect(900, 300, 300, 200), "Left monitor"},
        // Centre (1090, 400) in the gap; the window reaches the right one only.
        PlacementCase{"CentreInGapOverlapsRight", MonitorsWithGap, QRect(1040, 300, 100, 200), "Right monitor"},
        PlacementCase{"InsideTheGap", MonitorsWithGap, QRect(1020, 300, 60, 200), kCannotIdentifyMonitor},
        PlacementCase{"EdgeToEdgeWithScreenIsOutside", MonitorsWithGap, QRect(-200, 0, 200, 100),
                      kCannotIdentifyMonitor},
        PlacementCase{"WhollyOutside", TwoMonitors, QRect(5000, 5000, 300, 200), kCannotIdentifyMonitor},
        PlacementCase{"AboveTheScreens", TwoMonitors, QRect(100, -900, 300, 200), kCannotIdentifyMonitor}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return info.param.name; });

std::vector<DisplayProfileSource::Screen> ManyScreensInARow(int count)
{
    std::vector<DisplayProfileSource::Screen> screens;
    for (int i = 0; i < count; ++i) {
        const QByteArray name = "Screen " + QByteArray::number(i);
        // Screen i covers x from 100 * i to 100 * i + 99 and is named by its index from zero, so
        // "Screen 31" is the thirty-second.
        screens.push_back({QRect(i * 100, 0, 100, 100), NamedSRGB(name.constData())});
    }
    return screens;
}

// Of 33 screens the lookup considers the first 32. A window at x 3110 to 3189 lies on screen 31
// and is found. One at x 3210 to 3289 lies wholly on screen 32, yet the answer is that the monitor
// cannot be identified, and the profile stays null.
TEST_F(DisplayProfileLookup, TheThirtySecondDisplayIsFoundTheThirtyThirdIsNot)
{
    UseScreens(ManyScreensInARow(33));
    IccProfile profile;
    EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 3110, 10, 80, 80, profile), "Screen 31");
    IccProfile untouched;
    EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 3210, 10, 80, 80, untouched),
              kCannotIdentifyMonitor);
    EXPECT_TRUE(untouched.IsNull());
}

TEST_F(DisplayProfileLookup, ScreenWithoutIccDataIsTakenAsSRGB)
{
    // std::nullopt says that the screen has no ICC data. An empty QByteArray says that it has data
    // which cannot be opened, and that ends in a failure instead of sRGB.
    UseScreens({{QRect(0, 0, 1024, 768), std::nullopt}});
    IccProfile profile;
    const QString text = WindowProfile(DisplayProfileSource::Current(), 10, 10, 100, 100, profile);
    EXPECT_TRUE(HasSRGBRedColorant(profile));
    // The text is compared with the profile's own description, so the test does not depend on how
    // the built-in sRGB is worded. The next check keeps two empty texts from passing.
    EXPECT_EQ(text, profile.Description());
    EXPECT_FALSE(text.isEmpty());
}

struct UnusableDataCase
{
    const char* name;
    QByteArray (*data)();
};

void PrintTo(const UnusableDataCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnusableScreenData : public DisplayProfileLookup, public ::testing::WithParamInterface<UnusableDataCase>
{
};

TEST_P(UnusableScreenData, GiveNoProfile)
{
    UseScreens({{QRect(0, 0, 1024, 768), GetParam().data()}});
    // Starts as a valid profile, so the null check below fails if the lookup leaves the argument
    // alone.
    IccProfile profile = IccProfile::BuiltInSRGB();
    EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 10, 10, 100, 100, profile), kProfileCannotBeOpened);
    EXPECT_TRUE(profile.IsNull());
}

// The first three cannot be parsed as ICC data: a header takes 128 bytes, and TruncatedHeader
// keeps only 100. LabProfile is well-formed and fails on its colour space alone.
INSTANTIATE_TEST_SUITE_P(
    DisplayProfile, UnusableScreenData,
    ::testing::Values(UnusableDataCase{"Empty", [] { return QByteArray(); }},
                      UnusableDataCase{"NotAProfile", [] { return QByteArray(600, '\x5a'); }},
                      UnusableDataCase{"TruncatedHeader", [] { return NamedSRGB("Cut").left(100); }},
                      // A display must be RGB: the picture buffers hold three
                      // channels a pixel.
                      UnusableDataCase{"LabProfile", LabProfileBytes},
                      UnusableDataCase{"GreyProfile", ProfileBytes::Grey}),
    [](const ::testing::TestParamInfo<UnusableDataCase>& info) { return info.param.name; });

// A source with one screen of 800 x 600 and no ICC data that counts the calls to its two
// overrides. A count of zero proves that a code path left the display system alone.
class CountingSource final : public DisplayProfileSource
{
public:
    // Mutable because the overrides that count are const.
    mutable int queries = 0;

protected:
    std::vector<QRect> ScreenGeometries() const override
    {
        ++queries;
        return {QRect(0, 0, 800, 600)};
    }
    std::optional<QByteArray> NativeIccData(int) const override
    {
        ++queries;
        return std::nullopt;
    }
};

TEST_F(DisplayProfileLookup, NoWindowAsksNothingAndGivesNothing)
{
    CountingSource source;
    EXPECT_TRUE(DisplayProfileOf(source, std::nullopt).IsNull());
    EXPECT_EQ(source.queries, 0);
    // The same source with a window must give a profile and raise the count, which shows that the
    // zero above was not just a dead counter.
    EXPECT_FALSE(DisplayProfileOf(source, QRect(10, 10, 100, 100)).IsNull());
    EXPECT_GT(source.queries, 0);
}

// Sets no fake screens and so needs Qt's offscreen platform. On a desktop whose monitor has a
// profile, the check for missing ICC data would fail.
TEST_F(DisplayProfileLookup, OffscreenPlatformHasNoAtomAndGivesSRGB)
{
    const DisplayProfileSource& system = DisplayProfileSource::Current();
    ASSERT_GE(system.ScreenCount(), 1);
    EXPECT_FALSE(system.ScreenIccData(0).has_value());
    EXPECT_TRUE(HasSRGBRedColorant(DisplayProfileOf(system, QRect(100, 100, 200, 150))));
}

TEST_F(DisplayProfileLookup, ScreenIccDataOutsideTheListIsNothing)
{
    UseScreens(TwoMonitors());
    const DisplayProfileSource& source = DisplayProfileSource::Current();
    // Two screens make 0 and 1 the valid indexes; -1 and 2 are the nearest ones outside.
    EXPECT_FALSE(source.ScreenIccData(-1).has_value());
    EXPECT_FALSE(source.ScreenIccData(2).has_value());
    EXPECT_TRUE(source.ScreenIccData(1).has_value());
}

TEST_F(DisplayProfileLookup, OverrideFileStandsForEveryScreen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("override.icc");
    {
        // The inner scope closes the file, and so writes it out, before the lookup opens it by its
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(NamedSRGB("Override profile"));
    }
    const ScopedEnv overrideFile(DisplayProfileSource::kOverrideVariable, path);

    // The window system's own screens (offscreen: one, without an atom).
    IccProfile profile;
    EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 10, 10, 100, 100, profile), "Override profile");

    // Screens that carry profiles of their own, and one that has none.
    UseScreens({{QRect(0, 0, 1000, 800), NamedSRGB("Left monitor")}, {QRect(1000, 0, 1000, 800), std::nullopt}});
    // The first window lies on the screen with its own profile, the second on the screen without
    // one. The override has to win over both.
    for (const QRect& window : {QRect(10, 10, 100, 100), QRect(1500, 10, 100, 100)})
        EXPECT_EQ(DisplayProfileOf(DisplayProfileSource::Current(), window).Description(), "Override profile");
    // No screen under the window: the override does not invent one.
    IccProfile outside;
    EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 5000, 10, 100, 100, outside), kCannotIdentifyMonitor);
}

// A set override that cannot be opened ends the lookup with a failure. It does not fall back to
// the screen's own profile, though "Left monitor" is there and valid.
TEST_F(DisplayProfileLookup, UnreadableOverrideFileGivesNoProfile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    UseScreens({{QRect(0, 0, 1000, 800), NamedSRGB("Left monitor")}});
    // Both the missing file and the folder must fail. The variable changes between lookups in one
    // process, so its value must be read anew for each lookup.
    for (const QString& path : {folder.filePath("missing.icc"), folder.path()}) {
        const ScopedEnv overrideFile(DisplayProfileSource::kOverrideVariable, path);
        IccProfile profile;
        EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 10, 10, 100, 100, profile), kProfileCannotBeOpened)
            << path.toStdString();
    }
    // An empty variable counts as unset.
    const ScopedEnv empty(DisplayProfileSource::kOverrideVariable, QString());
    IccProfile profile;
    EXPECT_EQ(WindowProfile(DisplayProfileSource::Current(), 10, 10, 100, 100, profile), "Left monitor");
}

// A child's rectangle is its own size at its global position: (10, 20) inside a window at (50, 60)
// gives (60, 80). A null widget gives no rectangle.
TEST_F(DisplayProfileLookup, WindowFrameIsItsContentsInGlobalCoordinates)
{
    EXPECT_FALSE(WindowFrameOf(nullptr).has_value());
    QWidget window;
    window.setGeometry(50, 60, 300, 200);
    window.show();
    EXPECT_EQ(WindowFrameOf(&window), QRect(50, 60, 300, 200));
    QWidget child(&window);
    child.setGeometry(10, 20, 30, 40);
    EXPECT_EQ(WindowFrameOf(&child), QRect(60, 80, 30, 40));
}

struct CalibrationCase
{
    const char* name;
    const char* copyright;
    std::vector<const char*> tags;
    double version;
    bool isBrannoway;
    bool isVireloq;
};

void PrintTo(const CalibrationCase& c, std::ostream* out)
{
    *out << c.name;
}

class CalibrationTest : public ::testing::TestWithParam<CalibrationCase>
{
};

TEST_P(CalibrationTest, FlagsFollowCopyrightAndTags)
{
    const CalibrationCase& c = GetParam();
    const std::optional<DisplayProfileFlags> result =
        TestForBrannowayDisplayProfile(CalibratedProfile(c.copyright, c.tags, c.version), "Brannoway");
    // A profile that was tested and shows no marks still gives a result, with both flags false.
    // Only a null profile gives none.
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->isBrannoway, c.isBrannoway);
    EXPECT_EQ(result->isVireloq, c.isVireloq);
}

INSTANTIATE_TEST_SUITE_P(
    DisplayProfile, CalibrationTest,
    ::testing::Values(
        CalibrationCase{"Brannoway", "Copyright (c) Brannoway Inc.", {"vcgt", "TCPt"}, 4.3, true, false},
        CalibrationCase{"Vireloq", "Copyright (c) Brannoway Inc.", {"vcgt", "BW03"}, 4.3, false, true},
        CalibrationCase{"Both", "Brannoway", {"BW03", "vcgt", "TCPt"}, 4.3, true, true},
        CalibrationCase{"AnyLetterCase", "made by bRANNOWAY", {"vcgt", "TCPt"}, 4.3, true, false},
        // Version 2 profiles hold the copyright as plain text, not as a
        // multi-localised record.
        CalibrationCase{"Version2TextTag", "Copyright Brannoway", {"vcgt", "BW03"}, 2.1, false, true},
        CalibrationCase{"NoVcgt", "Copyright Brannoway", {"TCPt", "BW03"}, 4.3, false, false},
        CalibrationCase{"OnlyVcgt", "Copyright Brannoway", {"vcgt"}, 4.3, false, false},
        CalibrationCase{"OtherMaker", "Copyright Someone Else", {"vcgt", "TCPt", "BW03"}, 4.3, false, false},
        CalibrationCase{"NoCopyright", nullptr, {"vcgt", "TCPt", "BW03"}, 4.3, false, false},
        CalibrationCase{"TagNamesInOtherCase", "Brannoway", {"VCGT", "tcpt", "bw03"}, 4.3, false, false}),
    [](const ::testing::TestParamInfo<CalibrationCase>& info) { return info.param.name; });

TEST(DisplayProfileCalibration, NothingToTestGivesNothing)
{
    EXPECT_FALSE(TestForBrannowayDisplayProfile(IccProfile(), "Brannoway").has_value());
}

// QString finds an empty text in every string, so a plain search would match this profile. The
// empty name therefore has to count as no match.
TEST(DisplayProfileCalibration, EmptyCompanyNameMatchesNoProfile)
{
    const std::optional<DisplayProfileFlags> result =
        TestForBrannowayDisplayProfile(CalibratedProfile("Brannoway", {"vcgt", "TCPt", "BW03"}), QString());
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isBrannoway);
    EXPECT_FALSE(result->isVireloq);
}

TEST(DisplayProfileCalibration, CopyrightTagOfAnotherTypeIsNoMatch)
{
    cmsHPROFILE handle = cmsCreate_sRGBProfile();
    cmsWriteTag(handle, cmsSigCopyrightTag, nullptr);
    // A curve where the copyright text should be: lcms2 will not read it as text.
    const char bogus[] = "curv\0\0\0\0\0\0\0\0Brannoway";
    // sizeof carries the bytes behind the embedded zeros, so the company name does stand in the
    // tag. A search through the raw bytes would find it; reading the tag as text must not.
    cmsWriteRawTag(handle, cmsSigCopyrightTag, bogus, sizeof bogus);
    const char payload[4] = {};
    cmsWriteRawTag(handle, Signature("vcgt"), payload, sizeof payload);
    cmsWriteRawTag(handle, Signature("TCPt"), payload, sizeof payload);
    const std::optional<DisplayProfileFlags> result =
        TestForBrannowayDisplayProfile(IccProfile::OpenMemory(ProfileBytes::Saved(handle)), "Brannoway");
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->isBrannoway);
}

TEST_F(DisplayProfileLookup, UpdateWithAProfileOnlyTestsIt)
{
    UseScreens({{QRect(0, 0, 1000, 800), NamedSRGB("Left monitor")}});
    const IccProfile current = IccProfile::BuiltInSRGB();
    IccProfile displayProfile = current;
    // Both flags start as the opposite of what is expected, so each has to be written.
    bool isBrannoway = false;
    bool isVireloq = true;
    UpdateDisplayProfileDisplay(DisplayProfileSource::Current(),
                                CalibratedProfile("Brannoway", {"vcgt", "TCPt"}), QRect(10, 10, 100, 100),
                                "Brannoway", displayProfile, isBrannoway, isVireloq);
    // A profile that is passed in only feeds the flags. The display profile stays, even with a
    // monitor under the window that has its own.
    EXPECT_TRUE(displayProfile.IsSameProfile(current));
    EXPECT_TRUE(isBrannoway);
    EXPECT_FALSE(isVireloq);
}

TEST_F(DisplayProfileLookup, UpdateWithoutProfileOrMainWindowKeepsTheProfile)
{
    const IccProfile current = CalibratedProfile("Brannoway", {"vcgt", "BW03"});
    IccProfile displayProfile = current;
    bool isBrannoway = true;
    bool isVireloq = false;
    CountingSource source;
    UpdateDisplayProfileDisplay(source, IccProfile(), std::nullopt, "Brannoway", displayProfile, isBrannoway,
                                isVireloq);
    EXPECT_TRUE(displayProfile.IsSameProfile(current));
    // Without a window there is no monitor to look up, so the source must not be asked.
    EXPECT_EQ(source.queries, 0);
    // The kept profile is tested all the same.
    EXPECT_FALSE(isBrannoway);
    EXPECT_TRUE(isVireloq);
}

TEST_F(DisplayProfileLookup, UpdateWithoutProfileTakesTheMonitorUnderTheMainWindow)
{
    cmsHPROFILE handle = cmsCreate_sRGBProfile();
    WriteText(handle, cmsSigProfileDescriptionTag, "Calibrated monitor");
    WriteText(handle, cmsSigCopyrightTag, "Brannoway");
    const char payload[4] = {};
    cmsWriteRawTag(handle, Signature("vcgt"), payload, sizeof payload);
    cmsWriteRawTag(handle, Signature("TCPt"), payload, sizeof payload);
    UseScreens({{QRect(0, 0, 1000, 800), NamedSRGB("Left monitor")},
                {QRect(1000, 0, 1000, 800), ProfileBytes::Saved(handle)}});

    IccProfile displayProfile = IccProfile::BuiltInSRGB();
    bool isBrannoway = false;
    bool isVireloq = false;
    // The centre of this window is (1400, 250), on the second screen, which starts at x 1000. The
    // flags must come from the profile found there, as no profile is passed in.
    UpdateDisplayProfileDisplay(DisplayProfileSource::Current(), IccProfile(), QRect(1200, 100, 400, 300),
                                "Brannoway", displayProfile, isBrannoway, isVireloq);
    EXPECT_EQ(displayProfile.Description(), "Calibrated monitor");
    EXPECT_TRUE(isBrannoway);
    EXPECT_FALSE(isVireloq);
}

TEST_F(DisplayProfileLookup, UpdateWithMainWindowOffEveryScreenLeavesNoProfileAndTheFlags)
{
    UseScreens({{QRect(0, 0, 1000, 800), NamedSRGB("Left monitor")}});
    IccProfile displayProfile = IccProfile::BuiltInSRGB();
    bool isBrannoway = true;
    bool isVireloq = true;
    UpdateDisplayProfileDisplay(DisplayProfileSource::Current(), IccProfile(), QRect(5000, 5000, 100, 100),
                                "Brannoway", displayProfile, isBrannoway, isVireloq);
    // Here a lookup without a monitor clears the profile, while WindowProfile would leave its
    // argument alone. With nothing left to test, the flags keep the values they had.
    EXPECT_TRUE(displayProfile.IsNull());
    EXPECT_TRUE(isBrannoway);
    EXPECT_TRUE(isVireloq);
}

} // namespace
