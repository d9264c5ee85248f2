#include "colour/PictureConversion.h"

#include "colour/IccProfile.h"
#include "colour/IccTransform.h"

#include "support/NoNewThreads.h"
#include "support/ProfileBytes.h"

#include <gtest/gtest.h>

#include <lcms2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

QByteArray LabBytes()
{
    return ProfileBytes::Saved(cmsCreateLab4Profile(nullptr));
}

// An RGB to RGB device link: RGB data, but of the link class.
QByteArray DeviceLinkBytes()
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    cmsHTRANSFORM transform = cmsCreateTransform(srgb, TYPE_RGB_8, srgb, TYPE_RGB_8, INTENT_PERCEPTUAL, 0);
    cmsHPROFILE link = cmsTransform2DeviceLink(transform, 4.3, 0);
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    return ProfileBytes::Saved(link);
}

// Deterministic noise, so that a failure can be replayed.
QByteArray NoiseBytes()
{
    QByteArray bytes(2000, '\0');
    quint32 state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = char(state >> 24);
    }
    return bytes;
}

// Noise behind a header that claims to be an RGB display profile.
QByteArray NoiseBehindHeader()
{
    QByteArray bytes = ProfileBytes::SRGB().left(128);
    bytes += NoiseBytes();
    const quint32 size = quint32(bytes.size());
    bytes[0] = char(size >> 24);
    bytes[1] = char(size >> 16);
    bytes[2] = char(size >> 8);
    bytes[3] = char(size);
    return bytes;
}

// A picture whose width is not a multiple of four, with every pixel different.
QImage TestPicture(int width = 13, int height = 7)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 19 + y * 7) % 256, (x * 5 + y * 37 + 60) % 256, (255 - x * 17 - y * 3) & 0xff));
    }
    return picture;
}

// The display colour of each pixel as lcms2 gives it for the same chain, one
// pixel at a time from plain RGB bytes.
std::vector<QRgb> ExpectedColours(const QImage& picture, const QByteArray& embedded)
{
    cmsHPROFILE source = cmsOpenProfileFromMem(embedded.constData(), cmsUInt32Number(embedded.size()));
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    // In double precision and without lcms2's 8-bit shortcuts: the exact
    // colours, rounded once at the end.
    cmsHTRANSFORM transform = cmsCreateTransform(source, TYPE_RGB_DBL, srgb, TYPE_RGB_DBL,
                                                 INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    auto level = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    std::vector<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            const double in[3] = {qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0};
            double out[3] = {};
            cmsDoTransform(transform, in, out, 1);
            colours.push_back(qRgb(level(out[0]), level(out[1]), level(out[2])));
        }
    }
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgb);
    cmsCloseProfile(source);
    return colours;
}

int ChannelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

bool SamePixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y))
                return false;
        }
    }
    return true;
}

// Every word of an RGB32 picture must have 0xff in its top byte.
bool AllOpaque(const QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const quint32*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((row[x] >> 24) != 0xffu)
                return false;
        }
    }
    return true;
}

// Converts `original` from `embedded` to `to` where it lies (a picture of
// its own) and into new pixels (one that shares its pixels): both must come
// out as `expected`, and a shared original must stay as it was. Converted
// on to a display in the same pass, the picture must come out the same, and
// the shown picture as the converted one converted on its own.
void ExpectConvertedBothWays(const QImage& original, const QByteArray& embedded, const IccProfile& to,
                             const QImage& expected)
{
    const IccProfile display = IccProfile::OpenMemory(ProfileBytes::ProPhoto());
    QImage expectedShown = expected.copy();
    ASSERT_EQ(ConvertPictureToDisplay(expectedShown, to, display), PictureConversionResult::Converted);
    for (const bool toDisplay : {false, true}) {
        for (const bool shared : {false, true}) {
            SCOPED_TRACE(std::string(shared ? "shared" : "its own") + (toDisplay ? ", with the display" : ""));
            QImage picture = original.copy();
            const QImage other = shared ? picture : QImage();
            QImage shown;
            ASSERT_EQ(toDisplay ? ConvertPictureToWorkingSpaceAndDisplay(picture, embedded, to, display, shown)
                                : ConvertPictureToWorkingSpace(picture, embedded, to),
                      PictureConversionResult::Converted);
            EXPECT_TRUE(SamePixels(picture, expected));
            EXPECT_TRUE(AllOpaque(picture));
            if (toDisplay) {
                EXPECT_TRUE(SamePixels(shown, expectedShown));
                EXPECT_TRUE(AllOpaque(shown));
            }
            if (shared) {
                EXPECT_TRUE(SamePixels(other, original));
            }
        }
    }
}

