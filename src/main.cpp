#include "app/AppFolder.h"
#include "app/CommandLine.h"
#include "app/DrawingThreads.h"
#include "app/KorvelTarnixApp.h"
#include "app/KtApplication.h"
#include "app/Translations.h"
#include "colour/LcmsErrorLog.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/FileTypes.h"
#include "platform/SpareThreads.h"

#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <csignal>
#include <cstdio>

namespace {

// Shares the threads the system allows among the libraries that start their
// own, before any of them does. Two cannot do without one, and a refused one
// would hang the program: drawing (ReserveDrawingThreads) and the desktop
// bus connection that Qt opens for accessibility when the event loop starts.
// The rest is left to the photo readers and the update check, which cope
// with a refusal. False, with the reason on standard error, when the system
// allows fewer threads than the program cannot do without.
bool ShareOutThreads()
{
    const int wanted = std::max(1, QThread::idealThreadCount());
    const int spare = SpareThreads(2 * wanted + 1);
    const int forBus = 1;
    if (spare < forBus + 1) {
        std::fprintf(stderr, "KorvelTarnix: the system allows too few threads to show the windows (%d more)\n",
                     spare);
        return false;
    }
    // Half of what is left after the bus's thread, so that the photo readers
    // and the network have room too.
    const int drawing =
        ReserveDrawingThreads(*QThreadPool::globalInstance(), std::clamp((spare - forBus) / 2, 1, wanted));
    if (drawing == 0) {
        std::fprintf(stderr, "KorvelTarnix: the system allows no thread to draw the windows with\n");
        return false;
    }
    return true;
}

} // namespace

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
    if (!ShareOutThreads())
        return 1;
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
