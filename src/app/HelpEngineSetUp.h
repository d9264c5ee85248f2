#pragma once

#include "help/UniHelpEngine.h"

#include <QString>

#include <memory>

class QObject;

// The engine of the application's own help, with the settings the
// application gives it, made in their order: the window's first place and
// size (which also resets the place the previous help window left), the
// contents-list pictures, the list font, search, highlights and the print
// button, the object script links address, the help folder, the Home page
// and the title.
//
// `supportFolder` is the Support folder beside the application (POSIX path);
// the help folder is its "Help Files" child, then that folder's language
// child. An empty Support folder leaves HelpFolder unset. `scriptObject` is
// the object that script links of pages would address (the main window).
std::unique_ptr<UniHelpEngine> MakeHelpEngine(const QString& supportFolder = {}, QObject* scriptObject = nullptr);
