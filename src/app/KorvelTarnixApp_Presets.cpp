// Save Calibration and the Lightroom external-editor preset: the application
// object's side of the preset files, built on the writers of presets/.
#include "app/KorvelTarnixApp.h"
#include "foundation/CCurve.h"
#include "foundation/CCurveMan.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/TextReplace.h"
#include "foundation/Tarnix111StringsToTranslate.h"
#include "dialogs/YesOrNoDialog.h"
#include "mainwindow/CheckerWindow.h"
#include "presets/CameraRawPreset.h"
#include "presets/ExternalEditorPreset.h"
#include "presets/LightroomPreset.h"
#include "presets/PhocusPreset.h"
#include "presets/PresetFileName.h"
#include "presets/PresetFileWriter.h"
#include "presets/PresetKinds.h"
#include "presets/PresetMessages.h"
#include "presets/PresetToneCurve.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The 24 corrections as the main window hands them out, range by range.
PresetCorrections CorrectionsOf(const CheckerWindow& window)
{
    using Getter = void (CheckerWindow::*)(QString&, qint64&) const;
    static constexpr Getter kGetters[] = {
#define KT_APP_CORRECTION_GETTER(Range, Letter, English) &CheckerWindow::Get##Range##Adjust##Letter,
        KT_CORRECTIONS(KT_APP_CORRECTION_GETTER)
#undef KT_APP_CORRECTION_GETTER
    };
    PresetCorrections corrections;
    static_assert(std::size(kGetters) == std::tuple_size_v<PresetCorrections>);
    for (std::size_t i = 0; i < corrections.size(); ++i) {
        // Through a local: g++ 12's bounds check misreads an indexed
        // member-function pointer called in place.
        const Getter getter = kGetters[i];
        (window.*getter)(corrections[i].keyName, corrections[i].value);
    }
    return corrections;
}

QString PresetFolderPath(const KorvelTarnixApp& app)
{
    if (app.UseLRPresetFile())
        return app.fLRFilePath;
    if (app.UseACRPresetFile())
        return app.fACRFilePath;
    return app.fPhocusFilePath;
}

// The folder the program itself chose for the kind, as opposed to one the
// user picked in the Preferences window.
bool IsDefaultPresetFolder(const KorvelTarnixApp& app, qint64 kind, const QString& folderColonPath)
{
    const QString chosenByUs = kind == PresetKinds::kLightroom   ? app.DefaultLRFolderPath()
                               : kind == PresetKinds::kCameraRaw ? app.DefaultACRFolderPath()
                                                                 : app.DefaultPhocusFolderPath();
    return folderColonPath == chosenByUs;
}

} // namespace

bool KorvelTarnixApp::DoSavePreset()
{
    if (!fCheckerDialog || !fCurveMan)
        throw NilObjectException("Save Calibration without a main window");
    const PresetToneCurve curve = PresetToneCurve::FromCurve(*fCurveMan->fMasterCurve, fLinMode);

    const qint64 kind = UseLRPresetFile() ? PresetKinds::kLightroom
                        : UseACRPresetFile() ? PresetKinds::kCameraRaw
                                             : PresetKinds::kPhocus;
    const QString folderColonPath = PresetFolderPath(*this);
    const QString folder = Globals::FolderItemFromAbsolutePath(folderColonPath);
    // On a new account the default folders do not exist until something is
    // saved there; the editor, when installed later, finds its presets in
    // them. A folder the user chose and that has gone is a question for the
    // user, below.
    if (!folder.isEmpty() && !QFileInfo(folder).exists() && IsDefaultPresetFolder(*this, kind, folderColonPath))
        QDir().mkpath(folder);
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        const QString message = PresetMessages::MissingFolderText(kind, folderColonPath);
        if (kind != PresetKinds::kPhocus) {
            DoAlert(message, false, false);
            return false;
        }
        YesOrNoDialog question;
        question.SetPrompt(message);
        question.SetNoYesButtons(Tarnix111StringsToTranslate::kNo(), Tarnix111StringsToTranslate::kYes());
        if (!question.GetResponse())
            return false;
        // The whole path is made: the question names the folder, and "Yes"
        // should give the user that folder, whatever is missing above it.
        if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
            DoAlert(Tarnix111StringsToTranslate::kUnexpectedError(), false, false);
            return false;
        }
    }

    // A question that ends because the application quits (or fails and
    // takes the error exit) answers as if confirmed: nothing may be written
    // on such an answer.
    QString name;
    if (DoTextPrompt(PresetKinds::SavePromptText(kind), name) || name.isEmpty() || fQuitting)
        return false;
    if (DoStripIllegalChars(name))
        DoAlert(CheckerStrings::kErrBadFileNameChars(), false, false);
    if (fQuitting)
        return false;
    const PresetFileName target = PresetFileName::FromTypedName(name, PresetKinds::Extension(kind));
    if (!target.IsUsable()) {
        DoAlert(ReplaceFirst(kErrUnusablePresetName(), QStringLiteral("#1"), name), false, false);
        return false;
    }

    fPresetFile = QDir(folder).filePath(target.fileName);
    fPresetFileName = target.presetName;
    if (QFileInfo::exists(fPresetFile) && (DoAlert(PresetMessages::OverwriteQuestion(name), false, true) || fQuitting))
        return false;

    const PresetCorrections corrections = CorrectionsOf(*fCheckerDialog);
    QByteArray bytes;
    if (kind == PresetKinds::kLightroom)
        bytes = LightroomPreset::Compose(target.presetName, GetUUID(), GetUUID(), corrections, curve);
    else if (kind == PresetKinds::kCameraRaw)
        bytes = CameraRawPreset::Compose(corrections, curve);
    else
        bytes = PhocusPreset::Compose(corrections);

    QString error;
    if (!PresetFileWriter::Write(fPresetFile, bytes, &error)) {
        // The old file, if any, is left as it was; say why nothing was saved.
        DoAlert(FillPlaceholders(kErrCantSavePreset(), {{QStringLiteral("#1"), Globals::ShownPathOf(fPresetFile)},
                                                         {QStringLiteral("#2"), error}}),
                false, false);
        return false;
    }
    return true;
}

void KorvelTarnixApp::DoSaveEditorPreset()
{
    // A missing Lightroom folder means Lightroom is not installed: nothing to do.
    const QString folder = Globals::FolderItemFromAbsolutePath(DefaultLREditorPresetPath());
    ExternalEditorPreset::Save(folder, GetUUID(), ExecutableFile());
}
