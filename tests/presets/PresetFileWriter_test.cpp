#include "presets/PresetFileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

TEST(PresetFileWriter, WritesANewFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Studio.xmp"));
    QString error;
    EXPECT_TRUE(PresetFileWriter::Write(path, "line 1\nline 2\n", &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("line 1\nline 2\n"));
    EXPECT_EQ(entries(dir.path()), QStringList{"Studio.xmp"});
}

TEST(PresetFileWriter, ReplacesTheWholeOfAnOlderFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Studio.xml"));
    writePlain(path, QByteArray(10000, 'o'));
    EXPECT_TRUE(PresetFileWriter::Write(path, "short\n"));
    EXPECT_EQ(readFile(path), QByteArray("short\n"));
}

TEST(PresetFileWriter, RefusedTargetsAreReportedAndChangeNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Folder.lrtemplate/inside")));
    const struct
    {
        const char* name;
        QString path;
    } cases[] = {
        {"no such folder", dir.filePath(QStringLiteral("missing/Studio.lrtemplate"))},
        {"the name is a folder", dir.filePath(QStringLiteral("Folder.lrtemplate"))},
        {"no name", QString()},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(PresetFileWriter::Write(c.path, "data\n", &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(entries(dir.path()), QStringList{"Folder.lrtemplate"}) << c.name;
        EXPECT_EQ(entries(dir.filePath(QStringLiteral("Folder.lrtemplate"))), QStringList{"inside"}) << c.name;
    }
}

// Makes every write past `bytes` fail for the length of one test, as a full
// disk would; also works for root, whom file permissions do not stop.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &fOld);
        fOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = fOld;
        limit.rlim_cur = bytes;
        fActive = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &fOld);
        std::signal(SIGXFSZ, fOldHandler);
    }
    bool IsActive() const { return fActive; }

private:
    rlimit fOld{};
    void (*fOldHandler)(int) = nullptr;
    bool fActive = false;
};

TEST(PresetFileWriter, AWriteThatFailsHalfWayLeavesTheOlderFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Studio.lrtemplate"));
    const QByteArray old("s = {\n\tid = \"old\",\n}\n");
    writePlain(path, old);

    bool written = true;
    QString error;
    {
        FileSizeLimit limit(1024);
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        written = PresetFileWriter::Write(path, QByteArray(64 * 1024, 'n'), &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readFile(path), old);
    // No temporary file is left beside it.
    EXPECT_EQ(entries(dir.path()), QStringList{"Studio.lrtemplate"});
}

} // namespace
