#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

// The translation of the application's texts into the user's language: a
// Qt translation file "korveltarnix_<lang>.qm" (made by lrelease from a .ts
// file at build time) in the Support tree's Translations folder. Its context
// is "KorvelTarnix" and its source texts are the text keys ("Module.kName"),
// which is what GetLocalizedString asks the installed translators for.
namespace Translations {

// The folder of the translation files inside the Support tree.
QString FolderIn(const QString& appFolder, const QString& supportFolderName);

// Loads the file for the first of the locale's UI languages that has one
// (for "de-AT" korveltarnix_de_AT.qm, then korveltarnix_de.qm, and so on)
// and installs it for the whole run. Returns the installed translator,
// owned by the application object, or nullptr when no file fits; English is
// then used throughout.
QTranslator* Install(const QString& folder, const QLocale& locale);

} // namespace Translations
