/*
 * Checks generated ICC profiles by two routes: some tests open a file through IccProfile and read
 * its tags with lcms2 in this process, others send colours through transicc in a separate one. The
 * expected side is mostly literal numbers, with tolerances that leave room for the rounding of ICC
 * fixed-point values. RunTransicc returns an empty optional when the tool is missing or fails, so
 * each test asserts the answer before it looks inside.
 */
#include "TransiccRunner.h"

#include "colour/IccProfile.h"
#include "colour/WorkingSpaces.h"
#include "foundation/CheckerStrings.h"

#include <QFileInfo>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <utility>
#include <vector>

// The four profiles the build makes into Support/Resources/Defs, checked
// against the colour spaces' published facts and against lcms2's own
// calculator reading the files.

namespace {

QString TextTag(const IccProfile& profile, cmsInfoType info)
{
    char text[256] = {};
    cmsGetProfileInfoASCII(profile.Handle(), info, "en", "US", text, sizeof(text));
    return QString::fromLatin1(text);
}

struct ProfileFile
{
    QString name;
    uint32_t deviceClass;
    uint32_t colourSpace;
    uint32_t connectionSpace;
    const char* description;
};

// The three RGB profiles are display profiles that connect through XYZ. The Lab one is an abstract
// profile with Lab on both sides, so it has no device colours at all. The last column is the text
// stored inside the profile, which need not match the file name.
const std::vector<ProfileFile> kProfileFiles = {
    {CheckerStrings::kAdobeRGBName(), cmsSigDisplayClass, cmsSigRgbData, cmsSigXYZData, "Adobe RGB (1998)"},
    {CheckerStrings::kLabIDProfileName(), cmsSigAbstractClass, cmsSigLabData, cmsSigLabData, "Lab D50"},
    {kProPhotoRGBFileName, cmsSigDisplayClass, cmsSigRgbData, cmsSigXYZData, "ProPhoto RGB"},
    {kSRGBFileName, cmsSigDisplayClass, cmsSigRgbData, cmsSigXYZData, "sRGB IEC61966-2.1"},
};

} // namespace

TEST(WorkingSpaceProfiles, EachFileIsAProfileOfItsKind)
{
    for (const ProfileFile& f : kProfileFiles) {
        SCOPED_TRACE(f.name.toStdString());
        const QString path = WorkingSpaceFile(f.name);
        // Asked first so that a file the build did not make is told apart from one that exists but
        // does not open as a profile.
        ASSERT_TRUE(QFileInfo(path).isFile());
        const IccProfile profile = IccProfile::OpenFile(path);
        ASSERT_FALSE(profile.IsNull());
        EXPECT_EQ(profile.DeviceClass(), f.deviceClass);
        EXPECT_EQ(profile.ColourSpace(), f.colourSpace);
        EXPECT_EQ(profile.ConnectionSpace(), f.connectionSpace);
        EXPECT_EQ(profile.Description(), QString::fromLatin1(f.description));
        EXPECT_FALSE(TextTag(profile, cmsInfoCopyright).isEmpty());
    }
}

TEST(WorkingSpaceProfiles, RGBFilesServeAsRGBSpacesAndLabDoesNot)
{
    EXPECT_TRUE(IccProfile::OpenFile(WorkingSpaceFile(CheckerStrings::kAdobeRGBName())).IsUsableAsRGBSpace());
    EXPECT_TRUE(IccProfile::OpenFile(WorkingSpaceFile(kProPhotoRGBFileName)).IsUsableAsRGBSpace());
    EXPECT_TRUE(IccProfile::OpenFile(WorkingSpaceFile(kSRGBFileName)).IsUsableAsRGBSpace());
    // This file does open, as the test above shows; it is refused because its data are Lab, not
    // RGB.
    EXPECT_FALSE(IccProfile::OpenFile(WorkingSpaceFile(CheckerStrings::kLabIDProfileName())).IsUsableAsRGBSpace());
}

TEST(WorkingSpaceProfiles, LabFileIsTheD50Identity)
{
    const QString lab = WorkingSpaceFile(CheckerStrings::kLabIDProfileName());
    // Neutral colours alone would not notice a and b being swapped or negated. {50, 20, -30} and
    // {73.5, -60, 90} would, and they also have chroma in different directions.
    const std::vector<Triple> colours = {{0, 0, 0}, {50, 20, -30}, {100, 0, 0}, {73.5, -60, 90}};
    const auto answers = RunTransicc(lab, QStringLiteral("*Lab2"), colours);
    ASSERT_TRUE(answers) << "transicc (liblcms2-utils) is needed";
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR((*answers)[i][k], colours[i][k], 0.001) << i;
}

// rXYZ, gXYZ and bXYZ as the colour spaces' reference ICC profiles publish
// them: Adobe's "AdobeRGB1998.icc", the sRGB IEC61966-2.1 profile of HP and
// Microsoft, and Kodak's ProPhoto (ROMM) profile; all adapted to D50.
struct Colorant
{
    QString file;
    cmsTagSignature tag;
    // On a scale where white has Y = 1, so the three Y values of one space add up to 1: 0.31111 +
    // 0.62567 + 0.06322 for Adobe RGB.
    double X, Y, Z;
};

