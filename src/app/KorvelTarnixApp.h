#pragma once

#include "colour/IccProfile.h"
#include "colour/IccTransform.h"
#include "colour/SingleColourConversion.h"
#include "colour/WorkingSpaces.h"
#include "foundation/LocalizedText.h"
#include "foundation/MainWindowServices.h"
#include "foundation/VersionText.h"
#include "preferences/PreferencesUtils.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <utility>

class CCurveMan;
class CheckerWindow;
class DocumentHandOver;
class QLockFile;
class QUrl;
class QWidget;

// The application object: one instance for the whole run. The main window is
// handed it as its MainWindowServices, the other windows find it as the
// registered WindowServices; App() serves only the event loop's catch-all
// (KtApplication::notify), which has no window to ask. It holds the settings
// shared by the windows and carries the shell's shared operations (dialog
// openers, the fatal-error exit, version texts).
class KorvelTarnixApp : public QObject,
                        public MainWindowServices,
                        public ColourSettings
{
    Q_OBJECT

public:
    KorvelTarnixApp();
    ~KorvelTarnixApp() override;

    // --- Start-up and quitting -------------------------------------------
    // The start-up work; runs inside the event loop.
    void Event_Open();
    // Handler of exceptions that nobody caught; true when dealt with.
    bool Event_UnhandledException(const std::exception& e) override;
    // The one orderly exit: leaves the single-instance lock, marks the
    // application as quitting and asks the event loop to end.
    void DoQuit() override;
    void DoQuit(const QString& ignored);
    // The quit after a failure: a missing folder or file, an unexpected
    // error. The process then ends with ExitStatus 1.
    void DoQuitAfterFailure() override;
    // What the process ends with: 0 after an orderly quit, 1 once a failure
    // ended the run.
    int ExitStatus() const { return fExitStatus; }
    // How DoQuit ends the event loop (with ExitStatus); tests replace it.
    void SetQuitRequest(std::function<void()> request);
    // Where the executable lies; start-up looks for the Support tree from
    // there. Tests point it at a folder of their own.
    void SetExecutableFolder(const QString& folder) { fExecutableFolder = folder; }

    // --- Fatal-error exit ---------------------------------------------------
    void HandleExceptionByCode(const std::exception& e, qint64 moduleNumber, qint64 locationNumber,
                               bool quit) override;
    void HandleException(const std::exception& e, const QString& code, bool quit, qint64 unused);
    void LogWrite(const QString&, bool, qint64, qint64) {}
    void LogInit() {}
    void DoBeep() override;

    // --- Dialog openers -----------------------------------------------------
    // True when the user pressed Cancel; also stored in fUserCancel (and the
    // box's state in fDSA when the box was shown).
    bool DoAlert(const QString& text, bool showDontShow, bool withCancel) override;
    // In: the offered default; out: the answer ("" when cancelled).
    bool DoTextPrompt(const QString& prompt, QString& text, bool unused = false) override;
    void DoAbout(bool onStartup, bool showUserName);
    // Runs the Preferences window; its OK writes the settings itself.
    void DoPrefs() override;
    // Runs the window that combines two presets of a kind (0 Lightroom,
    // 1 Camera Raw, 2 Phocus) into averaged ones.
    void DoToolsAverage(qint64 kind);

    // --- Version texts ------------------------------------------------------
    QString GetVersionString(const QString& prefix, bool withStageWord) const override;
    QString GetVersionString(const QString& prefix) const;
    void GetStageStrings(QString& shortWord, QString& longWord);
    QString GetApplicationName() const;
    QString GetApplicationVersion() const;
    void DoRefreshAppDate();

    // --- Text utilities -----------------------------------------------------
    QString ReformatString(const QString& text) const override;
    bool DoFixNameForChar(QString& name, const QString& character);
    bool DoStripIllegalChars(QString& name) override;
    QString GetUUID() const override;
    bool UseLRPresetFile() const override;
    bool UseACRPresetFile() const override;
    bool HasPresetFile() const;
    bool IsFileSidecar() const;

    // --- Support folders and default preset folders -------------------------
    static QString kDefaultMeasurementFile(const QString& language = {});
    static QString kLRPresetsFolderAddition(const QString& language = {});
    static QString kACRPresetsFolderAddition(const QString& language = {});
    // Finds the folders beside the application; a missing one is reported
    // and ends the application.
    void DoHookIntoFolders();
    // True when the folder exists; otherwise reports it, quits and gives false.
    bool DoQuitIfMissingFolder(const QString& folder, const QString& path);
    void DoQuitFromMissingFile(const QString& path);
    // Says which folder for the preferences could not be made and why, and
    // quits after the failure.
    void DoQuitFromUnmadePreferencesFolder(const PreferencesUtils::FolderFailure& failure);
    // Shown when the folder for the preferences cannot be made (#1 the folder
    // that could not be made, #2 the system's reason, #3 the application's name).
    static KT_LOCALIZED_TEXT(KorvelTarnixApp, kErrCantMakePreferencesFolder,
                             "Your preferences cannot be kept: the folder \"#1\" could not be made (#2). #3 will "
                             "now quit.")
    QString DefaultLRFolderPath() const override;
    QString DefaultACRFolderPath() const override;
    QString DefaultPhocusFolderPath() const override;
    QString DefaultLREditorPresetPath() const;
    bool UsePhocusPresetFile() const;

    // --- Help -------------------------------------------------------------------
    // Shows the page of that name from the help folder, or says it is missing.
    void DisplayHelpFile(const QString& pageName) override;

    // --- Preset files ---------------------------------------------------------
    // Save Calibration: asks for a name and writes the preset of the chosen
    // kind; true once the file is written.
    bool DoSavePreset() override;
    // Rewrites the Lightroom external-editor preset when Lightroom's folder
    // for it exists.
    void DoSaveEditorPreset();
    static KT_LOCALIZED_TEXT(KorvelTarnixApp, kErrCantSavePreset, "The preset could not be saved as \"#1\": #2")
    static KT_LOCALIZED_TEXT(KorvelTarnixApp, kErrUnusablePresetName,
                             "\"#1\" cannot be used as the name of a preset. Please choose another name.")

    // --- Target exports ---------------------------------------------------------
    // The picture the preview shows, as a TIFF file where the user chooses.
    void DoSave();
    // The marker colours and photo Lab values of the 48 chart squares, as a
    // text listing where the user chooses.
    void DoSaveRGBs();
    static KT_LOCALIZED_TEXT(KorvelTarnixApp, kErrCantSaveListing, "The listing could not be saved as \"#1\": #2")
    // Shown when the desktop starts no file manager for an Open … Presets
    // Folder command; #1 the folder, so the user can go there by hand.
    static KT_LOCALIZED_TEXT(KorvelTarnixApp, kErrCantShowFolder,
                             "No file manager could be started to show the folder. You will find it at:\n\"#1\"")

    // --- Preferences file ---------------------------------------------------
    // Writes the preferences file from the properties. A failure is shown to
    // the user, with the file and the reason, once until a write succeeds.
    bool PrefsWrite() override;
    // The same without the message: false with the message's text in
    // `failure` (empty after an unexpected error, which the error exit
    // reports), for a caller that says more about what was lost.
    bool PrefsWrite(QString* failure) override;
    bool DoLoadPreferences();
    void DoDeletePreferences();
    // The properties as the file stores them. A default path longer than a
    // field of the file holds (a deep $XDG_DATA_HOME) is stored empty, which
    // the next start reads as "the default" and computes again; stored as it
    // is, it would make every write of the file fail. A default that the file
    // held empty stays empty in it.
    PreferenceProperties StorablePreferences() const;
    // After a load: an empty path is the default computed at this start.
    void TakeDefaultsForEmptyPaths();
    // The measurement file and the three preset folders, in that order,
    // with their defaults.
    std::array<std::pair<QString*, QString>, 4> PathsWithDefaults();

    // --- Colour management ----------------------------------------------------
    // Single colours between Adobe RGB (1998) and Lab, through the one-pixel
    // buffers; false (and the output untouched) when there is no transform.
    bool DoMatchRGBtoLab(const QRgb& colour, LabColor& lab) override;
    bool DoMatchLabToRGB(const LabColor& lab, QRgb& colour) override;
    IccTransform DoMakeTransform(const IccProfile& source, const IccProfile& destination) const;
    // Builds the working-space profiles and transforms; needs the main window.
    void DoColorSettings();
    IccProfile DoGetDisplayProfile(const QWidget* window) const;
    void DoTestForBrannowayDisplayProfile(const IccProfile& profile);
    void DoUpdateDisplayProfileDisplay(const IccProfile& profile) override;
    // Reads the reference measurement file into the main window's chart
    // records; `ok` tells whether the pipeline can go on.
    bool DoLoadMeasurements(bool askUser, bool& ok) override;

    // --- Documents ----------------------------------------------------------
    bool DoOpenImage(const QString& path) override;
    QStringList OpenDocuments() const override { return fOpenDocuments; }
    qint64 OpenDocumentsCount() const override { return fOpenDocumentsCount; }

    // --- Version data -------------------------------------------------------
    QString ShortVersion() const override;
    QString ExecutableFile() const override;
    int MajorVersion() const override { return fMajorVersion; }
    int MinorVersion() const override { return fMinorVersion; }
    int BugVersion() const override { return fBugVersion; }
    int StageCode() const override { return fStageCode; }
    int NonReleaseVersion() const override { return fNonReleaseVersion; }
    // Version data are fixed at build time; tests set other values.
    void SetVersionData(int major, int minor, int bug, int stage, int nonRelease);

    // --- What the main window reads (MainWindowServices) ------------------------
    // The main window, or nullptr before start-up made it and after the close.
    CheckerWindow* CheckerDialog() const { return fCheckerDialog.get(); }
    const ColourSettings& Colour() const override { return *this; }
    QMenuBar* MainMenuBar() override;

    // --- What the settings windows read (WindowServices) -----------------------
    // The support folder's default measurement file, as a colon path.
    QString DefaultMeasurementFilePath() const override;
    bool Quitting() const override { return fQuitting; }
    QString AppName() const override { return fAppName; }
    qint64 AverageType() const override { return fAverageType; }
    void SetDoingOpenDialog(bool running) override { fIsDoingOpenDialog = running; }
    void RunPipeline() override;

    // --- Properties ---------------------------------------------------------
    // (The run's state shared with the main window is ApplicationRunState's.)
    qint64 fMyModuleNumber = 0;
    qint64 fAverageType = 0;

    // What the last message box or text prompt was left with: Cancel, and the
    // state of the box when the message box offered one.
    bool UserCancel() const { return fUserCancel; }
    bool DSA() const { return fDSA; }

    // Where start-up found the Support folder and the help pages (POSIX
    // paths; empty until then). A test that skips the start-up names its own
    // Support folder.
    const QString& SupportFolder() const { return fSupportFolder; }
    void SetSupportFolder(const QString& folder) { fSupportFolder = folder; }
    const QString& HelpFolder() const { return fHelpFolder; }

private:
    VersionNumbers Version() const;

    QString fDate;
    // The last failure PrefsWrite showed; cleared by a write that succeeds.
    QString fLastPrefsWriteFailure;
    // The load told the user of trouble with the preferences file; the writes
    // that fail on the same trouble add no message until one succeeds.
    bool fPrefsTroubleShown = false;
    // Which of the measurement file and the preset folders the file held
    // empty (PathsWithDefaults' order).
    std::array<bool, 4> fPathsStoredEmpty{};
    bool fUserCancel = false;
    bool fDSA = false;
    std::unique_ptr<QLockFile> fMutex;
    bool fMutexEntered = false;
    QStringList fOpenDocuments;
    qint64 fOpenDocumentsCount = 0;
    // The numbers in the names the two exports offer.
    qint64 fSavedPictureCount = 1;
    qint64 fSavedRGBsCount = 1;
    bool fIsBrannowayDisplayProfile = false;
    bool fIsVireloqDisplayProfile = false;
    OnePixel fmi{};
    OnePixel fmo{};

    // Launch flags (not stored).
    bool fFastLaunch = false;
    QString fAboutText;

    // Folders, as POSIX paths; empty until start-up finds them.
    QString fAppFolder;
    QString fSupportFolder;
    QString fHelpFolder;
    QString fResourcesFolder;
    // Never assigned: no preset file is chosen as an item, so HasPresetFile
    // and IsFileSidecar answer for none.
    QString fPresetFolderItem;

    std::unique_ptr<CheckerWindow> fCheckerDialog;

    int fMajorVersion;
    int fMinorVersion;
    int fBugVersion;
    int fStageCode;
    int fNonReleaseVersion;
    // True while the error exit shows its message: a failure of the message
    // box itself then quits without trying to show another one.
    bool fInErrorExit = false;
    std::function<void()> fQuitRequest;
    int fExitStatus = 0;
    QString fExecutableFolder;

    // =====================================================================
    // Menus, commands and documents
    // =====================================================================
public:
    // --- Menu commands ------------------------------------------------------
    // Bound by item name to the entries of the menu bar (Menu) when the object
    // is created. The framework's use of the answer is its own.
    bool About_Action();
    bool FileQuit_Action();
    // Open Image: false when no file was chosen, else whether it opened.
    bool FileOpen_Action();
    // Where the Open Image dialog starts: the folder of the photo opened
    // last, else the user's Pictures folder, else the home folder.
    QString OpenImageStartFolder() const;
    bool Preferences_Action();
    bool SoftwareUpdate_Action();
    bool ToolsAverageLR_Action();
    bool ToolsAverageACR_Action();
    bool FileOpenLR_Action();
    bool FileOpenACR_Action();
    bool HelpIndex_Action();
    bool FileOpenPhocus_Action();
    bool ToolsAveragePhocus_Action();

    // The item names with a handler, in the order they are bound.
    static QStringList MenuHandlerNames();

    // Raised after the automatic enabling of the menu bar, before a menu opens.
    void Event_EnableMenuItems();
    // The application's own say in the enabling: it leaves every entry as the
    // automatic enabling set it.
    void DoEnableMenuItems();

    // How the presets-folder commands and the update check hand a folder or
    // a web page to the desktop (QDesktopServices::openUrl unless set); tests
    // replace it.
    void SetUrlOpener(std::function<bool(const QUrl&)> opener);
    bool OpenUrl(const QUrl& url) override;

    // --- Launch documents, activation and shut-down --------------------------
    // A document handed over by the desktop: queued while there is no main
    // window, opened at once when there is one, dropped while an open-file
    // dialog runs.
    void Event_OpenDocument(const QString& path);
    // Empties the queue of a document handed over before the main window.
    void ResetOpenDocuments();
    // The application became active: brings the display profile up to date.
    void Event_Activate();
    // Asked before the application quits; true would refuse. Never refuses.
    bool Event_CancelClose();
    // The application quits: releases the main window, the curve manager and
    // the conversion buffers. Writes nothing.
    void Event_Close();

    // The files named on the command line (what a .desktop file's %f gives),
    // as absolute paths: a file: URL becomes its local path, a relative path
    // is taken from the current folder, and empty arguments are skipped.
    // `arguments` holds the arguments after the program's name, as the bytes
    // the system passed: a name that is not UTF-8 still names its file.
    static QStringList LaunchDocumentsFromArguments(const QByteArrayList& arguments);
    // Documents the desktop handed over with the launch. The start-up hands
    // them over right after it empties the queue, so they follow the queue's
    // rules like any document handed over before the main window exists.
    void SetLaunchDocuments(const QStringList& paths) { fLaunchDocuments = paths; }
    // Connects the platform's activation and the end of the event loop to
    // Event_Activate, Event_CancelClose and Event_Close.
    void BindPlatformEvents();

    // Where the running copy takes the documents of a second copy, in the
    // runtime folder the start-up chose; empty before it or without one.
    QString HandOverServerPath() const;
    // Documents a second copy handed over: each one as an open-document
    // event, then the window comes to the front.
    void Event_DocumentsHandedOver(const QStringList& paths, int refused = 0);

private:
    // While photos handed over are opened, "Couldn't open the image!" is
    // counted here instead of shown, to be shown once for the hand-over.
    bool fCollectingOpenFailures = false;
    int fOpenFailuresCollected = 0;

    void BindMenuHandlers();
    // Runs the update-check window until it ends itself.
    void RunUpdateCheck(bool automaticCheck);
    bool OpenPresetsFolder(const QString& colonPath);
    // For a copy that found the single-instance lock taken: hands the launch
    // documents to the running copy, or, with none, tells the user a copy
    // runs. False when the running copy could not take the documents.
    bool LeaveToRunningCopy(const QStringList& launchDocuments);
    // Listens for second copies; called once the single-instance lock is ours.
    void StartDocumentServer();
    void StopDocumentServer();
    void RaiseFrontWindow();

    std::function<bool(const QUrl&)> fUrlOpener;
    QStringList fLaunchDocuments;
    std::unique_ptr<DocumentHandOver> fDocumentServer;
    // The user's private runtime folder for the lock and the socket, chosen
    // at start-up; empty without one.
    QString fRuntimeFolder;
    bool fClosed = false;
};

// The one application object, or nullptr before it exists.
KorvelTarnixApp* App();
