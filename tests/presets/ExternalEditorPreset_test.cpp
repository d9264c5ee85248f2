/*
 * Checks the Lua text that Compose builds from an id and an editor path, and how Save puts that
 * text into a folder. The text is compared with a stored fixture, then taken apart line by line,
 * then run through the Lua interpreter to see which values a reader gets. The Save tests work in
 * temporary folders and provoke the results Written, FolderMissing and Failed. Saved bytes are
 * compared with Compose, so a change to the layout has to reach the fixture and the line positions
 * used here as well.
 */
#include "presets/ExternalEditorPreset.h"
#include "support/Files.h"

#include "LuaReader.h"
#include "PresetTestData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace PresetTestData;

const QString kEditorPath = QStringLiteral("/opt/Korvel Tarnix/bin/KorvelTarnix");

TEST(ExternalEditorPreset, FileMatchesTheLayoutByteForByte)
{
    const QByteArray expected = Fixture("external_editor.lrtemplate");
    // An empty fixture ends the test here, since a comparison with it would say nothing about the
    // layout.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ExternalEditorPreset::Compose(QLatin1String(kId), kEditorPath), expected);
}

TEST(ExternalEditorPreset, TwelveLinesWithTheirTabsAndNoUuidLine)
{
    const QList<QByteArray> lines = Lines(ExternalEditorPreset::Compose(QLatin1String(kId), kEditorPath));
    ASSERT_EQ(lines.size(), 12);
    const int tabs[] = {0, 1, 1, 1, 1, 1, 2, 2, 2, 1, 1, 0};
    for (int i = 0; i < 12; ++i) {
        const QByteArray& line = lines[i];
        int count = 0;
        while (count < line.size() && line[count] == '\t')
            ++count;
        EXPECT_EQ(count, tabs[i]) << "line " << i + 1;
        // Trimming comes first because the leading tabs would otherwise hide a uuid entry from
        // startsWith.
        EXPECT_FALSE(line.trimmed().startsWith("uuid")) << "line " << i + 1;
    }
}

TEST(ExternalEditorPreset, NameLinesMatchTheFileNameWithoutItsExtension)
{
    EXPECT_EQ(ExternalEditorPreset::FileName(), QLatin1String("KorvelTarnix Editing.lrtemplate"));
    const QList<QByteArray> lines = Lines(ExternalEditorPreset::Compose(QLatin1String(kId), kEditorPath));
    // Index 2 is the third line. Both names must equal the file name with .lrtemplate cut off, so
    // renaming the file means changing all three texts together.
    EXPECT_EQ(lines[2], "\tinternalName = \"KorvelTarnix Editing\",");
    EXPECT_EQ(lines[3], "\ttitle = \"KorvelTarnix Editing\",");
}

TEST(ExternalEditorPreset, AnyEditorPathReachesLuaIntact)
{
    // Besides the plain path, these hold a double quote, a backslash, a line break and a non-ASCII
    // letter. The first three would end or break a Lua string if they were copied in unescaped.
    const QString paths[] = {
        kEditorPath,
        QStringLiteral("/home/o\"brien/bin/KorvelTarnix"),
        QStringLiteral("/srv/back\\slash/KorvelTarnix"),
        QStringLiteral("/tmp/line\nbreak/KorvelTarnix"),
        QString::fromUtf8("/home/jürgen/Programme/KorvelTarnix"),
    };
    for (const QString& path : paths) {
        const QByteArray preset = ExternalEditorPreset::Compose(QLatin1String(kId), path);
        // The path with a line break must still give 12 lines, which shows that the break is
        // written as an escape. This check needs no interpreter, so it runs before the possible
        // skip.
        EXPECT_EQ(Lines(preset).size(), 12) << path.toStdString();
        const LuaReader::Result read = LuaReader::Read(
            preset, {"s.value.externalEditorFullPath", "s.type", "s.value.externalEditingFormat",
                     "s.value.externalEditingFormat_dpi", "s.id"});
        if (!read.available)
            GTEST_SKIP() << "lua5.4 is not installed";
        ASSERT_TRUE(read.loaded) << path.toStdString() << ": " << read.error.constData();
        EXPECT_EQ(read.fields.value("s.value.externalEditorFullPath"), path.toUtf8());
        EXPECT_EQ(read.fields.value("s.type"), "ExternalEditor");
        EXPECT_EQ(read.fields.value("s.value.externalEditingFormat"), "TIFF_None_16_AdobeRGB");
        EXPECT_EQ(read.fields.value("s.value.externalEditingFormat_dpi"), "240");
        EXPECT_EQ(read.fields.value("s.id"), kId);
    }
}

TEST(ExternalEditorPreset, MissingFolderLeavesEverythingAsItWas)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("External Editor Presets"));
    EXPECT_EQ(ExternalEditorPreset::Save(folder, QLatin1String(kId), kEditorPath),
              ExternalEditorPreset::SaveResult::FolderMissing);
    // Save must not create the folder itself, and the listing below includes hidden entries so
    // that a stray temporary file would show too.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden).isEmpty());
    // An empty folder name counts as missing and does not fall back to the current directory.
    EXPECT_EQ(ExternalEditorPreset::Save(QString(), QLatin1String(kId), kEditorPath),
              ExternalEditorPreset::SaveResult::FolderMissing);
}

TEST(ExternalEditorPreset, AnOlderPresetIsReplaced)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("KorvelTarnix Editing.lrtemplate"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // The old content shares nothing with a preset, so any byte of it that survived Save would
    // break the comparison with Compose below.
    old.write(QByteArray(4000, 'x'));
    old.close();

    EXPECT_EQ(ExternalEditorPreset::Save(dir.path(), QStringLiteral("first-id"), kEditorPath),
              ExternalEditorPreset::SaveResult::Written);
    const QByteArray first = TestFiles::Read(path);
    EXPECT_EQ(first, ExternalEditorPreset::Compose(QStringLiteral("first-id"), kEditorPath));

    EXPECT_EQ(ExternalEditorPreset::Save(dir.path(), QStringLiteral("second-id"), kEditorPath),
              ExternalEditorPreset::SaveResult::Written);
    const QList<QByteArray> before = Lines(first);
    const QList<QByteArray> after = Lines(TestFiles::Read(path));
    ASSERT_EQ(after.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // Index 1 is the id line. It has to differ between first-id and second-id, while the other
        // eleven lines stay equal because name and path are the same in both calls.
        if (i == 1)
            EXPECT_NE(before[i], after[i]);
        else
            EXPECT_EQ(before[i], after[i]) << "line " << i + 1;
    }
}

TEST(ExternalEditorPreset, AFailedWriteIsReportedAndTouchesNothing)
{
    QTemporaryDir dir;
    // A folder where the preset should go cannot be replaced by it.
    const QString blocker = QDir(dir.path()).filePath(ExternalEditorPreset::FileName());
    // The subfolder keeps the blocking folder from being empty, and finding it again at the end
    // shows that Save did not clear the way by deleting.
    ASSERT_TRUE(QDir().mkpath(blocker + QStringLiteral("/inside")));
    QString error;
    EXPECT_EQ(ExternalEditorPreset::Save(dir.path(), QLatin1String(kId), kEditorPath, &error),
              ExternalEditorPreset::SaveResult::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(blocker + QStringLiteral("/inside")).isDir());
}

} // namespace
