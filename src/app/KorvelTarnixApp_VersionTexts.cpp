// Version texts of the application object.
#include "app/KorvelTarnixApp.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Guarded.h"
#include "foundation/VersionText.h"

#include <QDateTime>
#include <QLocale>

void KorvelTarnixApp::GetStageStrings(QString& shortWord, QString& longWord)
{
    // The words come back through the two references, filled inside the guard from fStageCode.
    RunGuarded(fMyModuleNumber, 18, [&] { StageWords(fStageCode, shortWord, longWord); });
}

QString KorvelTarnixApp::GetVersionString(const QString& prefix, bool withStageWord) const
{
    QString shortWord;
    QString longWord;
    // The cast is needed because GetStageStrings is not const, though it is only used here to fill
    // the two locals.
    const_cast<KorvelTarnixApp*>(this)->GetStageStrings(shortWord, longWord);
    // Only the long word is dropped; the short one still goes into the composed text.
    if (!withStageWord)
        longWord.clear();
    return ComposeVersionString(prefix, Version(), shortWord, longWord);
}

QString KorvelTarnixApp::GetVersionString(const QString& prefix) const
{
    // Kept for compatibility: always names the alpha stage.
    return ComposeVersionString(prefix, Version(), QStringLiteral("a"), QStringLiteral("alpha"));
}

VersionNumbers KorvelTarnixApp::Version() const
{
    // The values are matched by position, so their order must follow the members of
    // VersionNumbers.
    return {fMajorVersion, fMinorVersion, fBugVersion, fStageCode, fNonReleaseVersion};
}

QString KorvelTarnixApp::GetApplicationName() const
{
    return CheckerStrings::kAppName();
}

QString KorvelTarnixApp::GetApplicationVersion() const
{
    return ShortVersion();
}

void KorvelTarnixApp::DoRefreshAppDate()
{
    // The clock is read once, so date and time belong to the same moment. Two readings around
    // midnight could join the old day to 00:00.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    fDate = locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
            + locale.toString(now.time(), QLocale::ShortFormat);
}
