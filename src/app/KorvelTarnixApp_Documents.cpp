// Documents handed over by the desktop, activation and shut-down.
#include "app/KorvelTarnixApp.h"
#include "help/UniHelpEngine.h"
#include "foundation/CCurveMan.h"
#include "mainwindow/CheckerWindow.h"

#include <QDir>
#include <QGuiApplication>
#include <QUrl>

void KorvelTarnixApp::Event_OpenDocument(const QString& path)
{
    // A photo arriving on top of a running open-file dialog would open behind
    // the user's back while they are choosing another one.
    if (fIsDoingOpenDialog)
        return;
    if (!fCheckerDialog) {
        // The queue holds one document: a later one replaces it.
        fOpenDocumentsCount = 1;
        fOpenDocuments = QStringList{path};
        return;
    }
    fCheckerDialog->DoOpenImage(path, true);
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
    DoUpdateDisplayProfileDisplay(fCheckerDialog ? fCheckerDialog->fDisplayProfile : IccProfile());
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

QStringList KorvelTarnixApp::LaunchDocumentsFromArguments(const QStringList& arguments)
{
    QStringList paths;
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        QString path = argument;
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument);
            // Only local files can be opened; another host's file: URL names nothing here.
            const QString host = url.host();
            if (!url.isValid() || !url.isLocalFile()
                || !(host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
                continue;
            path = url.toLocalFile();
        }
        paths << QDir::cleanPath(QDir::current().absoluteFilePath(path));
    }
    return paths;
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
