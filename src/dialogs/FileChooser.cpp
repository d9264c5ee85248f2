#include "dialogs/FileChooser.h"

#include "dialogs/ModalAnswers.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>
#include <deque>

namespace {

struct ChooserState
{
    std::deque<QString> nextOpenFiles;
    std::deque<QString> nextFolders;
    FileChooser::Request lastOpenFile;
    FileChooser::Request lastFolder;
};

ChooserState& state()
{
    static ChooserState chooser;
    return chooser;
}

QString takeFront(std::deque<QString>& answers)
{
    QString answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

// The first selected item once the dialog was accepted, else "".
QString runDialog(QFileDialog& dialog)
{
    if (ModalAnswers::Exec(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

QString FileChooser::ChooseOpenFile(const QString& title, const QString& nameFilter, const QString& initialFolder)
{
    state().lastOpenFile = Request{title, nameFilter, QString(), QString(), initialFolder};
    if (!state().nextOpenFiles.empty())
        return takeFront(state().nextOpenFiles);

    // Parented to the active window so that it stacks above a modal window
    // that asked for it.
    QFileDialog dialog(QApplication::activeWindow(), title, initialFolder, nameFilter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runDialog(dialog);
}

QString FileChooser::ChooseFolder(const QString& prompt, const QString& actionButtonText,
                                  const QString& initialFolder)
{
    state().lastFolder = Request{QString(), QString(), prompt, actionButtonText, initialFolder};
    if (!state().nextFolders.empty())
        return takeFront(state().nextFolders);

    QFileDialog dialog(QApplication::activeWindow(), prompt, initialFolder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    if (!actionButtonText.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, actionButtonText);
    return runDialog(dialog);
}

void FileChooser::SetNextOpenFile(const QString& posixPath)
{
    state().nextOpenFiles.push_back(posixPath);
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