TEST(WorkingSpaceProfiles, ColorantsMatchThePublishedProfiles)
{
    const std::vector<Colorant> colorants = {
        {CheckerStrings::kAdobeRGBName(), cmsSigRedColorantTag, 0.60974, 0.31111, 0.01947},
        {CheckerStrings::kAdobeRGBName(), cmsSigGreenColorantTag, 0.20528, 0.62567, 0.06087},
        {CheckerStrings::kAdobeRGBName(), cmsSigBlueColorantTag, 0.14919, 0.06322, 0.74457},
        {kSRGBFileName, cmsSigRedColorantTag, 0.4361, 0.2225, 0.0139},
        {kSRGBFileName, cmsSigGreenColorantTag, 0.3851, 0.7169, 0.0971},
        {kSRGBFileName, cmsSigBlueColorantTag, 0.1431, 0.0606, 0.7141},
        {kProPhotoRGBFileName, cmsSigRedColorantTag, 0.7977, 0.2880, 0.0000},
        {kProPhotoRGBFileName, cmsSigGreenColorantTag, 0.1352, 0.7119, 0.0000},
        {kProPhotoRGBFileName, cmsSigBlueColorantTag, 0.0313, 0.0001, 0.8249},
    };
    for (const Colorant& c : colorants) {
        // The tag is shown as the decimal value of its four-byte signature.
        SCOPED_TRACE(c.file.toStdString() + " tag " + std::to_string(c.tag));
        const IccProfile profile = IccProfile::OpenFile(WorkingSpaceFile(c.file));
        ASSERT_FALSE(profile.IsNull());
        // lcms2 keeps ownership of what cmsReadTag returns. The pointer is valid only while
        // `profile` is open, that is within this pass of the loop, and must not be freed.
        const auto* xyz = static_cast<const cmsCIEXYZ*>(cmsReadTag(profile.Handle(), c.tag));
        ASSERT_NE(xyz, nullptr);
        // The room of 0.0005 covers a table given to four decimals as well as the file's own
        // rounding to 1/65536.
        EXPECT_NEAR(xyz->X, c.X, 0.0005);
        EXPECT_NEAR(xyz->Y, c.Y, 0.0005);
        EXPECT_NEAR(xyz->Z, c.Z, 0.0005);
    }
}

TEST(WorkingSpaceProfiles, ToneCurvesHaveThePublishedGamma)
{
    // Adobe RGB (1998): 563/256 = 2.19921875; ProPhoto RGB: 1.8. ICC
    // numbers have 16 fraction bits, so 1.8 is kept to within 2^-16.
    const std::vector<std::pair<QString, double>> cases = {
        {CheckerStrings::kAdobeRGBName(), 2.19921875},
        {kProPhotoRGBFileName, 1.8},
    };
    for (const auto& [file, gamma] : cases) {
        SCOPED_TRACE(file.toStdString());
        const IccProfile profile = IccProfile::OpenFile(WorkingSpaceFile(file));
        for (cmsTagSignature tag : {cmsSigRedTRCTag, cmsSigGreenTRCTag, cmsSigBlueTRCTag}) {
            const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile.Handle(), tag));
            ASSERT_NE(curve, nullptr);
            // A pure power law, not a table that only comes close to one.
            ASSERT_EQ(cmsGetToneCurveParametricType(curve), 1);
            // For type 1 the first parameter is the exponent. 1.8 * 65536 is 117964.8, stored as
            // 117965, which reads back as about 1.800003 and passes. The shorter ICC form with 8
            // fraction bits would hold 461/256 = 1.80078 and fail.
            EXPECT_NEAR(cmsGetToneCurveParams(curve)[0], gamma, 1.0 / 65536);
        }
    }
}

TEST(WorkingSpaceProfiles, SRGBCurveGivesTheStandardsLinearValues)
{
    // Linear values of IEC 61966-2.1 at a few encoded values; the curve's
    // parameters are ICC numbers with 16 fraction bits, good to about 1e-5.
    struct Point
    {
        double encoded;
        double linear;
    };
    // The points lie on both parts of the curve. Up to 0.04045 it is a straight line, 0.04045 /
    // 12.92 = 0.0031308; above that it is a power, ((0.5 + 0.055) / 1.055) ^ 2.4 = 0.21404 for
    // 0.5. The point at the joint would show two parts that do not meet.
    const std::vector<Point> points = {
        {0.0, 0.0}, {0.02, 0.0015480}, {0.04045, 0.0031308}, {0.2, 0.0331048},
        {0.5, 0.2140411}, {0.8, 0.6038273}, {1.0, 1.0},
    };
    const IccProfile profile = IccProfile::OpenFile(WorkingSpaceFile(kSRGBFileName));
    const auto* curve = static_cast<const cmsToneCurve*>(cmsReadTag(profile.Handle(), cmsSigGreenTRCTag));
    ASSERT_NE(curve, nullptr);
    for (const Point& p : points)
        EXPECT_NEAR(cmsEvalToneCurveFloat(curve, static_cast<cmsFloat32Number>(p.encoded)), p.linear, 1e-5)
            << p.encoded;
}

