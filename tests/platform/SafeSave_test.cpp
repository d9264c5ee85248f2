/*
 * Checks that saving replaces a file completely or leaves the old one untouched, and that a
 * damaged file can be set aside under another name. Content goes in either as one block through
 * WriteFile() or through a filler function handed to WriteFileWith(). The failing cases limit the
 * file size, let the filler give up, or aim at folders, missing places and things that are not
 * regular files. After a save, the tests look at the content and also list the folder, so that a
 * leftover working file is noticed.
 */
#include "platform/SafeSave.h"
#include "support/Files.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QStringList Entries(const QString& folder)
{
    // Hidden entries are included because a working file may have a name that starts with a dot.
    // Sorting by name gives the lists a fixed order to compare.
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden, QDir::Name);
}

// Ways of writing the new content: one piece, many small pieces (as a TIFF or
// PDF writer does), one piece larger than Qt's write buffer.
struct WriteCase
{
    const char* name;
    QByteArray content;
    // Must be above zero, since the writing loop advances by it. With 37, the 3000 bytes take 82
    // writes, the last of them 3 bytes long.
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
    // The filler leaves its error argument alone, so any text that arrives in error comes from
    // SafeSave itself.
    return SafeSave::WriteFileWith(
        path,
        [&c](QIODevice& device, QString*) {
            for (qsizetype at = 0; at < c.content.size(); at += c.pieceSize) {
                // mid() stops at the end of the content, so the last piece may be shorter; the
                // check below compares with its real length.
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
        // At 40 bytes the old file fits under the smallest limit used here, 60 bytes for the
        // content of 120.
        const QByteArray old(40, 'o');
        ASSERT_TRUE(SafeSave::WriteFile(path, old));

        // Starts as true, so the check after the block needs a real false from the write.
        bool written = true;
        QString error;
        {
            // The block ends the limit's life before the checks run, so they work under normal
            // conditions again.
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
            // Some bytes are already out when the filler gives up. They must not reach the old
            // file, and the filler's own reason must come back word for word.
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
    // Three kinds of refusal: the parent folder does not exist, the path is itself a folder, and
    // the path is empty. The listing must still show just "folder", so the missing parent is not
    // created along the way.
    for (const QString& path : {dir.filePath(QStringLiteral("missing/file")), dir.filePath(QStringLiteral("folder")),
                                QString()}) {
        QString error;
        EXPECT_FALSE(SafeSave::WriteFile(path, "data", &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty()) << path.toStdString();
        EXPECT_EQ(Entries(dir.path()), QStringList{"folder"});
    }
}

TEST(SafeSave, NothingButARegularFileIsReplaced)
{
    for (const NonRegularFiles::Place& place : NonRegularFiles::NotRegularPlaces()) {
        SCOPED_TRACE(place.name);
        if (!place.AppliesHere())
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tag Profile"));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
        // A second folder for what a link leads to, so that changes beside the target can be told
        // from changes beside the name.
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        ASSERT_TRUE(place.make(elsewhere, path));
        const NonRegularFiles::Standing before = NonRegularFiles::StandingAt(path);
        const QString target = before.linkTarget;
        // Taken even when the place is no link and the target is empty; it is compared further
        // down only when there is a target.
        const NonRegularFiles::Standing targetBefore = NonRegularFiles::StandingAt(target);
        // Both folders are listed, because a working file could be left beside the name or beside
        // the link's target.
        const QStringList entriesBefore = Entries(dir.path()) + Entries(elsewhere);

        QString error;
        EXPECT_FALSE(SafeSave::WriteFile(path, "new content", &error));
        // The message has to tell the user that the existing thing was not touched, so this
        // wording is part of what is checked.
        EXPECT_TRUE(error.contains(QStringLiteral("left as it is"))) << error.toStdString();
        EXPECT_EQ(NonRegularFiles::StandingAt(path), before);
        if (!target.isEmpty())
            EXPECT_EQ(NonRegularFiles::StandingAt(target), targetBefore);
        EXPECT_EQ(Entries(dir.path()) + Entries(elsewhere), entriesBefore);
    }
}

// A settings file kept with the user's dotfiles and linked into place: the
// file it leads to gets the new content, and the link stays a link.
TEST(SafeSave, ALinkToARegularFileStaysALinkAndItsFileIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dotfiles")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("config")));
    const QString target = dir.filePath(QStringLiteral("dotfiles/Prefs"));
    const QString link = dir.filePath(QStringLiteral("config/Prefs"));
    ASSERT_TRUE(SafeSave::WriteFile(target, "old"));
    // Relative, as dotfile managers often make them.
    ASSERT_TRUE(NonRegularFiles::MakeLink(QStringLiteral("../dotfiles/Prefs"), link));

    QString error;
    EXPECT_TRUE(SafeSave::WriteFile(link, "new", &error)) << error.toStdString();
    // Renaming a finished file over the link's own name would turn the link into a regular file.
    // The relative target also has to be resolved from the link's folder, not from the working
    // directory.
    EXPECT_EQ(NonRegularFiles::StandingAt(link).kind, mode_t(S_IFLNK));
    EXPECT_EQ(TestFiles::Read(target), QByteArray("new"));
    EXPECT_EQ(Entries(dir.filePath(QStringLiteral("config"))), QStringList{"Prefs"});
    EXPECT_EQ(Entries(dir.filePath(QStringLiteral("dotfiles"))), QStringList{"Prefs"});
}

TEST(SafeSave, ADamagedFileIsKeptWholeWhateverItsSize)
{
    const QByteArray damaged = TestFiles::Noise(2'000'000);
    // The two turns differ in where the bytes are: under the given name itself, or in another file
    // that the name links to.
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "a linked file" : "a file under its own name");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Prefs"));
        const QString file = linked ? dir.filePath(QStringLiteral("dotfiles Prefs")) : path;
        TestFiles::Write(file, damaged);
        if (linked)
            ASSERT_TRUE(NonRegularFiles::MakeLink(file, path));

        QString error;
        const QString copy = SafeSave::KeepDamagedCopy(path, &error);
        // The copy is named after the path that was asked for, not after the file behind the link,
        // so it is "Prefs.damaged" in both turns.
        EXPECT_EQ(copy, path + QStringLiteral(".damaged")) << error.toStdString();
        // Compared inside EXPECT_TRUE so that a failure prints the size and not two megabytes of
        // noise.
        EXPECT_TRUE(TestFiles::Read(copy) == damaged) << "the copy holds " << TestFiles::Read(copy).size() << " bytes";
        EXPECT_TRUE(TestFiles::Read(file) == damaged);
        // Kept once: the same damage again has its copy.
        EXPECT_EQ(SafeSave::KeepDamagedCopy(path), copy);
        // The second call returned the first copy's path, so repeated calls on unchanged damage do
        // not pile up numbered copies.
        EXPECT_FALSE(QFile::exists(path + QStringLiteral(".damaged-2")));
    }
}

// A linked file is copied: when the copy cannot be made whole, there is no
// copy at all, and the caller hears why (and must leave the file).
TEST(SafeSave, ADamagedCopyThatCannotBeMadeWholeIsNoCopy)
{
    const QByteArray damaged = TestFiles::Noise(600'000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Prefs"));
    const QString file = dir.filePath(QStringLiteral("dotfiles Prefs"));
    TestFiles::Write(file, damaged);
    ASSERT_TRUE(NonRegularFiles::MakeLink(file, path));
    QString error;
    QString copy;
    {
        // Half of 600,000 bytes lets a copy begin but not end. The block lifts the limit again
        // before the results are looked at.
        FileSizeLimit limit(damaged.size() / 2);
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        copy = SafeSave::KeepDamagedCopy(path, &error);
    }
    EXPECT_TRUE(copy.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments. The
    // capital P sorts before the small d, and a partial "Prefs.damaged" would show up as a third
    // entry.
    EXPECT_EQ(Entries(dir.path()), (QStringList{"Prefs", "dotfiles Prefs"}));
    EXPECT_TRUE(TestFiles::Read(file) == damaged);
}

TEST(SafeSave, NothingIsKeptOfWhatIsNoRegularFile)
{
    for (const NonRegularFiles::Place& place : NonRegularFiles::NotRegularPlaces()) {
        SCOPED_TRACE(place.name);
        if (!place.AppliesHere())
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Prefs"));
        // Here the place is made with the same folder for its target as for its name, so one
        // listing covers both.
        ASSERT_TRUE(place.make(dir.path(), path));
        const QStringList before = Entries(dir.path());
        QString error;
        // An empty path is how KeepDamagedCopy() says that it kept nothing, and the reason goes to
        // error.
        EXPECT_TRUE(SafeSave::KeepDamagedCopy(path, &error).isEmpty());
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(Entries(dir.path()), before);
    }
}

} // namespace
