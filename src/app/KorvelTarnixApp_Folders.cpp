// Support folders beside the application and the default preset folders.
#include "app/KorvelTarnixApp.h"
#include "preferences/PreferencesUtils.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "presets/PresetKinds.h"
#include "foundation/LocalizedText.h"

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

    fPreferencesFolder =
        PreferencesUtils::GetFolderItemForPreferencesFolder(CheckerStrings::kCompanyName(), GetApplicationName());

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
    DoQuit();
    return false;
}

void KorvelTarnixApp::DoQuitFromMissingFile(const QString& path)
{
    QString text = CheckerStrings::kErrMissingFile();
    text.replace(QStringLiteral("#1"), Globals::quoteChar() + path + Globals::quoteChar());
    DoAlert(text, false, false);
    DoQuit();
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
