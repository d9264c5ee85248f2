// Documents handed over by the desktop, activation and shut-down.
#include "app/KorvelTarnixApp.h"
#include "app/DocumentHandOver.h"
#include "help/UniHelpEngine.h"
#include "foundation/CCurveMan.h"
#include "foundation/CheckerStrings.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/Logging.h"
#include "platform/NativeFileNames.h"

#include <QApplication>
#include <QFile>
#include <QScopedValueRollback>
#include <QUrl>

void KorvelTarnixApp::Event_OpenDocument(const QString& path)
{
    // A photo arriving on top of a running open-file dialog would open behind
    // the user's back while they are choosing another one.
    if (fIsDoingOpenDialog) {
        qCInfo(lcLaunch) << "document dropped during an open-file dialog:" << path;
        return;
    }
    if (!fCheckerDialog) {
        // The queue holds one document: a later one replaces it.
        fOpenDocumentsCount = 1;
        fOpenDocuments = QStringList{path};
        qCInfo(lcLaunch) << "document queued until the main window is up:" << path;
        return;
    }
    const bool opened = fCheckerDialog->DoOpenImage(path, true);
    qCInfo(lcLaunch) << (opened ? "document opened:" : "document not opened:") << path;
}

void KorvelTarnixApp::ResetOpenDocuments()
{
    fOpenDocumentsCount = 0;
    fOpenDocuments.clear();
    // What the desktop handed over with the launch arrives now, as it would
    // while the splash window shows.
    const QStringList launchDocuments = std::exchange(fLaunchDocuments, {});
    for (const QString& path : launchDocuments)
        Event_OpenDocument(path);
}

void KorvelTarnixApp::Event_Activate()
{
    if (fIsDoingOpenDialog)
        return;
    DoUpdateDisplayProfileDisplay(fCheckerDialog ? fCheckerDialog->CurrentDisplayProfile() : IccProfile());
}

bool KorvelTarnixApp::Event_CancelClose()
{
    return false;
}

void KorvelTarnixApp::Event_Close()
{
    if (fClosed)
        return;
    fClosed = true;
    // The help window goes first: the main window is its owner.
    UniHelpGlobals::UniHelp.reset();
    fCheckerDialog.reset();
    fCurveMan.reset();
    fmi = {};
    fmo = {};
}

QStringList KorvelTarnixApp::LaunchDocumentsFromArguments(const QByteArrayList& arguments)
{
    QStringList paths;
    for (const QByteArray& argument : arguments) {
        if (argument.isEmpty())
            continue;
        QByteArray nativePath = argument;
        if (argument.left(5).compare("file:", Qt::CaseInsensitive) == 0) {
            const QUrl url = QUrl::fromEncoded(argument);
            // Only local files can be opened; another host's file: URL names nothing here.
            const QString host = url.host();
            if (!url.isValid() || !url.isLocalFile()
                || !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
                continue;
            // The escaped bytes are the name's bytes, UTF-8 or not.
            nativePath = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
        }
        const QString path = NativeFileNames::PathForNativePath(nativePath);
        if (path.isEmpty())
            qCWarning(lcLaunch) << "cannot name the launch document" << QFile::decodeName(argument);
        else
            paths << path;
    }
    return paths;
}

QString KorvelTarnixApp::HandOverServerPath() const
{
    return DocumentHandOver::ServerPath(fRuntimeFolder);
}

bool KorvelTarnixApp::LeaveToRunningCopy(const QStringList& launchDocuments)
{
    if (launchDocuments.isEmpty()) {
        qCInfo(lcLaunch) << "another copy is running";
        QString text = CheckerStrings::kAlreadyRunning();
        text.replace(QStringLiteral("#1"), CheckerStrings::kAppName());
        DoAlert(text, false, false);
        return true;
    }
    // The desktop starts a new process for each "Open with": its photos go
    // to the copy already running, and this one ends without a word.
    if (DocumentHandOver::Send(HandOverServerPath(), launchDocuments)) {
        qCInfo(lcLaunch) << "handed" << launchDocuments.size() << "document(s) to the running copy";
        return true;
    }
    // Telling the user that a copy runs would leave the photos unopened with
    // nowhere to go.
    qCWarning(lcLaunch) << "the running copy cannot be reached; this copy opens the documents itself";
    return false;
}

void KorvelTarnixApp::StartDocumentServer()
{
    if (!fDocumentServer) {
        fDocumentServer = std::make_unique<DocumentHandOver>();
        connect(fDocumentServer.get(), &DocumentHandOver::DocumentsReceived, this,
                &KorvelTarnixApp::Event_DocumentsHandedOver);
    }
    fDocumentServer->Listen(HandOverServerPath());
}

void KorvelTarnixApp::StopDocumentServer()
{
    if (fDocumentServer)
        fDocumentServer->Close();
}

void KorvelTarnixApp::Event_DocumentsHandedOver(const QStringList& paths, int refused)
{
    if (fQuitting)
        return;
    qCInfo(lcLaunch) << "documents handed over by a second copy:" << paths << "refused:" << refused;
    // A second copy hands over only when it has photos to give: an empty
    // list means that every one was refused (missing, or no regular file).
    bool failed = paths.isEmpty() || refused > 0;
    {
        // Each photo that cannot be opened would say so; the user hears it
        // once for the whole hand-over, after the rest have opened.
        const QScopedValueRollback collecting(fCollectingOpenFailures, true);
        fOpenFailuresCollected = 0;
        for (const QString& path : paths) {
            Event_OpenDocument(path);
            if (fQuitting)
                return;
        }
        failed = failed || fOpenFailuresCollected > 0;
    }
    RaiseFrontWindow();
    if (failed)
        DoAlert(CheckerStrings::kErrCouldntOpenImage(), false, false);
}

void KorvelTarnixApp::RaiseFrontWindow()
{
    // A modal window in front (the splash, a message) is what the user has
    // to answer first; otherwise the main window.
    QWidget* window = QApplication::activeModalWidget();
    if (!window)
        window = fCheckerDialog.get();
    if (!window || !window->isVisible())
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->raise();
    window->activateWindow();
}

void KorvelTarnixApp::BindPlatformEvents()
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Event_Activate();
    });
    // Nothing can refuse the end of the event loop; the question is still
    // asked first, as every quit asks it.
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!Event_CancelClose())
            Event_Close();
    });
}
