// The start-up sequence of the application object.
#include "app/AppFolder.h"
#include "app/DocumentHandOver.h"
#include "app/Menu.h"
#include "app/HelpEngineSetUp.h"
#include "app/KorvelTarnixApp.h"
#include "foundation/CCurveMan.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/LaunchKeys.h"
#include "platform/Logging.h"
#include "preferences/PreferencesDialog.h"

#include <QCoreApplication>
#include <QLockFile>

namespace {

constexpr qint64 kEventOpenLocation = 1;

// The lock that keeps a second copy from running, and the socket on which
// the running copy takes the documents of a second one: both named after the
// application in the user's private runtime folder; empty without one.
QString SingleInstanceLockPath(const QString& runtimeFolder, const QString& appName)
{
    return DocumentHandOver::RuntimeFilePath(runtimeFolder, appName + QStringLiteral(".lock"));
}

} // namespace

void KorvelTarnixApp::Event_Open()
{
    try {
        fAppName = CheckerStrings::kAppName();

        fShowTestControls = false;
        fShowColorCoords = true;
        // A first start's preferences; the file, when there is one, replaces them.
        static_cast<PreferenceProperties&>(*this) = PreferenceProperties();
        fIsBrannowayDisplayProfile = false;
        fIsVireloqDisplayProfile = false;
        fIsDoingOpenDialog = false;
        // Emptying the queue takes in the launch documents; a second copy
        // hands all of them on.
        const QStringList launchDocuments = fLaunchDocuments;
        ResetOpenDocuments();

        const QString executableFolder =
            fExecutableFolder.isEmpty() ? QCoreApplication::applicationDirPath() : fExecutableFolder;
        fAppFolder = LocateAppFolder(executableFolder, CheckerStrings::kSupportFolderName());
        fFastLaunch = IsCommandKeyDown();

        // Chosen once: looking again would log again why a folder was passed over.
        fRuntimeFolder = DocumentHandOver::PrivateRuntimeFolder();
        const QString lockPath = SingleInstanceLockPath(fRuntimeFolder, CheckerStrings::kAppName());
        fMutex.reset();
        fMutexEntered = false;
        if (lockPath.isEmpty()) {
            // No folder that only this user can enter: a lock anywhere else
            // could be taken or faked by another user. This copy runs alone.
            qCWarning(lcLaunch) << "no private folder for the single-instance lock; this copy runs without one";
        } else {
            fMutex = std::make_unique<QLockFile>(lockPath);
            fMutex->setStaleLockTime(0); // a lock left by a crashed copy is taken over
        }
        if (fMutex && !fMutex->tryLock(0)) {
            if (LeaveToRunningCopy(launchDocuments)) {
                DoQuit();
                return;
            }
            // The lock stays the running copy's: this one opens its photos
            // as a copy of its own, without the lock or the hand-over.
            fMutex.reset();
        }
        fMutexEntered = fMutex != nullptr;
        if (fMutexEntered)
            StartDocumentServer();
        fMyModuleNumber = 1;

        // Every Linux this builds on is new enough; there is no version to refuse.
        fQuitting = false;

        DoHookIntoFolders();
        if (fQuitting)
            return;

        fMeasurementFilePath = Globals::AbsolutePathRS(fSupportFolder) + kDefaultMeasurementFile();
        fLRFilePath = DefaultLRFolderPath();
        fACRFilePath = DefaultACRFolderPath();
        fPhocusFilePath = DefaultPhocusFolderPath();

        if (!fFastLaunch)
            DoAbout(true, false);
        if (fQuitting)
            return;

        if (IsShiftKeyDown())
            DoDeletePreferences();
        DoLoadPreferences();
        if (fQuitting)
            return;
        if (fLinMode != 1) {
            fLinMode = 1;
            PrefsWrite();
        }
        if (IsShiftKeyDown())
            fShowTestControls = true;

        fCurveMan = std::make_shared<CCurveMan>();
        fmi = {};
        fmo = {};

        fCheckerDialog = std::make_unique<CheckerWindow>(*this);
        // A required working-space profile was missing: the window said so.
        if (fQuitting)
            return;
        DoColorSettings();
        fCheckerDialog->DoEverythingToImage();
        if (fQuitting)
            return;
        DoRefreshAppDate();
        fAboutText = CheckerStrings::kAbout() + QLatin1Char(' ') + fAppName + CheckerStrings::kEllipsis();
        Menu::Instance()->SetCaption(About(), fAboutText);

        if (fOpenDocumentsCount == 1 && !fOpenDocuments.isEmpty())
            DoOpenImage(fOpenDocuments.first());
        if (fQuitting)
            return;

        if (fCheckForUpdates || fCheckForUpgrades)
            RunUpdateCheck(true);
        if (fQuitting)
            return;

        UniHelpGlobals::UniHelp = MakeHelpEngine(fSupportFolder, fCheckerDialog.get());
        DoSaveEditorPreset();

        if (fDSATargetTypeNag) {
            DoAlert(TarnixStringsToTranslate::kPromptTargetModesOnOpen2(), true, false);
            fDSATargetTypeNag = !fDSA;
            PrefsWrite();
        }
    } catch (const std::exception& e) {
        HandleExceptionByCode(e, fMyModuleNumber, kEventOpenLocation, true);
    }
}

QMenuBar* KorvelTarnixApp::MainMenuBar()
{
    return Menu::Instance();
}
