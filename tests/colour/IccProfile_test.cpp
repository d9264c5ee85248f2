/*
 * Checks the two owners of lcms2 handles: IccProfile, which opens profiles from files, memory or
 * lcms2's built-in ones, and IccTransform, which runs a conversion. Both take over a raw handle
 * through Adopt, and both have a null state that answers with zero, false or empty instead of
 * failing. Copies of a profile share one handle, and a transform goes on working after its
 * profiles are gone.
 */
#include "TransiccRunner.h"
#include "support/Files.h"

#include "colour/IccProfile.h"
#include "colour/IccTransform.h"
#include "foundation/CheckerStrings.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <vector>

namespace {

IccProfile GrayProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    IccProfile profile = IccProfile::Adopt(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    // The profile holds its own duplicate of the curve, so this one must be freed whether or not
    // the profile could be made.
    cmsFreeToneCurve(gamma);
    return profile;
}

IccProfile CmykProfile()
{
    // An ink-limiting link is the simplest CMYK profile lcms2 can build.
    return IccProfile::Adopt(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300));
}

} // namespace

TEST(IccProfile, NothingIsNull)
{
    const IccProfile none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Handle(), nullptr);
    EXPECT_EQ(none.ColourSpace(), 0u);
    EXPECT_EQ(none.DeviceClass(), 0u);
    EXPECT_FALSE(none.IsRGB());
    EXPECT_FALSE(none.IsUsableAsRGBSpace());
    EXPECT_TRUE(none.Description().isEmpty());
    EXPECT_TRUE(IccProfile::Adopt(nullptr).IsNull());
}

TEST(IccProfile, CopiesShareOneProfile)
{
    IccProfile first = IccProfile::BuiltInSRGB();
    IccProfile second = first;
    EXPECT_TRUE(second.IsSameProfile(first));
    EXPECT_EQ(second.Handle(), first.Handle());
    first = IccProfile();
    // The copy still holds a working profile after the first holder let go.
    EXPECT_TRUE(second.IsRGB());
    // Sameness goes by handle and not by content: another built-in sRGB has equal colours and
    // still counts as a different profile.
    EXPECT_FALSE(second.IsSameProfile(IccProfile::BuiltInSRGB()));
}

TEST(IccProfile, UnreadableSourcesGiveNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = TestFiles::Read(WorkingSpaceFile(CheckerStrings::kAdobeRGBName()));
    ASSERT_FALSE(good.isEmpty());

    QFile garbage(dir.filePath(QStringLiteral("garbage.icc")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no ICC profile at all, only some text of no use");
    garbage.close();

    EXPECT_TRUE(IccProfile::OpenFile(QString()).IsNull());
    EXPECT_TRUE(IccProfile::OpenFile(dir.filePath(QStringLiteral("missing.icc"))).IsNull());
    EXPECT_TRUE(IccProfile::OpenFile(dir.path()).IsNull());
    EXPECT_TRUE(IccProfile::OpenFile(garbage.fileName()).IsNull());
    EXPECT_TRUE(IccProfile::OpenMemory(QByteArray()).IsNull());
    EXPECT_TRUE(IccProfile::OpenMemory(QByteArray("nonsense")).IsNull());
    // An ICC header takes 128 bytes, so 100 cannot hold one. The next line opens the uncut bytes,
    // which shows that the cut alone is to blame.
    EXPECT_TRUE(IccProfile::OpenMemory(good.left(100)).IsNull());
    EXPECT_FALSE(IccProfile::OpenMemory(good).IsNull());
}

TEST(IccProfile, OpensFileNamesWithSpacesAndParentheses)
{
    const IccProfile adobe = IccProfile::OpenFile(WorkingSpaceFile(CheckerStrings::kAdobeRGBName()));
    ASSERT_FALSE(adobe.IsNull());
    EXPECT_EQ(adobe.Description(), QStringLiteral("Adobe RGB (1998)"));
}

TEST(IccProfile, RoleCheckTakesOnlyRGBColourProfiles)
{
    struct Case
    {
        const char* name;
        IccProfile profile;
        bool rgb;
        bool usable;
    };
    const std::vector<Case> cases = {
        {"built-in sRGB", IccProfile::BuiltInSRGB(), true, true},
        {"Adobe RGB file", IccProfile::OpenFile(WorkingSpaceFile(CheckerStrings::kAdobeRGBName())), true, true},
        {"Lab identity", IccProfile::BuiltInLab2(), false, false},
        {"grey", GrayProfile(), false, false},
        {"CMYK link", CmykProfile(), false, false},
        {"nothing", IccProfile(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.profile.IsRGB(), c.rgb);
        EXPECT_EQ(c.profile.IsUsableAsRGBSpace(), c.usable);
    }
    EXPECT_TRUE(IccProfile::BuiltInLab2().ColourSpace() == cmsSigLabData);
}

TEST(IccTransform, NothingRunsNothing)
{
    const IccTransform none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(none.InputFormat(), 0u);
    EXPECT_EQ(none.OutputFormat(), 0u);
    double in[3] = {1, 2, 3};
    double out[3] = {4, 5, 6};
    // A null transform reports failure and does not touch the output, so a caller keeps whatever
    // was there before.
    EXPECT_FALSE(none.Apply(in, out, 1));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 6);
    EXPECT_TRUE(IccTransform::Adopt(nullptr).IsNull());
}

TEST(IccTransform, OutlivesTheProfilesItWasMadeFrom)
{
    IccTransform transform;
    {
        const IccProfile srgb = IccProfile::BuiltInSRGB();
        const IccProfile lab = IccProfile::BuiltInLab2();
        // lcms2 takes what it needs from the profiles while it builds the transform, so both may
        // close at the end of this scope.
        transform = IccTransform::Adopt(
            cmsCreateTransform(srgb.Handle(), TYPE_RGB_DBL, lab.Handle(), TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0));
    }
    ASSERT_FALSE(transform.IsNull());
    EXPECT_EQ(transform.InputFormat(), static_cast<uint32_t>(TYPE_RGB_DBL));
    EXPECT_EQ(transform.OutputFormat(), static_cast<uint32_t>(TYPE_Lab_DBL));
    const double white[3] = {1, 1, 1};
    double lab[3] = {};
    EXPECT_TRUE(transform.Apply(white, lab, 1));
    // TYPE_RGB_DBL runs from 0 to 1 and TYPE_Lab_DBL gives L from 0 to 100, so RGB white must land
    // on L 100.
    EXPECT_NEAR(lab[0], 100.0, 0.01);
}
