/*
 * Checks that a record's fFolderItem starts with an empty path, gives back the file put into it,
 * takes a replacement, and has no hold on the file on disk. The fixture's makeFile() writes real
 * files in a temporary folder, so exists() and the paths are tested against the disk.
 */
#include "foundation/XMPPopupItem.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class XMPPopupItemTest : public ::testing::Test
{
protected:
    QString makeFile(const QString& name)
    {
        const QString path = dir.filePath(name);
        // `out` closes when the function returns, so the content is on disk before the caller uses
        // the path.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<x:xmpmeta/>");
        return path;
    }

    // Deleted with its files at the end of each test, so file names may repeat between tests.
    QTemporaryDir dir;
};

TEST_F(XMPPopupItemTest, NewRecordHoldsAFreshItem)
{
    XMPPopupItem item;
    EXPECT_TRUE(item.fFolderItem.filePath().isEmpty());
}

TEST_F(XMPPopupItemTest, FileIsReachableThroughTheRecord)
{
    const QString path = makeFile("Neutral.xmp");
    XMPPopupItem item;
    item.fFolderItem = QFileInfo(path);
    EXPECT_EQ(item.fFolderItem.filePath(), path);
    EXPECT_TRUE(item.fFolderItem.exists());
    EXPECT_EQ(item.fFolderItem.completeBaseName(), QStringLiteral("Neutral"));
}

TEST_F(XMPPopupItemTest, AssigningAFileReplacesTheOneHeld)
{
    const QString first = makeFile("First.xmp");
    const QString second = makeFile("Second.xmp");
    XMPPopupItem item;
    item.fFolderItem = QFileInfo(first);
    item.fFolderItem = QFileInfo(second);
    EXPECT_EQ(item.fFolderItem.filePath(), second);
    // Replacing the held file drops a reference only; the first file stays on disk.
    EXPECT_TRUE(QFileInfo::exists(first));
}

TEST_F(XMPPopupItemTest, DestroyingTheRecordLeavesTheFileAlone)
{
    const QString path = makeFile("Kept.xmp");
    auto item = std::make_unique<XMPPopupItem>();
    item->fFolderItem = QFileInfo(path);
    item.reset();
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST_F(XMPPopupItemTest, RecordsInRowOrderEachKeepTheirOwnFile)
{
    const QStringList names = {"A.xmp", "B.xmp", "C.xmp"};
    std::vector<XMPPopupItem> list(names.size());
    for (qsizetype k = 0; k < names.size(); ++k)
        list[size_t(k)].fFolderItem = QFileInfo(makeFile(names[k]));
    for (qsizetype k = 0; k < names.size(); ++k)
        EXPECT_EQ(list[size_t(k)].fFolderItem.fileName(), names[k]);
}

} // namespace
