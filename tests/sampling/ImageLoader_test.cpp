/*
 * Writes small and large picture files into a temporary folder, opens them with LoadImageFile or
 * LoadPreviewImage and compares pixels, sizes, profiles and refusals. Where an exact result is
 * needed, the expected picture comes from libjpeg, libtiff or the source pattern, and is reduced
 * by the same AreaReducer that the previews are held to. The tests therefore check how files are
 * read, shared among threads and cut into bands, not the arithmetic of the reduction. Damaged and
 * oversized files must come back as not ok().
 */
#include "support/ImageFixtures.h"
#include "foundation/FileTypes.h"
#include "sampling/AreaReducer.h"
#include "sampling/ImageLoader.h"

#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <tiffio.h>

#include <cstdio>

#include <jpeglib.h>

using namespace ImageFixtures;

namespace {

// Compares channel by channel and leaves alpha out; tests that care about opacity check it
// separately.
void ExpectNear(QRgb actual, QRgb expected, int tolerance)
{
    EXPECT_NEAR(qRed(actual), qRed(expected), tolerance);
    EXPECT_NEAR(qGreen(actual), qGreen(expected), tolerance);
    EXPECT_NEAR(qBlue(actual), qBlue(expected), tolerance);
}

class ImageLoaderTest : public testing::Test
{
protected:
    QString Path(const QString& name) const { return dir.filePath(name); }
    // A failed ASSERT here ends just this helper, not the test that called it, so the test goes on
    // and usually fails at its opening.
    void WriteBytes(const QString& name, const QByteArray& bytes) const
    {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened gives the same empty array as an empty file.
    QByteArray ReadBytes(const QString& name) const
    {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Each test gets its own folder, deleted afterwards, so names such as cut.jpg can be used
    // again in other tests and overwritten within one.
    QTemporaryDir dir;
};

// A little-endian TIFF of one strip whose directory declares width x height
// of 8-bit grey, with only a few bytes of pixels behind it.
QByteArray TiffDeclaring(uint32_t width, uint32_t height)
{
    // The length is given because the signature contains a zero byte, at which a plain C string
    // would end.
    QByteArray bytes("II*\0", 4);
    // These append the number as it lies in memory, so the result agrees with the II signature on
    // a little-endian machine.
    auto u16 = [&bytes](uint16_t v) { bytes.append(reinterpret_cast<const char*>(&v), 2); };
    auto u32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
    u32(8);
    const uint16_t entries = 9;
    // The pixels follow the directory: 8 bytes of header, 2 for the count, 9 x 12 for the entries
    // and 4 for the link to the next directory make 122. The entry count must match the number of
    // entry() calls below, or this offset is wrong.
    const uint32_t dataOffset = 8 + 2 + entries * 12 + 4;
    u16(entries);
    // An entry takes 12 bytes. A 16-bit value (type 3) fills the first half of the 4-byte value
    // field and the rest is padded; a 32-bit one (type 4) fills it whole.
    auto entry = [&](uint16_t tag, uint16_t type, uint32_t value) {
        u16(tag);
        u16(type);
        u32(1);
        if (type == 3) {
            u16(static_cast<uint16_t>(value));
            u16(0);
        } else {
            u32(value);
        }
    };
    // TIFF wants the entries in ascending order of their tags, so a new one has to go in at its
    // place.
    entry(256, 4, width);
    entry(257, 4, height);
    entry(258, 3, 8);
    entry(259, 3, 1);
    entry(262, 3, 1);
    entry(273, 4, dataOffset);
    entry(277, 3, 1);
    entry(278, 4, height);
    // The strip claims width x 4 bytes, 8000 for a width of 2000, while just 64 follow.
    entry(279, 4, width * 4);
    // A link of zero ends the chain of directories.
    u32(0);
    bytes.append(QByteArray(64, '\x40'));
    return bytes;
}

// The reduction of `picture` to `target`, from its pixels one row at a time:
// what every way of storing it must reduce to, sample for sample.
QImage ReferenceReduction(const QImage& picture, QSize target)
{
    // Rows go in from top to bottom without threads or bands. The cast needs a picture of 32 bits
    // a pixel.
    AreaReducer reference(picture.size(), target);
    for (int y = 0; y < picture.height(); ++y)
        reference.AddRow(y, reinterpret_cast<const QRgb*>(picture.constScanLine(y)));
    return reference.Result();
}

// Opens the TIFF at `path` whole, which must be `picture`, and as a preview
// of 570 x 422 at most, which must be `reduced`; the whole into `whole` when
// given.
void ExpectTiffOpensAs(const QString& path, const QImage& picture, const QImage& reduced, LoadedImage* whole = nullptr)
{
    // The comparison is exact, without a tolerance. As an ASSERT leaves just this function,
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well; `whole` is then left as it was.
    const LoadedImage full = LoadImageFile(path, ImageFileKind::Tiff);
    ASSERT_TRUE(full.ok()) << full.error.toStdString();
    EXPECT_EQ(FirstDifference(full.picture, picture), "");
    const LoadedImage preview = LoadPreviewImage(path, ImageFileKind::Tiff, QSize(570, 422));
    ASSERT_TRUE(preview.ok()) << preview.error.toStdString();
    EXPECT_EQ(FirstDifference(preview.picture, reduced), "");
    if (whole)
        *whole = full;
}

// How a written TIFF lays out its pixels: tiles of `tileSize` (0: strips of
// `rowsPerStrip` rows), compressed with `compression`.
TiffOptions StripsOrTiles(int tileSize, uint16_t compression, int rowsPerStrip)
{
    // Fields not set here keep the defaults of TiffOptions, and the callers add bits, planes or
    // colour kind afterwards.
    TiffOptions options;
    options.tiled = tileSize > 0;
    options.tileSize = tileSize;
    options.compression = compression;
    options.rowsPerStrip = rowsPerStrip;
    return options;
}

} // namespace

// A name that begins with its dot, like .jpg, has no extension, and neither has jpg without one;
// both go to the general reader.
TEST(ImageFileKind, ByExtensionInAnyCase)
{
    struct Case
    {
        const char* name;
        ImageFileKind kind;
    };
    const Case cases[] = {
        {"/p/a.jpg", ImageFileKind::Jpeg},  {"/p/IMG_0001.JPG", ImageFileKind::Jpeg}, {"/p/a.JpEg", ImageFileKind::Jpeg},
        {"/p/a.jpe", ImageFileKind::Jpeg},  {"/p/a.jfif", ImageFileKind::Jpeg},       {"/p/a.tif", ImageFileKind::Tiff},
        {"/p/A.TIFF", ImageFileKind::Tiff}, {"/p/a.jfx", ImageFileKind::Tiff},        {"/p/a.png", ImageFileKind::Other},
        {"/p/.jpg", ImageFileKind::Other},  {"/p/jpg", ImageFileKind::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ImageFileKindOf(QString::fromLatin1(c.name)), c.kind) << c.name;
}

// The extensions are appended as they stand, so they must bring their own dot. The JPEG ones are
// put in upper case to cover that spelling as well.
TEST(ImageFileKind, AgreesWithTheApplicationsFileTypes)
{
    for (const QString& extension : FileTypes::ImageJpeg().extensions)
        EXPECT_EQ(ImageFileKindOf(QStringLiteral("/p/photo") + extension.toUpper()), ImageFileKind::Jpeg) << extension.toStdString();
    for (const QString& extension : FileTypes::ImageTiff().extensions)
        EXPECT_EQ(ImageFileKindOf(QStringLiteral("/p/photo") + extension), ImageFileKind::Tiff) << extension.toStdString();
}

// The colour may be off by 3 because JPEG is lossy, but the profile must come back byte for byte.
TEST_F(ImageLoaderTest, TaggedJpegKeepsItsProfile)
{
    const QByteArray profile = SRGBProfileBytes();
    ASSERT_FALSE(profile.isEmpty());
    JpegOptions options;
    options.iccProfile = profile;
    ASSERT_TRUE(WriteJpeg(Path("tagged.jpg"), Uniform(64, 48, qRgb(200, 100, 50)), options));
    const LoadedImage loaded = LoadImageFile(Path("tagged.jpg"), ImageFileKind::Jpeg);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.picture.size(), QSize(64, 48));
    EXPECT_EQ(loaded.picture.format(), QImage::Format_RGB32);
    EXPECT_EQ(loaded.originalSize, QSize(64, 48));
    EXPECT_EQ(loaded.iccProfile, profile);
    EXPECT_TRUE(loaded.profileDescribesPicture);
    ExpectNear(loaded.picture.pixel(32, 24), qRgb(200, 100, 50), 3);
}

// Covers the optional callback: it must be called once, on another thread than the reader's, and
// the opening must not return before it has finished, whether the photo is good or damaged.
TEST_F(ImageLoaderTest, APhotosProfileIsHandedOutBesideTheDecodingAndTheWorkEndsWithTheReading)
{
    JpegOptions options;
    options.iccProfile = SRGBProfileBytes();
    const QImage photo = Pattern(1200, 800);
    const QByteArray bytes = JpegBytes(photo, options);
    WriteBytes(QStringLiteral("tagged.jpg"), bytes);
    // Half of the file still holds the header with the profile, so the callback is started before
    // the damage shows.
    WriteBytes(QStringLiteral("cut.jpg"), bytes.left(bytes.size() / 2));
    TiffOptions tiffOptions;
    tiffOptions.iccProfile = options.iccProfile;
    ASSERT_TRUE(WriteTiff(Path(QStringLiteral("tagged.tif")), photo, tiffOptions));
    struct Seen
    {
        int calls = 0;
        QByteArray profile;
        bool describes = false;
        bool elsewhere = false;
        // Set last, after the pause, so finding it true right after the opening proves that the
        // reader waited. The plain fields above may be read without a lock for the same reason.
        std::atomic<bool> finished = false;
    };
    const std::thread::id reader = std::this_thread::get_id();
    // The callback keeps a reference to seen, which therefore has to outlive the opening, while
    // the reader's thread id is copied.
    auto watch = [reader](Seen& seen) {
        return [reader, &seen](const QByteArray& profile, bool describes) {
            ++seen.calls;
            seen.profile = profile;
            seen.describes = describes;
            seen.elsewhere = std::this_thread::get_id() != reader;
            // Long enough to outlast the decoding: the reader waits for it.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            seen.finished = true;
        };
    };
    // The JPEG and TIFF readers hand it out as soon as they have read it;
    // what they read is what they read without a caller waiting.
    const struct
    {
        const char* file;
        ImageFileKind kind;
    } tagged[] = {{"tagged.jpg", ImageFileKind::Jpeg}, {"tagged.tif", ImageFileKind::Tiff}};
    for (const auto& t : tagged) {
        SCOPED_TRACE(t.file);
        const QString path = Path(QString::fromLatin1(t.file));
        // Opened without a callback first, to show that handing out the profile changes no pixel.
        const QImage plain = LoadPreviewImage(path, t.kind, QSize(570, 422)).picture;
        Seen seen;
        const LoadedImage loaded = LoadPreviewImage(path, t.kind, QSize(570, 422), watch(seen));
        ASSERT_TRUE(loaded.ok());
        EXPECT_TRUE(seen.finished);
        EXPECT_EQ(seen.calls, 1);
        EXPECT_EQ(seen.profile, options.iccProfile);
        EXPECT_TRUE(seen.describes);
        EXPECT_TRUE(seen.elsewhere);
        EXPECT_EQ(FirstDifference(loaded.picture, plain), "");
    }
    {
        // A photo that turns out damaged still waits for the work.
        Seen seen;
        EXPECT_FALSE(
            LoadPreviewImage(Path(QStringLiteral("cut.jpg")), ImageFileKind::Jpeg, QSize(570, 422), watch(seen)).ok());
        EXPECT_TRUE(seen.finished);
        EXPECT_EQ(seen.calls, 1);
    }
    {
        // The other formats' reader does not.
        ASSERT_TRUE(photo.save(Path(QStringLiteral("plain.png"))));
        Seen seen;
        const LoadedImage loaded =
            LoadPreviewImage(Path(QStringLiteral("plain.png")), ImageFileKind::Other, QSize(570, 422), watch(seen));
        EXPECT_TRUE(loaded.ok());
        EXPECT_EQ(seen.calls, 0);
    }
}

TEST_F(ImageLoaderTest, UntaggedJpegHasNoProfile)
{
    ASSERT_TRUE(WriteJpeg(Path("plain.jpeg"), Uniform(32, 32, qRgb(10, 200, 90))));
    const LoadedImage loaded = LoadImageFile(Path("plain.jpeg"), ImageFileKind::Jpeg);
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.iccProfile.isEmpty());
    ExpectNear(loaded.picture.pixel(16, 16), qRgb(10, 200, 90), 3);
    EXPECT_EQ(qAlpha(loaded.picture.pixel(0, 0)), 255);
}

// The factor is the smaller of 570 / 1140 = 0.5 and 422 / 760 = 0.56, which gives 570 x 380. The
// seam at column 570 lands at 285, and the two checked columns, 100 and 470, lie far from it,
// where neither averaging nor JPEG ringing mixes the halves.
TEST_F(ImageLoaderTest, JpegIsReducedToThePreviewWhileDecoding)
{
    QImage photo = Uniform(1140, 760, qRgb(40, 80, 160));
    // A light left half, to see that the reduction keeps the geometry.
    for (int y = 0; y < 760; ++y)
        for (int x = 0; x < 570; ++x)
            photo.setPixel(x, y, qRgb(220, 220, 220));
    ASSERT_TRUE(WriteJpeg(Path("big.jpg"), photo));
    const LoadedImage loaded = LoadPreviewImage(Path("big.jpg"), ImageFileKind::Jpeg, QSize(570, 422));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.originalSize, QSize(1140, 760));
    EXPECT_EQ(loaded.picture.size(), QSize(570, 380));
    ExpectNear(loaded.picture.pixel(100, 190), qRgb(220, 220, 220), 3);
    ExpectNear(loaded.picture.pixel(470, 190), qRgb(40, 80, 160), 3);
}

