#pragma once

#include "foundation/LocalizedText.h"
#include "foundation/XMPPopupItem.h"

#include <QByteArray>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTextStream;

// The Tools window that blends two saved presets of one kind into up to three
// new presets, the first preset counting one quarter, one half and three
// quarters.
//
// The kind is the window services' AverageType() (0 Lightroom, 1 Camera Raw,
// 2 Phocus), read when the window opens; the opener sets it first. The window lists, in both popups, the presets of that kind in the
// kind's preset folder that have exactly the writer's number of lines. OK asks
// for the name of each new preset in turn (low, med, hi), writes it into the
// same folder and stops at the first cancelled prompt, refused replacement or
// failure; Cancel writes nothing. Both only hide the window, which ends its
// modal run; the opener then closes and releases it.
//
// Use (the opener, once the average type is set to the kind):
//     auto window = std::make_unique<AverageDialog>();   // shows itself
//     window->ShowModal();                                // until OK or Cancel
//     window->close();
class AverageDialog : public QDialog
{
    Q_OBJECT

public:
    // The largest file taken for a preset: the writers' presets are a few
    // kilobytes, and a file far larger is not read to find that out.
    static constexpr qint64 kLargestPreset = 1024 * 1024;

    // The bytes of the preset file at `path`; nothing when it is no regular
    // file of at most kLargestPreset bytes or cannot be read. Opened without
    // waiting: a pipe put in a preset's place would hold the window.
    static std::optional<QByteArray> ReadPresetFile(const QString& path);

    AverageDialog();
    ~AverageDialog() override;

    // Runs the window modally until a button hides it. Does nothing once the
    // application is quitting.
    void ShowModal();
    // True after Cancel (and a close forced by the window manager), false
    // after OK, whatever OK achieved.
    bool DidCancel() const { return fCancelled; }

    // Shown when an averaged preset cannot be written; "#1" is the file's
    // colon path, "#2" the system's reason. A file of that name that was
    // there before stays as it was.
    static KT_LOCALIZED_TEXT(AverageDialog, kErrCantSaveAverage,
                             "The averaged preset could not be saved as \"#1\". #2")

    // The controls, in the order they are created.
    QLabel* AlertCanvas() const { return fAlertCanvas; }
    QLabel* File1Text() const { return fFile1Text; }
    QPushButton* OKButton() const { return fOKButton; }
    QPushButton* CancelButton() const { return fCancelButton; }
    QComboBox* File1Popup() const { return fFile1Popup; }
    QLabel* File2Text() const { return fFile2Text; }
    QComboBox* File2Popup() const { return fFile2Popup; }

    // Lists the usable files of `folder` (a POSIX path) into the popup and
    // the list, in the folder's (name) order; a popup row shows the file's
    // name without the extension. Without a usable file the popup shows
    // "-- No Data Files --" and is disabled. Sets count to the number of
    // files and index to 0 and returns the number (0 after a caught error).
    qint64 DoBuildFilesPopup(const QString& extension, const QString& folder, qint64 lineCount, QComboBox* popup,
                             std::vector<XMPPopupItem>& list, qint64& count, qint64& index);

    // One averaging pass of the window's kind, writing `fileName` into the
    // preset folder; 0 on success, -1 when the first preset is gone or
    // unreadable or the presets do not match, -2 when the second preset is
    // gone, -9 when the new file cannot be written. The mismatch and the
    // write failure are reported here; the caller reports every code.
    qint64 DoAverageLR(const QString& fileName, const QString& presetName, qint64 weight);
    qint64 DoAverageACR(const QString& fileName, const QString& presetName, qint64 weight);
    qint64 DoAveragePhocus(const QString& fileName, const QString& presetName, qint64 weight);
    // One averaged preset: asks for its name and writes it; true when it was
    // written.
    bool DoAverage(qint64 weight);
    static bool ReadLines(QTextStream* first, QTextStream* second, QString& line1, QString& line2, bool strip);

    // The choices and what the window found, for the averaging and for tests.
    qint64 File1Index() const { return fFile1Index; }
    qint64 File2Index() const { return fFile2Index; }
    const std::vector<XMPPopupItem>& File1List() const { return fFile1List; }
    const std::vector<XMPPopupItem>& File2List() const { return fFile2List; }
    qint64 NumFile1DataFiles() const { return fNumFile1DataFiles; }
    qint64 NumFile2DataFiles() const { return fNumFile2DataFiles; }
    const QString& Folder1() const { return fFolder1; }
    const QString& Extension() const { return fExtension; }

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (AverageDialog_Layout.cpp).
    void Layout();
    void CreateControls();
    void _CreateControls0();

    // The control handlers.
    void OKButton_Action();
    void CancelButton_Action();
    void File1Popup_Change();
    void File2Popup_Change();

    // The window events.
    void Event_Open();
    void Event_Activate() {}
    void Event_Close();

    // True when the file may be listed: its name ends with the extension
    // (any case) and it is a readable text file of at most kLargestPreset
    // bytes and exactly lineCount lines (any length when lineCount is -1).
    // Each file is looked at once per opening of the window, although both
    // popups list the same folder.
    bool UseThisFile(const QString& file, const QString& extension, qint64 lineCount);
    // The averaging pass of DoAverageLR, DoAverageACR and DoAveragePhocus.
    qint64 AverageInto(qint64 kind, const QString& fileName, const QString& presetName, qint64 weight);

    bool fCancelled = false;
    qint64 fFile1Index = 0;
    qint64 fFile2Index = 0;
    std::vector<XMPPopupItem> fFile1List;
    std::vector<XMPPopupItem> fFile2List;
    // UseThisFile's answers for this opening, by path.
    QHash<QString, bool> fUsableFiles;
    qint64 fNumFile1DataFiles = 0;
    qint64 fNumFile2DataFiles = 0;
    // The kind's preset folder as a POSIX path; empty when its colon path
    // names nothing.
    QString fFolder1;
    qint64 fMyModuleNumber = 0;
    // With its leading full stop.
    QString fExtension;
    // The kind the window opened for; -1 for a value that is none of the three.
    qint64 fKind = -1;

    QLabel* fAlertCanvas = nullptr;
    QLabel* fFile1Text = nullptr;
    QPushButton* fOKButton = nullptr;
    QPushButton* fCancelButton = nullptr;
    QComboBox* fFile1Popup = nullptr;
    QLabel* fFile2Text = nullptr;
    QComboBox* fFile2Popup = nullptr;
};
