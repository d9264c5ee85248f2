#include "app/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace Translations {

QString FolderIn(const QString& appFolder, const QString& supportFolderName)
{
    return QDir(appFolder).filePath(supportFolderName + QStringLiteral("/Translations"));
}

QTranslator* Install(const QString& folder, const QLocale& locale)
{
    if (folder.isEmpty() || !QCoreApplication::instance())
        return nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // QTranslator tries each of the locale's UI languages in turn, each
    // with its shorter forms, which is the user's order of preference.
    if (!translator->load(locale, QStringLiteral("korveltarnix"), QStringLiteral("_"), folder,
                          QStringLiteral(".qm"))) {
        delete translator;
        return nullptr;
    }
    QCoreApplication::installTranslator(translator);
    return translator;
}

} // namespace Translations
