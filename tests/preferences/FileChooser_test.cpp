// The file and folder choosers and their test seam.
#include "dialogs/FileChooser.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/FileTypes.h"
#include "support/FileDialogNames.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The queues behind FileChooser and ModalAnswers are reached without an object and outlive a test,
// so both ends of the fixture empty them. An answer left over would be taken by the next test in
// place of its dialog.
class FileChooserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        FileChooser::Clear();
    }
    void TearDown() override
    {
        // A handler still waiting means that a dialog the test expected did not open, and so the
        // checks inside the handler did not run. This must come before Clear, which would hide it.
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
        FileChooser::Clear();
    }
    // Makes an empty file and gives its full path. The check is EXPECT_TRUE because an ASSERT
    // cannot stand in a function that returns a value.
    QString MakeFile(const QString& name)
    {
        const QString path = root.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    QTemporaryDir root;
};

TEST_F(FileChooserTest, QueuedAnswersAreTakenInOrderWithoutADialog)
{
    FileChooser::SetNextOpenFile(QStringLiteral("/a.txt"));
    // An empty answer is an entry of its own, counted in the 2 below and later taken as Cancel. An
    // empty queue is different: there the real dialog opens.
    FileChooser::SetNextOpenFile(QString());
    FileChooser::SetNextFolder(QStringLiteral("/folder"));
    EXPECT_EQ(FileChooser::PendingOpenFiles(), 2);
    EXPECT_EQ(FileChooser::PendingFolders(), 1);

    EXPECT_EQ(FileChooser::ChooseOpenFile(QStringLiteral("T"), QStringLiteral("Text (*.txt)")),
              QStringLiteral("/a.txt"));
    EXPECT_EQ(FileChooser::ChooseOpenFile(QString(), QString()), QString()) << "an empty answer is Cancel";
    EXPECT_EQ(FileChooser::ChooseFolder(QStringLiteral("Pick"), QStringLiteral("Choose...")),
              QStringLiteral("/folder"));
    EXPECT_EQ(FileChooser::PendingOpenFiles(), 0);
    EXPECT_EQ(FileChooser::PendingFolders(), 0);
}

TEST_F(FileChooserTest, EachRequestIsRecorded)
{
    // An answer is queued only so that the call returns without a dialog. The request is recorded
    // all the same, though the answer is empty.
    FileChooser::SetNextOpenFile(QString());
    FileChooser::ChooseOpenFile(QStringLiteral("Title"), QStringLiteral("Text (*.txt)"), QStringLiteral("/start"));
    FileChooser::SetNextFolder(QString());
    FileChooser::ChooseFolder(QStringLiteral("Prompt"), QStringLiteral("Go"), QStringLiteral("/there"));

    const FileChooser::Request open = FileChooser::LastOpenFileRequest();
    EXPECT_EQ(open.title, QStringLiteral("Title"));
    EXPECT_EQ(open.nameFilter, QStringLiteral("Text (*.txt)"));
    EXPECT_EQ(open.initialFolder, QStringLiteral("/start"));
    const FileChooser::Request folder = FileChooser::LastFolderRequest();
    EXPECT_EQ(folder.prompt, QStringLiteral("Prompt"));
    EXPECT_EQ(folder.actionButtonText, QStringLiteral("Go"));
    EXPECT_EQ(folder.initialFolder, QStringLiteral("/there"));

    // Clear forgets the recorded request too, not only the queued answers.
    FileChooser::Clear();
    EXPECT_TRUE(FileChooser::LastOpenFileRequest().title.isEmpty());
}

TEST_F(FileChooserTest, WithNothingQueuedTheRealDialogRunsModally)
{
    const QString file = MakeFile(QStringLiteral("Readings.TXT"));
    QString filterOffered;
    // The handler has to be queued before the call, since ChooseOpenFile returns only once the
    // dialog is closed. The locals it captures by reference are therefore still alive when it
    // runs.
    ModalAnswers::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        // A failed ASSERT in here leaves the handler only; the test itself goes on.
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
        filterOffered = dialog->nameFilters().join(u';');
        dialog->selectFile(file);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides accept()
    });
    // The pattern spells out both cases of each letter, so the file Readings.TXT matches it even
    // where names are compared by case.
    EXPECT_EQ(FileChooser::ChooseOpenFile(QString(), QStringLiteral("Text (*.[tT][xX][tT])"), root.path()), file);
    EXPECT_EQ(filterOffered, QStringLiteral("Text (*.[tT][xX][tT])"));
}