// Here the width decides again: 570 / 100 = 5.7, so the 50 rows become 285.
TEST_F(ImageLoaderTest, SmallJpegIsEnlargedToThePreview)
{
    ASSERT_TRUE(WriteJpeg(Path("small.jpg"), Uniform(100, 50, qRgb(128, 128, 128))));
    const LoadedImage loaded = LoadPreviewImage(Path("small.jpg"), ImageFileKind::Jpeg, QSize(570, 422));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.size(), QSize(570, 285));
    ExpectNear(loaded.picture.pixel(285, 140), qRgb(128, 128, 128), 3);
}

// The profile describes grey samples, and the loaded picture is RGB. It is still handed back, but
// the flag tells the caller not to convert with it.
TEST_F(ImageLoaderTest, GreyJpegOpensAsRgbWithItsProfileNotForConversion)
{
    JpegOptions options;
    options.kind = JpegKind::Grey;
    options.iccProfile = GreyProfileBytes();
    ASSERT_TRUE(WriteJpeg(Path("grey.jpg"), Uniform(40, 30, qRgb(90, 90, 90)), options));
    const LoadedImage loaded = LoadImageFile(Path("grey.jpg"), ImageFileKind::Jpeg);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.format(), QImage::Format_RGB32);
    ExpectNear(loaded.picture.pixel(20, 15), qRgb(90, 90, 90), 2);
    EXPECT_EQ(loaded.iccProfile, options.iccProfile);
    EXPECT_FALSE(loaded.profileDescribesPicture);
}

