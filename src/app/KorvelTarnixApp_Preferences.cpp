// The application object's entry points to the preferences file, and its
// wrappers of the name utilities.
#include "app/KorvelTarnixApp.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/Guarded.h"
#include "foundation/NameUtilities.h"
#include "platform/LaunchKeys.h"
#include "platform/Logging.h"
#include "preferences/OldPreferences.h"

namespace {
constexpr qint64 kDeletePreferencesLocation = 20;
constexpr qint64 kLoadPreferencesLocation = 22;
constexpr qint64 kPrefsWriteLocation = 24;
} // namespace

bool KorvelTarnixApp::PrefsWrite()
{
    QString failure;
    if (PrefsWrite(&failure))
        return true;
    // Told once: the same failure again (every later change on a disk that
    // stays full) adds nothing to what the user already knows.
    if (!failure.isEmpty() && failure != fLastPrefsWriteFailure && !fPrefsTroubleShown && !fQuitting) {
        fLastPrefsWriteFailure = failure;
        DoAlert(failure, false, false);
    }
    return false;
}

bool KorvelTarnixApp::PrefsWrite(QString* failure)
{
    bool written = false;
    QString reason;
    RunGuarded(fMyModuleNumber, kPrefsWriteLocation, [&] {
        // A failed write keeps the values in memory and the old file intact;
        // the next change tries again.
        written = OldPreferences::OldPrefsWrite(fPreferencesFolder, fAppName, StorablePreferences(), &reason);
    });
    if (written) {
        fLastPrefsWriteFailure.clear();
        fPrefsTroubleShown = false;
    }
    else if (!reason.isEmpty())
        qCWarning(lcFiles).noquote() << reason;
    if (failure)
        *failure = written ? QString() : reason;
    return written;
}

bool KorvelTarnixApp::DoLoadPreferences()
{
    bool result = false;
    RunGuarded(fMyModuleNumber, kLoadPreferencesLocation, [&] {
        if (fPreferencesFolder.isEmpty())
            throw NilObjectException("no preferences folder");
        if (!DoQuitIfMissingFolder(fPreferencesFolder, Globals::ShownPathOf(fPreferencesFolder)))
            return;
        if (!OldPreferences::IsOldPrefsFileExists(fPreferencesFolder, fAppName)) {
            result = true;
            return;
        }
        // A damaged file is rewritten from these values during the opening,
        // once a copy of it is kept.
        PreferenceProperties values = StorablePreferences();
        QString problem;
        bool rewritten = false;
        result = OldPreferences::OldPrefsOpen(fPreferencesFolder, fAppName, IsShiftKeyDown(), values, &problem,
                                              &rewritten);
        static_cast<PreferenceProperties&>(*this) = values;
        TakeDefaultsForEmptyPaths();
        if (!result && !problem.isEmpty()) {
            qCWarning(lcFiles).noquote() << problem;
            // Settings that change without a word would be changed behind the
            // user's back. One message: while the file could not be put right,
            // the writes that follow on the same trouble say nothing more
            // until one succeeds; a later failure of a sound file is news.
            fPrefsTroubleShown = !rewritten;
            if (!fQuitting)
                DoAlert(problem, false, false);
        }
    });
    return result;
}

std::array<std::pair<QString*, QString>, 4> KorvelTarnixApp::PathsWithDefaults()
{
    return {{{&fMeasurementFilePath, DefaultMeasurementFilePath()},
             {&fLRFilePath, DefaultLRFolderPath()},
             {&fACRFilePath, DefaultACRFolderPath()},
             {&fPhocusFilePath, DefaultPhocusFolderPath()}}};
}

PreferenceProperties KorvelTarnixApp::StorablePreferences() const
{
    PreferenceProperties values = *this;
    QString* storedPaths[] = {&values.fMeasurementFilePath, &values.fLRFilePath, &values.fACRFilePath,
                              &values.fPhocusFilePath};
    const auto paths = const_cast<KorvelTarnixApp*>(this)->PathsWithDefaults();
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto& [path, defaultPath] = paths[i];
        if (*path == defaultPath && (fPathsStoredEmpty[i] || !OldPreferences::FitsTextField(defaultPath)))
            storedPaths[i]->clear();
    }
    return values;
}

void KorvelTarnixApp::TakeDefaultsForEmptyPaths()
{
    const auto paths = PathsWithDefaults();
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto& [path, defaultPath] = paths[i];
        fPathsStoredEmpty[i] = path->isEmpty();
        if (path->isEmpty())
            *path = defaultPath;
    }
}

void KorvelTarnixApp::DoDeletePreferences()
{
    RunGuarded(fMyModuleNumber, kDeletePreferencesLocation,
               [&] { OldPreferences::OldPrefsDelete(fPreferencesFolder, fAppName); });
}

bool KorvelTarnixApp::DoFixNameForChar(QString& name, const QString& character)
{
    return NameUtilities::DoFixNameForChar(name, character, fMyModuleNumber);
}

bool KorvelTarnixApp::DoStripIllegalChars(QString& name)
{
    return NameUtilities::DoStripIllegalChars(name, fMyModuleNumber);
}

QString KorvelTarnixApp::GetUUID() const
{
    return NameUtilities::GetUUID();
}

bool KorvelTarnixApp::UseLRPresetFile() const
{
    return NameUtilities::UseLRPresetFile(fPresetType);
}

bool KorvelTarnixApp::UseACRPresetFile() const
{
    return NameUtilities::UseACRPresetFile(fPresetType);
}

bool KorvelTarnixApp::HasPresetFile() const
{
    return NameUtilities::HasPresetFile(fPresetFolderItem);
}

bool KorvelTarnixApp::IsFileSidecar() const
{
    return NameUtilities::IsFileSidecar(fPresetFolderItem);
}
