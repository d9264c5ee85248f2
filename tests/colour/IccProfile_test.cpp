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

IccProfile grayProfile()
{
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 2.2);
    IccProfile profile = IccProfile::adopt(cmsCreateGrayProfile(cmsD50_xyY(), gamma));
    cmsFreeToneCurve(gamma);
    return profile;
}

IccProfile cmykProfile()
{
    // An ink-limiting link is the simplest CMYK profile lcms2 can build.
    return IccProfile::adopt(cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300));
}

} // namespace

TEST(IccProfile, NothingIsNull)
{
    const IccProfile none;
    EXPECT_TRUE(none.isNull());
    EXPECT_FALSE(none);
    EXPECT_EQ(none.handle(), nullptr);
    EXPECT_EQ(none.colourSpace(), 0u);
    EXPECT_EQ(none.deviceClass(), 0u);
    EXPECT_FALSE(none.isRGB());
    EXPECT_FALSE(none.isUsableAsRGBSpace());
    EXPECT_TRUE(none.description().isEmpty());
    EXPECT_TRUE(IccProfile::adopt(nullptr).isNull());
}

TEST(IccProfile, CopiesShareOneProfile)
{
    IccProfile first = IccProfile::builtInSRGB();
    IccProfile second = first;
    EXPECT_TRUE(second.isSameProfile(first));
    EXPECT_EQ(second.handle(), first.handle());
    first = IccProfile();
    // The copy still holds a working profile after the first holder let go.
    EXPECT_TRUE(second.isRGB());
    EXPECT_FALSE(second.isSameProfile(IccProfile::builtInSRGB()));
}

TEST(IccProfile, UnreadableSourcesGiveNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray good = TestFiles::Read(workingSpaceFile(CheckerStrings::kAdobeRGBName()));
    ASSERT_FALSE(good.isEmpty());

    QFile garbage(dir.filePath(QStringLiteral("garbage.icc")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is no ICC profile at all, only some text of no use");
    garbage.close();

    EXPECT_TRUE(IccProfile::openFile(QString()).isNull());
    EXPECT_TRUE(IccProfile::openFile(dir.filePath(QStringLiteral("missing.icc"))).isNull());
    EXPECT_TRUE(IccProfile::openFile(dir.path()).isNull());
    EXPECT_TRUE(IccProfile::openFile(garbage.fileName()).isNull());
    EXPECT_TRUE(IccProfile::openMemory(QByteArray()).isNull());
    EXPECT_TRUE(IccProfile::openMemory(QByteArray("nonsense")).isNull());
    EXPECT_TRUE(IccProfile::openMemory(good.left(100)).isNull());
    EXPECT_FALSE(IccProfile::openMemory(good).isNull());
}

TEST(IccProfile, OpensFileNamesWithSpacesAndParentheses)
{
    const IccProfile adobe = IccProfile::openFile(workingSpaceFile(CheckerStrings::kAdobeRGBName()));
    ASSERT_FALSE(adobe.isNull());
    EXPECT_EQ(adobe.description(), QStringLiteral("Adobe RGB (1998)"));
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
        {"built-in sRGB", IccProfile::builtInSRGB(), true, true},
        {"Adobe RGB file", IccProfile::openFile(workingSpaceFile(CheckerStrings::kAdobeRGBName())), true, true},
        {"Lab identity", IccProfile::builtInLab2(), false, false},
        {"grey", grayProfile(), false, false},
        {"CMYK link", cmykProfile(), false, false},
        {"nothing", IccProfile(), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.profile.isRGB(), c.rgb);
        EXPECT_EQ(c.profile.isUsableAsRGBSpace(), c.usable);
    }
    EXPECT_TRUE(IccProfile::builtInLab2().isLab());
}

TEST(IccTransform, NothingRunsNothing)
{
    const IccTransform none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.inputFormat(), 0u);
    EXPECT_EQ(none.outputFormat(), 0u);
    double in[3] = {1, 2, 3};
    double out[3] = {4, 5, 6};
    EXPECT_FALSE(none.apply(in, out, 1));
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 5);
    EXPECT_EQ(out[2], 6);
    EXPECT_TRUE(IccTransform::adopt(nullptr).isNull());
}

TEST(IccTransform, OutlivesTheProfilesItWasMadeFrom)
{
    IccTransform transform;
    {
        const IccProfile srgb = IccProfile::builtInSRGB();
        const IccProfile lab = IccProfile::builtInLab2();
        transform = IccTransform::adopt(
            cmsCreateTransform(srgb.handle(), TYPE_RGB_DBL, lab.handle(), TYPE_Lab_DBL, INTENT_PERCEPTUAL, 0));
    }
    ASSERT_FALSE(transform.isNull());
    EXPECT_EQ(transform.inputFormat(), static_cast<uint32_t>(TYPE_RGB_DBL));
    EXPECT_EQ(transform.outputFormat(), static_cast<uint32_t>(TYPE_Lab_DBL));
    const double white[3] = {1, 1, 1};
    double lab[3] = {};
    EXPECT_TRUE(transform.apply(white, lab, 1));
    EXPECT_NEAR(lab[0], 100.0, 0.01);
}