// Pure red has to survive the way through inks and lossy compression, hence a tolerance of 4
// instead of 3.
TEST_F(ImageLoaderTest, CmykJpegOpensAsRgb)
{
    JpegOptions options;
    options.kind = JpegKind::Cmyk;
    ASSERT_TRUE(WriteJpeg(Path("cmyk.jpg"), Uniform(32, 32, qRgb(255, 0, 0)), options));
    const LoadedImage loaded = LoadImageFile(Path("cmyk.jpg"), ImageFileKind::Jpeg);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    ExpectNear(loaded.picture.pixel(16, 16), qRgb(255, 0, 0), 4);
    EXPECT_FALSE(loaded.profileDescribesPicture);
}

// This one is enlarged, by 570 / 300 = 1.9, so a progressive file need not be larger than the
// preview.
TEST_F(ImageLoaderTest, ProgressiveJpeg)
{
    JpegOptions options;
    options.progressive = true;
    ASSERT_TRUE(WriteJpeg(Path("progressive.jpg"), Uniform(300, 200, qRgb(60, 120, 180)), options));
    const LoadedImage loaded = LoadPreviewImage(Path("progressive.jpg"), ImageFileKind::Jpeg, QSize(570, 422));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.size(), QSize(570, 380));
    ExpectNear(loaded.picture.pixel(200, 200), qRgb(60, 120, 180), 3);
}

// libjpeg's own decode of `bytes` at `eighths` / 8 of their size, every
// scan and setting as libjpeg leaves them.
QImage LibjpegDecode(const QByteArray& bytes, unsigned int eighths)
{
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    // libjpeg's standard error handler ends the process on a fatal error, so this function must be
    // given sound files.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    // The source reads straight from the array, which must stay unchanged until the decoding is
    // finished.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Set between reading the header, which resets the scale to its default, and starting, which
    // fixes the output size used for the picture below.
    cinfo.scale_num = eighths;
    cinfo.scale_denom = 8;
    // Blue, green, red and a filler byte is how a QRgb lies in memory on a little-endian machine,
    // so libjpeg can write directly into the rows of the picture.
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    QImage picture(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                   QImage::Format_RGB32);
    // libjpeg advances output_scanline itself with each row it delivers, so the loop has no
    // counter of its own.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row[1] = {picture.scanLine(static_cast<int>(cinfo.output_scanline))};
        jpeg_read_scanlines(&cinfo, row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    // The filler byte is not promised to be 255. It is set here because the comparison would
    // otherwise see a different alpha.
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] |= 0xFF000000u;
    }
    return picture;
}

// One eighth is the DC-only decode: each block of 8 x 8 becomes a single pixel.
QImage FullDecodeAtOneEighth(const QByteArray& bytes)
{
    return LibjpegDecode(bytes, 1);
}

