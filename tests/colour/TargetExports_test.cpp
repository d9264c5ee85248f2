/*
 * Exercises the two exports of a colour target, a text listing of 48 squares and a preview TIFF,
 * from the formatting of one number up to files on disk. The listing tests build squares in memory
 * and check the text by line position. The TIFF tests read files back through libtiff directly, so
 * a picture is judged by a reader separate from the code that wrote it. The failure tests put an
 * old file in place first, make the export fail, then compare the old bytes and the folder's
 * entries to catch damage or leftovers.
 */
#include "colour/TargetExports.h"
#include "support/Files.h"
#include "support/FileSizeLimit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tiffio.h>

#include <clocale>
#include <functional>
#include <string>
#include <vector>

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so callers compare
// with text that is not empty.
QByteArray FileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Splitting "a\nb\n" at the line ends gives "a", "b" and an empty last part; that part is dropped
// so that the size of the result is the number of lines.
QStringList ListingLines(const QByteArray& text)
{
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last line ends with a line end";
    lines.removeLast();
    return lines;
}

// Gives each square values of its own, so that a swapped or repeated square would show. Square 13
// gets RGB (13, 113, 242) and Lab (13, 1.3, -13); up to index 47 all channels stay within 0..255.
ListedSquares DistinctSquares()
{
    ListedSquares squares;
    for (size_t i = 0; i < squares.size(); ++i) {
        const int n = int(i);
        squares[i].fillColor = qRgb(n, 100 + n, 255 - n);
        squares[i].photoLab = LabColor(float(n), float(n) / 10.0f, -float(n));
    }
    return squares;
}

// A device that takes `limit` bytes and refuses the rest, as a full disk does.
class FailingDevice final : public QBuffer
{
public:
    explicit FailingDevice(qint64 limit) : fLimit(limit) {}

protected:
    qint64 writeData(const char* data, qint64 length) override
    {
        // The test is on where the write would end, not on a running total, so bytes below the
        // limit can be written again, as a TIFF writer does when it goes back to its header. A
        // write that crosses the limit is refused whole: 8 bytes at position 0 with a limit of 4
        // store nothing.
        if (pos() + length > fLimit) {
            setErrorString(QStringLiteral("No space left on the device"));
            return -1;
        }
        return QBuffer::writeData(data, length);
    }

private:
    qint64 fLimit;
};

struct TiffReadBack
{
    // Set only after the pixels were decoded. The tag fields may already be filled in while this
    // is still false, so tests assert it before they look at `pixels`.
    bool ok = false;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t samplesPerPixel = 0;
    uint16_t bitsPerSample = 0;
    uint16_t photometric = 0;
    int directories = 0;
    std::vector<QRgb> pixels;
};

// A non-zero return tells libtiff the message has been dealt with, which keeps it from also going
// to the global handler and onto the test output.
int Silence(TIFF*, void*, const char*, const char*, va_list)
{
    return 1;
}

TiffReadBack ReadTiff(const QString& path)
{
    TiffReadBack result;
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Silence, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Silence, nullptr);
    TIFF* tiff = TIFFOpenExt(QFile::encodeName(path).constData(), "r", options);
    // libtiff takes what it needs from the options while opening, so they can be freed at once,
    // whether or not the open succeeded.
    TIFFOpenOptionsFree(options);
    if (!tiff)
        return result;
    // TIFFGetField is variadic and writes through the pointer in the tag's own type. The fields
    // must therefore stay 32 bits wide for the two sizes and 16 bits for the next three tags; the
    // compiler would not notice a wrong width.
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &result.width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &result.height);
    TIFFGetField(tiff, TIFFTAG_SAMPLESPERPIXEL, &result.samplesPerPixel);
    TIFFGetField(tiff, TIFFTAG_BITSPERSAMPLE, &result.bitsPerSample);
    TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &result.photometric);
    result.directories = int(TIFFNumberOfDirectories(tiff));
    // One factor is widened first, so the product is not computed in 32 bits.
    std::vector<uint32_t> raster(size_t(result.width) * result.height);
    // libtiff's plain RGBA call puts the bottom row first. Asking for the top left makes the
    // raster index y * width + x, the order the tests use for QImage.
    if (!raster.empty() && TIFFReadRGBAImageOriented(tiff, result.width, result.height, raster.data(),
                                                      ORIENTATION_TOPLEFT, 0)) {
        // libtiff packs these words with red in the low byte, QRgb with blue there, so each
        // channel is taken out and packed again. qRgb also sets alpha to 255, which is what
        // QImage::pixel returns for Format_RGB32.
        for (const uint32_t abgr : raster)
            result.pixels.push_back(qRgb(int(TIFFGetR(abgr)), int(TIFFGetG(abgr)), int(TIFFGetB(abgr))));
        result.ok = true;
    }
    TIFFClose(tiff);
    return result;
}

