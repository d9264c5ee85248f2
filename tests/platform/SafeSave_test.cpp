#include "platform/SafeSave.h"
#include "support/Files.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// Ways of writing the new content: one piece, many small pieces (as a TIFF or
// PDF writer does), one piece larger than Qt's write buffer.
struct WriteCase
{
    const char* name;
    QByteArray content;
    qsizetype pieceSize;
};

const WriteCase kCases[] = {
    {"a preset in one piece", QByteArray(1500, 'p'), 1500},
    {"a preferences file in one piece", QByteArray(120, 'f'), 120},
    {"a listing in small pieces", QByteArray(3000, 'l'), 37},
    {"larger than the write buffer", QByteArray(64 * 1024, 'b'), 64 * 1024},
};

bool WriteInPieces(const QString& path, const WriteCase& c, QString* error)
{
    return SafeSave::WriteFileWith(
        path,
        [&c](QIODevice& device, QString*) {
            for (qsizetype at = 0; at < c.content.size(); at += c.pieceSize) {
                const QByteArray piece = c.content.mid(at, c.pieceSize);
                if (device.write(piece) != piece.size())
                    return false;
            }
            return true;
        },
        error);
}

TEST(SafeSave, WritesTheWholeContent)
{
    for (const WriteCase& c : kCases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        QString error;
        EXPECT_TRUE(WriteInPieces(path, c, &error)) << c.name << ": " << error.toStdString();
        EXPECT_EQ(TestFiles::Read(path), c.content) << c.name;
        EXPECT_EQ(Entries(dir.path()), QStringList{"file"}) << c.name;
    }
}

// The limit lies below the new content but above the old one: the write
// fails part-way, as on a disk that fills up while it is written.
TEST(SafeSave, AWriteThatCannotFinishLeavesTheOldFileAndSaysWhy)
{
    for (const WriteCase& c : kCases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file"));
        const QByteArray old(40, 'o');
        ASSERT_TRUE(SafeSave::WriteFile(path, old));

        bool written = true;
        QString error;
        {
            FileSizeLimit limit(c.content.size() / 2);
            if (!limit.IsActive())
                GTEST_SKIP() << "cannot limit the file size";
            written = WriteInPieces(path, c, &error);
        }
        EXPECT_FALSE(written) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(TestFiles::Read(path), old) << c.name;
        EXPECT_EQ(Entries(dir.path()), QStringList{"file"}) << c.name;
    }
}

TEST(SafeSave, AFillerThatFailsKeepsTheOldFileAndItsReason)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("picture.tif"));
    ASSERT_TRUE(SafeSave::WriteFile(path, "old"));
    QString error;
    EXPECT_FALSE(SafeSave::WriteFileWith(
        path,
        [](QIODevice& device, QString* reason) {
            device.write("half a picture");
            *reason = QStringLiteral("There is no picture to write.");
            return false;
        },
        &error));
    EXPECT_EQ(error, QStringLiteral("There is no picture to write."));
    EXPECT_EQ(TestFiles::Read(path), QByteArray("old"));
    EXPECT_EQ(Entries(dir.path()), QStringList{"picture.tif"});
}

TEST(SafeSave, APlaceThatCannotHoldTheFileIsRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    for (const QString& path : {dir.filePath(QStringLiteral("missing/file")), dir.filePath(QStringLiteral("folder")),
                                QString()}) {
        QString error;
        EXPECT_FALSE(SafeSave::WriteFile(path, "data", &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{"folder"});
    }
}

} // namespace
