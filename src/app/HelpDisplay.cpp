/*
 * Opens a page of the help folder in the shared help engine, or passes the text about a missing
 * page to the caller's alert.
 */
#include "app/HelpDisplay.h"

#include "app/HelpEngineSetUp.h"
#include "help/HelpLinkPolicy.h"
#include "foundation/CheckerStrings.h"
#include "foundation/TarnixStringsToTranslate.h"

#include <QDir>
#include <QFileInfo>

QString MissingHelpFileMessage(const QString& pageName)
{
    return TarnixStringsToTranslate::kErrNoHelpFile() + CheckerStrings::kLanguage() + QLatin1Char('/') + pageName
           + QLatin1Char('.');
}

void DisplayHelpFile(const QString& helpFolder, const QString& pageName,
                     const std::function<void(const QString&)>& alert)
{
    // Stays empty when the folder or the name is empty, which leads straight to the alert at the
    // end.
    QString page;
    if (!helpFolder.isEmpty() && !pageName.isEmpty())
        page = QDir(helpFolder).filePath(pageName);

    // A name that climbs out of the help folder names no page of the help.
    if (!page.isEmpty() && QFileInfo(page).isFile() && HelpLinkPolicy::IsInsideFolder(helpFolder, page)) {
        if (!UniHelpGlobals::UniHelp) {
            UniHelpGlobals::UniHelp = MakeHelpEngine();
            // MakeHelpEngine called without a Support folder leaves HelpFolder unset, so it is
            // filled in here; an engine that already exists keeps its own.
            UniHelpGlobals::UniHelp->HelpFolder = helpFolder;
        }
        UniHelpGlobals::UniHelp->Run(page);
        return;
    }

    if (alert)
        alert(MissingHelpFileMessage(pageName));
}