TEST(WorkingSpaceProfiles, WhiteIsLabWhiteAndBlackIsLabBlack)
{
    for (const QString& name : {CheckerStrings::kAdobeRGBName(), kProPhotoRGBFileName, kSRGBFileName}) {
        SCOPED_TRACE(name.toStdString());
        // The answers come back in the order of the input, so index 0 is white and index 1 is
        // black. ICC profiles describe colours relative to D50, which is why device white lands on
        // Lab 100, 0, 0 and not on the tint of the space's own white.
        const auto answers = RunTransicc(WorkingSpaceFile(name), QStringLiteral("*Lab2"),
                                         {{255, 255, 255}, {0, 0, 0}});
        ASSERT_TRUE(answers) << "transicc (liblcms2-utils) is needed";
        EXPECT_NEAR((*answers)[0][0], 100.0, 0.01);
        EXPECT_NEAR((*answers)[0][1], 0.0, 0.01);
        EXPECT_NEAR((*answers)[0][2], 0.0, 0.01);
        EXPECT_NEAR((*answers)[1][0], 0.0, 0.01);
        EXPECT_NEAR((*answers)[1][1], 0.0, 0.01);
        EXPECT_NEAR((*answers)[1][2], 0.0, 0.01);
    }
}

TEST(WorkingSpaceProfiles, AdobeRGBPrimariesHaveThePublishedLab)
{
    // The Lab of each full primary is the CIELAB of the published colorant
    // (D50 white), since the curves map 255 to 1.
    const QString adobe = WorkingSpaceFile(CheckerStrings::kAdobeRGBName());
    const std::vector<Triple> primaries = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // In the same order as `primaries`, because the loop pairs the two lists by index.
    const std::vector<cmsCIEXYZ> published = {
        {0.60974, 0.31111, 0.01947}, {0.20528, 0.62567, 0.06087}, {0.14919, 0.06322, 0.74457}};
    const auto answers = RunTransicc(adobe, QStringLiteral("*Lab2"), primaries);
    ASSERT_TRUE(answers) << "transicc (liblcms2-utils) is needed";
    for (size_t i = 0; i < primaries.size(); ++i) {
        cmsCIELab expected;
        cmsXYZ2Lab(cmsD50_XYZ(), &expected, &published[i]);
        // a and b get twice the room of L: CIELAB multiplies differences by 500 and 200 for them
        // but by 116 for L, so the same small rounding in XYZ grows more.
        EXPECT_NEAR((*answers)[i][0], expected.L, 0.05) << i;
        EXPECT_NEAR((*answers)[i][1], expected.a, 0.1) << i;
        EXPECT_NEAR((*answers)[i][2], expected.b, 0.1) << i;
    }
}

TEST(WorkingSpaceProfiles, SRGBRedHasItsPublishedLab)
{
    // sRGB (255, 0, 0) in CIELAB with D50 white, Bradford adaptation.
    const auto answers = RunTransicc(WorkingSpaceFile(kSRGBFileName), QStringLiteral("*Lab2"), {{255, 0, 0}});
    ASSERT_TRUE(answers) << "transicc (liblcms2-utils) is needed";
    // The expected values are literals, so unlike the Adobe RGB check above nothing on this side
    // is computed by lcms2.
    EXPECT_NEAR((*answers)[0][0], 54.29, 0.02);
    EXPECT_NEAR((*answers)[0][1], 80.81, 0.05);
    EXPECT_NEAR((*answers)[0][2], 69.89, 0.05);
}

TEST(WorkingSpaceProfiles, SRGBFileAgreesWithLcmsBuiltInSRGB)
{
    const std::vector<Triple> colours = {{255, 0, 0},   {0, 255, 0},   {0, 0, 255},     {128, 128, 128},
                                         {10, 10, 10},  {200, 150, 30}, {30, 90, 220},  {255, 255, 255}};
    // Both runs end in the same Lab space, so what differs between them comes from the source
    // profile alone.
    const auto ours = RunTransicc(WorkingSpaceFile(kSRGBFileName), QStringLiteral("*Lab2"), colours);
    const auto builtIn = RunTransicc(QStringLiteral("*sRGB"), QStringLiteral("*Lab2"), colours);
    ASSERT_TRUE(ours && builtIn) << "transicc (liblcms2-utils) is needed";
    for (size_t i = 0; i < colours.size(); ++i) {
        const double dL = (*ours)[i][0] - (*builtIn)[i][0];
        const double da = (*ours)[i][1] - (*builtIn)[i][1];
        const double db = (*ours)[i][2] - (*builtIn)[i][2];
        // The length of the Lab difference limits the three channels together: 0.03 off in each
        // gives 0.052 and fails, although each channel alone would be within 0.05.
        EXPECT_LT(std::sqrt(dL * dL + da * da + db * db), 0.05) << i;
    }
}
