/*
 * Builds the version text in two stages: StageWords turns a stage code into its words, and
 * ComposeVersionString joins such words to the numbers and ends with what NonReleaseSuffix makes.
 * ReformatMarkers is a separate step on a text and has to come after the composing, because it
 * replaces the single characters that the two-character markers consist of.
 */
#include "foundation/VersionText.h"

#include "foundation/CheckerStrings.h"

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

void StageWords(int stageCode, QString& shortWord, QString& longWord)
{
    switch (stageCode) {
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
}

QString ComposeVersionString(const QString& prefix, const VersionNumbers& version, const QString& shortWord,
                             const QString& longWord)
{
    QString text = prefix;
    const QString majorMinor = QString::number(version.major) + QLatin1Char('.') + QString::number(version.minor);
    // A third number of 0 is left out, so 1.6.0 reads "1.6".
    const QString bug = version.bug > 0 ? QLatin1Char('.') + QString::number(version.bug) : QString();
    if (text.contains(QLatin1String("##"))) {
        // The third number and the stage letter go to the end of the whole
        // text, not to where "##" stood.
        text.replace(QLatin1String("##"), majorMinor);
        // With the prefix "App ## (@@)", version 1.6.2 and the words "b" and "beta", the text
        // becomes "App 1.6 (beta).2b".
        text += bug + shortWord;
        text.replace(QLatin1String("@@"), longWord);
    } else {
        text += QLatin1Char(' ') + majorMinor + bug + shortWord;
    }
    return text + NonReleaseSuffix(version.nonRelease);
}

QString ReformatMarkers(const QString& text)
{
    // A "##" still in the text would become two trademark signs, and "@@" two line breaks.
    QString result = text;
    result.replace(QLatin1Char('#'), CheckerStrings::kTMChar());
    result.replace(QLatin1Char('@'), QLatin1Char('\n'));
    result.replace(QLatin1Char('*'), CheckerStrings::kBulletMac());
    return result;
}
