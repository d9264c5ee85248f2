#include "support/ImageFixtures.h"
#include "sampling/ImageLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <tiffio.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Strip and tile sizes come from the file's tags. A small damaged file that
// declares enormous strips or tiles must be refused as damaged before any
// buffer of that size is asked for, while real files with tiles larger than
// the picture still open.

namespace {

struct Tag
{
    uint16_t tag;
    uint16_t type; // 3 SHORT, 4 LONG
    std::vector<uint32_t> values;
};

void AppendLittle(QByteArray& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// A little-endian classic TIFF: 64 grey bytes of pixel data at offset 8, then
// one directory holding `tags` (in ascending order), values that do not fit
// an entry stored after it.
QByteArray TiffWithTags(const std::vector<Tag>& tags)
{
    const QByteArray pixels(64, '\x80');
    const uint32_t directory = 8 + static_cast<uint32_t>(pixels.size());
    const uint32_t overflowStart = directory + 2 + 12 * static_cast<uint32_t>(tags.size()) + 4;
    QByteArray bytes("II*\0", 4);
    AppendLittle(bytes, directory, 4);
    bytes.append(pixels);
    QByteArray overflow;
    AppendLittle(bytes, static_cast<uint32_t>(tags.size()), 2);
    for (const Tag& t : tags) {
        const int size = t.type == 3 ? 2 : 4;
        QByteArray values;
        for (uint32_t v : t.values)
            AppendLittle(values, v, size);
        AppendLittle(bytes, t.tag, 2);
        AppendLittle(bytes, t.type, 2);
        AppendLittle(bytes, static_cast<uint32_t>(t.values.size()), 4);
        if (values.size() <= 4) {
            bytes.append(values.leftJustified(4, '\0'));
        } else {
            AppendLittle(bytes, overflowStart + static_cast<uint32_t>(overflow.size()), 4);
            overflow.append(values);
        }
    }
    AppendLittle(bytes, 0, 4);
    bytes.append(overflow);
    return bytes;
}

// An uncompressed 8-bit RGB picture of 64 x 64 pixels in tiles of the given
// size.
QByteArray TiledRgb(uint32_t tileWidth, uint32_t tileLength)
{
    return TiffWithTags({{256, 4, {64}},
                         {257, 4, {64}},
                         {258, 3, {8, 8, 8}},
                         {259, 3, {1}},
                         {262, 3, {2}},
                         {277, 3, {3}},
                         {284, 3, {1}},
                         {322, 4, {tileWidth}},
                         {323, 4, {tileLength}},
                         {324, 4, {8}},
                         {325, 4, {64}}});
}

// An uncompressed 16-bit grey picture in one strip, with the given samples a
// pixel.
QByteArray StripWithSamples(uint32_t width, uint32_t height, uint16_t samplesPerPixel)
{
    return TiffWithTags({{256, 4, {width}},
                         {257, 4, {height}},
                         {258, 3, {16}},
                         {259, 3, {1}},
                         {262, 3, {1}},
                         {273, 4, {8}},
                         {277, 3, {samplesPerPixel}},
                         {278, 4, {height}},
                         {279, 4, {64}},
                         {284, 3, {1}}});
}

} // namespace

TEST(TiffDeclaredSizes, HugeStripsAndTilesAreRefusedAsDamaged)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        // One tile of a million by a million pixels: 3 TB.
        {"huge tile", TiledRgb(1u << 20, 1u << 20)},
        // A tile row a million wide over a picture 64 wide.
        {"wide tile", TiledRgb(1u << 20, 16 * 1024)},
        // 65535 samples a pixel make one row of 16000 pixels 2 GB.
        {"many samples", StripWithSamples(16000, 1, 65535)},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("damaged.tif"));
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.bytes);
        }
        for (const bool preview : {true, false}) {
            const LoadedImage loaded = preview ? LoadPreviewImage(path, ImageFileKind::Tiff, QSize(570, 422))
                                               : LoadImageFile(path, ImageFileKind::Tiff);
            EXPECT_FALSE(loaded.ok()) << c.name;
            // Refused for its layout, not after an allocation of the declared
            // size failed.
            EXPECT_NE(loaded.error.toStdString(), "not enough memory") << c.name;
        }
    }
}

