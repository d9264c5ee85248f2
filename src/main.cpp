#include "app/AppFolder.h"
#include "app/CommandLine.h"
#include "app/KorvelTarnixApp.h"
#include "app/KtApplication.h"
#include "app/Translations.h"
#include "colour/LcmsErrorLog.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/FileTypes.h"

#include <QTimer>
#include <csignal>
#include <cstdio>

int main(int argc, char** argv)
{
    // A write past the file-size limit (ulimit -f) would otherwise end the
    // program; ignored, it fails with EFBIG and takes the failed-save road.
    std::signal(SIGXFSZ, SIG_IGN);

    // Read before Qt connects to the display, so that --help and --version
    // answer in a terminal without one.
    const CommandLine commandLine = CommandLine::Read(argc, argv);
    if (commandLine.GetOutcome() != CommandLine::Outcome::Run)
        return commandLine.Answer();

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
    // documents over (a .desktop file's %f).
    app.SetLaunchDocuments(KorvelTarnixApp::LaunchDocumentsFromArguments(commandLine.Documents()));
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
