/*
 * Fills two popups from one preset folder and starts up to three averaging passes on the chosen
 * pair. The constructor builds the controls and then runs Event_Open, which looks up the kind's
 * settings, fills both popups through DoBuildFilesPopup and shows the window. Both fills put the
 * same files to UseThisFile, whose answers are kept in fUsableFiles so that the second fill need
 * not read them again. The popup handlers keep the chosen rows in fFile1Index and fFile2Index. OK
 * and Cancel end by hiding the window, and closeEvent relies on that to tell the opener's close
 * from a forced one.
 */
#include "averaging/AverageDialog.h"

#include "averaging/PresetLineAveraging.h"
#include "dialogs/DialogLook.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/Guarded.h"
#include "foundation/NameUtilities.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "foundation/WindowServices.h"
#include "platform/RegularFile.h"
#include "presets/PresetKinds.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr qint64 kBuildFilesPopupLocation = 6;
constexpr qint64 kUseThisFileLocation = 98;

// What the window needs of its kind.
struct KindSetting
{
    QString title;
    QString folderColonPath;
    QString extension;
};

// For an unknown kind the result is false and `setting` stays untouched. Event_Open then leaves
// fKind, fFolder1 and fExtension as they were, which in a new window means -1 and two empty
// strings.
bool kindSetting(const PreferenceProperties& application, qint64 kind, KindSetting& setting)
{
    switch (kind) {
    case PresetLineAveraging::kLightroom:
        setting = {TarnixStringsToTranslate::kCombineLightroom(), application.fLRFilePath,
                   PresetKinds::kExtensionLRTemplate()};
        return true;
    case PresetLineAveraging::kCameraRaw:
        setting = {TarnixStringsToTranslate::kCombineACR(), application.fACRFilePath, PresetKinds::kExtensionXMP()};
        return true;
    case PresetLineAveraging::kPhocus:
        setting = {Tarnix11StringsToTranslate::kCombinePhocus(), application.fPhocusFilePath,
                   PresetKinds::kExtensionXML()};
        return true;
    default:
        return false;
    }
}

bool EndsWithNoCase(const QString& text, const QString& ending)
{
    return text.size() >= ending.size() && text.endsWith(ending, Qt::CaseInsensitive);
}

} // namespace

AverageDialog::AverageDialog()
{
    // Errors while the window is built pass to the opener, which guards them.
    Layout();
    CreateControls();
    // Has to come last: it uses the popups and the OK button without a null check.
    Event_Open();
}

// The controls still exist here, because Qt deletes child widgets only in the base class
// destructor. After a normal close this is the second run of Event_Close.
AverageDialog::~AverageDialog()
{
    Event_Close();
}

void AverageDialog::ShowModal()
{
    ModalAnswers::ExecUnlessQuitting(this);
}

void AverageDialog::Event_Open()
{
    // Painting fills the background (paintEvent); Qt's own fill stays off.
    setAutoFillBackground(false);
    fCancelled = false;
    fFile1Index = 0;
    // The answers hold for one opening only; kept longer, they would miss a file changed in the
    // meantime.
    fUsableFiles.clear();

    const WindowServices& application = CheckedWindowServices();
    qint64 lineCount = 0;
    KindSetting setting;
    if (kindSetting(application, application.AverageType(), setting)) {
        fKind = application.AverageType();
        fFolder1 = Globals::FolderItemFromAbsolutePath(setting.folderColonPath);
        fExtension = setting.extension;
        QString title = setting.title;
        const QString ellipsis = CheckerStrings::kEllipsis();
        if (!ellipsis.isEmpty())
            title.remove(ellipsis);
        setWindowTitle(title);
        lineCount = PresetLineAveraging::LineCount(fKind);
    }

    bool usable = false;
    // An unknown kind ends here too, through its empty folder. Neither popup is filled then, and
    // `usable` stays false.
    if (fFolder1.isEmpty() || !QFileInfo(fFolder1).isDir()) {
        CheckedWindowServices().DoBeep();
    } else {
        const qint64 firstCount = DoBuildFilesPopup(fExtension, fFolder1, lineCount, fFile1Popup, fFile1List,
                                                    fNumFile1DataFiles, fFile1Index);
        fFile1Popup->setCurrentIndex(int(fFile1Index));

        fFile2Index = 0;
        const qint64 secondCount = DoBuildFilesPopup(fExtension, fFolder1, lineCount, fFile2Popup, fFile2List,
                                                     fNumFile2DataFiles, fFile2Index);
        // The popups start on the first and the second listed file. With a
        // single row there is no second one to show; the window is then
        // unusable, so the popup keeps its row.
        fFile2Index = 1;
        if (fFile2Popup->count() > 1)
            fFile2Popup->setCurrentIndex(1);

        // Two different presets are needed. A folder with one file gives counts of 1 and 1, so the
        // window is unusable and the lines below disable the popups again that DoBuildFilesPopup
        // had enabled.
        usable = firstCount > 1 && secondCount > 1;
    }

    fOKButton->setEnabled(usable);
    fFile1Popup->setEnabled(usable);
    fFile2Popup->setEnabled(usable);
    show();
}

