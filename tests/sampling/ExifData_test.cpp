// What the readers take from a photo's Exif data: a JPEG's APP1 block through
// libexif, a TIFF's Exif directory through libtiff, and the space an untagged
// photo is then read in.
#include "support/ImageFixtures.h"
#include "sampling/ExifData.h"
#include "sampling/ImageLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// A stored picture with a red block at its first pixel.
QImage RedCorner(int w, int h)
{
    // A block of 8 x 8 pixels keeps its colour through JPEG compression and a reduced preview,
    // where a single pixel would be smeared into the black.
    QImage stored = Uniform(w, h, qRgb(0, 0, 0));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    return stored;
}

// Uses wide limits because JPEG does not return the exact values that were stored.
bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

// A little-endian TIFF of 8 x 8 red pixels as a camera writes it, built by
// hand because libtiff's writer cannot put an interoperability directory into
// an Exif directory: IFD0 points at the Exif directory (ColorSpace 0xFFFF),
// which points at the interoperability directory holding `index` (three
// characters and the NUL, stored in the entry itself).
QByteArray TiffWithInteroperabilityIndex(const QByteArray& index)
{
    // The length is given because the header ends in a NUL, which would otherwise be cut off.
    QByteArray bytes("II*\0", 4);
    // Both helpers write the low byte first, as the "II" mark promises: 0x8769 is stored as 69 87.
    auto put16 = [&bytes](uint32_t v) {
        for (int i = 0; i < 2; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
    };
    auto put32 = [&bytes](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.append(char((v >> (8 * i)) & 0xff));
    };
    struct Entry
    {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // Writes a directory as its entry count, 12 bytes for each entry and a zero for "no next
    // directory". Entries have to be listed in ascending tag order, as TIFF requires.
    auto putIfd = [&](const std::vector<Entry>& entries) {
        put16(uint32_t(entries.size()));
        for (const Entry& e : entries) {
            put16(e.tag);
            put16(e.type);
            put32(e.count);
            // A single short sits in the value field itself. The three bit depths do not fit
            // there, so that entry carries an offset instead.
            if (e.type == 3 && e.count == 1)
                put16(e.value), put16(0);
            else
                put32(e.value);
        }
        put32(0);
    };
    auto ifdSize = [](uint32_t entries) { return 2 + 12 * entries + 4; };
    constexpr uint16_t kAscii = 2, kShort = 3, kLong = 4;
    constexpr uint32_t kSide = 8, kPixelBytes = kSide * kSide * 3;
    // Offsets count from the start of the file and are worked out before anything is written: the
    // bit depths at 8 + 138 = 146, the Exif directory at 152, the interoperability directory at
    // 182 and the pixels at 200. The parts below must therefore be appended in exactly this order,
    // and ifd0Entries must match the number of entries in the list.
    const uint32_t ifd0At = 8, ifd0Entries = 11;
    const uint32_t bitsAt = ifd0At + ifdSize(ifd0Entries);
    const uint32_t exifAt = bitsAt + 6;
    const uint32_t interopAt = exifAt + ifdSize(2);
    const uint32_t pixelsAt = interopAt + ifdSize(1);
    put32(ifd0At);
    putIfd({{256, kShort, 1, kSide},
            {257, kShort, 1, kSide},
            {258, kShort, 3, bitsAt},
            {259, kShort, 1, 1},
            {262, kShort, 1, 2},
            {273, kLong, 1, pixelsAt},
            {277, kShort, 1, 3},
            {278, kShort, 1, kSide},
            {279, kLong, 1, kPixelBytes},
            {284, kShort, 1, 1},
            {0x8769, kLong, 1, exifAt}});
    // The three bit depths, one per channel, fill the 6 bytes reserved at bitsAt.
    put16(8), put16(8), put16(8);
    putIfd({{0xA001, kShort, 1, 0xFFFF}, {0xA005, kLong, 1, interopAt}});
    // Packs the characters so that put32 writes them back in reading order: "R03" becomes
    // 0x00333052, stored as 52 30 33 00. Stopping at three characters keeps the top byte zero as
    // the terminating NUL, which the count of 4 includes.
    uint32_t packed = 0;
    for (int i = 0; i < index.size() && i < 3; ++i)
        packed |= uint32_t(uint8_t(index[i])) << (8 * i);
    putIfd({{0x0001, kAscii, 4, packed}});
    // The explicit length of 3 is needed because two of the bytes are NUL.
    for (uint32_t i = 0; i < kSide * kSide; ++i)
        bytes.append("\xff\x00\x00", 3);
    return bytes;
}

class ExifDataTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // Removed with its contents when the fixture is destroyed, so the tests need no cleanup.
    QTemporaryDir dir;
};

} // namespace

