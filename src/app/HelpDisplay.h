#pragma once

#include <QString>

#include <functional>

// Shows a help page by its file name inside the help folder, in a new help
// window of the engine in UniHelpGlobals::UniHelp (made on the spot if help
// is asked for before start-up made it). A missing page, or a help folder
// that is not set, is reported through `alert` with
// MissingHelpFileMessage and opens no window.
void DisplayHelpFile(const QString& helpFolder, const QString& pageName,
                     const std::function<void(const QString&)>& alert);

// "Couldn't locate Help file named ENU/Introduction.htm." with the texts of
// the user's language.
QString MissingHelpFileMessage(const QString& pageName);