// The channels depend on x and y in different ways, so swapped channels, mirrored rows or
// exchanged axes change the picture. Pixel (2, 1) is (47, 48, 6): 2 * 23 + 1, 41 + 7 and 2 * 1 *
// 3.
QImage TestPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb((x * 23 + y) % 256, (y * 41 + 7) % 256, (x * y * 3) % 256));
    }
    return picture;
}

TEST(TargetExports, OfferedFileNames)
{
    EXPECT_EQ(PreviewTiffFileName("Target photo", 1), "Target photo 1.tif");
    EXPECT_EQ(PreviewTiffFileName("IMG_0001", 12), "IMG_0001 12.tif");
    EXPECT_EQ(RGBLabListingFileName(1), "RGB-Lab values 1.txt");
    EXPECT_EQ(RGBLabListingFileName(2), "RGB-Lab values 2.txt");
}

struct FormatCase
{
    double value;
    const char* text;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter; without it
// a failing case would be printed as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* out)
{
    *out << c.value << " -> " << c.text;
}

class LabFormat : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(LabFormat, OneDecimalNoLeadingZeroSignWhenNegative)
{
    EXPECT_EQ(FormatLabComponent(GetParam().value), QString::fromLatin1(GetParam().text));
}

// Rounding has to come before the choice of sign and leading zero. -0.04 rounds to zero and loses
// its sign, while -0.06 becomes "-.1". 0.96 rounds up to "1.0" and so gains a digit before the
// point, which 0.46, giving ".5", does not.
INSTANTIATE_TEST_SUITE_P(
    TargetExports, LabFormat,
    ::testing::Values(FormatCase{52.34, "52.3"}, FormatCase{0.46, ".5"}, FormatCase{-3.21, "-3.2"},
                      FormatCase{0.0, ".0"}, FormatCase{-0.0, ".0"}, FormatCase{-0.04, ".0"},
                      FormatCase{0.04, ".0"}, FormatCase{-0.06, "-.1"}, FormatCase{0.96, "1.0"},
                      FormatCase{100.0, "100.0"}, FormatCase{-127.96, "-128.0"},
                      FormatCase{1234.56, "1234.6"}, FormatCase{-12.0, "-12.0"}, FormatCase{9.99, "10.0"}));

TEST(TargetExports, SingleLabValuesAsFloatsFormatAsTheirDecimals)
{
    // The chart records hold single-precision values.
    EXPECT_EQ(FormatLabComponent(52.34f), "52.3");
    // A float differs slightly from the decimal it was written as: 52.34f is off by less than
    // 0.000004, far too little to reach the rounding edge at 52.35.
    EXPECT_EQ(FormatLabComponent(0.46f), ".5");
    EXPECT_EQ(FormatLabComponent(-3.21f), "-3.2");
}

// Dropping the sign keeps the magnitude and does not clamp to zero: -1.0 gives "1.0", not ".0".
// The leading zero still goes, as -0.46 shows.
TEST(TargetExports, LabFormatWithoutSignPrintsTheMagnitude)
{
    EXPECT_EQ(FormatLabComponent(-1.0, LabSign::Dropped), "1.0");
    EXPECT_EQ(FormatLabComponent(-0.46, LabSign::Dropped), ".5");
    EXPECT_EQ(FormatLabComponent(52.34, LabSign::Dropped), "52.3");
}

TEST(TargetExports, LabFormatIgnoresTheUsersLocale)
{
    const QLocale before;
    // German writes a decimal comma and groups thousands with a point, so locale-aware output
    // would be "52,3" or "1.234,6". Qt's default locale and the C library's are separate settings,
    // and both are changed here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Copied into a string because a later setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string cLocale = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatLabComponent(52.34), "52.3");
    EXPECT_EQ(FormatLabComponent(1234.56), "1234.6");
    // Both settings belong to the whole process, so they are put back for the tests that follow.
    // The checks above are EXPECTs, which let control reach these lines after a failure.
    std::setlocale(LC_NUMERIC, cLocale.c_str());
    QLocale::setDefault(before);
}

TEST(TargetExports, ListingHasSixBlocksOfEightInEachHalf)
{
    const QStringList lines = ListingLines(RGBLabListing(DistinctSquares()));
    // Title, 6 x (row line, 8 squares, empty line), one more empty line,
    // title, 6 x (row line, 8 squares, empty line).
    ASSERT_EQ(lines.size(), 1 + 6 * 10 + 1 + 1 + 6 * 10);
    EXPECT_EQ(lines[0], "**** RGB Colors ****");
    EXPECT_EQ(lines[61], "");
    EXPECT_EQ(lines[62], "**** Lab Colors ****");
    for (int half = 0; half < 2; ++half) {
        const int first = half == 0 ? 1 : 63;
        for (int row = 0; row < 6; ++row) {
            const int block = first + row * 10;
            EXPECT_EQ(lines[block], QStringLiteral("Row %1:").arg(row + 1));
            for (int column = 0; column < 8; ++column) {
                const QString& line = lines[block + 1 + column];
                EXPECT_TRUE(line.startsWith('(') && line.endsWith(')')) << line.toStdString();
                EXPECT_EQ(line.count(QStringLiteral(", ")), 2) << line.toStdString();
            }
            EXPECT_EQ(lines[block + 9], "");
        }
    }
}

TEST(TargetExports, ListingPlacesEachSquareUnderItsRow)
{
    ListedSquares squares;
    // Row 2, column 5 and row 6, column 8 of the upright chart.
    squares[13].fillColor = qRgb(12, 200, 255);
    squares[13].photoLab = LabColor(52.34f, 0.46f, -3.21f);
    squares[47].fillColor = qRgb(255, 0, 1);
    squares[47].photoLab = LabColor(-1.0f, 127.0f, -128.0f);
    const QStringList lines = ListingLines(RGBLabListing(squares));
    EXPECT_EQ(lines[11], "Row 2:");
    // The squares run row by row. Index 13 is 1 * 8 + 5, so its line is the sixth after "Row 2:",
    // at 17; index 47 is 5 * 8 + 7, the last of Row 6, at 59. The Lab half repeats this 62 lines
    // further down.
    EXPECT_EQ(lines[11 + 1 + 5], "(12, 200, 255)");
    EXPECT_EQ(lines[51 + 1 + 7], "(255, 0, 1)");
    EXPECT_EQ(lines[73], "Row 2:");
    EXPECT_EQ(lines[73 + 1 + 5], "(52.3, .5, -3.2)");
    // L is listed as "###.0", a pattern without a sign; a and b as "-###.0".
    EXPECT_EQ(lines[113 + 1 + 7], "(1.0, 127.0, -128.0)");
    // An untouched square: black and Lab 0, 0, 0.
    EXPECT_EQ(lines[2], "(0, 0, 0)");
    EXPECT_EQ(lines[64], "(.0, .0, .0)");
}

TEST(TargetExports, ListingIsWrittenAndReplacesAnOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(RGBLabListingFileName(1));
    TestFiles::Write(path, "an older listing\n");
    QString error;
    ASSERT_TRUE(WriteRGBLabListing(path, DistinctSquares(), &error)) << error.toStdString();
    // Comparing raw bytes also shows that no line ends were converted on the way to the disk.
    EXPECT_EQ(FileContents(path), RGBLabListing(DistinctSquares()));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{RGBLabListingFileName(1)});
}