TEST(ExifData, TheBlockGivesOrientationColourSpaceAndInteroperabilityIndex)
{
    ExifFields fields;
    fields.orientation = 6;
    fields.colourSpace = 0xFFFF;
    fields.interoperabilityIndex = "R03";
    const ExifFacts facts = ReadExifBlock(ExifBlock(fields));
    EXPECT_EQ(facts.orientation, 6);
    ASSERT_TRUE(facts.colourSpace);
    EXPECT_EQ(*facts.colourSpace, 0xFFFF);
    EXPECT_EQ(facts.interoperabilityIndex, QByteArray("R03"));

    // A block without the tags gives nothing of them: no colour space is
    // made up for it (libexif's own fixing would add sRGB).
    const ExifFacts bare = ReadExifBlock(ExifBlock({}));
    // Orientation falls back to 1, the upright position, whereas the colour space stays unset so
    // that callers can tell "absent" from a real value.
    EXPECT_EQ(bare.orientation, 1);
    EXPECT_FALSE(bare.colourSpace);
    EXPECT_TRUE(bare.interoperabilityIndex.isEmpty());
}

TEST(ExifData, DamagedOversizedOrForeignBlocksAreIgnoredAsAWhole)
{
    ExifFields fields;
    fields.orientation = 3;
    fields.colourSpace = 1;
    const QByteArray good = ExifBlock(fields);
    // Shows that the undamaged block is readable; otherwise the cases below could pass for the
    // wrong reason.
    ASSERT_TRUE(ReadExifBlock(good).colourSpace);

    struct Case
    {
        const char* name;
        QByteArray block;
    };
    // The index adds up the Exif header (6), the TIFF header (8) and the entry count (2); the tag
    // and type take 4 more bytes, which leads to the entry's own count field.
    QByteArray pastTheEnd = good;
    // IFD0's first entry (Orientation) claims a million values stored past
    // the block's end.
    pastTheEnd[6 + 8 + 2 + 4] = char(0x40);
    pastTheEnd[6 + 8 + 2 + 6] = char(0x0F);
    // Bytes 4 to 7 of the TIFF header hold the offset of IFD0, and the 6 bytes of the Exif header
    // come before them.
    QByteArray badOffset = good;
    badOffset[6 + 4] = char(0xF0); // IFD0 far beyond the block
    badOffset[6 + 5] = char(0xFF);
    // The front of this block is still valid, so only the size limit can reject it.
    QByteArray oversized = good;
    oversized.append(QByteArray(kMaxExifBytes, '\0'));
    const Case cases[] = {
        {"truncated", good.left(good.size() - 20)},
        {"a count past the end", pastTheEnd},
        {"IFD0 past the end", badOffset},
        {"larger than a segment", oversized},
        {"no Exif header", good.mid(6)},
        {"header only", good.left(6)},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExifFacts facts = ReadExifBlock(c.block);
        // A damaged block must give the same facts as no block at all, even for fields that could
        // have been read ahead of the damage.
        EXPECT_EQ(facts.orientation, 1);
        EXPECT_FALSE(facts.colourSpace);
        EXPECT_TRUE(facts.interoperabilityIndex.isEmpty());
    }
}

