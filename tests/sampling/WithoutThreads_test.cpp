#include "support/ImageFixtures.h"
#include "support/NoNewThreads.h"
#include "sampling/ImageLoader.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <tiffio.h>

using namespace ImageFixtures;

// The readers share large photos among threads and hand their profile out
// on a thread of its own. On a machine that has no thread to give, every
// photo must still open, as the same picture.

namespace {

TEST(WithoutThreads, EveryLargePhotoOpensAsWithThreads)
{
    QTemporaryDir dir;
    // Large enough for the TIFF reader to share it among threads and for
    // the JPEG reader to reduce it on a second one.
    const QImage pattern = Pattern(2400, 1000);
    const QByteArray profile = SRGBProfileBytes();
    auto tiff = [&profile](int bits, int tileSize, bool separate, uint16_t compression, int rowsPerStrip) {
        TiffOptions options;
        options.bitsPerSample = bits;
        options.tiled = tileSize > 0;
        options.tileSize = tileSize;
        options.separatePlanes = separate;
        options.compression = compression;
        options.rowsPerStrip = rowsPerStrip;
        options.iccProfile = profile;
        return options;
    };
    struct Photo
    {
        std::string name;
        QString path;
        ImageFileKind kind;
    };
    std::vector<Photo> photos;
    // Strips of several megabytes, shared among threads, and one strip too
    // large to decode whole, read a band of rows at a time and each band
    // handed over to a thread of its own.
    const QImage large = Pattern(3000, 2000);
    const struct
    {
        const char* name;
        const QImage& picture;
        TiffOptions options;
    } tiffs[] = {
        {"8-bit strips", pattern, tiff(8, 0, false, COMPRESSION_NONE, 16)},
        {"16-bit planar tiles", pattern, tiff(16, 64, true, COMPRESSION_NONE, 0)},
        {"8-bit LZW strips", pattern, tiff(8, 0, false, COMPRESSION_LZW, 64)},
        {"8-bit deflate in one strip", pattern, tiff(8, 0, false, COMPRESSION_ADOBE_DEFLATE, 1000)},
        {"16-bit in strips of 5 MB", large, tiff(16, 0, false, COMPRESSION_NONE, 300)},
        {"16-bit deflate in one strip of 36 MB", large, tiff(16, 0, false, COMPRESSION_ADOBE_DEFLATE, 2000)},
    };
    for (const auto& t : tiffs) {
        const QString path = dir.filePath(QString::fromLatin1(t.name) + QStringLiteral(".tif"));
        ASSERT_TRUE(WriteTiff(path, t.picture, t.options));
        photos.push_back({t.name, path, ImageFileKind::Tiff});
    }
    JpegOptions jpeg;
    jpeg.iccProfile = profile;
    const QString jpegPath = dir.filePath(QStringLiteral("baseline.jpg"));
    ASSERT_TRUE(WriteJpeg(jpegPath, pattern, jpeg));
    photos.push_back({"baseline JPEG", jpegPath, ImageFileKind::Jpeg});

    for (const Photo& photo : photos) {
        SCOPED_TRACE(photo.name);
        const LoadedImage preview = LoadPreviewImage(photo.path, photo.kind, QSize(570, 422));
        const LoadedImage whole = LoadImageFile(photo.path, photo.kind);
        ASSERT_TRUE(preview.ok() && whole.ok());
        int profileCalls = 0;
        LoadedImage previewAlone;
        LoadedImage wholeAlone;
        {
            NoNewThreads alone;
            if (!alone.IsActive())
                GTEST_SKIP() << "no pids control group can be made here";
            EXPECT_THROW(std::thread([] {}).join(), std::system_error);
            previewAlone = LoadPreviewImage(photo.path, photo.kind, QSize(570, 422),
                                            [&profileCalls](const QByteArray&, bool) { ++profileCalls; });
            wholeAlone = LoadImageFile(photo.path, photo.kind);
        }
        ASSERT_TRUE(previewAlone.ok()) << previewAlone.error.toStdString();
        ASSERT_TRUE(wholeAlone.ok()) << wholeAlone.error.toStdString();
        EXPECT_EQ(FirstDifference(previewAlone.picture, preview.picture), "");
        EXPECT_EQ(FirstDifference(wholeAlone.picture, whole.picture), "");
        // The profile is still read; only its early hand-out, which needs a
        // thread, is left to the caller.
        EXPECT_EQ(previewAlone.iccProfile, profile);
        EXPECT_EQ(profileCalls, 0);
    }
}

} // namespace
