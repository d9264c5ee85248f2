// What the man page, the README and the help's welcome page tell a Linux
// user, held against a real start-up: the files the man page names are the
// ones the program uses, every variable it lists is one the program reads,
// its log categories are the program's own, and the folders the photo
// editors read presets from are the ones the program writes them to.
#include "support/AppSandbox.h"
#include "colour/IccProfile.h"
#include "platform/ColonPath.h"
#include "platform/DisplayProfileSource.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kSourceRoot = QStringLiteral(KT_LINUX_RESOURCES_DIR "/../..");

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ManPage()
{
    return ReadText(QStringLiteral(KT_LINUX_RESOURCES_DIR "/KorvelTarnix.1"));
}

// The man page's text as a reader sees it: without font changes, hyphenation
// marks and escaped hyphens.
QString Unescaped(QString text)
{
    static const QRegularExpression fontChange(QStringLiteral("\\\\f[BIRP]"));
    text.remove(fontChange);
    text.remove(QStringLiteral("\\%"));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    text.replace(QStringLiteral("\\(dq"), QStringLiteral("\""));
    return text;
}

// The source of one section, from its .SH line to the next.
QString Section(const QString& man, const QString& name)
{
    const qsizetype start = man.indexOf(QStringLiteral(".SH ") + name + QLatin1Char('\n'));
    if (start < 0)
        return {};
    const qsizetype end = man.indexOf(QStringLiteral("\n.SH "), start + 1);
    return man.mid(start, end < 0 ? -1 : end - start);
}

// The tags of a section's .TP entries: the line after each .TP, its macro
// (.B, .I) taken off.
QStringList EntryTags(const QString& section)
{
    QStringList tags;
    const QStringList lines = section.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != u".TP")
            continue;
        QString tag = lines[i + 1];
        if (tag.startsWith(u".B ") || tag.startsWith(u".I "))
            tag = tag.mid(3);
        tags << Unescaped(tag);
    }
    return tags;
}

// The log categories the program declares.
QStringList DeclaredLogCategories()
{
    const QString logging = ReadText(kSourceRoot + QStringLiteral("/src/platform/Logging.cpp"));
    static const QRegularExpression declared(QStringLiteral("Q_LOGGING_CATEGORY\\(\\s*\\w+\\s*,\\s*\"([^\"]+)\""));
    QStringList names;
    for (const QRegularExpressionMatch& m : declared.globalMatch(logging))
        names << m.captured(1);
    names.sort();
    return names;
}

// A list as lines, as a failure shows it.
std::string Lines(const QStringList& list)
{
    return list.join(QLatin1Char('\n')).toStdString();
}