void AverageDialog::Event_Close()
{
    Globals::ClearAllPopups(this);
}

// The files are chosen before the popup is cleared, and `count` and `index` are set near the end.
// An error on the way therefore leaves those two as they were, and the caller has to go by the
// returned 0.
qint64 AverageDialog::DoBuildFilesPopup(const QString& extension, const QString& folder, qint64 lineCount,
                                        QComboBox* popup, std::vector<XMPPopupItem>& list, qint64& count,
                                        qint64& index)
{
    qint64 found = 0;
    const bool ran = RunGuarded(fMyModuleNumber, kBuildFilesPopupLocation, [&] {
        if (!popup)
            throw NilObjectException("no popup to fill");
        list.clear();

        // Hidden files count like any other. Devices, pipes and sockets are
        // left out (they are no presets, and opening a pipe would block).
        const QFileInfoList items =
            QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
        std::vector<QFileInfo> marked;
        for (const QFileInfo& item : items) {
            if (UseThisFile(item.absoluteFilePath(), extension, lineCount))
                marked.push_back(item);
        }

        popup->clear();
        if (!marked.empty()) {
            list.resize(marked.size());
            // Row i of the popup and element i of the list are the same file, so a popup's current
            // index can be used on its list.
            for (std::size_t i = 0; i < marked.size(); ++i) {
                list[i].fFolderItem = marked[i];
                const QString name = marked[i].fileName();
                // UseThisFile has already matched the ending, so cutting by length is enough
                // whatever its case: a name of 12 characters with an extension of 4 leaves the
                // first 8.
                popup->addItem(name.left(name.size() - extension.size()));
            }
            popup->setEnabled(true);
        } else {
            // This row has no element in the list: the popup then counts 1 while `count` is 0.
            // Event_Open therefore judges by the returned numbers and not by the popup's rows.
            popup->addItem(CheckerStrings::kNoDataFiles());
            popup->setEnabled(false);
        }

        found = qint64(marked.size());
        count = found;
        index = 0;
        popup->setCurrentIndex(0);
    });
    return ran ? found : 0;
}

std::optional<QByteArray> AverageDialog::ReadPresetFile(const QString& path)
{
    return RegularFile::Read(path, kLargestPreset);
}

// The tests run from cheap to costly: name, size, then content. A test that returns early leaves
// `use` false, and that refusal is remembered like any other answer.
bool AverageDialog::UseThisFile(const QString& file, const QString& extension, qint64 lineCount)
{
    const auto known = fUsableFiles.constFind(file);
    if (known != fUsableFiles.constEnd())
        return known.value();
    bool use = false;
    const bool ran = RunGuarded(fMyModuleNumber, kUseThisFileLocation, [&] {
        const QFileInfo info(file);
        const QString name = info.fileName();
        if (!EndsWithNoCase(name, extension))
            return;
        if (NameUtilities::IsInvisible(name))
            return;
        // Stands before the shortcut for -1, so the size limit also holds where any number of
        // lines will do.
        if (info.isFile() && info.size() > kLargestPreset)
            return;
        if (lineCount == -1) {
            use = true;
            return;
        }
        std::optional<QByteArray> bytes = ReadPresetFile(file);
        if (!bytes)
            return;
        // The buffer reads `bytes` in place, so `bytes` must outlive it. Text mode turns "\r\n"
        // into "\n", so both line endings reach CountLines alike.
        QBuffer text(&*bytes);
        if (!text.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        use = PresetLineAveraging::CountLines(text, lineCount) == lineCount;
    });
    // Only a finished check is remembered. After a caught error the file is left out of this popup
    // but looked at again for the next one.
    if (ran)
        fUsableFiles.insert(file, use);
    return use;
}

// A popup without rows has the current index -1, and that is then the value stored.
void AverageDialog::File1Popup_Change()
{
    fFile1Index = fFile1Popup->currentIndex();
}

void AverageDialog::File2Popup_Change()
{
    fFile2Index = fFile2Popup->currentIndex();
}

// The arguments 0, 1 and 2 stand for the low, med and hi presets. If DoAverage(1) returns false,
// DoAverage(2) is not called, yet the window still hides and fCancelled is false, so DidCancel()
// does not tell how many presets were written.
void AverageDialog::OKButton_Action()
{
    // Each preset is asked for only after the one before it was written.
    if (DoAverage(0) && DoAverage(1))
        DoAverage(2);
    fCancelled = false;
    hide();
}

void AverageDialog::CancelButton_Action()
{
    fCancelled = true;
    hide();
}

void AverageDialog::paintEvent(QPaintEvent*)
{
    DialogLook::PaintBackground(this);
}

// The window has no cancel button: Escape ends nothing.
void AverageDialog::reject()
{
}

// A close while the window is visible is refused but hides it as Cancel does, which ends the modal
// run. The opener's own close() then finds it hidden and takes the first branch.
void AverageDialog::closeEvent(QCloseEvent* event)
{
    if (!isVisible()) {
        // The opener closes the window after its modal run.
        Event_Close();
        event->accept();
        return;
    }
    // No close box: a close forced by the window manager writes nothing.
    event->ignore();
    CancelButton_Action();
}
