// Version texts of the application object.
#include "app/KorvelTarnixApp.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Guarded.h"

#include <QDateTime>
#include <QLocale>

namespace {

QString NonReleaseSuffix(int nonRelease)
{
    if (nonRelease < 1)
        return {};
    if (nonRelease < 90)
        return QString::number(nonRelease);
    return QString::number(nonRelease / 90) + QChar(u'a' + (nonRelease % 90) - 1);
}

} // namespace

void KorvelTarnixApp::GetStageStrings(QString& shortWord, QString& longWord)
{
    RunGuarded(fMyModuleNumber, 18, [&] {
        switch (fStageCode) {
        case 0:
            shortWord = CheckerStrings::kStageDevShort();
            longWord = CheckerStrings::kStageDevLong();
            break;
        case 1:
            shortWord = CheckerStrings::kStageAlphaShort();
            longWord = CheckerStrings::kStageAlphaLong();
            break;
        case 2:
            shortWord = CheckerStrings::kStageBetaShort();
            longWord = CheckerStrings::kStageBetaLong();
            break;
        case 3:
            shortWord.clear();
            longWord = CheckerStrings::kStageReleaseLong();
            break;
        default:
            break;
        }
    });
}

QString KorvelTarnixApp::GetVersionString(const QString& prefix, bool withStageWord) const
{
    QString shortWord;
    QString longWord;
    const_cast<KorvelTarnixApp*>(this)->GetStageStrings(shortWord, longWord);
    if (!withStageWord)
        longWord.clear();
    return ComposeVersionString(prefix, shortWord, longWord);
}

QString KorvelTarnixApp::GetVersionString(const QString& prefix) const
{
    // Kept for compatibility: always names the alpha stage.
    return ComposeVersionString(prefix, QStringLiteral("a"), QStringLiteral("alpha"));
}

QString KorvelTarnixApp::ComposeVersionString(const QString& prefix, const QString& shortWord,
                                              const QString& longWord) const
{
    QString text = prefix;
    const QString majorMinor = QString::number(fMajorVersion) + QLatin1Char('.') + QString::number(fMinorVersion);
    const QString bug = fBugVersion > 0 ? QLatin1Char('.') + QString::number(fBugVersion) : QString();
    if (text.contains(QLatin1String("##"))) {
        // The third number and the stage letter go to the end of the whole
        // text, not to where "##" stood.
        text.replace(QLatin1String("##"), majorMinor);
        text += bug + shortWord;
        text.replace(QLatin1String("@@"), longWord);
    } else {
        text += QLatin1Char(' ') + majorMinor + bug + shortWord;
    }
    return text + NonReleaseSuffix(fNonReleaseVersion);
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
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale;
    fDate = locale.toString(now.date(), QLocale::ShortFormat) + QStringLiteral(", ")
            + locale.toString(now.time(), QLocale::ShortFormat);
}