// Every file below `folder`.
QStringList FilesBelow(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

class ManPageTest : public AppSandbox
{
protected:
    // The start-up's default preset folders, as POSIX paths.
    QStringList DefaultPresetFolders() const
    {
        return {PosixPathFromColon(app.fLRFilePath), PosixPathFromColon(app.fACRFilePath),
                PosixPathFromColon(app.fPhocusFilePath)};
    }
};

// The FILES section names exactly the preferences file a start-up writes,
// the three default preset folders and the default reference file it sets.
// An installed program's folder is prefix/share/KorvelTarnix; the sandbox's
// stands in for it.
TEST_F(ManPageTest, TheFilesItListsAreTheOnesAStartUpUses)
{
    StartUp();
    QStringList used = DefaultPresetFolders();
    used << PosixPathFromColon(app.fMeasurementFilePath);
    used << FilesBelow(userFolders.ConfigHome());
    used.sort();

    QStringList listed;
    for (QString path : EntryTags(Section(ManPage(), QStringLiteral("FILES")))) {
        path.replace(QStringLiteral("$XDG_CONFIG_HOME"), userFolders.ConfigHome());
        path.replace(QStringLiteral("$XDG_DATA_HOME"), userFolders.DataHome());
        path.replace(QStringLiteral("prefix/share/KorvelTarnix"), appFolder);
        listed << path;
    }
    listed.sort();
    EXPECT_EQ(Lines(listed), Lines(used));
}

// Each variable the ENVIRONMENT section lists changes what a start-up does,
// and none that does is missing from it.
TEST_F(ManPageTest, EveryVariableItListsIsOneTheProgramReads)
{
    const QString proPhoto = QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs/ProPhotoRGB.icc");
    SaveEnv(DisplayProfileSource::kOverrideVariable, proPhoto);
    StartUp();

    struct Reading
    {
        QString variable;
        std::function<bool()> tookEffect;
    };
    const Reading readings[] = {
        {QString::fromLatin1(DisplayProfileSource::kOverrideVariable),
         [&] {
             return app.CheckerDialog()->CurrentDisplayProfile().ContentBytes()
                    == IccProfile::OpenFile(proPhoto).ContentBytes();
         }},
        {QStringLiteral("XDG_CONFIG_HOME"), [&] { return !FilesBelow(userFolders.ConfigHome()).isEmpty(); }},
        {QStringLiteral("XDG_DATA_HOME"),
         [&] {
             for (const QString& folder : DefaultPresetFolders())
                 if (!folder.startsWith(userFolders.DataHome() + QLatin1Char('/')))
                     return false;
             return true;
         }},
        // The single-instance lock.
        {QStringLiteral("XDG_RUNTIME_DIR"), [&] { return !FilesBelow(runtime.path()).isEmpty(); }},
        // Read by Qt, for the categories the program declares.
        {QStringLiteral("QT_LOGGING_RULES"), [] { return !DeclaredLogCategories().isEmpty(); }},
    };

    QStringList listed = EntryTags(Section(ManPage(), QStringLiteral("ENVIRONMENT")));
    listed.sort();
    QStringList read;
    for (const Reading& reading : readings) {
        read << reading.variable;
        EXPECT_TRUE(reading.tookEffect()) << qPrintable(reading.variable);
    }
    read.sort();
    EXPECT_EQ(Lines(listed), Lines(read));
}

// The categories QT_LOGGING_RULES can turn on are the ones the program logs
// under, every one of them.
TEST(ManPage, ItsLogCategoriesAreTheProgramsOwn)
{
    const QString environment = Unescaped(Section(ManPage(), QStringLiteral("ENVIRONMENT")));
    static const QRegularExpression category(QStringLiteral("\\bkorveltarnix\\.[a-z]+\\b"));
    QStringList named;
    for (const QRegularExpressionMatch& m : category.globalMatch(environment))
        if (!named.contains(m.captured()))
            named << m.captured();
    named.sort();
    const QStringList declared = DeclaredLogCategories();
    ASSERT_FALSE(declared.isEmpty());
    EXPECT_EQ(Lines(named), Lines(declared));
}

// The three photo editors run elsewhere: the man page, the README and the
// help's first page each name the folder every editor reads presets from,
// which is the one the program saves them in below the user's data folder.
// And each says the program is in English only, which holds while no
// translation ships.
TEST_F(ManPageTest, EachGuideSaysWhereThePresetsGoOnTheEditorsComputer)
{
    StartUp();
    const QDir data(userFolders.DataHome());
    QStringList editorFolders;
    for (const QString& folder : DefaultPresetFolders())
        editorFolders << data.relativeFilePath(folder);
    ASSERT_EQ(editorFolders.size(), 3);

    const struct
    {
        const char* name;
        QString text;
    } guides[] = {
        {"man page", Unescaped(Section(ManPage(), QStringLiteral("NOTES")))},
        {"README", ReadText(kSourceRoot + QStringLiteral("/README.md"))},
        {"help", ReadText(QStringLiteral(KT_BUILD_SUPPORT_DIR "/Help Files/ENU/INF_Welcome.htm"))},
    };
    for (const auto& guide : guides) {
        SCOPED_TRACE(guide.name);
        ASSERT_FALSE(guide.text.isEmpty());
        for (const QString& folder : editorFolders) {
            EXPECT_FALSE(folder.startsWith(u"..")) << qPrintable(folder);
            EXPECT_TRUE(guide.text.contains(folder)) << qPrintable(folder);
        }
        EXPECT_TRUE(guide.text.contains(QStringLiteral("English only")));
    }
    EXPECT_EQ(Lines(QDir(QStringLiteral(KT_BUILD_SUPPORT_DIR "/Translations"))
                        .entryList({QStringLiteral("*.qm")}, QDir::Files)),
              "");
}

} // namespace
