// The application's menu commands.
#include "app/KorvelTarnixApp.h"
#include "app/Menu.h"
#include "dialogs/FileChooser.h"
#include "foundation/FileTypes.h"
#include "foundation/TextReplace.h"
#include "mainwindow/CheckerWindow.h"
#include "platform/ColonPath.h"
#include "update/SoftwareUpdateCheck.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace {

using Handler = bool (KorvelTarnixApp::*)();

// Ties a menu entry's object name to the member function that runs when it is picked. The name
// must be one that Menu gives an entry, since Menu::Bind throws on a name it can't find.
struct MenuHandler
{
    const char* itemName;
    Handler handler;
};

// The order in which the handlers are bound.
constexpr MenuHandler kMenuHandlers[] = {
    {"About", &KorvelTarnixApp::About_Action},
    {"FileQuit", &KorvelTarnixApp::FileQuit_Action},
    {"FileOpen", &KorvelTarnixApp::FileOpen_Action},
    {"Preferences", &KorvelTarnixApp::Preferences_Action},
    {"SoftwareUpdate", &KorvelTarnixApp::SoftwareUpdate_Action},
    {"ToolsAverageLR", &KorvelTarnixApp::ToolsAverageLR_Action},
    {"ToolsAverageACR", &KorvelTarnixApp::ToolsAverageACR_Action},
    {"FileOpenLR", &KorvelTarnixApp::FileOpenLR_Action},
    {"FileOpenACR", &KorvelTarnixApp::FileOpenACR_Action},
    {"HelpIndex", &KorvelTarnixApp::HelpIndex_Action},
    {"FileOpenPhocus", &KorvelTarnixApp::FileOpenPhocus_Action},
    {"ToolsAveragePhocus", &KorvelTarnixApp::ToolsAveragePhocus_Action},
};

} // namespace

// Reads the same table that BindMenuHandlers walks, so the names and their order match what is
// really bound.
QStringList KorvelTarnixApp::MenuHandlerNames()
{
    QStringList names;
    for (const MenuHandler& row : kMenuHandlers)
        names << QString::fromLatin1(row.itemName);
    return names;
}

void KorvelTarnixApp::BindMenuHandlers()
{
    Menu* bar = Menu::Instance();
    for (const MenuHandler& row : kMenuHandlers) {
        // The lambda keeps its own copy of the member pointer. Passing this as the receiver as
        // well lets Qt drop the connection when the application object is destroyed.
        const Handler handler = row.handler;
        bar->Bind(QString::fromLatin1(row.itemName), this, [this, handler] { return (this->*handler)(); });
    }
    // Menu emits this after its own enabling pass, so whatever DoEnableMenuItems sets has the last
    // word.
    connect(bar, &Menu::EnableMenuItems, this, &KorvelTarnixApp::Event_EnableMenuItems);
}

void KorvelTarnixApp::Event_EnableMenuItems()
{
    DoEnableMenuItems();
}

void KorvelTarnixApp::DoEnableMenuItems()
{
    // Every entry stays as the automatic enabling left it.
}

// An empty function brings back the desktop's own opener, because OpenUrl tests fUrlOpener before
// calling it.
void KorvelTarnixApp::SetUrlOpener(std::function<bool(const QUrl&)> opener)
{
    fUrlOpener = std::move(opener);
}

bool KorvelTarnixApp::About_Action()
{
    DoAbout(false, true);
    return true;
}

bool KorvelTarnixApp::FileQuit_Action()
{
    // The answer goes unused: Menu::Bind drops what a handler returns.
    DoQuit();
    return false;
}

// Takes the first folder that still exists: the last photo folder, then the user's pictures
// folder, then home. A remembered folder that has since been deleted or unmounted is passed over,
// not handed to the chooser.
QString KorvelTarnixApp::OpenImageStartFolder() const
{
    if (!fLastPhotoFolder.isEmpty() && QFileInfo(fLastPhotoFolder).isDir())
        return fLastPhotoFolder;
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

bool KorvelTarnixApp::FileOpen_Action()
{
    // The flag is up only while the chooser runs. It is lowered on the exception path too, or it
    // would stay set after a failed dialog.
    fIsDoingOpenDialog = true;
    QString path;
    try {
        path = FileChooser::ChooseOpenFile({}, FileTypes::TargetImageNameFilter(), OpenImageStartFolder());
    } catch (...) {
        fIsDoingOpenDialog = false;
        throw;
    }
    fIsDoingOpenDialog = false;
    if (path.isEmpty())
        return false;
    // Once the main window exists it opens the image itself; before that the application object
    // does.
    if (fCheckerDialog)
        return fCheckerDialog->DoOpenImage(path, true);
    return DoOpenImage(path);
}

bool KorvelTarnixApp::Preferences_Action()
{
    DoPrefs();
    return true;
}

bool KorvelTarnixApp::SoftwareUpdate_Action()
{
    // False marks a check the user asked for; Event_Open passes true for the one at start-up.
    RunUpdateCheck(false);
    return true;
}

void KorvelTarnixApp::RunUpdateCheck(bool automaticCheck)
{
    auto check = std::make_unique<SoftwareUpdateCheck>(automaticCheck);
    check->ShowModal();
    check->Close();
}

bool KorvelTarnixApp::ToolsAverageLR_Action()
{
    // The number alone tells the three average commands apart: 0 here, 1 for ACR and 2 for Phocus.
    DoToolsAverage(0);
    return true;
}

bool KorvelTarnixApp::ToolsAverageACR_Action()
{
    DoToolsAverage(1);
    return true;
}

bool KorvelTarnixApp::ToolsAveragePhocus_Action()
{
    DoToolsAverage(2);
    return true;
}

bool KorvelTarnixApp::FileOpenLR_Action()
{
    // The result is not passed on: OpenPresetsFolder shows its own alert when the desktop can't
    // open the folder.
    OpenPresetsFolder(fLRFilePath);
    return true;
}

bool KorvelTarnixApp::FileOpenACR_Action()
{
    OpenPresetsFolder(fACRFilePath);
    return true;
}

bool KorvelTarnixApp::FileOpenPhocus_Action()
{
    OpenPresetsFolder(fPhocusFilePath);
    return true;
}

bool KorvelTarnixApp::HelpIndex_Action()
{
    // Without a main window the command does nothing.
    if (fCheckerDialog)
        DisplayHelpFile(QStringLiteral("Introduction.htm"));
    return true;
}

bool KorvelTarnixApp::OpenPresetsFolder(const QString& colonPath)
{
    // Only a folder is handed to the desktop: a stored path that has come to
    // name a file would otherwise open (or run) whatever that file is.
    const QString posixPath = PosixPathFromColon(colonPath);
    // An empty path, a missing folder and a plain file all end here without a message; the alert
    // below is only for a folder that exists but could not be shown.
    if (posixPath.isEmpty() || !QFileInfo(posixPath).isDir())
        return false;
    if (OpenUrl(QUrl::fromLocalFile(posixPath)))
        return true;
    // Without a file manager (a bare window manager, no xdg-open handler)
    // nothing would show: the user gets the place instead.
    DoAlert(ReplaceFirst(kErrCantShowFolder(), QStringLiteral("#1"), ShownPathFromColon(colonPath)), false, false);
    return false;
}

bool KorvelTarnixApp::OpenUrl(const QUrl& url)
{
    return fUrlOpener ? fUrlOpener(url) : QDesktopServices::openUrl(url);
}