TEST_F(FileChooserTest, TheRealFolderDialogOffersFoldersUnderTheGivenCaption)
{
    const QString folder = root.filePath(QStringLiteral("Presets"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ModalAnswers::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose Your Presets Folder"));
        // The second argument of ChooseFolder ends up on the accept button, the first in the
        // window title.
        EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Choose..."));
        dialog->selectFile(folder);
        static_cast<QDialog*>(dialog)->accept();
    });
    EXPECT_EQ(FileChooser::ChooseFolder(QStringLiteral("Choose Your Presets Folder"), QStringLiteral("Choose..."),
                                        root.path()),
              folder);
}

TEST_F(FileChooserTest, ThePhotoFilterOffersPhotosInAnyLetterCase)
{
    // Nine names, of which e.png and f.txt must be held back, leaving seven. The endings mix
    // capitals and small letters because file names here differ by case.
    for (const char* name : {"IMG_0001.JPG", "b.Tiff", "c.jpeg", "d.tif", "e.png", "f.txt", "chart.jpe", "chart.JFIF",
                             "chart.jfx"})
        MakeFile(QString::fromLatin1(name));
    QStringList offered;
    QString directory;
    ModalAnswers::Push([&](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        directory = dialog->directory().absolutePath();
        // The names are read while the dialog is still open; rejecting it afterwards is enough, as
        // the answer is not looked at.
        offered = NamesOffered(dialog);
        d->reject();
    });
    FileChooser::ChooseOpenFile(QString(), FileTypes::TargetImageNameFilter(), root.path());
    EXPECT_EQ(directory, QDir(root.path()).absolutePath());
    // Capitals sort before small letters: IMG_0001.JPG comes before b.Tiff, and chart.JFIF before
    // chart.jfx.
    EXPECT_EQ(offered,
              (QStringList{"IMG_0001.JPG", "b.Tiff", "c.jpeg", "chart.JFIF", "chart.jfx", "chart.jpe", "d.tif"}));
}

TEST_F(FileChooserTest, TheFolderDialogStartsOnAFolderThatExistsWithNothingTyped)
{
    // The default Camera Raw folder is often not made yet: the dialog starts
    // in the nearest folder that exists instead of typing the missing name.
    const QString existing = root.filePath(QStringLiteral("Adobe/CameraRaw"));
    ASSERT_TRUE(QDir().mkpath(existing));
    const struct
    {
        const char* name;
        QString initial;
        QString expected;
    } cases[] = {
        {"existing", existing, existing},
        {"missing last level", existing + QStringLiteral("/Settings"), existing},
        {"missing levels", existing + QStringLiteral("/Settings/User/Deep"), existing},
    };
    // The last case climbs three levels, from Deep over User and Settings, to reach the folder
    // that was made.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString directory;
        // Not empty to begin with, so that a name field that is not found fails the check below
        // instead of passing for an empty one.
        QString typed = QStringLiteral("not looked at");
        ModalAnswers::Push([&](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            directory = dialog->directory().absolutePath();
            if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                typed = field->text();
            d->reject();
        });
        FileChooser::ChooseFolder(QStringLiteral("Choose"), QStringLiteral("Choose..."), c.initial);
        EXPECT_EQ(directory, c.expected);
        EXPECT_EQ(typed, QString());
    }
}

TEST_F(FileChooserTest, ACancelledDialogAnswersTheEmptyText)
{
    ModalAnswers::Push([](QDialog* d) { d->reject(); });
    EXPECT_EQ(FileChooser::ChooseOpenFile(QString(), QString(), root.path()), QString());
    // The first handler was used up by the first dialog, so the second dialog needs one of its
    // own.
    ModalAnswers::Push([](QDialog* d) { d->reject(); });
    EXPECT_EQ(FileChooser::ChooseFolder(QString(), QString(), root.path()), QString());
}

} // namespace