TEST_F(ImageLoaderTest, BaselinePreviewIsTheScaledDecodeReducedSampleForSample)
{
    // 1200 x 800 decodes at 4/8 (600 x 400) for a 570 x 380 preview: rows
    // enough to be reduced beside the decoding, batch after batch, and the
    // reduction must be the one of libjpeg's own decode, row by row.
    const QImage pattern = Pattern(1200, 800);
    // The next smaller scale, 3/8, would give 450 columns, fewer than the 570 needed, so the
    // reader cannot decode any smaller.
    const QSize target(570, 380);
    struct Case
    {
        const char* name;
        JpegOptions options;
    };
    // Quality and layout are fixed here, so that the cases differ only in colour kind, chroma
    // resolution and restart markers.
    auto baseline = [](JpegKind kind, bool fullChroma, int restartRows) {
        JpegOptions options;
        options.kind = kind;
        options.quality = 90;
        options.fullChroma = fullChroma;
        options.restartRows = restartRows;
        return options;
    };
    const Case cases[] = {
        {"colour 4:2:0", baseline(JpegKind::Rgb, false, 0)},
        {"colour 4:4:4", baseline(JpegKind::Rgb, true, 0)},
        {"grey", baseline(JpegKind::Grey, false, 0)},
        {"colour with restart markers", baseline(JpegKind::Rgb, false, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = JpegBytes(pattern, c.options);
        WriteBytes(QStringLiteral("baseline.jpg"), bytes);
        const QImage expected = ReferenceReduction(LibjpegDecode(bytes, 4), target);
        // Opened several times because the decoding and the reduction run side by side and may
        // interleave differently each time; the result has to be the same.
        for (int run = 0; run < 3; ++run) {
            const LoadedImage loaded = LoadPreviewImage(Path(QStringLiteral("baseline.jpg")), ImageFileKind::Jpeg,
                                                        QSize(570, 422));
            ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
            EXPECT_EQ(FirstDifference(loaded.picture, expected), "") << "opening " << run;
        }
        // Cut anywhere, the file is refused, however far the reduction has
        // come.
        for (const int percent : {5, 30, 60, 90, 99}) {
            // Each round overwrites cut.jpg. At 99 percent nearly all the rows are there and may
            // already have been reduced, and the file still has to be refused.
            WriteBytes(QStringLiteral("cut.jpg"), bytes.left(bytes.size() * percent / 100));
            EXPECT_FALSE(LoadPreviewImage(Path(QStringLiteral("cut.jpg")), ImageFileKind::Jpeg, QSize(570, 422)).ok())
                << percent << "%";
        }
    }
}

TEST_F(ImageLoaderTest, ProgressivePreviewIsTheFullDecodeSampleForSample)
{
    // Decoded at 1/8 (200 x 150) and reduced to the preview: the reader may
    // leave out what that decode does not read, never change a sample.
    const QImage pattern = Pattern(1600, 1200);
    // Must stay within 200 x 150, or one eighth would no longer be enough. The usual 570 x 422
    // would ask for more, so these openings pass a function that returns this size whatever the
    // original one is.
    const QSize target(190, 140);
    struct Case
    {
        const char* name;
        JpegOptions options;
    };
    auto progressive = [](JpegKind kind, bool fullChroma, int restartRows) {
        JpegOptions options;
        options.kind = kind;
        options.progressive = true;
        options.quality = 90;
        options.fullChroma = fullChroma;
        options.restartRows = restartRows;
        return options;
    };
    const Case cases[] = {
        {"colour 4:2:0", progressive(JpegKind::Rgb, false, 0)},
        {"colour 4:4:4", progressive(JpegKind::Rgb, true, 0)},
        {"grey", progressive(JpegKind::Grey, false, 0)},
        {"colour with restart markers", progressive(JpegKind::Rgb, false, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = JpegBytes(pattern, c.options);
        WriteBytes(QStringLiteral("progressive.jpg"), bytes);
        // Built from a decode that reads every scan, so a sample the reader changed by leaving
        // data out shows up as a difference.
        const QImage expected = ReferenceReduction(FullDecodeAtOneEighth(bytes), target);
        const LoadedImage loaded =
            LoadImageFile(Path(QStringLiteral("progressive.jpg")), ImageFileKind::Jpeg, [target](QSize) { return target; });
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        EXPECT_EQ(FirstDifference(loaded.picture, expected), "");
        // Cut anywhere, the same file is damaged, also where the reader
        // would have left the cut data out.
        for (const int percent : {5, 20, 40, 60, 80, 95}) {
            WriteBytes(QStringLiteral("cut.jpg"), bytes.left(bytes.size() * percent / 100));
            const LoadedImage cut =
                LoadImageFile(Path(QStringLiteral("cut.jpg")), ImageFileKind::Jpeg, [target](QSize) { return target; });
            EXPECT_FALSE(cut.ok()) << percent << "%";
        }
        // The last two bytes are the end marker, so this file has all of its picture data and is
        // still refused.
        WriteBytes(QStringLiteral("cut.jpg"), bytes.left(bytes.size() - 2));
        EXPECT_FALSE(LoadImageFile(Path(QStringLiteral("cut.jpg")), ImageFileKind::Jpeg, [target](QSize) {
                         return target;
                     }).ok())
            << "without its end marker";
    }
}

TEST_F(ImageLoaderTest, JpegOfSeveralScansBeyondTheDecoderBoundIsRefusedBeforeItsMemoryIsTaken)
{
    // A photo of several scans (progressive, or sequential with a scan per
    // component) is held whole as coefficients, 3 to 6 bytes a pixel, laid
    // out before its first scan is read. A Huffman-coded file
    // codes at least a bit for every block, so one declaring more blocks
    // than eight times its bytes is refused before that; an arithmetic-coded
    // one, which has no such floor, is refused when libjpeg lays out more
    // memory than its fixed bound. The most compressible whole files, of one
    // colour, still open.
    const QString tooShort = QStringLiteral("JPEG too short for the picture it declares");
    const QString beyondMemory = QStringLiteral("Backing store not supported");
    // Arithmetic or Huffman coding decides which of the two refusals applies, so it is a
    // parameter.
    auto progressive = [](JpegKind kind, bool arithmetic) {
        JpegOptions options;
        options.kind = kind;
        options.progressive = true;
        options.arithmetic = arithmetic;
        return options;
    };
    JpegOptions scanPerComponent;
    scanPerComponent.scanPerComponent = true;
    // Takes the bytes by value, so one small file can be given several sizes without changing the
    // original.
    auto declaring = [](QByteArray bytes, int width, int height) {
        qsizetype frame = -1;
        // The frame headers of progressive Huffman, progressive arithmetic and baseline files,
        // tried in this order. The bytes must contain one of them, as the index is used without a
        // check.
        for (const char* marker : {"\xFF\xC2", "\xFF\xCA", "\xFF\xC0"}) {
            frame = bytes.indexOf(QByteArray(marker, 2));
            if (frame >= 0)
                break;
        }
        // Behind the marker come 2 bytes of length and 1 of precision, then the height and the
        // width, high byte first: 10000 is written as 27 10 and 20000 as 4E 20 in hexadecimal.
        bytes[frame + 5] = static_cast<char>((height >> 8) & 0xFF);
        bytes[frame + 6] = static_cast<char>(height & 0xFF);
        bytes[frame + 7] = static_cast<char>((width >> 8) & 0xFF);
        bytes[frame + 8] = static_cast<char>(width & 0xFF);
        return bytes;
    };
    // A picture this small makes a file far too short for the sizes put into it: 5000 x 4000 has
    // 312,500 blocks of brightness alone, which need about 39 KB at one bit each.
    const QImage small = Uniform(64, 64, qRgb(90, 90, 90));
    const QByteArray huffman = JpegBytes(small, progressive(JpegKind::Rgb, false));
    const QByteArray arithmetic = JpegBytes(small, progressive(JpegKind::Rgb, true));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString error; // empty: the photo opens
    };
    const Case cases[] = {
        {"200MP-huffman.jpg", declaring(huffman, 20000, 10000), tooShort},
        {"20MP-huffman.jpg", declaring(huffman, 5000, 4000), tooShort},
        {"200MP-arithmetic.jpg", declaring(arithmetic, 20000, 10000), beyondMemory},
        {"66MP-scan-per-component.jpg", declaring(JpegBytes(small, scanPerComponent), 63496, 1036), tooShort},
        {"one-colour-scan-per-component.jpg", JpegBytes(Uniform(3000, 2000, qRgb(90, 90, 90)), scanPerComponent), {}},
        {"one-colour.jpg", JpegBytes(Uniform(3000, 2000, qRgb(90, 90, 90)), progressive(JpegKind::Rgb, false)), {}},
        {"one-grey.jpg", JpegBytes(Uniform(3000, 2000, qRgb(90, 90, 90)), progressive(JpegKind::Grey, false)), {}},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        WriteBytes(name, c.bytes);
        const LoadedImage loaded = LoadPreviewImage(Path(name), ImageFileKind::Jpeg, QSize(570, 422));
        if (c.error.isEmpty()) {
            EXPECT_TRUE(loaded.ok()) << c.name << ": " << loaded.error.toStdString();
        } else {
            EXPECT_FALSE(loaded.ok()) << c.name;
            // The whole text is compared, not a part of it, so that a file refused for another
            // reason fails the test. Changing a message in the reader means changing it here too.
            EXPECT_EQ(loaded.error.toStdString(), c.error.toStdString()) << c.name;
        }
    }
}

namespace {

// A progressive JPEG of `width` x `height` with every colour component at
// full resolution (4:4:4), as a medium-format camera writes its best
// quality; compressed a row at a time from a textured gradient, so that no
// picture of its size is ever held.
QByteArray LargeProgressiveJpeg(int width, int height)
{
    JpegOptions options;
    options.progressive = true;
    options.fullChroma = true;
    options.quality = 90;
    // Produces row y on request. The parts are scaled so that no channel runs over: red and green
    // reach at most 199 + 31 = 230, blue at most 191 + 15 = 206.
    const auto rowOf = [width, height](int y, QRgb* row) {
        for (int x = 0; x < width; ++x) {
            // A value from 0 to 31 that changes from pixel to pixel: x = 3, y = 1 gives 21 xor 13
            // = 24. It keeps the data from compressing like a smooth gradient.
            const int texture = ((x * 7) ^ (y * 13)) & 31;
            row[x] = qRgb(x * 200 / width + texture, y * 200 / height + texture, ((x + y) & 255) * 3 / 4 + texture / 2);
        }
    };
    return JpegBytes(width, height, rowOf, options);
}

} // namespace

// The coefficients come to 12240 x 8160 pixels x 3 components x 2 bytes, about 599 million bytes,
// so this test needs a lot of memory and time.
TEST_F(ImageLoaderTest, AHundredMegapixelProgressiveJpegWithFullColourOpens)
{
    // 12240 x 8160 in 4:4:4 is held as 600 MB of coefficients while it
    // decodes, more than any fixed bound small enough to stop a crafted file
    // would allow; djpeg opens it, and so must the reader.
    const QByteArray bytes = LargeProgressiveJpeg(12240, 8160);
    WriteBytes(QStringLiteral("medium-format.jpg"), bytes);
    // One eighth gives 1530 x 1020, still larger than the 570 x 380 of the preview, so this is the
    // scale to compare with.
    const QImage expected = ReferenceReduction(FullDecodeAtOneEighth(bytes), QSize(570, 380));
    const LoadedImage loaded =
        LoadPreviewImage(Path(QStringLiteral("medium-format.jpg")), ImageFileKind::Jpeg, QSize(570, 422));
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    EXPECT_EQ(loaded.originalSize, QSize(12240, 8160));
    EXPECT_EQ(FirstDifference(loaded.picture, expected), "");
}

TEST_F(ImageLoaderTest, DamagedJpegsAreRefused)
{
    // The broken files are cut from this one, so the good bytes themselves are known to come from
    // the same writer as the photos that open.
    const QByteArray good = JpegBytes(Pattern(200, 150));
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"half.jpg", good.left(good.size() / 2)},
        {"most.jpg", good.left(good.size() * 9 / 10)},
        {"header.jpg", good.left(200)},
        {"text.jpg", QByteArray("This is not a picture at all.\n")},
        {"empty.jpg", QByteArray()},
        {"huge.jpg", JpegHeaderDeclaring(60000, 60000)},
        {"zero.jpg", JpegHeaderDeclaring(0, 100)},
    };
    for (const Case& c : cases) {
        WriteBytes(QString::fromLatin1(c.name), c.bytes);
        const LoadedImage loaded = LoadPreviewImage(Path(QString::fromLatin1(c.name)), ImageFileKind::Jpeg, QSize(570, 422));
        EXPECT_FALSE(loaded.ok()) << c.name;
        // A refusal must leave no half-decoded picture behind and must give a reason, since
        // callers may look at either.
        EXPECT_TRUE(loaded.picture.isNull()) << c.name;
        EXPECT_FALSE(loaded.error.isEmpty()) << c.name;
    }
}

// One file for each of the three readers, as each opens its file in its own way.
TEST_F(ImageLoaderTest, MissingFileIsRefused)
{
    EXPECT_FALSE(LoadImageFile(Path("nowhere.jpg"), ImageFileKind::Jpeg).ok());
    EXPECT_FALSE(LoadImageFile(Path("nowhere.tif"), ImageFileKind::Tiff).ok());
    EXPECT_FALSE(LoadImageFile(Path("nowhere.png"), ImageFileKind::Other).ok());
}

TEST_F(ImageLoaderTest, TiffLayoutsReadExactly)
{
    struct Case
    {
        int bits;
        bool tiled;
        bool separate;
        bool alpha;
        uint16_t compression;
    };
    const Case cases[] = {
        {8, false, false, false, COMPRESSION_NONE},   {16, false, false, false, COMPRESSION_NONE},
        {8, true, false, false, COMPRESSION_NONE},    {16, true, false, false, COMPRESSION_NONE},
        {8, false, true, false, COMPRESSION_NONE},    {16, true, true, false, COMPRESSION_NONE},
        {8, false, false, true, COMPRESSION_NONE},    {8, false, false, false, COMPRESSION_LZW},
        {16, true, false, false, COMPRESSION_ADOBE_DEFLATE}, {8, true, true, true, COMPRESSION_PACKBITS},
    };
    // Neither side is a multiple of 16, as the sides of tiles are, so the last tiles reach beyond
    // the picture and their padding must be cut off.
    const QImage pattern = Pattern(37, 29);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " tiled " << c.tiled << " separate " << c.separate
                                        << " alpha " << c.alpha << " compression " << c.compression);
        TiffOptions options;
        options.bitsPerSample = c.bits;
        options.tiled = c.tiled;
        options.separatePlanes = c.separate;
        options.withAlpha = c.alpha;
        options.compression = c.compression;
        // 29 rows make five strips of 5 and a last one of 4, so the short strip at the end is
        // covered too.
        options.rowsPerStrip = 5;
        // Each case writes its own file, so nothing of the layout before can be read by mistake.
        const QString path = Path(QStringLiteral("layout%1.tif").arg(n++));
        ASSERT_TRUE(WriteTiff(path, pattern, options));
        const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Tiff);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        ASSERT_EQ(loaded.picture.size(), pattern.size());
        EXPECT_TRUE(loaded.profileDescribesPicture);
        // ASSERT stops at the first wrong pixel; with EXPECT, one mistake could print up to 37 x
        // 29 = 1073 messages.
        for (int y = 0; y < pattern.height(); ++y)
            for (int x = 0; x < pattern.width(); ++x)
                ASSERT_EQ(loaded.picture.pixel(x, y), pattern.pixel(x, y)) << x << "," << y;
    }
}