TEST(TiffDeclaredSizes, TilesLargerThanThePictureStillOpen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(20, 18, QImage::Format_RGB32);
    picture.fill(qRgb(30, 140, 220));
    for (const int tileSize : {16, 256, 1024}) {
        ImageFixtures::TiffOptions options;
        options.tiled = true;
        options.tileSize = tileSize;
        const QString path = dir.filePath(QStringLiteral("tiled.tif"));
        ASSERT_TRUE(ImageFixtures::WriteTiff(path, picture, options)) << tileSize;
        const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Tiff);
        ASSERT_TRUE(loaded.ok()) << tileSize << ": " << loaded.error.toStdString();
        EXPECT_EQ(loaded.picture.size(), picture.size());
        EXPECT_EQ(loaded.picture.pixel(19, 17), qRgb(30, 140, 220));
    }
}

TEST(TiffDeclaredSizes, SmallFilesOfHugePicturesInOneStripOpen)
{
    // The strip is decoded a band of rows at a time: the picture opens,
    // every band in its place. (What an opening adds to memory is measured by
    // open_photo_bench.)
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* name;
        ImageFixtures::HugeStrip kind;
        int bright;
        int dark;
    };
    const Case cases[] = {
        {"1-bit LZW", ImageFixtures::HugeStrip::Bilevel, 255, 0},
        {"deflated palette", ImageFixtures::HugeStrip::Palette, 0xC0, 0x30},
        {"deflated RGB16", ImageFixtures::HugeStrip::Rgb16, 0xC0, 0x30},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("huge.tif"));
        ASSERT_TRUE(ImageFixtures::WriteHugeStrip(path, c.kind)) << c.name;
        EXPECT_LT(QFile(path).size(), 8 * 1024 * 1024) << c.name;
        const LoadedImage loaded = LoadPreviewImage(path, ImageFileKind::Tiff, QSize(570, 422));
        ASSERT_TRUE(loaded.ok()) << c.name << ": " << loaded.error.toStdString();
        EXPECT_EQ(loaded.originalSize, QSize(15000, 16000)) << c.name;
        ASSERT_EQ(loaded.picture.size(), QSize(395, 422)) << c.name;
        // 1000 stored rows make 26.375 preview rows: rows 10 and 40 lie in
        // the first two bands.
        EXPECT_EQ(loaded.picture.pixel(200, 10), qRgb(c.bright, c.bright, c.bright)) << c.name;
        EXPECT_EQ(loaded.picture.pixel(200, 40), qRgb(c.dark, c.dark, c.dark)) << c.name;
    }
}

TEST(TiffDeclaredSizes, ALayoutReadWholeStripsIsRefusedForAStripTooLargeToHold)
{
    // Subsampled YCbCr goes through libtiff's own reader, which holds a whole
    // strip decoded: one strip of a 6000 x 4000 picture takes 36 MB, past
    // what an opening may hold, though the file deflates it to little.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ycbcr.tif"));
    {
        TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 6000);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 4000);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tif, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4000);
        std::vector<unsigned char> strip(static_cast<size_t>(TIFFStripSize(tif)), 128);
        ASSERT_EQ(strip.size(), size_t(36'000'000));
        EXPECT_GE(TIFFWriteEncodedStrip(tif, 0, strip.data(), static_cast<tmsize_t>(strip.size())), 0);
        TIFFClose(tif);
    }
    EXPECT_LT(QFile(path).size(), 1024 * 1024);
    for (const bool preview : {true, false}) {
        const LoadedImage loaded = preview ? LoadPreviewImage(path, ImageFileKind::Tiff, QSize(570, 422))
                                           : LoadImageFile(path, ImageFileKind::Tiff);
        EXPECT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error.toStdString(), "unsupported strip size");
    }
}
