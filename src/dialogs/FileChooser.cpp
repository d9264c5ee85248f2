/*
 * Asks the user for a file to open, a place to save or a folder, and returns the chosen path. Each
 * chooser first records its request, then hands out a queued answer if there is one, and only
 * otherwise builds a QFileDialog and runs it. Queues and records sit in one static state shared by
 * the whole process, so they last from call to call until Clear resets them.
 */
#include "dialogs/FileChooser.h"

#include "dialogs/ModalAnswers.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <deque>

namespace {

// One answer queue and one last request for each kind of chooser; the kinds do not affect each
// other.
struct ChooserState
{
    std::deque<QString> nextOpenFiles;
    std::deque<QString> nextFolders;
    std::deque<QString> nextSaveFiles;
    FileChooser::Request lastOpenFile;
    FileChooser::Request lastSaveFile;
    FileChooser::Request lastFolder;
};

// Created on first use, so it is ready even for a caller that runs during static initialisation.
ChooserState& state()
{
    static ChooserState chooser;
    return chooser;
}

// The queue must not be empty, as front() is undefined then; the choosers check before calling.
QString TakeFront(std::deque<QString>& answers)
{
    QString answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

// The folder itself when it exists, else the nearest folder above it that
// does. Given a path that does not exist, QFileDialog would start in its
// parent with the last name typed in as a file name to choose.
QString ExistingFolderOf(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // Made absolute and cleaned so that the walk upward removes one real folder name at a time,
    // with no ".." left in the path.
    QString candidate = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // If only /data exists, /data/a/b is tried as /data/a/b, /data/a and then /data. A path that
    // names a file also moves up to its folder.
    while (!QFileInfo(candidate).isDir()) {
        const QString parent = QFileInfo(candidate).path();
        // The root is its own parent, so without this check the loop would not end when the root
        // is no folder either.
        if (parent == candidate)
            return {};
        candidate = parent;
    }
    return candidate;
}

// The first selected item once the dialog was accepted, else "".
QString RunDialog(QFileDialog& dialog)
{
    if (ModalAnswers::Exec(&dialog) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}

} // namespace

QString FileChooser::ChooseOpenFile(const QString& title, const QString& nameFilter, const QString& initialFolder)
{
    // Recorded before the queue is looked at, so a queued answer leaves a record too. The folder
    // is kept as passed, not as ExistingFolderOf resolves it.
    state().lastOpenFile = Request{title, nameFilter, QString(), QString(), initialFolder};
    if (!state().nextOpenFiles.empty())
        return TakeFront(state().nextOpenFiles);

    // Parented to the active window so that it stacks above a modal window
    // that asked for it.
    QFileDialog dialog(QApplication::activeWindow(), title, ExistingFolderOf(initialFolder), nameFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Cameras write "IMG_0001.JPG": a filter's extensions match in any case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    return RunDialog(dialog);
}

QString FileChooser::ChooseSaveFile(const QString& title, const QString& nameFilter, const QString& suggestedName)
{
    state().lastSaveFile = Request{title, nameFilter, QString(), QString(), suggestedName};
    if (!state().nextSaveFiles.empty())
        return TakeFront(state().nextSaveFiles);

    // Folder and name go in as one path; QFileDialog opens in the folder part and offers the last
    // part as the file name.
    QFileDialog dialog(QApplication::activeWindow(), title, QDir::home().filePath(suggestedName), nameFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return RunDialog(dialog);
}

QString FileChooser::ChooseFolder(const QString& prompt, const QString& actionButtonText,
                                  const QString& initialFolder)
{
    state().lastFolder = Request{QString(), QString(), prompt, actionButtonText, initialFolder};
    if (!state().nextFolders.empty())
        return TakeFront(state().nextFolders);

    QFileDialog dialog(QApplication::activeWindow(), prompt, ExistingFolderOf(initialFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Has an effect only in Directory mode, which is set just above.
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    // An empty caption leaves the platform's own wording on the button.
    if (!actionButtonText.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, actionButtonText);
    return RunDialog(dialog);
}

void FileChooser::SetNextOpenFile(const QString& posixPath)
{
    state().nextOpenFiles.push_back(posixPath);
}

void FileChooser::SetNextSaveFile(const QString& posixPath)
{
    state().nextSaveFiles.push_back(posixPath);
}

FileChooser::Request FileChooser::LastSaveFileRequest()
{
    return state().lastSaveFile;
}

void FileChooser::SetNextFolder(const QString& posixPath)
{
    state().nextFolders.push_back(posixPath);
}

int FileChooser::PendingOpenFiles()
{
    return int(state().nextOpenFiles.size());
}

int FileChooser::PendingFolders()
{
    return int(state().nextFolders.size());
}

void FileChooser::Clear()
{
    state() = ChooserState();
}

FileChooser::Request FileChooser::LastOpenFileRequest()
{
    return state().lastOpenFile;
}

FileChooser::Request FileChooser::LastFolderRequest()
{
    return state().lastFolder;
}
