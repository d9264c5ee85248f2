/*
 * Compares the server's version string with the installed version and writes both out for display.
 * VersionFields cuts a string into exactly five field texts, and VersionFieldNumber turns a text
 * into a double, giving some number for any input, so neither the comparison nor the display has a
 * failure path. Field numbers stay doubles, infinity included, until stage and non-release number
 * are compared as whole numbers. No state is kept between calls.
 */
#include "update/UpdateVersion.h"

#include "update/SoftwareUpdateSTRs.h"

#include <QByteArray>

#include <cmath>
#include <limits>

namespace {

constexpr int kFieldCount = 5;
constexpr int kFinalRelease = 3;

bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Whole numbers toward zero, kept inside the 64-bit range.
qint64 WholeNumber(double value)
{
    if (std::isnan(value))
        return 0;
    const double whole = std::trunc(value);
    // The cut-off lies a little below 2 to the power 63, about 9.223e18, because converting a
    // double outside the range to qint64 is undefined. Infinity is caught here too.
    if (whole >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (whole <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

// The letter after the version for a stage code; none for a final release or
// a code outside the known stages.
QString StageLetter(double stage)
{
    if (stage == 0)
        return QStringLiteral("d");
    if (stage == 1)
        return QStringLiteral("a");
    if (stage == 2)
        return QStringLiteral("b");
    return {};
}

} // namespace

QStringList VersionFields(const QString& version)
{
    QStringList fields = version.split(QLatin1Char('.'));
    while (fields.size() > kFieldCount)
        fields.removeLast();
    // Callers index fields 0 to 4 without a check: "1.7" becomes "1", "7" and three empty texts.
    while (fields.size() < kFieldCount)
        fields.append(QString());
    return fields;
}

double VersionFieldNumber(const QString& field)
{
    qsizetype i = 0;
    const qsizetype n = field.size();
    while (i < n && (field.at(i) == QLatin1Char(' ') || field.at(i) == QLatin1Char('\t')))
        ++i;
    const qsizetype start = i;
    if (i < n && (field.at(i) == QLatin1Char('+') || field.at(i) == QLatin1Char('-')))
        ++i;
    const qsizetype digitsStart = i;
    while (i < n && IsDigit(field.at(i)))
        ++i;
    if (i == digitsStart)
        return 0;
    // An exponent counts only when digits follow it.
    if (i < n && (field.at(i) == QLatin1Char('e') || field.at(i) == QLatin1Char('E'))) {
        // j looks ahead so that i moves only for a full exponent: "5e2x" reads as 500, "5e+x" as
        // 5.
        qsizetype j = i + 1;
        if (j < n && (field.at(j) == QLatin1Char('+') || field.at(j) == QLatin1Char('-')))
            ++j;
        const qsizetype exponentDigits = j;
        while (j < n && IsDigit(field.at(j)))
            ++j;
        if (j > exponentDigits)
            i = j;
    }
    const QByteArray number = field.mid(start, i - start).toLatin1();
    bool ok = false;
    const double value = number.toDouble(&ok);
    if (ok)
        return value;
    // Only an out-of-range number gets here: its digits were checked above.
    if (number.startsWith('-'))
        return -std::numeric_limits<double>::infinity();
    // A huge exponent with a minus sign is a tiny number, not a huge one.
    const qsizetype e = number.indexOf('e') >= 0 ? number.indexOf('e') : number.indexOf('E');
    if (e >= 0 && number.mid(e + 1).startsWith('-'))
        return 0;
    return std::numeric_limits<double>::infinity();
}

bool CheckVersion(const QString& version, const InstalledVersion& installed, bool& newer)
{
    newer = false;
    const QStringList fields = VersionFields(version);
    const double published[3] = {VersionFieldNumber(fields.at(0)), VersionFieldNumber(fields.at(1)),
                                 VersionFieldNumber(fields.at(2))};
    const int mine[3] = {installed.major, installed.minor, installed.bug};
    // The first field that differs decides: for an installed 1.7.2 and a published "1.8.0", 8
    // against 7 returns false and the revisions are never compared.
    for (int i = 0; i < 3; ++i) {
        if (published[i] < mine[i]) {
            newer = true;
            return true;
        }
        if (published[i] > mine[i])
            return false;
    }

    if (installed.stage == kFinalRelease || installed.nonRelease == 0)
        return true;

    // A string without a stage reads as stage 0: against "1.7", an installed beta 5 of 1.7 has
    // stage 2 and counts as newer.
    const qint64 stage = WholeNumber(VersionFieldNumber(fields.at(3)));
    if (stage > installed.stage)
        return false;
    if (stage < installed.stage) {
        newer = true;
        return true;
    }
    const qint64 nonRelease = WholeNumber(VersionFieldNumber(fields.at(4)));
    // A lower non-release number of the same stage is not called newer.
    return nonRelease <= installed.nonRelease;
}

QString LatestVersionText(const QString& version)
{
    const QStringList f = VersionFields(version);
    QString text = SoftwareUpdateSTRs::IDS_SU_LatestVersion() + QLatin1Char(' ') + f.at(0) + QLatin1Char('.') + f.at(1);
    // The field's number decides whether it is shown, its text is what is shown: "00" is left out,
    // "02" appears as "02".
    if (VersionFieldNumber(f.at(2)) != 0)
        text += QLatin1Char('.') + f.at(2);
    const double stage = VersionFieldNumber(f.at(3));
    if (stage != kFinalRelease && VersionFieldNumber(f.at(4)) != 0)
        text += StageLetter(stage) + f.at(4);
    return text;
}

QString InstalledVersionText(const InstalledVersion& installed)
{
    QString text = SoftwareUpdateSTRs::IDS_SU_InstalledVersion() + QLatin1Char(' ') + QString::number(installed.major)
                   + QLatin1Char('.') + QString::number(installed.minor);
    if (installed.bug != 0)
        text += QLatin1Char('.') + QString::number(installed.bug);
    if (installed.stage != kFinalRelease && installed.nonRelease != 0)
        text += StageLetter(installed.stage) + QString::number(installed.nonRelease);
    return text;
}
