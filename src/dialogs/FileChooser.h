#pragma once

#include <QString>

// The application's open-file and folder choosers: the platform's file dialog
// (QFileDialog) run modally through ModalAnswers, behind a seam that tests
// pre-answer so that a flow which asks for a file never waits for a user.
//
// Both choosers return the chosen item as a POSIX path, or the empty text
// when the user cancelled. Whether the item still exists is the caller's
// question.
//
// Test answers: SetNextOpenFile, SetNextSaveFile and SetNextFolder queue answers, first in,
// first out, one queue per chooser. While an answer is queued the chooser
// takes it instead of showing a dialog; an empty answer stands for Cancel.
// With nothing queued the real dialog is shown.
//
//     FileChooser::SetNextFolder("/tmp/presets");
//     window->ChooseLRButton()->click();   // no dialog appears
class FileChooser
{
public:
    // What a chooser was asked for, kept so tests can check the wording and
    // the filter offered to the user.
    struct Request
    {
        QString title;
        QString nameFilter;
        QString prompt;
        QString actionButtonText;
        QString initialFolder;
    };

    // An existing file. `nameFilter` is a QFileDialog filter such as
    // "Text (*.txt)", whose patterns match names in any letter case; an empty
    // title leaves the platform's own. The dialog starts in `initialFolder`,
    // or the nearest folder above it that exists.
    static QString ChooseOpenFile(const QString& title, const QString& nameFilter,
                                  const QString& initialFolder = {});

    // An existing folder. The prompt is shown as the dialog's title (the
    // platform dialogs have no other place for it) and `actionButtonText`
    // captions the button that accepts. `initialFolder` may name a folder that
    // does not exist; the dialog then starts in the nearest folder above it
    // that does, with no name typed in.
    static QString ChooseFolder(const QString& prompt, const QString& actionButtonText,
                                const QString& initialFolder = {});

    // A place to save a file: the suggested name is offered in the user's home
    // folder; the platform's dialog asks before replacing an existing file.
    static QString ChooseSaveFile(const QString& title, const QString& nameFilter, const QString& suggestedName);

    // --- Test seam ------------------------------------------------------------
    static void SetNextOpenFile(const QString& posixPath);
    static void SetNextSaveFile(const QString& posixPath);
    static Request LastSaveFileRequest(); // the suggested name is its initialFolder
    static void SetNextFolder(const QString& posixPath);
    static int PendingOpenFiles();
    static int PendingFolders();
    // Drops every queued answer and forgets the recorded requests.
    static void Clear();
    // The most recent request of each chooser, answered or not.
    static Request LastOpenFileRequest();
    static Request LastFolderRequest();
};