TEST(PictureConversion, TaggedPictureGetsTheColoursLcmsGivesPixelByPixel)
{
    const QByteArray embedded = ProfileBytes::ProPhoto();
    const QImage original = TestPicture();
    QImage picture = original;
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    ASSERT_EQ(ConvertPictureToWorkingSpace(picture, embedded, srgb), PictureConversionResult::Converted);
    ASSERT_EQ(picture.size(), original.size());
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_TRUE(AllOpaque(picture));

    const std::vector<QRgb> expected = ExpectedColours(original, embedded);
    int changed = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb want = expected[size_t(y * picture.width() + x)];
            EXPECT_LE(ChannelDistance(picture.pixel(x, y), want), 1) << "pixel " << x << "," << y;
            changed += original.pixel(x, y) != picture.pixel(x, y);
        }
    }
    // ProPhoto and sRGB differ in primaries and tone curve: most pixels move.
    EXPECT_GT(changed, picture.width() * picture.height() / 2);
}

TEST(PictureConversion, LargePictureConvertsAsItsRowsDoOneByOne)
{
    // Large enough to be shared among four threads (over half a million
    // pixels), converted where it lies when it is its own and into new pixels
    // when it shares them: neither may change a value, and a shared original
    // stays as it was. Nor may it when no thread can be started.
    const QByteArray embedded = ProfileBytes::ProPhoto();
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    const QImage original = TestPicture(1201, 503);
    QImage expected(original.size(), QImage::Format_RGB32);
    for (int y = 0; y < original.height(); ++y) {
        QImage row = original.copy(0, y, original.width(), 1);
        ASSERT_EQ(ConvertPictureToWorkingSpace(row, embedded, srgb), PictureConversionResult::Converted);
        std::memcpy(expected.scanLine(y), row.constScanLine(0), size_t(original.width()) * 4);
    }
    ExpectConvertedBothWays(original, embedded, srgb, expected);
    // On a machine out of threads the converting thread does it all.
    NoNewThreads alone;
    if (alone.IsActive()) {
        SCOPED_TRACE("no thread to be had");
        ExpectConvertedBothWays(original, embedded, srgb, expected);
    }
}

TEST(PictureConversion, RepeatedColoursComeOutAsLcmsConvertsEachPixel)
{
    // Colours converted once are kept and not converted again. A picture of
    // 65536 different colours, four times as many as can be kept, each
    // repeated at random places (so that kept colours are pushed out by
    // others and come back), plus long runs of one colour: every pixel must
    // be what lcms2 itself makes of it, whether the picture is converted
    // where it lies or into new pixels.
    const QByteArray embedded = ProfileBytes::ProPhoto();
    const IccProfile source = IccProfile::OpenMemory(embedded);
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    std::vector<quint32> palette(65536);
    quint32 state = 987654321;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    for (quint32& colour : palette)
        colour = 0xff000000u | (next() >> 8);
    QImage original(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < original.height(); ++y) {
        auto* row = reinterpret_cast<quint32*>(original.scanLine(y));
        for (int x = 0; x < original.width(); ++x)
            row[x] = y % 7 == 3 ? palette[size_t(y)] : palette[next() >> 16];
    }

    QImage expected(original.size(), QImage::Format_RGB32);
    const IccTransform direct = IccTransform::ForRGB32(source, srgb, cmsFLAGS_NOCACHE | cmsFLAGS_COPY_ALPHA);
    ASSERT_TRUE(direct);
    for (int y = 0; y < original.height(); ++y)
        ASSERT_TRUE(direct.Apply(original.constScanLine(y), expected.scanLine(y), quint32(original.width())));

    ExpectConvertedBothWays(original, embedded, srgb, expected);
}

TEST(PictureConversion, ProPhotoGreyBecomesTheSRGBGreyOfTheSameLuminance)
{
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    for (const int level : {0, 32, 64, 128, 200, 255}) {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.fill(qRgb(level, level, level));
        ASSERT_EQ(ConvertPictureToWorkingSpace(picture, ProfileBytes::ProPhoto(), srgb),
                  PictureConversionResult::Converted);
        // Luminance of a ProPhoto grey (gamma 1.8), encoded with the sRGB
        // tone curve of IEC 61966-2.1.
        const double luminance = std::pow(level / 255.0, 1.8);
        const double encoded = luminance <= 0.0031308 ? 12.92 * luminance
                                                      : 1.055 * std::pow(luminance, 1 / 2.4) - 0.055;
        const QRgb pixel = picture.pixel(2, 1);
        EXPECT_NEAR(qRed(pixel), encoded * 255, 2.0) << "level " << level;
        EXPECT_LE(std::abs(qRed(pixel) - qGreen(pixel)), 1) << "level " << level;
        EXPECT_LE(std::abs(qBlue(pixel) - qGreen(pixel)), 1) << "level " << level;
    }
}

