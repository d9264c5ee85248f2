// Support folders beside the application and the default preset folders.
#include "app/KorvelTarnixApp.h"
#include "preferences/PreferencesUtils.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "presets/PresetKinds.h"
#include "foundation/LocalizedText.h"
#include "foundation/TextReplace.h"
#include "platform/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString Child(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

QString DisplayName(const QString& folder)
{
    return QFileInfo(folder).fileName();
}

} // namespace

QString KorvelTarnixApp::kDefaultMeasurementFile(const QString& language)
{
    return GetLocalizedString("KorvelTarnixApp.kDefaultMeasurementFile", "KorvelTarnix Default Measurements.txt",
                              language);
}

QString KorvelTarnixApp::kLRPresetsFolderAddition(const QString& language)
{
    return PresetKinds::kLRPresetsFolderAddition(language);
}

QString KorvelTarnixApp::kACRPresetsFolderAddition(const QString& language)
{
    return PresetKinds::kACRPresetsFolderAddition(language);
}

void KorvelTarnixApp::DoHookIntoFolders()
{
    // Each missing folder ends the application, so at most one is reported
    // and nothing after it is looked at.
    QString name = DisplayName(fAppFolder) + QLatin1Char('/');
    fSupportFolder = Child(fAppFolder, CheckerStrings::kSupportFolderName());
    if (!DoQuitIfMissingFolder(fSupportFolder, name + CheckerStrings::kSupportFolderName()))
        return;

    name += DisplayName(fSupportFolder) + QLatin1Char('/');
    fHelpFolder = Child(Child(fSupportFolder, CheckerStrings::kHelpFolderName()), CheckerStrings::kLanguage());
    if (!DoQuitIfMissingFolder(fHelpFolder, name + CheckerStrings::kHelpFolderName()))
        return;

    fResourcesFolder = Child(fSupportFolder, CheckerStrings::kResourcesFolderName());
    if (!DoQuitIfMissingFolder(fResourcesFolder, name + CheckerStrings::kResourcesFolderName()))
        return;

    // Without the folder nothing the user sets could be kept, and the
    // preferences cannot even be read: the run ends here, saying which folder
    // and why, rather than at the first use as an unexpected error.
    PreferencesUtils::FolderFailure failure;
    fPreferencesFolder = PreferencesUtils::GetFolderItemForPreferencesFolder(CheckerStrings::kCompanyName(),
                                                                             GetApplicationName(), &failure);
    if (fPreferencesFolder.isEmpty()) {
        DoQuitFromUnmadePreferencesFolder(failure);
        return;
    }

    name += DisplayName(fResourcesFolder) + QLatin1Char('/');
    fWorkingSpacesFolder = Child(fResourcesFolder, CheckerStrings::kWorkingSpacesFolderName());
    DoQuitIfMissingFolder(fWorkingSpacesFolder, name + CheckerStrings::kWorkingSpacesFolderName());
}

bool KorvelTarnixApp::DoQuitIfMissingFolder(const QString& folder, const QString& path)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        return true;
    QString text = CheckerStrings::kErrMissingFolder();
    text.replace(QStringLiteral("#1"), Globals::quoteChar() + path + Globals::quoteChar());
    DoAlert(text, false, false);
    DoQuitAfterFailure();
    return false;
}

void KorvelTarnixApp::DoQuitFromMissingFile(const QString& path)
{
    QString text = CheckerStrings::kErrMissingFile();
    text.replace(QStringLiteral("#1"), Globals::quoteChar() + path + Globals::quoteChar());
    DoAlert(text, false, false);
    DoQuitAfterFailure();
}

void KorvelTarnixApp::DoQuitFromUnmadePreferencesFolder(const PreferencesUtils::FolderFailure& failure)
{
    const QString folder = failure.folder.isEmpty() ? QStringLiteral("~/.config") : failure.folder;
    QString text = ReplaceFirst(kErrCantMakePreferencesFolder(), QStringLiteral("#1"), folder);
    text = ReplaceFirst(text, QStringLiteral("#2"), failure.reason);
    text = ReplaceFirst(text, QStringLiteral("#3"), fAppName);
    qCWarning(lcFiles).noquote() << "The preferences folder" << folder << "could not be made:" << failure.reason;
    DoAlert(text, false, false);
    DoQuitAfterFailure();
}

// The Application Support folder's colon path always ends in ":" here, also
// before the folder exists, so the addition never fuses with its last name.
QString KorvelTarnixApp::DefaultMeasurementFilePath() const
{
    return Globals::AbsolutePathRS(fSupportFolder) + kDefaultMeasurementFile();
}

QString KorvelTarnixApp::DefaultLRFolderPath() const
{
    return PresetKinds::ApplicationSupportColonPath() + kLRPresetsFolderAddition();
}

QString KorvelTarnixApp::DefaultACRFolderPath() const
{
    return PresetKinds::ApplicationSupportColonPath() + kACRPresetsFolderAddition();
}

QString KorvelTarnixApp::DefaultPhocusFolderPath() const
{
    return PresetKinds::DefaultPhocusFolderPath();
}

QString KorvelTarnixApp::DefaultLREditorPresetPath() const
{
    return PresetKinds::DefaultLREditorPresetPath();
}

bool KorvelTarnixApp::UsePhocusPresetFile() const
{
    return PresetKinds::UsePhocusPresetFile(fPresetType);
}
