#include "app/AppFolder.h"
#include "foundation/FileTypes.h"
#include "app/KorvelTarnixApp.h"
#include "app/KtApplication.h"
#include "app/Translations.h"
#include "colour/LcmsErrorLog.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"

#include <QTimer>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A write past the file-size limit (ulimit -f) would otherwise end the
    // program; ignored, it fails with EFBIG and takes the failed-save road.
    std::signal(SIGXFSZ, SIG_IGN);
    KtApplication qtApp(argc, argv);
    InstallLcmsErrorLog();
    // Before the first text is made: the menus and windows take their texts
    // when they are built.
    Translations::Install(Translations::FolderIn(LocateAppFolder(QCoreApplication::applicationDirPath(),
                                                                 CheckerStrings::kSupportFolderName()),
                                                 CheckerStrings::kSupportFolderName()),
                          QLocale::system());
    FileTypes::Initialize();
    KorvelTarnixApp app;
    // Photos named on the command line are the desktop's way of handing
    // documents over (a .desktop file's %f). They are taken as bytes: Qt's
    // arguments() would put replacement marks in a name that is not UTF-8.
    // QApplication has already removed its own options from argv.
    QByteArrayList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    app.SetLaunchDocuments(KorvelTarnixApp::LaunchDocumentsFromArguments(arguments));
    app.BindPlatformEvents();
    // Start-up runs inside the event loop, so that a quit during it ends the
    // loop instead of being lost before the loop starts.
    QTimer::singleShot(0, &app, [&app] { app.Event_Open(); });
    try {
        return qtApp.exec();
    } catch (const std::exception& e) {
        // A last net: notify() catches what escapes handlers, so only errors
        // raised outside event delivery arrive here.
        if (!app.Event_UnhandledException(e))
            std::fprintf(stderr, "KorvelTarnix: %s\n", e.what());
        return 1;
    }
}
