/*
 * Saves one help page twice, first without a limit to learn how large its PDF is, then over an
 * existing file with the file size capped, and checks that the failed save reports an error and
 * leaves the older file as it was.
 */
#include "help/HelpPdfExport.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QPdfWriter does not look at what its writes return: a disk that fills up
// part-way must still fail the save and leave the older page.
TEST(HelpPdfExport, AFullDiskLeavesTheOlderPdf)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QTextDocument page;
    page.setPlainText(QStringLiteral("Fitting the grid to the chart.\n").repeated(40));

    const QString sized = folder.filePath(QStringLiteral("sized.pdf"));
    QString error;
    ASSERT_TRUE(HelpPdfExport::Write(page, QStringLiteral("Help"), sized, &error)) << error.toStdString();
    ASSERT_TRUE(Contents(sized).startsWith("%PDF"));

    const QString path = folder.filePath(QStringLiteral("Help.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the older page");
    }
    bool written = true;
    {
        // Half of the size just measured makes the write fail part-way and not at its start. The
        // block ends the limit's life before the checks.
        FileSizeLimit limit(rlim_t(QFileInfo(sized).size() / 2));
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        written = HelpPdfExport::Write(page, QStringLiteral("Help"), path, &error);
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(Contents(path), QByteArray("the older page"));
    // The two are sized.pdf and Help.pdf; a third would be a part-written leftover, and Hidden
    // counts dot-files too.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

} // namespace
