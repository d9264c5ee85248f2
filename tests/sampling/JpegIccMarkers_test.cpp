// A JPEG whose ICC markers do not add up to a profile: its pixels are whole,
// so it opens untagged, as a photo whose profile does not open, and the log
// says why its colours were not converted.
#include "support/ImageFixtures.h"
#include "sampling/ImageLoader.h"
#include "support/LogCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

TEST(JpegIccMarkers, BogusMarkersOpenUntaggedWithAWarning)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(qRgb(200, 100, 50));
    JpegOptions options;
    options.iccProfile = SRGBProfileBytes();
    const QByteArray tagged = JpegBytes(picture, options);
    // APP2: "ICC_PROFILE\0", then the marker's number (from 1) and how many
    // markers the profile takes (ICC.1 annex B.4).
    const QByteArray signature("ICC_PROFILE\0", 12);
    const qsizetype at = tagged.indexOf(signature);
    ASSERT_GT(at, 0);
    ASSERT_EQ(tagged[at + 12], char(1));
    ASSERT_EQ(tagged[at + 13], char(1));

    const struct
    {
        const char* name;
        char number;
        char count;
    } cases[] = {
        {"marker number 0", 0, 1},
        {"no markers in all", 1, 0},
        {"marker number beyond the count", 2, 1},
        {"a marker of two missing", 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = tagged;
        bytes[at + 12] = c.number;
        bytes[at + 13] = c.count;
        const QString path = dir.filePath(QStringLiteral("bogus.jpg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();

        LogCapture log;
        const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Jpeg);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        EXPECT_EQ(loaded.picture.size(), QSize(48, 32));
        EXPECT_TRUE(loaded.iccProfile.isEmpty());
        const QRgb pixel = loaded.picture.pixel(24, 16);
        EXPECT_NEAR(qRed(pixel), 200, 3);
        EXPECT_NEAR(qGreen(pixel), 100, 3);
        EXPECT_NEAR(qBlue(pixel), 50, 3);
        bool warned = false;
        for (const LogCapture::Message& message : log.In(QStringLiteral("korveltarnix.image")))
            warned = warned || message.text.contains(QLatin1String("ICC markers"));
        EXPECT_TRUE(warned);
    }

    // The sound file keeps its profile and says nothing of the kind.
    const QString path = dir.filePath(QStringLiteral("sound.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(tagged);
    file.close();
    LogCapture log;
    const LoadedImage loaded = LoadImageFile(path, ImageFileKind::Jpeg);
    ASSERT_TRUE(loaded.ok());
    EXPECT_EQ(loaded.iccProfile, options.iccProfile);
    EXPECT_TRUE(log.In(QStringLiteral("korveltarnix.image")).isEmpty());
}

} // namespace
