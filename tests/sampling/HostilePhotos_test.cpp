#include "FakePreviewHost.h"
#include "support/ImageFixtures.h"
#include "support/LogCapture.h"
#include "sampling/ImageLoader.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Files that are no photos or photos built to hurt: pipes and devices behind a
// photo's name, progressive files with thousands of scans, files with part of
// their data missing. Each is refused, promptly, with its reason in the log.

using namespace ImageFixtures;

namespace {

// Bytes this process has read so far, from the kernel's own count.
qint64 BytesReadByThisProcess()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    qint64 value = 0;
    while (io >> key >> value)
        if (key == "rchar:")
            return value;
    return -1;
}

// Runs `work`; when it has not come back after a while, a writer is attached
// to the FIFO so that a reader stuck on it ends and the test fails instead of
// hanging.
template <typename Work>
bool ReturnsWithoutWaitingOn(const QString& fifo, Work work)
{
    auto done = std::async(std::launch::async, work);
    if (done.wait_for(std::chrono::seconds(10)) == std::future_status::ready)
        return true;
    const int writer = ::open(QFile::encodeName(fifo).constData(), O_WRONLY);
    if (writer >= 0)
        ::close(writer);
    done.wait();
    return false;
}

// Busy content that compresses like a photo rather than like flat colour.
QImage Textured(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb((x * x + y * 7) % 256, (x * 13 + y * y) % 256, (x * y + x * 5) % 256));
    return picture;
}

qsizetype MarkerAt(const QByteArray& bytes, unsigned char marker)
{
    for (qsizetype i = 2; i + 1 < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && static_cast<unsigned char>(bytes[i + 1]) == marker)
            return i;
    return -1;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class HostilePhotos : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Warnings of the image category, as a user would find them in the log.
    QStringList ImageWarnings() const
    {
        QStringList lines;
        for (const LogCapture::Message& message : log.In(QStringLiteral("korveltarnix.image")))
            if (message.type == QtWarningMsg)
                lines << message.text;
        return lines;
    }

    QTemporaryDir dir;
    LogCapture log;
};

} // namespace

TEST_F(HostilePhotos, APipeNamedLikeAPhotoIsRefusedWithoutWaitingForAWriter)
{
    for (const char* name : {"pipe.jpg", "pipe.tif", "pipe.png"}) {
        const QString fifo = Path(name);
        ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        LoadedImage loaded;
        EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { loaded = LoadPreviewImage(fifo, ImageFileKindOf(fifo), QSize(570, 422)); }))
            << name;
        EXPECT_FALSE(loaded.ok()) << name;
        EXPECT_TRUE(loaded.error.contains(QStringLiteral("not a regular file"))) << name;
    }
}

TEST_F(HostilePhotos, APipeGivenToTheWindowShowsTheUsualMessage)
{
    const QString fifo = Path("chart.jpg");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QTemporaryDir prefs;
    FakePreviewHost host;
    host.services.fPreferencesFolder = prefs.path();
    bool opened = true;
    EXPECT_TRUE(ReturnsWithoutWaitingOn(fifo, [&] { opened = host.DoOpenImage(fifo, true); }));
    EXPECT_FALSE(opened);
    ASSERT_EQ(host.alerts.size(), 1u);
    EXPECT_EQ(host.alerts[0], QStringLiteral("Couldn't open the image!"));
    // The window's text stays; the reason goes to the log, with the file.
    ASSERT_EQ(ImageWarnings().size(), 1);
    EXPECT_TRUE(ImageWarnings()[0].contains(fifo));
    EXPECT_TRUE(ImageWarnings()[0].contains(QStringLiteral("not a regular file")));
}

TEST_F(HostilePhotos, DevicesAndFoldersBehindAPhotosNameAreNotRead)
{
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(Path("zero.jpg")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/urandom", QFile::encodeName(Path("random.tif")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(Path("zero.png")).constData()), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.jpg")));
    for (const char* name : {"zero.jpg", "random.tif", "zero.png", "folder.jpg"}) {
        const QString path = Path(name);
        const qint64 before = BytesReadByThisProcess();
        const LoadedImage loaded = LoadImageFile(path, ImageFileKindOf(path));
        const qint64 read = BytesReadByThisProcess() - before;
        EXPECT_FALSE(loaded.ok()) << name;
        EXPECT_LT(read, 1024 * 1024) << name;
    }
    EXPECT_EQ(ImageWarnings().size(), 4);
}

TEST_F(HostilePhotos, DamagedJpegsAreRefusedAndSoundOnesOpen)
{
    const QByteArray sound = JpegBytes(Textured(256, 192));
    const qsizetype scan = MarkerAt(sound, 0xDA);
    ASSERT_GT(scan, 0);

    // Cut in the middle of the data but still ending with an end marker.
    const QByteArray cutWithEnd = sound.left(scan + (sound.size() - scan) * 6 / 10) + QByteArray("\xFF\xD9", 2);

    // 1200 x 800 of data under a header declaring 15000 x 15000.
    QByteArray declaredLarger = JpegBytes(Textured(1200, 800));
    const qsizetype frame = MarkerAt(declaredLarger, 0xC0);
    ASSERT_GT(frame, 0);
    for (int i : {5, 7}) {
        declaredLarger[frame + i] = static_cast<char>(15000 >> 8);
        declaredLarger[frame + i + 1] = static_cast<char>(15000 & 0xFF);
    }

    JpegOptions bomb;
    bomb.scanPerBit = true;
    JpegOptions progressive;
    progressive.progressive = true;

    // Stray bytes between two markers: skipped by the decoder, no pixel lost.
    QByteArray strayBytes = sound;
    strayBytes.insert(scan, QByteArray("\x00\x01\x02", 3));

    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool opens;
        const char* reason; // part of the logged reason of a refusal
    };
    const Case cases[] = {
        {"sound.jpg", sound, true, ""},
        {"progressive.jpg", JpegBytes(Textured(256, 192), progressive), true, ""},
        {"stray-bytes.jpg", strayBytes, true, ""},
        {"cut-with-end.jpg", cutWithEnd, false, "Corrupt JPEG data"},
        {"cut.jpg", sound.left(sound.size() * 2 / 3), false, "Premature end"},
        {"declared-larger.jpg", declaredLarger, false, "Corrupt JPEG data"},
        {"scan-bomb.jpg", JpegBytes(Textured(64, 48), bomb), false, "scans"},
    };
    for (const Case& c : cases) {
        const QString path = Path(c.name);
        ASSERT_TRUE(WriteBytes(path, c.bytes)) << c.name;
        log.Clear();
        for (const bool preview : {true, false}) {
            const LoadedImage loaded = preview ? LoadPreviewImage(path, ImageFileKind::Jpeg, QSize(570, 422))
                                               : LoadImageFile(path, ImageFileKind::Jpeg);
            EXPECT_EQ(loaded.ok(), c.opens) << c.name << (preview ? " preview" : " full") << ": " << loaded.error.toStdString();
            if (!c.opens) {
                EXPECT_TRUE(loaded.error.contains(QLatin1String(c.reason))) << c.name << ": " << loaded.error.toStdString();
            }
        }
        EXPECT_EQ(ImageWarnings().size(), c.opens ? 0 : 2) << c.name;
    }
}