// A grey TIFF may count from black or from white. All four files must show the same 70, so the
// reader has to turn the second kind round, at both depths.
TEST_F(ImageLoaderTest, GreyTiffs)
{
    struct Case
    {
        TiffPhotometric photometric;
        int bits;
    };
    const Case cases[] = {{TiffPhotometric::MinIsBlack, 8},
                          {TiffPhotometric::MinIsBlack, 16},
                          {TiffPhotometric::MinIsWhite, 8},
                          {TiffPhotometric::MinIsWhite, 16}};
    int n = 0;
    for (const Case& c : cases) {
        TiffOptions options;
        options.photometric = c.photometric;
        options.bitsPerSample = c.bits;
        options.iccProfile = GreyProfileBytes();
        const QString path = Path(QStringLiteral("grey%1.tif").arg(n++));
        ASSERT_TRUE(WriteTiff(path, Uniform(20, 10, qRgb(70, 70, 70)), options));
        const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Tiff);
        // n has already moved on here, so a failure printed as 1 concerns grey0.tif.
        ASSERT_TRUE(loaded.ok()) << n;
        EXPECT_EQ(loaded.picture.pixel(5, 5), qRgb(70, 70, 70)) << n;
        EXPECT_FALSE(loaded.profileDescribesPicture) << n;
        EXPECT_FALSE(loaded.iccProfile.isEmpty()) << n;
    }
}