TEST(ExifData, TheUntaggedSpaceFollowsTheExifRules)
{
    struct Case
    {
        const char* name;
        std::optional<quint16> colourSpace;
        QByteArray index;
        UntaggedSpace space;
    };
    // Only the value 1 leads to sRGB, and the index does not change that. Everything else,
    // including no colour space at all, falls back to Adobe RGB, even when the index is R98.
    const Case cases[] = {
        {"sRGB", 1, {}, UntaggedSpace::SRGB},
        {"sRGB with its own index", 1, "R98", UntaggedSpace::SRGB},
        {"uncalibrated, R03", 0xFFFF, "R03", UntaggedSpace::AdobeRGB},
        {"uncalibrated, no index", 0xFFFF, {}, UntaggedSpace::AdobeRGB},
        {"uncalibrated, R98", 0xFFFF, "R98", UntaggedSpace::AdobeRGB},
        {"Adobe's private value", 2, {}, UntaggedSpace::AdobeRGB},
        {"no colour space", std::nullopt, {}, UntaggedSpace::AdobeRGB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExifFacts facts;
        facts.colourSpace = c.colourSpace;
        facts.interoperabilityIndex = c.index;
        const UntaggedSpaceChoice choice = ChooseUntaggedSpace(facts);
        EXPECT_EQ(choice.space, c.space);
        // Each choice has to come with an explanation, whichever space was picked.
        EXPECT_FALSE(choice.reason.isEmpty());
    }
}

TEST_F(ExifDataTest, AJpegIsTurnedAsItsExifOrientationSays)
{
    // The stored first pixel lands in the corner the orientation names, with
    // the sides exchanged for 5 to 8, in the full picture and in a preview
    // reduced while it is read.
    const QImage stored = RedCorner(64, 32);
    struct Case
    {
        int orientation;
        QSize size;
        QPoint red; // in the full picture
    };
    // The red point starts at (2, 2) in a 64 x 32 picture. Orientation 3 is a half turn, giving
    // (63 - 2, 31 - 2) = (61, 29). Orientation 6 turns clockwise to (31 - 2, 2) = (29, 2), and 8
    // turns the other way to (2, 63 - 2) = (2, 61). The values 0 and 9 lie outside 1 to 8 and
    // leave the picture as stored.
    const Case cases[] = {
        {1, {64, 32}, {2, 2}},   {3, {64, 32}, {61, 29}}, {6, {32, 64}, {29, 2}},
        {8, {32, 64}, {2, 61}},  {0, {64, 32}, {2, 2}},   {9, {64, 32}, {2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        JpegOptions options;
        ExifFields fields;
        fields.orientation = uint16_t(c.orientation);
        options.exif = ExifBlock(fields);
        const QString path = Path(QStringLiteral("o%1.jpg").arg(c.orientation));
        ASSERT_TRUE(WriteJpeg(path, stored, options));
        const LoadedImage full = LoadImageFile(path, ImageFileKind::Jpeg);
        ASSERT_TRUE(full.ok()) << full.error.toStdString();
        EXPECT_EQ(full.picture.size(), c.size);
        // The original size is reported after turning, so it agrees with the picture and not with
        // the stored rows and columns.
        EXPECT_EQ(full.originalSize, c.size);
        EXPECT_TRUE(IsRed(full.picture.pixel(c.red)));
        // The preview of a portrait photo is fitted as a portrait.
        const LoadedImage preview = LoadPreviewImage(path, ImageFileKind::Jpeg, QSize(570, 422));
        ASSERT_TRUE(preview.ok());
        EXPECT_EQ(preview.picture.size(), FitPreviewSize(c.size.width(), c.size.height(), 570, 422));
        // Carries the red point over to the preview's scale. Multiplying before dividing matters
        // in integer arithmetic: 2 / 64 would already be 0.
        const QPoint scaled(c.red.x() * preview.picture.width() / c.size.width(),
                            c.red.y() * preview.picture.height() / c.size.height());
        EXPECT_TRUE(IsRed(preview.picture.pixel(scaled)));
    }
}

TEST_F(ExifDataTest, AJpegHandsOutItsExifColourSpaceAndADamagedBlockIsIgnored)
{
    ExifFields fields;
    fields.colourSpace = 0xFFFF;
    fields.interoperabilityIndex = "R03";
    JpegOptions options;
    options.exif = ExifBlock(fields);
    ASSERT_TRUE(WriteJpeg(Path("r03.jpg"), Uniform(16, 16, qRgb(90, 120, 150)), options));
    const LoadedImage loaded = LoadImageFile(Path("r03.jpg"), ImageFileKind::Jpeg);
    ASSERT_TRUE(loaded.ok());
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(loaded.exif.colourSpace);
    EXPECT_EQ(*loaded.exif.colourSpace, 0xFFFF);
    EXPECT_EQ(loaded.exif.interoperabilityIndex, QByteArray("R03"));

    // A damaged block says nothing; the photo itself opens as before.
    options.exif = options.exif.left(options.exif.size() - 16);
    ASSERT_TRUE(WriteJpeg(Path("damaged.jpg"), Uniform(16, 16, qRgb(90, 120, 150)), options));
    const LoadedImage damaged = LoadImageFile(Path("damaged.jpg"), ImageFileKind::Jpeg);
    ASSERT_TRUE(damaged.ok()) << damaged.error.toStdString();
    EXPECT_FALSE(damaged.exif.colourSpace);
    // Both files hold the same picture and differ only in the Exif block, so the decoded pixels
    // must be equal.
    EXPECT_EQ(damaged.picture.pixel(8, 8), loaded.picture.pixel(8, 8));
}

TEST_F(ExifDataTest, ATiffHandsOutTheColourSpaceOfItsExifDirectory)
{
    // Covers the value that means sRGB and the uncalibrated one, so a reader returning a fixed
    // value would fail.
    for (const uint16_t space : {uint16_t(1), uint16_t(0xFFFF)}) {
        SCOPED_TRACE(space);
        TiffOptions options;
        options.exifColourSpace = space;
        const QString path = Path(QStringLiteral("exif%1.tif").arg(space));
        ASSERT_TRUE(WriteTiff(path, RedCorner(40, 20), options));
        const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Tiff);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        ASSERT_TRUE(loaded.exif.colourSpace);
        EXPECT_EQ(*loaded.exif.colourSpace, space);
        EXPECT_TRUE(IsRed(loaded.picture.pixel(1, 1)));
    }
    // Written without an Exif colour space, so none may be reported; a default here would be
    // mistaken for something the camera stated.
    ASSERT_TRUE(WriteTiff(Path("plain.tif"), RedCorner(40, 20)));
    const LoadedImage plain = LoadImageFile(Path("plain.tif"), ImageFileKind::Tiff);
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.exif.colourSpace);
}

TEST_F(ExifDataTest, ATiffHandsOutTheIndexOfItsInteroperabilityDirectory)
{
    for (const char* index : {"R03", "R98"}) {
        SCOPED_TRACE(index);
        const QString path = Path(QStringLiteral("interop-%1.tif").arg(QLatin1String(index)));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(TiffWithInteroperabilityIndex(index));
        // Closing flushes the bytes to disk before the loader opens the same path.
        file.close();
        const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Tiff);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        ASSERT_TRUE(loaded.exif.colourSpace);
        EXPECT_EQ(*loaded.exif.colourSpace, 0xFFFF);
        EXPECT_EQ(loaded.exif.interoperabilityIndex, QByteArray(index));
        EXPECT_TRUE(IsRed(loaded.picture.pixel(4, 4)));
        // Both indexes lead to Adobe RGB, so the space alone would not show that the index was
        // used; the reason must name R03 just when the file holds it. qstrcmp compares the
        // characters, where == would compare pointers.
        EXPECT_EQ(ChooseUntaggedSpace(loaded.exif).reason.contains(QLatin1String("R03")), qstrcmp(index, "R03") == 0);
    }
}