TEST(PictureConversion, SameProfileEverywhereKeepsThePixels)
{
    const QImage original = TestPicture(17, 9);
    QImage picture = original;
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    ASSERT_EQ(ConvertPictureToWorkingSpace(picture, ProfileBytes::SRGB(), srgb), PictureConversionResult::Converted);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            EXPECT_LE(ChannelDistance(picture.pixel(x, y), original.pixel(x, y)), 1) << x << "," << y;
    }
}

TEST(PictureConversion, RowsLongerThanTheirPixelsAreSteppedOver)
{
    constexpr int width = 13;
    constexpr int height = 5;
    constexpr int bytesPerLine = width * 4 + 12;
    const QImage packed = TestPicture(width, height);
    // The same pixels in memory whose rows carry 12 bytes of junk at the end.
    std::vector<uchar> memory(size_t(bytesPerLine * height), 0x5a);
    for (int y = 0; y < height; ++y)
        std::memcpy(memory.data() + y * bytesPerLine, packed.constScanLine(y), size_t(width * 4));
    QImage padded(memory.data(), width, height, bytesPerLine, QImage::Format_RGB32);

    QImage fromPacked = packed;
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    ASSERT_EQ(ConvertPictureToWorkingSpace(fromPacked, ProfileBytes::ProPhoto(), srgb),
              PictureConversionResult::Converted);
    ASSERT_EQ(ConvertPictureToWorkingSpace(padded, ProfileBytes::ProPhoto(), srgb), PictureConversionResult::Converted);
    EXPECT_TRUE(SamePixels(padded, fromPacked));
    EXPECT_TRUE(AllOpaque(padded));
}

