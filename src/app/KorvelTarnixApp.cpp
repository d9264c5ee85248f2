/*
 * Registers the application object for the rest of the program when it is built, withdraws it when
 * it is destroyed, and holds the common quit path. The quit variants all end in DoQuit(), which
 * gives up the socket and the lock before it asks the event loop to end. Colour conversion, image
 * opening and text reformatting are handed on to helper functions or the main window, with this
 * object supplying its transforms and buffers.
 */
#include "app/KorvelTarnixApp.h"

#include "Version.h"
#include "app/DocumentHandOver.h"
#include "help/UniHelpEngine.h"
#include "foundation/CCurveMan.h"
#include "colour/WorkingSpaces.h"
#include "mainwindow/CheckerWindow.h"
#include "foundation/CheckerStrings.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/Guarded.h"
#include "foundation/VersionText.h"
#include "platform/Logging.h"

#include <QApplication>
#include <QLockFile>

namespace {
KorvelTarnixApp* gApp = nullptr;
}

KorvelTarnixApp* App()
{
    return gApp;
}

// The default quit request reads fExitStatus when it is called, not when it is created, so a
// status set by DoQuitAfterFailure reaches the event loop.
KorvelTarnixApp::KorvelTarnixApp()
    : fMajorVersion(AppVersion::kMajor),
      fMinorVersion(AppVersion::kMinor),
      fBugVersion(AppVersion::kBug),
      fStageCode(AppVersion::kStageCode),
      fNonReleaseVersion(AppVersion::kNonRelease),
      fQuitRequest([this] { QCoreApplication::exit(fExitStatus); })
{
    fAppName = QStringLiteral("KorvelTarnix");
    gApp = this;
    SetAppServices(this);
    SetWindowServices(this);
    BindMenuHandlers();
}

KorvelTarnixApp::~KorvelTarnixApp()
{
    // The help window and the main window go before the QApplication does.
    UniHelpGlobals::UniHelp.reset();
    fCheckerDialog.reset();
    // An object created later has put itself in gApp and in both service registrations; the test
    // keeps the destruction of an older one from clearing them.
    if (gApp == this) {
        gApp = nullptr;
        SetAppServices(nullptr);
        SetWindowServices(nullptr);
    }
}

void KorvelTarnixApp::SetQuitRequest(std::function<void()> request)
{
    // An empty function is accepted: DoQuit then does all its other steps but does not ask the
    // loop to end.
    fQuitRequest = std::move(request);
}

void KorvelTarnixApp::SetVersionData(int major, int minor, int bug, int stage, int nonRelease)
{
    fMajorVersion = major;
    fMinorVersion = minor;
    fBugVersion = bug;
    fStageCode = stage;
    fNonReleaseVersion = nonRelease;
}

QString KorvelTarnixApp::ShortVersion() const
{
    // The bug number and the stage are left out: 2, 5 and 1 give 2.5.
    return QString::number(fMajorVersion) + QLatin1Char('.') + QString::number(fMinorVersion);
}

QString KorvelTarnixApp::ExecutableFile() const
{
    return QCoreApplication::applicationFilePath();
}

void KorvelTarnixApp::DoQuit()
{
    // The socket goes before the lock: a copy started next takes both over.
    StopDocumentServer();
    // Only a lock this copy really took is given up. The reset leaves fMutex null, so a second
    // DoQuit skips this block.
    if (fMutex && fMutexEntered) {
        fMutex->unlock();
        fMutex.reset();
    }
    fQuitting = true;
    if (fQuitRequest)
        fQuitRequest();
}

void KorvelTarnixApp::DoQuit(const QString&)
{
    DoQuit();
}

void KorvelTarnixApp::DoQuitAfterFailure()
{
    // Kept through any later quit of the same run: a launcher, a script or
    // the desktop session learns that this run failed.
    fExitStatus = 1;
    DoQuit();
}

void KorvelTarnixApp::DoBeep()
{
    QApplication::beep();
}

bool KorvelTarnixApp::DoMatchRGBtoLab(const QRgb& colour, LabColor& lab)
{
    // Both directions work through the same members fmi and fmo, so conversions must not overlap
    // on different threads.
    return MatchRGBtoLab(fTransformAdobeRGBtoLab, fmi, fmo, colour, lab);
}

bool KorvelTarnixApp::DoMatchLabToRGB(const LabColor& lab, QRgb& colour)
{
    return MatchLabToRGB(fTransformLabToAdobeRGB, fmi, fmo, lab, colour);
}

IccTransform KorvelTarnixApp::DoMakeTransform(const IccProfile& source, const IccProfile& destination) const
{
    return MakeTransform(source, destination);
}

bool KorvelTarnixApp::DoOpenImage(const QString& path)
{
    if (path.isEmpty() || !fCheckerDialog)
        return false;
    // If DoOpenImage throws, the assignment in the lambda never happens and the value stays false,
    // so a failure counts as not opened.
    bool opened = false;
    RunGuarded(fMyModuleNumber, 8, [&] { opened = fCheckerDialog->DoOpenImage(path, true); });
    qCInfo(lcLaunch) << (opened ? "document opened:" : "document not opened:") << path;
    return opened;
}

QString KorvelTarnixApp::ReformatString(const QString& text) const
{
    return ReformatMarkers(text);
}
