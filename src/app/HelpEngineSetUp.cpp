/*
 * Builds a help engine with the application's settings and hands its ownership to the caller. Most
 * settings go into the new engine, but the window's place and size are globals, so a further call
 * overwrites them even while an earlier engine exists.
 */
#include "app/HelpEngineSetUp.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "help/HelpIcons.h"

#include <QDir>

namespace {

// A child of a folder; a folder that is not set has none.
QString ChildOf(const QString& folder, const QString& name)
{
    // QDir takes an empty path as the current folder, so without this test an unset folder would
    // give a path relative to wherever the program runs.
    if (folder.isEmpty() || name.isEmpty())
        return {};
    return QDir(folder).filePath(name);
}

} // namespace

std::unique_ptr<UniHelpEngine> MakeHelpEngine(const QString& supportFolder, QObject* scriptObject)
{
    auto engine = std::make_unique<UniHelpEngine>();

    engine->AutoSet = false;
    UniHelpGlobals::UHelpWidth = 900;
    UniHelpGlobals::UHelpHeight = 600;
    UniHelpGlobals::UHelpTop = 80;
    UniHelpGlobals::UHelpLeft = 80;

    engine->IconCategory = HelpIcons::BookBlue();
    engine->IconCategoryOpen = HelpIcons::BookBlueOpen();
    engine->IconPage = HelpIcons::DocWhite();

    engine->FontName = QStringLiteral("Arial");
    engine->AltFont = QStringLiteral("Helvetica");
    engine->FontSize = 11;

    engine->UseFullTextSearch = true;
    engine->ShowSearchHighlights = true;
    engine->ShowPrintButton = true;

    engine->ScriptObject = scriptObject;

    engine->UseVirtualVolume = false;

    // Whether the folder exists is not asked here: start-up has already made
    // sure of it.
    const QString helpFiles = ChildOf(supportFolder, CheckerStrings::kHelpFolderName());
    // Emptiness carries through both steps: without a Support folder helpFiles is empty, then
    // language is too, and HelpFolder is not assigned.
    const QString language = ChildOf(helpFiles, CheckerStrings::kLanguage());
    if (!language.isEmpty())
        engine->HelpFolder = language;

    engine->HomePage = QStringLiteral("INF_Welcome.htm");

    engine->HelpTitle = Globals::GetApplicationName() + QStringLiteral(" - ") + Globals::GetApplicationVersion();
    return engine;
}
