/*
 * Builds small valid JPEG and TIFF photos, makes a hundred or more damaged copies of each and
 * gives every copy to both the preview loader and the full loader. A test only chooses the layout,
 * the seed and the number of cases; RunMutations does the damage, the loading and the checks.
 * Damage may leave a file readable, so no case is expected to open or to fail: only the form of
 * the answer is checked.
 */
#include "support/ImageFixtures.h"
#include "sampling/ImageLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// Damaged photos of every kind: bytes flipped, runs overwritten, the file cut
// short or padded. Every one must come back as a picture or as a refusal,
// never as a crash or a hang.

namespace {

QImage Pattern(int w, int h)
{
    // The remainders keep each channel within 0 to 255 and make it wrap: red reaches 252 at x = 28
    // and starts again at 5 at x = 29.
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb((x * 9) % 256, (y * 13) % 256, ((x + y) * 7) % 256));
    return picture;
}

QByteArray Mutated(const QByteArray& original, std::mt19937& random)
{
    QByteArray bytes = original;
    std::uniform_int_distribution<int> kindOf(0, 4);
    const int edits = 1 + static_cast<int>(random() % 6);
    // A cut can leave nothing at all. The loop must then stop, because the range for a position
    // would run from 0 to -1.
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        std::uniform_int_distribution<qsizetype> at(0, bytes.size() - 1);
        switch (kindOf(random)) {
        case 0: // flip one bit
            bytes[at(random)] = static_cast<char>(bytes[at(random)] ^ (1 << (random() % 8)));
            break;
        case 1: { // overwrite a run with one value
            const qsizetype start = at(random);
            // The run is clipped at the end of the data: from position 95 of 100 bytes at most 5
            // are overwritten.
            const qsizetype length = std::min<qsizetype>(1 + random() % 16, bytes.size() - start);
            const char value = static_cast<char>(random() % 256);
            for (qsizetype i = 0; i < length; ++i)
                bytes[start + i] = value;
            break;
        }
        case 2: // cut short
            bytes.truncate(at(random));
            break;
        case 3: // extreme values where sizes and counts tend to live
            bytes[at(random)] = static_cast<char>((random() % 2) ? 0xFF : 0x00);
            break;
        default: // append junk
            bytes.append(QByteArray(static_cast<qsizetype>(random() % 64), static_cast<char>(random() % 256)));
            break;
        }
    }
    return bytes;
}

// A failed ASSERT leaves this helper only, not the test that called it, so MutatedTiffs would
// still go on to its next layout.
void RunMutations(const QByteArray& original, const QString& extension, ImageFileKind kind, unsigned seed, int cases)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One generator serves all cases, so case 57 depends on the draws of the 57 before it. To see
    // a failing case again, run the loop from the start with the same seed.
    std::mt19937 random(seed);
    const QString path = dir.filePath(QStringLiteral("case.") + extension);
    int opened = 0;
    for (int i = 0; i < cases; ++i) {
        // Each case starts from the undamaged bytes, so damage does not pile up from case to case.
        const QByteArray bytes = Mutated(original, random);
        {
            // The inner block closes the file, so its bytes are written out before the loaders
            // open the same path. Opening for writing also empties what the last case left there.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const LoadedImage preview = LoadPreviewImage(path, kind, QSize(570, 422));
        if (preview.ok()) {
            ++opened;
            EXPECT_FALSE(preview.picture.size().isEmpty()) << "case " << i;
            EXPECT_LE(preview.picture.width(), 570) << "case " << i;
            EXPECT_LE(preview.picture.height(), 422) << "case " << i;
        } else {
            EXPECT_TRUE(preview.picture.isNull()) << "case " << i;
        }
        const LoadedImage full = LoadImageFile(path, kind);
        if (full.ok()) {
            // Whatever the stored depth or layout, a full picture must come back in this one
            // format.
            EXPECT_EQ(full.picture.format(), QImage::Format_RGB32) << "case " << i;
        }
    }
    // Some survive a flipped bit in the middle of the pixels; the rest are
    // refused. Either is fine; the count is only printed.
    testing::Test::RecordProperty("opened", opened);
}

} // namespace

TEST(ReaderRobustness, MutatedJpegs)
{
    ImageFixtures::JpegOptions options;
    // The embedded profile puts its own bytes among those that can be damaged.
    options.iccProfile = ImageFixtures::SRGBProfileBytes();
    RunMutations(ImageFixtures::JpegBytes(Pattern(64, 48), options), QStringLiteral("jpg"), ImageFileKind::Jpeg, 1234u, 300);
}

TEST(ReaderRobustness, MutatedProgressiveJpegs)
{
    ImageFixtures::JpegOptions options;
    options.progressive = true;
    RunMutations(ImageFixtures::JpegBytes(Pattern(40, 30), options), QStringLiteral("jpg"), ImageFileKind::Jpeg, 99u, 200);
}

TEST(ReaderRobustness, MutatedTiffs)
{
    QTemporaryDir dir;
    struct Layout
    {
        int bits;
        bool tiled;
        bool separate;
        uint16_t compression;
    };
    // The four layouts take each pairing of tiled and separate planes once, and each bit depth
    // twice.
    const Layout layouts[] = {{8, false, false, 1}, {16, true, false, 5}, {8, true, true, 8}, {16, false, true, 32773}};
    unsigned seed = 7;
    for (const Layout& l : layouts) {
        ImageFixtures::TiffOptions options;
        options.bitsPerSample = l.bits;
        options.tiled = l.tiled;
        options.separatePlanes = l.separate;
        options.compression = l.compression;
        options.iccProfile = ImageFixtures::SRGBProfileBytes();
        options.orientation = 6;
        const QString path = dir.filePath(QStringLiteral("seed.tif"));
        ASSERT_TRUE(ImageFixtures::WriteTiff(path, Pattern(40, 33), options));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Each layout gets its own seed, 7 to 10, so the four runs do not repeat one series of
        // draws.
        RunMutations(file.readAll(), QStringLiteral("tif"), ImageFileKind::Tiff, seed++, 100);
    }
}

TEST(ReaderRobustness, MutatedPaletteTiffs)
{
    QTemporaryDir dir;
    ImageFixtures::TiffOptions options;
    options.photometric = ImageFixtures::TiffPhotometric::Palette;
    const QString path = dir.filePath(QStringLiteral("seed.tif"));
    ASSERT_TRUE(ImageFixtures::WriteTiff(path, Pattern(30, 20), options));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    RunMutations(file.readAll(), QStringLiteral("tif"), ImageFileKind::Tiff, 4242u, 150);
}
