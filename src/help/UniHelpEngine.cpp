/*
 * Run builds each help window afresh from the engine's fields, so a changed field takes effect at
 * the next Run. The window reports its place and size through a callback into the UniHelpGlobals
 * variables, where the next window picks them up. The window deletes itself on closing, and the
 * QPointer to it then turns null, so Window() never returns a dead one.
 */
#include "help/UniHelpEngine.h"

#include "help/HelpWindow.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFontDatabase>

namespace UniHelpGlobals {

std::unique_ptr<UniHelpEngine> UniHelp;
int UHelpWidth = 900;
int UHelpHeight = 600;
int UHelpTop = 80;
int UHelpLeft = 80;

} // namespace UniHelpGlobals

UniHelpEngine::UniHelpEngine() = default;

UniHelpEngine::~UniHelpEngine()
{
    // After the application object is gone no widget may be deleted; the
    // process is ending then anyway.
    if (fWindow && QCoreApplication::instance())
        delete fWindow.data();
}

QFont UniHelpEngine::ListFont() const
{
    QFont font;
    // With neither family installed, both names go to Qt, which then picks a substitute.
    if (!FontName.isEmpty() && QFontDatabase::hasFamily(FontName))
        font.setFamily(FontName);
    else if (!AltFont.isEmpty() && QFontDatabase::hasFamily(AltFont))
        font.setFamily(AltFont);
    else
        font.setFamilies({FontName, AltFont});
    // Qt accepts only pixel sizes above zero; otherwise the default size stays.
    if (FontSize > 0)
        font.setPixelSize(FontSize);
    return font;
}

void UniHelpEngine::Run(const QString& pagePath)
{
    if (fWindow) {
        // Closing first lets the window note where the user left it.
        fWindow->close();
        // Closing only schedules the deletion for the event loop; deleting here ends the old
        // window before its successor is made.
        delete fWindow.data();
    }

    HelpWindowSettings settings;
    // With no folder set, the page's own is used: /a/help/Intro.htm gives /a/help.
    settings.helpFolder = HelpFolder.isEmpty() ? QFileInfo(pagePath).absolutePath() : HelpFolder;
    settings.homePage = HomePage;
    settings.title = HelpTitle;
    settings.listFont = ListFont();
    settings.iconCategory = IconCategory;
    settings.iconCategoryOpen = IconCategoryOpen;
    settings.iconPage = IconPage;
    settings.useFullTextSearch = UseFullTextSearch;
    settings.showSearchHighlights = ShowSearchHighlights;
    settings.showPrintButton = ShowPrintButton;
    settings.scriptObject = ScriptObject;
    // It captures nothing, so it does not depend on the engine's lifetime.
    settings.noteGeometry = [](const QRect& geometry) {
        UniHelpGlobals::UHelpLeft = geometry.left();
        UniHelpGlobals::UHelpTop = geometry.top();
        UniHelpGlobals::UHelpWidth = geometry.width();
        UniHelpGlobals::UHelpHeight = geometry.height();
    };
    settings.openExternalUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };

    auto* window = new HelpWindow(std::move(settings));
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (AutoSet)
        window->resize(UniHelpGlobals::UHelpWidth, UniHelpGlobals::UHelpHeight);
    else
        window->setGeometry(UniHelpGlobals::UHelpLeft, UniHelpGlobals::UHelpTop, UniHelpGlobals::UHelpWidth,
                            UniHelpGlobals::UHelpHeight);
    fWindow = window;
    // A page the window may not show leaves it on the Home page, not blank.
    if (!window->ShowPage(pagePath))
        window->GoHome();
    window->show();
    window->raise();
    window->activateWindow();
}

HelpWindow* UniHelpEngine::Window() const
{
    return fWindow.data();
}