TEST(PictureConversion, PictureOfAnotherFormatComesBackAsRGB32)
{
    QImage picture = TestPicture().convertToFormat(QImage::Format_ARGB32);
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    ASSERT_EQ(ConvertPictureToWorkingSpace(picture, ProfileBytes::SRGB(), srgb), PictureConversionResult::Converted);
    EXPECT_EQ(picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(picture.size(), TestPicture().size());
}

struct UnchangedCase
{
    const char* name;
    // The profile embedded in the photo; nullptr: the case is about the
    // second step, from the working space to the display.
    QByteArray (*embedded)();
    bool withWorkingSpace;
    QByteArray (*display)(); // nullptr: no display profile
};

void PrintTo(const UnchangedCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnconvertiblePicture : public ::testing::TestWithParam<UnchangedCase>
{
};

TEST_P(UnconvertiblePicture, StaysAsItWas)
{
    const UnchangedCase& c = GetParam();
    const QImage original = TestPicture();
    QImage picture = original;
    const uchar* pixelsBefore = picture.constBits();
    const IccProfile workingSpace = c.withWorkingSpace ? IccProfile::BuiltInSRGB() : IccProfile();
    const IccProfile display = c.display ? IccProfile::OpenMemory(c.display()) : IccProfile();
    const PictureConversionResult result = c.embedded
                                               ? ConvertPictureToWorkingSpace(picture, c.embedded(), workingSpace)
                                               : ConvertPictureToDisplay(picture, workingSpace, display);
    EXPECT_EQ(result, PictureConversionResult::Unchanged);
    EXPECT_EQ(picture.constBits(), pixelsBefore) << "the caller's picture was replaced";
    EXPECT_TRUE(SamePixels(picture, original));
    if (!c.embedded)
        return;
    // Nor does it change on the way to the display, which gets nothing.
    QImage shown = original;
    EXPECT_EQ(ConvertPictureToWorkingSpaceAndDisplay(picture, c.embedded(), workingSpace, display, shown),
              PictureConversionResult::Unchanged);
    EXPECT_EQ(picture.constBits(), pixelsBefore);
    EXPECT_TRUE(shown.isNull());
}

TEST(PictureConversion, APhotoForADisplayWithoutConversionIsConvertedAlone)
{
    // No display profile, or one that cannot stand for RGB: the photo still
    // reaches the working space, and nothing is made for the display.
    const QImage original = TestPicture();
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    QImage expected = original;
    ASSERT_EQ(ConvertPictureToWorkingSpace(expected, ProfileBytes::ProPhoto(), srgb),
              PictureConversionResult::Converted);
    for (const IccProfile& display : {IccProfile(), IccProfile::OpenMemory(ProfileBytes::Grey())}) {
        QImage picture = original;
        QImage shown = original;
        EXPECT_EQ(ConvertPictureToWorkingSpaceAndDisplay(picture, ProfileBytes::ProPhoto(), srgb, display, shown),
                  PictureConversionResult::Converted);
        EXPECT_TRUE(SamePixels(picture, expected));
        EXPECT_TRUE(shown.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(
    PictureConversion, UnconvertiblePicture,
    ::testing::Values(UnchangedCase{"NoEmbeddedProfile", [] { return QByteArray(); }, true, ProfileBytes::SRGB},
                      UnchangedCase{"Noise", NoiseBytes, true, ProfileBytes::SRGB},
                      UnchangedCase{"NoiseBehindValidHeader", NoiseBehindHeader, true, ProfileBytes::SRGB},
                      UnchangedCase{"HeaderOnly", [] { return ProfileBytes::SRGB().left(128); }, true, ProfileBytes::SRGB},
                      UnchangedCase{"HalfAProfile", [] { return ProfileBytes::ProPhoto().left(ProfileBytes::ProPhoto().size() / 2); },
                                    true, ProfileBytes::SRGB},
                      UnchangedCase{"GreyEmbedded", ProfileBytes::Grey, true, ProfileBytes::SRGB},
                      UnchangedCase{"LabEmbedded", LabBytes, true, ProfileBytes::SRGB},
                      UnchangedCase{"DeviceLinkEmbedded", DeviceLinkBytes, true, ProfileBytes::SRGB},
                      UnchangedCase{"NoDisplayProfile", nullptr, true, nullptr},
                      UnchangedCase{"GreyDisplayProfile", nullptr, true, ProfileBytes::Grey},
                      UnchangedCase{"NoWorkingSpace", ProfileBytes::ProPhoto, false, ProfileBytes::SRGB}),
    [](const ::testing::TestParamInfo<UnchangedCase>& info) { return info.param.name; });

TEST(PictureConversion, NullPictureStaysNull)
{
    QImage picture;
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    EXPECT_EQ(ConvertPictureToWorkingSpace(picture, ProfileBytes::SRGB(), srgb), PictureConversionResult::Unchanged);
    EXPECT_TRUE(picture.isNull());
}

TEST(PictureConversion, EveryTruncationOfAProfileIsSafe)
{
    const QByteArray whole = ProfileBytes::ProPhoto();
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    const QImage original = TestPicture();
    for (qsizetype length = 1; length < whole.size(); ++length) {
        QImage picture = original;
        const PictureConversionResult result =
            ConvertPictureToWorkingSpace(picture, whole.left(length), srgb);
        EXPECT_NE(result, PictureConversionResult::ApplyFailed) << length;
        if (result == PictureConversionResult::Unchanged)
            EXPECT_TRUE(SamePixels(picture, original)) << length;
        else
            EXPECT_EQ(picture.size(), original.size()) << length;
    }
}

quint32 BigEndianAt(const QByteArray& bytes, qsizetype offset)
{
    return (quint32(quint8(bytes[offset])) << 24) | (quint32(quint8(bytes[offset + 1])) << 16)
        | (quint32(quint8(bytes[offset + 2])) << 8) | quint32(quint8(bytes[offset + 3]));
}

// Where damage hurts a reader most (ICC.1 section 7): the header's size,
// class, colour space, connection space and magic number, the tag count, each
// tag's offset and size, and each tag's type signature and contents. Every
// build of the four-profile transform costs lcms2 tens of milliseconds, so
// these stand for every byte.
std::vector<qsizetype> SensitiveOffsets(const QByteArray& profile)
{
    std::vector<qsizetype> offsets = {0, 3, 12, 15, 16, 19, 20, 23, 36, 39, 128, 131};
    const quint32 tagCount = BigEndianAt(profile, 128);
    for (quint32 i = 0; i < tagCount; ++i) {
        const qsizetype entry = 132 + qsizetype(i) * 12;
        const qsizetype tagOffset = qsizetype(BigEndianAt(profile, entry + 4));
        const qsizetype tagSize = qsizetype(BigEndianAt(profile, entry + 8));
        offsets.insert(offsets.end(), {entry + 4, entry + 7, entry + 8, entry + 11, tagOffset,
                                       tagOffset + 8, tagOffset + tagSize / 2, tagOffset + tagSize - 1});
    }
    return offsets;
}

TEST(PictureConversion, DamageWhereItHurtsIsSafe)
{
    const QByteArray whole = ProfileBytes::ProPhoto();
    const IccProfile srgb = IccProfile::BuiltInSRGB();
    const QImage original = TestPicture();
    for (const qsizetype offset : SensitiveOffsets(whole)) {
        ASSERT_LT(offset, whole.size());
        for (const char damage : {'\xff', '\x00'}) {
            QByteArray bytes = whole;
            bytes[offset] = bytes[offset] == damage ? char(~damage) : damage;
            QImage picture = original;
            const PictureConversionResult result = ConvertPictureToWorkingSpace(picture, bytes, srgb);
            if (result == PictureConversionResult::Unchanged)
                EXPECT_TRUE(SamePixels(picture, original)) << offset;
            else
                EXPECT_EQ(picture.size(), original.size()) << offset;
        }
    }
}

TEST(PictureConversion, EachPairOfProfilesIsBuiltOnceAndKept)
{
    PictureTransformCache::Clear();
    const QImage original = TestPicture();
    const QByteArray proPhoto = ProfileBytes::ProPhoto();
    QImage converted;
    auto convertForScreen = [&](const IccProfile& display) {
        converted = original;
        // Every conversion opens its working space anew, as each start-up
        // and each move of the window does, and takes both steps the window
        // takes: into the working space, then to the display.
        const IccProfile workingSpace = IccProfile::OpenMemory(ProfileBytes::SRGB());
        const PictureConversionResult toWorking = ConvertPictureToWorkingSpace(converted, proPhoto, workingSpace);
        if (toWorking != PictureConversionResult::Converted)
            return toWorking;
        return ConvertPictureToDisplay(converted, workingSpace, display);
    };
    ASSERT_EQ(convertForScreen(IccProfile::BuiltInSRGB()), PictureConversionResult::Converted);
    EXPECT_EQ(PictureTransformCache::Builds(), 2) << "embedded to working space, working space to display";
    const QImage first = converted;

    // The same profiles again, each a handle of its own: nothing is built,
    // and the colours are the same.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(convertForScreen(IccProfile::BuiltInSRGB()), PictureConversionResult::Converted);
        EXPECT_TRUE(SamePixels(converted, first));
    }
    EXPECT_EQ(PictureTransformCache::Builds(), 2);

    // Another display takes one transform more; a pair lcms2 cannot use is
    // remembered too.
    ASSERT_EQ(convertForScreen(IccProfile::OpenMemory(proPhoto)), PictureConversionResult::Converted);
    EXPECT_EQ(PictureTransformCache::Builds(), 3);
    QImage picture = original;
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(ConvertPictureToWorkingSpace(picture, QByteArray("not a profile"), IccProfile::BuiltInSRGB()),
                  PictureConversionResult::Unchanged);
    EXPECT_EQ(PictureTransformCache::Builds(), 4);
    EXPECT_TRUE(SamePixels(picture, original));
}

} // namespace

TEST(PictureConversion, PreparedTransformsAreTheOnesThePhotoIsConvertedWith)
{
    const QImage original = TestPicture(57, 31);
    const QByteArray proPhoto = ProfileBytes::ProPhoto();
    const IccProfile workingSpace = IccProfile::OpenMemory(ProfileBytes::SRGB());
    const IccProfile display = IccProfile::OpenMemory(proPhoto);
    auto convert = [&] {
        QImage picture = original;
        EXPECT_EQ(ConvertPictureToWorkingSpace(picture, proPhoto, workingSpace), PictureConversionResult::Converted);
        EXPECT_EQ(ConvertPictureToDisplay(picture, workingSpace, display), PictureConversionResult::Converted);
        return picture;
    };
    PictureTransformCache::Clear();
    const QImage builtOnTheWay = convert();
    EXPECT_EQ(PictureTransformCache::Builds(), 2);

    // Prepared before the photo comes, the same two transforms: the photo
    // then builds nothing and converts to the very same values.
    PictureTransformCache::Clear();
    EXPECT_TRUE(PrepareConversionToWorkingSpace(proPhoto, workingSpace));
    EXPECT_TRUE(PrepareConversionToDisplay(workingSpace, display));
    EXPECT_EQ(PictureTransformCache::Builds(), 2);
    EXPECT_TRUE(SamePixels(convert(), builtOnTheWay));
    EXPECT_EQ(PictureTransformCache::Builds(), 2);

    // Nothing to prepare for profiles that give no transform.
    EXPECT_FALSE(PrepareConversionToWorkingSpace(QByteArray("not a profile"), workingSpace));
    EXPECT_FALSE(PrepareConversionToWorkingSpace(proPhoto, IccProfile()));
    EXPECT_FALSE(PrepareConversionToDisplay(workingSpace, IccProfile::OpenMemory(ProfileBytes::Grey())));
    EXPECT_FALSE(PrepareConversionToDisplay(IccProfile(), display));
}