TEST(TargetExports, ListingInAMissingFolderFailsWithAReason)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("missing/listing.txt");
    QString error;
    EXPECT_FALSE(WriteRGBLabListing(path, DistinctSquares(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(TargetExports, ListingThatCannotBeWrittenLeavesTheOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("listing.txt");
    TestFiles::Write(path, "the old listing\n");
    // A file can be replaced by a new one made in its folder or overwritten in place, so write
    // permission is taken from both the folder and the file.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner);
    // Some users, root among them, are not held back by permissions, so this is probed first.
    // Opening for append leaves the old content as it is.
    const bool stillWritable = QFileInfo(folder.path()).isWritable() || QFile(path).open(QIODevice::Append);
    if (!stillWritable) {
        EXPECT_FALSE(WriteRGBLabListing(path, DistinctSquares()));
        EXPECT_EQ(FileContents(path), "the old listing\n");
    }
    // Restored before anything can leave the test, since QTemporaryDir could not delete the file
    // from a read-only folder. The skip returns from the function and therefore comes last.
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    if (stillWritable)
        GTEST_SKIP() << "permissions do not bind this user";
}

// Both exports are small; the disk fills up (here: a file-size limit) while
// the new file is written, and the old one must stay as it was.
TEST(TargetExports, AFullDiskLeavesTheOldExportAsItWas)
{
    const struct
    {
        const char* name;
        std::function<bool(const QString&)> save;
    } exports[] = {
        {"listing", [](const QString& path) { return WriteRGBLabListing(path, DistinctSquares()); }},
        {"preview", [](const QString& path) {
             return SavePreviewTiff(path, TestPicture(40, 30)) == PreviewTiffResult::Written;
         }},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString sized = folder.filePath("sized");
        // An unrestricted save measures the export, so that the limit below can be half its real
        // size and stop the write partway, whatever the format.
        ASSERT_TRUE(e.save(sized));
        const qint64 size = QFileInfo(sized).size();
        const QString path = folder.filePath("export");
        TestFiles::Write(path, "the old export\n");

        bool saved = true;
        {
            // The inner scope ends the limit object before the old file is read and the next
            // export is set up.
            FileSizeLimit limit(rlim_t(size / 2));
            if (!limit.IsActive())
                GTEST_SKIP() << "cannot limit the file size";
            saved = e.save(path);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(FileContents(path), "the old export\n");
        // The two entries are "sized" and "export". Hidden files are counted too, as a temporary
        // file could have a hidden name.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST(TargetExports, PreviewTiffReadsBackPixelForPixel)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(PreviewTiffFileName("Target", 1));
    // A row of 13 * 3 = 39 bytes is not a multiple of the four bytes QImage aligns its lines to,
    // so padding that slipped into the file would shift the rows.
    const QImage picture = TestPicture(13, 7);
    QString error;
    ASSERT_EQ(SavePreviewTiff(path, picture, &error), PreviewTiffResult::Written) << error.toStdString();

    const TiffReadBack tiff = ReadTiff(path);
    ASSERT_TRUE(tiff.ok);
    EXPECT_EQ(tiff.width, 13u);
    EXPECT_EQ(tiff.height, 7u);
    EXPECT_EQ(tiff.samplesPerPixel, 3);
    EXPECT_EQ(tiff.bitsPerSample, 8);
    EXPECT_EQ(tiff.photometric, PHOTOMETRIC_RGB);
    EXPECT_EQ(tiff.directories, 1);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 13; ++x)
            EXPECT_EQ(tiff.pixels[size_t(y * 13 + x)], picture.pixel(x, y)) << x << "," << y;
    }
}

TEST(TargetExports, PreviewTiffOfAnotherFormatIsWrittenAsRGB)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("grey.tif");
    // One byte per pixel in memory has to become three equal samples in the file.
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(128);
    ASSERT_EQ(SavePreviewTiff(path, grey), PreviewTiffResult::Written);
    const TiffReadBack tiff = ReadTiff(path);
    ASSERT_TRUE(tiff.ok);
    EXPECT_EQ(tiff.samplesPerPixel, 3);
    EXPECT_EQ(tiff.pixels.front(), qRgb(128, 128, 128));
}

TEST(TargetExports, PreviewTiffReplacesAnOldFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Target 1.tif");
    // The old content is no TIFF and is far longer than a 4 x 4 picture, so a successful read can
    // only come from the new file.
    TestFiles::Write(path, QByteArray(100000, 'x'));
    ASSERT_EQ(SavePreviewTiff(path, TestPicture(4, 4)), PreviewTiffResult::Written);
    EXPECT_TRUE(ReadTiff(path).ok);
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Target 1.tif"});
}

TEST(TargetExports, PreviewTiffInAMissingFolderCannotBeCreated)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("missing/Target 1.tif");
    // A failure before any file was started has its own result, apart from the WriteFailed that an
    // empty picture gives.
    EXPECT_EQ(SavePreviewTiff(path, TestPicture(4, 4)), PreviewTiffResult::CannotCreate);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(TargetExports, FailedTiffWriteLeavesTheOldFileAndNoLeftovers)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("Target 1.tif");
    TestFiles::Write(path, "the old picture");
    QString error;
    // No picture to write: the write fails after the file was started.
    EXPECT_EQ(SavePreviewTiff(path, QImage(), &error), PreviewTiffResult::WriteFailed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FileContents(path), "the old picture");
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Target 1.tif"});
}

TEST(TargetExports, TiffWriterReportsADeviceThatRefusesData)
{
    const QImage picture = TestPicture(64, 64);
    QBuffer whole;
    ASSERT_TRUE(whole.open(QIODevice::ReadWrite));
    // A write without a limit gives the full size from which the larger limits are derived.
    ASSERT_TRUE(WriteRGBTiff(whole, picture));
    const qint64 fullSize = whole.size();
    // The limits cut the file at different stages: 0 refuses the first byte, 4 falls inside the
    // 8-byte TIFF header, and one byte short of the full size fails only a write that reaches the
    // end of the file. A failure as late as that must still be reported.
    for (const qint64 limit : {qint64(0), qint64(4), qint64(100), fullSize / 2, fullSize - 1}) {
        FailingDevice device(limit);
        ASSERT_TRUE(device.open(QIODevice::ReadWrite));
        QString error;
        EXPECT_FALSE(WriteRGBTiff(device, picture, &error)) << "limit " << limit;
        EXPECT_FALSE(error.isEmpty()) << "limit " << limit;
    }
}

TEST(TargetExports, CantWriteMessageNamesTheFile)
{
    EXPECT_EQ(CantWriteImageFileMessage("/home/user/Pictures/Target 1.tif"), "Can't write image file Target 1.tif");
}

} // namespace