TEST_F(ImageLoaderTest, PaletteTiffThroughTheGeneralReader)
{
    QImage picture(16, 12, QImage::Format_RGB32);
    // Diagonal stripes of three colours, which tell a turned picture from an unturned one: the
    // stored pixel (0, 0) is red and (15, 11) is blue, as 26 % 3 = 2, and after loading (15, 11)
    // must be red.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            picture.setPixel(x, y, (x + y) % 3 == 0 ? qRgb(255, 0, 0) : ((x + y) % 3 == 1 ? qRgb(0, 128, 0) : qRgb(0, 0, 255)));
    TiffOptions options;
    options.photometric = TiffPhotometric::Palette;
    options.orientation = 3;
    ASSERT_TRUE(WriteTiff(Path("palette.tif"), picture, options));
    const LoadedImage loaded = LoadImageFile(Path("palette.tif"), ImageFileKind::Tiff);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    ASSERT_EQ(loaded.picture.size(), QSize(16, 12));
    // Turned half round: the stored first pixel shows at the bottom right.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(loaded.picture.pixel(15 - x, 11 - y), picture.pixel(x, y)) << x << "," << y;
}

// The file carries an RGB profile although its samples are inks. The flag must follow the kind of
// samples, not the presence of a profile.
TEST_F(ImageLoaderTest, CmykTiffOpensAsRgbWithoutConversionProfile)
{
    TiffOptions options;
    options.photometric = TiffPhotometric::Separated;
    options.iccProfile = SRGBProfileBytes();
    ASSERT_TRUE(WriteTiff(Path("cmyk.tif"), Uniform(10, 10, qRgb(0, 255, 255)), options));
    const LoadedImage loaded = LoadImageFile(Path("cmyk.tif"), ImageFileKind::Tiff);
    ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
    ExpectNear(loaded.picture.pixel(5, 5), qRgb(0, 255, 255), 1);
    EXPECT_FALSE(loaded.profileDescribesPicture);
}

TEST_F(ImageLoaderTest, TiffOrientationsShowUpright)
{
    // The stored picture has a red first pixel; each orientation puts it in
    // the corner its tag names, with the sides exchanged for tags 5 to 8.
    QImage stored = Uniform(40, 20, qRgb(0, 0, 0));
    // A block of 4 x 4 rather than one pixel, so that it is still 2 x 2 of pure red after halving.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            stored.setPixel(x, y, qRgb(255, 0, 0));
    struct Case
    {
        int orientation;
        QSize size;
        // One pixel in from the corner. For orientation 2 the stored column 1 shows at 39 - 1 =
        // 38; for orientation 6, which swaps the sides, it is (18, 1) in a picture 20 wide.
        QPoint red;
    };
    const Case cases[] = {
        {1, {40, 20}, {1, 1}},  {2, {40, 20}, {38, 1}}, {3, {40, 20}, {38, 18}}, {4, {40, 20}, {1, 18}},
        {5, {20, 40}, {1, 1}},  {6, {20, 40}, {18, 1}}, {7, {20, 40}, {18, 38}}, {8, {20, 40}, {1, 38}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        TiffOptions options;
        options.orientation = c.orientation;
        // Even orientations are written in tiles and odd ones in strips, so both ways of reading
        // are turned, though each orientation is tested with one of them.
        options.tiled = c.orientation % 2 == 0;
        const QString path = Path(QStringLiteral("orient%1.tif").arg(c.orientation));
        ASSERT_TRUE(WriteTiff(path, stored, options));
        const LoadedImage full = LoadImageFile(path, ImageFileKind::Tiff);
        ASSERT_TRUE(full.ok());
        EXPECT_EQ(full.picture.size(), c.size);
        // The original size is the one after turning, 20 x 40 for the orientations 5 to 8, not the
        // stored 40 x 20.
        EXPECT_EQ(full.originalSize, c.size);
        EXPECT_EQ(full.picture.pixel(c.red), qRgb(255, 0, 0));
        // Reduced by half while reading: the corner stays where it was.
        const LoadedImage half = LoadImageFile(path, ImageFileKind::Tiff, [](QSize s) { return s / 2; });
        ASSERT_TRUE(half.ok());
        EXPECT_EQ(half.picture.size(), c.size / 2);
        // Dividing a QPoint rounds to the nearest number, so (1, 1) stays (1, 1) and (38, 18)
        // becomes (19, 9), the last pixel of the 20 x 10 picture. Both lie inside the halved red
        // block.
        EXPECT_EQ(half.picture.pixel(c.red / 2), qRgb(255, 0, 0));
    }
}

TEST_F(ImageLoaderTest, TiffProfileIsKept)
{
    TiffOptions options;
    options.iccProfile = SRGBProfileBytes();
    ASSERT_TRUE(WriteTiff(Path("tagged.tiff"), Uniform(8, 8, qRgb(1, 2, 3)), options));
    const LoadedImage loaded = LoadImageFile(Path("tagged.tiff"), ImageFileKind::Tiff);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.iccProfile, options.iccProfile);
    EXPECT_TRUE(loaded.profileDescribesPicture);
}

TEST_F(ImageLoaderTest, SixteenBitTiffReducedToThePreview)
{
    TiffOptions options;
    options.bitsPerSample = 16;
    // 760 rows make eleven strips of 64 and one of 56, so the reduction has to carry on across
    // strips that do not end together with a preview row.
    options.rowsPerStrip = 64;
    ASSERT_TRUE(WriteTiff(Path("wide16.tif"), Uniform(1140, 760, qRgb(33, 66, 99)), options));
    const LoadedImage loaded = LoadPreviewImage(Path("wide16.tif"), ImageFileKind::Tiff, QSize(570, 422));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.size(), QSize(570, 380));
    // The mean of equal samples is that sample, so an exact comparison holds here even after
    // reducing.
    EXPECT_EQ(loaded.picture.pixel(300, 200), qRgb(33, 66, 99));
}

namespace {

// One way of storing a picture's pixels in a TIFF.
struct StoredLayout
{
    const char* name;
    int bits;
    int tileSize; // 0: strips
    bool separate;
    uint16_t compression;
    // Not used for tiles, where the tables give 0.
    int rowsPerStrip;
    // Has a default so that the little-endian layouts can leave it out; it has to stay the last
    // field for that.
    bool bigEndian = false;
};

// Stores `pattern` in each layout and opens it, whole and as a preview of
// 570 x 422 at most: every way of storing it must give the same pictures.
void ExpectEveryLayoutOpensAs(const QString& path, const QImage& pattern, const std::vector<StoredLayout>& layouts)
{
    // Computed once from the pattern, not from a file, so an error in one layout cannot become the
    // expectation for the others.
    const QImage expected =
        ReferenceReduction(pattern, FitPreviewSize(pattern.width(), pattern.height(), 570, 422));
    for (const StoredLayout& c : layouts) {
        SCOPED_TRACE(c.name);
        TiffOptions options = StripsOrTiles(c.tileSize, c.compression, c.rowsPerStrip);
        options.bitsPerSample = c.bits;
        options.separatePlanes = c.separate;
        options.bigEndian = c.bigEndian;
        ASSERT_TRUE(WriteTiff(path, pattern, options));
        // Stops at the first layout that cannot be opened; SCOPED_TRACE names it in the message.
        ASSERT_NO_FATAL_FAILURE(ExpectTiffOpensAs(path, pattern, expected));
    }
}

} // namespace

