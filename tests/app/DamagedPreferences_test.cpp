// A preferences file that cannot be read at start-up: replaced only once a
// copy of it is kept, and the user is told once that the settings were reset
// and where the copy is.
#include "support/AppSandbox.h"
#include "preferences/OldPreferences.h"
#include "support/FileSizeLimit.h"
#include "support/NonRegularFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class DamagedPreferencesTest : public AppSandbox
{
protected:
    QString File() const { return QDir(PrefsFolder()).filePath(QStringLiteral("KorvelTarnix Prefs")); }
    QString Copy() const { return File() + QStringLiteral(".damaged"); }

    static QByteArray Content(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Store(const QByteArray& bytes)
    {
        ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
        QFile file(File());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    bool Readable() const
    {
        PreferenceProperties values;
        return OldPreferences::DecodePreferences(Content(File()), values);
    }

    // Starts with `stored` in place of the file: it is kept aside, the user
    // is told once, with the copy's path, and a sound file takes its place.
    void ExpectKeptAsideAndTold(const QByteArray& stored)
    {
        Store(stored);
        AnswerNextAlertWithOk(); // the damaged file
        AnswerNextAlertWithOk(); // the hint about target modes, shown again after the reset
        app.Event_Open();
        ASSERT_NE(app.CheckerDialog(), nullptr);
        ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("reset"))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QLatin1Char('"') + Copy() + QLatin1Char('"'))) << messages[0].toStdString();
        EXPECT_EQ(Content(Copy()), stored);
        EXPECT_TRUE(Readable());
    }
};

TEST_F(DamagedPreferencesTest, AFileCutShortIsKeptAsideAndTheResetIsTold)
{
    // Version 10, a text of 16 bytes of which two arrived.
    ExpectKeptAsideAndTold(QByteArray("\x00\x0a\x10Li", 5));
}

TEST_F(DamagedPreferencesTest, AFileOfANewerVersionIsKeptAsideAndTheResetIsTold)
{
    ExpectKeptAsideAndTold(QByteArray("\x00\x0b", 2) + QByteArray(40, 'x'));
}

// Kept with the user's dotfiles and linked into place, the file is copied
// rather than given a second name, and the copy can fail.
TEST_F(DamagedPreferencesTest, ADamagedFileThatCannotBeCopiedStaysAsItIs)
{
    // Larger than the size limit below; a sound file of the settings is not.
    const QByteArray damaged = QByteArray("\x00\x0b", 2) + QByteArray(600, 'x');
    ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("dotfiles")));
    ASSERT_TRUE(NonRegularFiles::MakeLink(root.filePath(QStringLiteral("dotfiles/Prefs")), File()));
    Store(damaged);
    {
        FileSizeLimit limit(300);
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        AnswerNextAlertWithOk(); // the damaged file
        AnswerNextAlertWithOk(); // the hint about target modes
        app.Event_Open();
        ASSERT_NE(app.CheckerDialog(), nullptr);
        // The write at the end of the start-up is held back without a word.
        ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("No copy of it could be kept"))) << messages[0].toStdString();
        EXPECT_EQ(Content(File()), damaged);
        EXPECT_FALSE(QFile::exists(Copy()));
        EXPECT_EQ(app.fPresetType, PreferenceProperties().fPresetType) << "the defaults are used";

        app.fPresetType = 2;
        EXPECT_FALSE(app.PrefsWrite());
        EXPECT_EQ(messages.size(), 2);
        EXPECT_EQ(Content(File()), damaged);
    }
    // With room again, the copy is made first, then the file replaced.
    EXPECT_TRUE(app.PrefsWrite());
    EXPECT_EQ(Content(Copy()), damaged);
    PreferenceProperties stored;
    ASSERT_TRUE(OldPreferences::DecodePreferences(Content(File()), stored));
    EXPECT_EQ(stored.fPresetType, 2);
}

// A device (or a link to one) where the preferences file should be: the
// user is told once, the settings are not said to be reset, and no later
// change replaces the device.
TEST_F(DamagedPreferencesTest, ADeviceInTheFilesPlaceIsLeftAndToldOnce)
{
    ASSERT_TRUE(QDir().mkpath(PrefsFolder()));
    const bool root = ::geteuid() == 0;
    const QString device = this->root.filePath(QStringLiteral("zero"));
    // Not root: /dev/null, which only root could replace.
    ASSERT_TRUE(root ? NonRegularFiles::MakeZeroDevice(device) : true);
    ASSERT_TRUE(NonRegularFiles::MakeLink(root ? device : QStringLiteral("/dev/null"), File()));
    const NonRegularFiles::Standing link = NonRegularFiles::StandingAt(File());
    const NonRegularFiles::Standing target = NonRegularFiles::StandingAt(link.linkTarget);

    AnswerNextAlertWithOk(); // the file in the way
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    ASSERT_EQ(messages.size(), 2) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("left as it is"))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QStringLiteral("reset"))) << messages[0].toStdString();

    // Every later change meets the same refusal, and says nothing more.
    app.fPresetType = 2;
    EXPECT_FALSE(app.PrefsWrite());
    app.fPresetType = 1;
    EXPECT_FALSE(app.PrefsWrite());
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(NonRegularFiles::StandingAt(File()), link);
    EXPECT_EQ(NonRegularFiles::StandingAt(link.linkTarget), target);
    EXPECT_EQ(target.kind, mode_t(S_IFCHR));
}

} // namespace