// At 2400 pixels a row takes 7200 bytes in 8 bits and 14,400 in 16, so strips range from 7 rows to
// all 1000 rows, 14.4 MB. Strips of 7, 16, 64, 128 or 600 rows do not divide 1000 evenly, which
// leaves a shorter last strip each time.
TEST_F(ImageLoaderTest, EveryTiffLayoutReducesToTheSamePicture)
{
    // Large enough to be shared among threads; 16-bit samples are the 8-bit
    // ones times 257, whose mean scales back exactly.
    ExpectEveryLayoutOpensAs(Path(QStringLiteral("layout.tif")), Pattern(2400, 1000), {
        {"8-bit strips", 8, 0, false, COMPRESSION_NONE, 16},
        {"16-bit big-endian strips", 16, 0, false, COMPRESSION_NONE, 16, true},
        {"16-bit big-endian planar tiles", 16, 64, true, COMPRESSION_NONE, 0, true},
        {"16-bit big-endian LZW strips", 16, 0, false, COMPRESSION_LZW, 16, true},
        {"16-bit strips", 16, 0, false, COMPRESSION_NONE, 16},
        {"8-bit planar deflate strips", 8, 0, true, COMPRESSION_ADOBE_DEFLATE, 16},
        {"16-bit planar strips", 16, 0, true, COMPRESSION_NONE, 7},
        {"8-bit LZW strips", 8, 0, false, COMPRESSION_LZW, 64},
        // The strip heights exporters write, each strip decoded whole.
        {"8-bit in 64-row strips", 8, 0, false, COMPRESSION_NONE, 64},
        {"8-bit in 128-row strips", 8, 0, false, COMPRESSION_NONE, 128},
        {"16-bit deflate in 16-row strips", 16, 0, false, COMPRESSION_ADOBE_DEFLATE, 16},
        {"16-bit deflate in 64-row strips", 16, 0, false, COMPRESSION_ADOBE_DEFLATE, 64},
        {"16-bit big-endian deflate in 128-row strips", 16, 0, false, COMPRESSION_ADOBE_DEFLATE, 128, true},
        {"16-bit planar in 128-row strips", 16, 0, true, COMPRESSION_NONE, 128},
        // Strips of several megabytes, and one strip, decoded whole.
        {"8-bit deflate in one strip", 8, 0, false, COMPRESSION_ADOBE_DEFLATE, 1000},
        {"8-bit LZW in strips of several megabytes", 8, 0, false, COMPRESSION_LZW, 600},
        {"16-bit in one strip", 16, 0, false, COMPRESSION_NONE, 1000},
        {"16-bit planar deflate in one strip a plane", 16, 0, true, COMPRESSION_ADOBE_DEFLATE, 1000},
        {"8-bit tiles", 8, 64, false, COMPRESSION_NONE, 0},
        {"16-bit LZW tiles", 16, 64, false, COMPRESSION_LZW, 0},
        {"8-bit planar tiles", 8, 64, true, COMPRESSION_NONE, 0},
        // Tiles that overhang the right and bottom edges.
        {"16-bit planar deflate tiles", 16, 112, true, COMPRESSION_ADOBE_DEFLATE, 0},
        {"8-bit LZW tiles of 256", 8, 256, false, COMPRESSION_LZW, 0},
    });
}

// A row takes 4000 x 3 x 2 = 24,000 bytes in 16 bits, so 400 rows make 9.6 MB and all 3000 make 72
// MB. With 400 rows a strip, the eighth and last one has just 200.
TEST_F(ImageLoaderTest, TallStripsAndStripsReadInBandsGiveTheSamePicture)
{
    // Large enough for strips of several megabytes to be shared among
    // threads, and for one strip to be too large to decode whole, which is
    // then decoded a band of rows at a time.
    ExpectEveryLayoutOpensAs(Path(QStringLiteral("tall.tif")), Pattern(4000, 3000), {
        {"16-bit in strips of 10 MB", 16, 0, false, COMPRESSION_NONE, 400},
        {"16-bit deflate in strips of 7 MB", 16, 0, false, COMPRESSION_ADOBE_DEFLATE, 300},
        {"8-bit in one strip of 36 MB", 8, 0, false, COMPRESSION_NONE, 3000},
        {"16-bit deflate in one strip of 72 MB", 16, 0, false, COMPRESSION_ADOBE_DEFLATE, 3000},
    });
}

TEST_F(ImageLoaderTest, TiffsThroughTheGeneralReaderReduceToTheSamePicture)
{
    // Four colours, so that a palette holds them; CMYK inks of these
    // colours turn back into them exactly.
    QImage picture(2400, 1000, QImage::Format_RGB32);
    const QRgb colours[4] = {qRgb(250, 20, 20), qRgb(10, 140, 60), qRgb(30, 40, 220), qRgb(200, 200, 90)};
    // The product x * y bends the pattern, so that rows and columns do not repeat in step with
    // tiles or bands, and a block put in the wrong place shows.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, colours[(x / 7 + y / 5 + x * y / 997) % 4]);
    // 570 / 2400 of 1000 rows is 237.5, and the preview takes 237.
    const QImage expected = ReferenceReduction(picture, QSize(570, 237));
    struct Case
    {
        const char* name;
        TiffPhotometric photometric;
        int tileSize; // 0: strips
        uint16_t compression;
        int rowsPerStrip;
    };
    const Case cases[] = {
        {"palette strips", TiffPhotometric::Palette, 0, COMPRESSION_NONE, 16},
        // Decoded a band of rows at a time.
        {"palette in one deflated strip", TiffPhotometric::Palette, 0, COMPRESSION_ADOBE_DEFLATE, 1000},
        {"palette tiles", TiffPhotometric::Palette, 64, COMPRESSION_LZW, 0},
        {"CMYK in one LZW strip", TiffPhotometric::Separated, 0, COMPRESSION_LZW, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffOptions options = StripsOrTiles(c.tileSize, c.compression, c.rowsPerStrip);
        options.photometric = c.photometric;
        const QString path = Path(QStringLiteral("general.tif"));
        ASSERT_TRUE(WriteTiff(path, picture, options));
        ASSERT_NO_FATAL_FAILURE(ExpectTiffOpensAs(path, picture, expected));
    }
}

TEST_F(ImageLoaderTest, JpegInTiffReadsAsLibtiffsRgbaReaderDoes)
{
    // JPEG-compressed YCbCr as image editors write it, 2 x 2 subsampled.
    const QImage pattern = Pattern(2400, 1000);
    for (const bool tiled : {false, true}) {
        SCOPED_TRACE(tiled ? "tiles" : "strips");
        const QString path = Path(QStringLiteral("jpeg.tif"));
        {
            // The inner braces end the writing before the file is opened again; TIFFClose has to
            // come first, as it writes what is still held back.
            TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
            ASSERT_NE(tif, nullptr);
            TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, pattern.width());
            TIFFSetField(tif, TIFFTAG_IMAGELENGTH, pattern.height());
            TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
            TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
            TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
            TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
            TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            // Lets libtiff take RGB rows and make the subsampled YCbCr itself. It belongs to the
            // JPEG codec, so it can be set only after the compression has been chosen.
            TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
            std::vector<uint8_t> rgb;
            // Clears the buffer first, so what reaches beyond the picture is black. That happens
            // in the last tiles: the column at 2304 has 96 real pixels of 128, the row at 896 has
            // 104.
            auto fill = [&](int x0, int y0, int w, int h) {
                rgb.assign(static_cast<size_t>(w) * h * 3, 0);
                for (int y = 0; y < h && y0 + y < pattern.height(); ++y)
                    for (int x = 0; x < w && x0 + x < pattern.width(); ++x) {
                        const QRgb c = pattern.pixel(x0 + x, y0 + y);
                        uint8_t* p = rgb.data() + (static_cast<size_t>(y) * w + x) * 3;
                        p[0] = static_cast<uint8_t>(qRed(c));
                        p[1] = static_cast<uint8_t>(qGreen(c));
                        p[2] = static_cast<uint8_t>(qBlue(c));
                    }
            };
            bool written = true;
            if (tiled) {
                TIFFSetField(tif, TIFFTAG_TILEWIDTH, 128);
                TIFFSetField(tif, TIFFTAG_TILELENGTH, 128);
                for (int ty = 0; ty < pattern.height() && written; ty += 128)
                    for (int tx = 0; tx < pattern.width() && written; tx += 128) {
                        fill(tx, ty, 128, 128);
                        // This call returns a count of bytes, or -1 on failure, while
                        // TIFFWriteScanline below returns 1 on success, hence the two different
                        // checks.
                        written = TIFFWriteTile(tif, rgb.data(), tx, ty, 0, 0) >= 0;
                    }
            } else {
                // With 2 x 2 subsampling a JPEG block group is 16 rows high, and a strip has to
                // hold whole groups.
                TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
                for (int y = 0; y < pattern.height() && written; ++y) {
                    fill(0, y, pattern.width(), 1);
                    written = TIFFWriteScanline(tif, rgb.data(), static_cast<uint32_t>(y), 0) == 1;
                }
            }
            // Closed before the check, so that a failed write does not leave the file open.
            TIFFClose(tif);
            ASSERT_TRUE(written);
        }
        // libtiff's own RGBA reading of the file.
        QImage decoded(pattern.size(), QImage::Format_RGB32);
        {
            TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "r");
            ASSERT_NE(tif, nullptr);
            std::vector<uint32_t> raster(static_cast<size_t>(pattern.width()) * pattern.height());
            // Asks for the top row first; the plain TIFFReadRGBAImage would begin at the bottom
            // left.
            ASSERT_EQ(TIFFReadRGBAImageOriented(tif, pattern.width(), pattern.height(), raster.data(),
                                                ORIENTATION_TOPLEFT, 0),
                      1);
            TIFFClose(tif);
            for (int y = 0; y < pattern.height(); ++y)
                for (int x = 0; x < pattern.width(); ++x) {
                    // libtiff packs red into the lowest byte and a QRgb has blue there, so each
                    // pixel is taken apart and put together again rather than copied.
                    const uint32_t v = raster[static_cast<size_t>(y) * pattern.width() + x];
                    decoded.setPixel(x, y, qRgb(TIFFGetR(v), TIFFGetG(v), TIFFGetB(v)));
                }
        }
        LoadedImage full;
        ASSERT_NO_FATAL_FAILURE(ExpectTiffOpensAs(path, decoded, ReferenceReduction(decoded, QSize(570, 237)), &full));
        // libtiff has already turned the YCbCr into RGB, so a profile would fit the loaded
        // picture, unlike with CMYK.
        EXPECT_TRUE(full.profileDescribesPicture);
    }
}

// Two rows times 570 / 3000 would be 0.38, which must become one row and not an empty picture.
TEST_F(ImageLoaderTest, ThinTiffGivesAPreviewOfOneRow)
{
    ASSERT_TRUE(WriteTiff(Path("thin.tif"), Uniform(3000, 2, qRgb(9, 99, 199))));
    const LoadedImage loaded = LoadPreviewImage(Path("thin.tif"), ImageFileKind::Tiff, QSize(570, 422));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.size(), QSize(570, 1));
    EXPECT_EQ(loaded.picture.pixel(100, 0), qRgb(9, 99, 199));
}

// text.tif begins with a correct signature, so it gets past a check of the first bytes; the
// letters after it then stand where the directory's offset belongs.
TEST_F(ImageLoaderTest, DamagedTiffsAreRefused)
{
    TiffOptions options;
    options.rowsPerStrip = 4;
    ASSERT_TRUE(WriteTiff(Path("good.tif"), Pattern(120, 90), options));
    // Read back from disk because the cut files are made from the finished bytes, directory
    // included.
    const QByteArray good = ReadBytes("good.tif");
    options.compression = COMPRESSION_LZW;
    ASSERT_TRUE(WriteTiff(Path("goodlzw.tif"), Pattern(120, 90), options));
    const QByteArray lzw = ReadBytes("goodlzw.tif");
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // libtiff writes the directory after the pixels, so cutting a file short
    // loses the directory; a file whose pixels are cut short is made by
    // pointing the directory's strips past the end.
    const Case cases[] = {
        {"cut.tif", good.left(good.size() / 2)},
        {"cutlzw.tif", lzw.left(lzw.size() - 40)},
        {"text.tif", QByteArray("II*\0not really", 14)},
        {"empty.tif", QByteArray()},
        {"huge.tif", TiffDeclaring(20000, 20000)},
        {"short.tif", TiffDeclaring(2000, 2000)},
    };
    // The last two cases have a readable directory and are refused for their pixels: 2000 x 2000
    // in grey needs 4 million bytes, and 64 are there.
    for (const Case& c : cases) {
        WriteBytes(QString::fromLatin1(c.name), c.bytes);
        const LoadedImage loaded = LoadPreviewImage(Path(QString::fromLatin1(c.name)), ImageFileKind::Tiff, QSize(570, 422));
        EXPECT_FALSE(loaded.ok()) << c.name;
    }
}

// PNG goes through the general reader, which reports no profile even for RGB. The tolerance of 1
// allows for rounding while enlarging from 300 x 200.
TEST_F(ImageLoaderTest, OtherPicturesAreUntagged)
{
    ASSERT_TRUE(QImageWriter(Path("photo.png")).write(Uniform(300, 200, qRgb(5, 150, 250))));
    const LoadedImage loaded = LoadPreviewImage(Path("photo.png"), ImageFileKind::Other, QSize(570, 422));
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.size(), QSize(570, 380));
    EXPECT_TRUE(loaded.iccProfile.isEmpty());
    EXPECT_FALSE(loaded.profileDescribesPicture);
    EXPECT_EQ(loaded.picture.format(), QImage::Format_RGB32);
    ExpectNear(loaded.picture.pixel(100, 100), qRgb(5, 150, 250), 1);
}

// Qt::transparent is black with alpha 0, so simply dropping the alpha would show black; the
// picture has to be laid over white.
TEST_F(ImageLoaderTest, TransparentPixelsShowWhite)
{
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    ASSERT_TRUE(QImageWriter(Path("clear.png")).write(picture));
    const LoadedImage loaded = LoadImageFile(Path("clear.png"), ImageFileKind::Other);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.picture.pixel(3, 3), qRgb(255, 255, 255));
}

// The name says PNG, but the content decides whether the file opens.
TEST_F(ImageLoaderTest, TextFileIsNoPicture)
{
    WriteBytes("notes.png", QByteArray("plain words"));
    EXPECT_FALSE(LoadImageFile(Path("notes.png"), ImageFileKind::Other).ok());
}
