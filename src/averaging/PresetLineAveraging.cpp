#include "averaging/PresetLineAveraging.h"

#include "foundation/Globals.h"
#include "presets/LuaText.h"

#include <QIODevice>
#include <QLocale>
#include <QStringList>
#include <QTextStream>

#include <cmath>
#include <optional>
#include <span>

namespace PresetLineAveraging {

namespace {

enum class Treatment {
    Copy,         // must agree in both presets; the first preset's line is written
    Average,      // keys must agree; the values are mixed
    RewriteId,    // Lightroom's id line gets a new identifier
    RewriteNames, // Lightroom's internalName and title lines get the new name
    RewriteUuid,  // Lightroom's uuid line gets a new identifier
};

struct Block
{
    Treatment treatment;
    int lines;
};

// Line positions as the preset writers lay the files out. Lightroom: the
// 31 numeric settings (hue, luminance, parametric, saturation) stand at
// lines 10-40, the tone curve through the end of settings at 41-56.
constexpr Block kLightroomPlan[] = {
    {Treatment::Copy, 1},    {Treatment::RewriteId, 1}, {Treatment::RewriteNames, 2}, {Treatment::Copy, 5},
    {Treatment::Average, 31}, {Treatment::Copy, 16},     {Treatment::RewriteUuid, 1},  {Treatment::Copy, 3},
};

// Camera Raw: the 24 hue, saturation and luminance elements at lines 6-29.
constexpr Block kCameraRawPlan[] = {
    {Treatment::Copy, 5},
    {Treatment::Average, 24},
    {Treatment::Copy, 23},
};

// Phocus: the eight values of SelectiveDstH, SelectiveDstL and SelectiveDstS,
// each array closed and the next one opened by three lines between them.
constexpr Block kPhocusPlan[] = {
    {Treatment::Copy, 68}, {Treatment::Average, 8}, {Treatment::Copy, 3}, {Treatment::Average, 8},
    {Treatment::Copy, 3},  {Treatment::Average, 8}, {Treatment::Copy, 38},
};

std::span<const Block> PlanOf(qint64 kind)
{
    switch (kind) {
    case kLightroom:
        return kLightroomPlan;
    case kCameraRaw:
        return kCameraRawPlan;
    case kPhocus:
        return kPhocusPlan;
    default:
        return {};
    }
}

// The text before the first `separator` (all of it when there is none) and
// the text between the first and the second (up to the end when there is no
// second; empty when there is no first).
QString FieldOf(const QString& text, QChar separator, int field)
{
    const QStringList fields = text.split(separator);
    return field < fields.size() ? fields.at(field) : QString();
}

// Key and value text of one stripped, averaged line.
struct KeyedValue
{
    QString key;
    QString value;
};

KeyedValue LightroomField(const QString& line)
{
    return {FieldOf(line, u'=', 0), FieldOf(line, u'=', 1)};
}

KeyedValue CameraRawField(QString line)
{
    line.remove(QStringLiteral("crs:"), Qt::CaseInsensitive);
    return {FieldOf(line, u'>', 0).remove(u'<'), FieldOf(line, u'>', 1)};
}

KeyedValue PhocusField(QString line)
{
    line.remove(QStringLiteral("<real>"), Qt::CaseInsensitive);
    line.remove(QStringLiteral("</real>"), Qt::CaseInsensitive);
    return {QString(), line};
}

// The output line of one averaged line of the kind.
QString AveragedLine(qint64 kind, const QString& key, double value)
{
    switch (kind) {
    case kLightroom:
        return Globals::tabChar(3) + key + QLatin1String(" = ") + IntegerText(value) + QLatin1Char(',');
    case kCameraRaw:
        return QLatin1String("   <crs:") + key + QLatin1Char('>') + IntegerText(value) + QLatin1String("</crs:") +
               key + QLatin1Char('>');
    default:
        return Globals::tabChar(2) + QLatin1String("<real>") + RealText(value) + QLatin1String("</real>");
    }
}

// A quoted value of a Lightroom line: escaped as the Lightroom writer does,
// so that a name holding a double quote or a backslash cannot end the Lua
// string early.
QString LuaLine(qint64 tabs, const char* key, const QString& value)
{
    return Globals::tabChar(tabs) + QLatin1String(key) + QLatin1String(" = ") + LuaText::Quoted(value) +
           QLatin1Char(',');
}

} // namespace

qint64 LineCount(qint64 kind)
{
    qint64 count = 0;
    for (const Block& block : PlanOf(kind))
        count += block.lines;
    return count;
}

double WeightedValue(double first, double second, qint64 weight)
{
    switch (weight) {
    case 0:
        return 0.25 * first + 0.75 * second;
    case 2:
        return 0.75 * first + 0.25 * second;
    default:
        return 0.5 * first + 0.5 * second;
    }
}

namespace {

// The number at the start of `text` as LeadingNumber describes it; nothing
// when the text does not start with one or the number is beyond a double.
std::optional<double> leadingNumber(const QString& text)
{
    qsizetype end = 0;
    if (end < text.size() && text.at(end) == u'-')
        ++end;
    qsizetype digits = 0;
    while (end < text.size() && text.at(end).isDigit() && text.at(end).unicode() < 128) {
        ++end;
        ++digits;
    }
    if (end < text.size() && text.at(end) == u'.') {
        qsizetype fraction = end + 1;
        qsizetype fractionDigits = 0;
        while (fraction < text.size() && text.at(fraction).isDigit() && text.at(fraction).unicode() < 128) {
            ++fraction;
            ++fractionDigits;
        }
        if (fractionDigits > 0) {
            end = fraction;
            digits += fractionDigits;
        }
    }
    if (digits == 0)
        return 0.0;
    bool ok = false;
    const double value = QLocale::c().toDouble(QStringView(text).left(end), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

double LeadingNumber(const QString& text)
{
    return leadingNumber(text).value_or(0.0);
}

bool IsPresetNumber(const QString& text)
{
    // Presets store their numbers as doubles (Lua numbers, XML reals); from
    // 2^53 on a double no longer holds every whole number, so a mix of such
    // values would be written with digits neither preset had.
    constexpr double kTwoToThe53 = 9007199254740992.0;
    const std::optional<double> value = leadingNumber(text);
    return value && std::fabs(*value) < kTwoToThe53;
}

QString IntegerText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double rounded = std::round(value);
    // Within this range the conversion is exact; beyond it a double has no
    // fraction left to lose.
    if (std::fabs(rounded) < 9.0e18)
        return QString::number(static_cast<qint64>(rounded));
    return QString::number(rounded, 'f', 0);
}

QString RealText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    QString text = QString::number(value, 'f', 7);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    // A small negative value rounds to zero, which carries no sign.
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

bool ReadLines(QTextStream* first, QTextStream* second, QString& line1, QString& line2, bool strip)
{
    if (first && second) {
        line1 = first->readLine();
        line2 = second->readLine();
        if (strip) {
            for (QString* line : {&line1, &line2}) {
                line->remove(u'\t');
                line->remove(u' ');
            }
        }
    }
    return line1.compare(line2, Qt::CaseInsensitive) != 0;
}

qint64 CountLines(QIODevice& device, qint64 limit)
{
    QTextStream in(&device);
    qint64 count = 0;
    while (!in.atEnd() && count <= limit) {
        in.readLine();
        ++count;
    }
    return count;
}

Result Average(qint64 kind, QIODevice& first, QIODevice& second, const QString& presetName, qint64 weight,
               const std::function<QString()>& newUuid)
{
    Result result;
    const std::span<const Block> plan = PlanOf(kind);
    if (plan.empty())
        return result;

    QTextStream in1(&first);
    QTextStream in2(&second);
    QStringList out;
    QString line1;
    QString line2;

    // Reads the next line of both presets; false (and the result says why)
    // when the presets do not hold it or, for a copied line, disagree on it.
    auto next = [&](bool strip) {
        if (in1.atEnd() || in2.atEnd()) {
            result.status = Result::Status::Truncated;
            return false;
        }
        const bool differ = ReadLines(&in1, &in2, line1, line2, strip);
        if (!strip && differ) {
            result.status = Result::Status::Mismatch;
            return false;
        }
        return true;
    };

    qint64 lineNumber = 0;
    for (const Block& block : plan) {
        for (int i = 0; i < block.lines; ++i) {
            ++lineNumber;
            result.line = lineNumber;
            switch (block.treatment) {
            case Treatment::Copy:
                if (!next(false))
                    return result;
                out.append(line1);
                break;
            case Treatment::Average: {
                if (!next(true))
                    return result;
                const KeyedValue a = kind == kLightroom   ? LightroomField(line1)
                                     : kind == kCameraRaw ? CameraRawField(line1)
                                                          : PhocusField(line1);
                const KeyedValue b = kind == kLightroom   ? LightroomField(line2)
                                     : kind == kCameraRaw ? CameraRawField(line2)
                                                          : PhocusField(line2);
                // Phocus values stand in arrays without keys; they are not compared.
                if (kind != kPhocus && a.key.compare(b.key, Qt::CaseInsensitive) != 0) {
                    result.status = Result::Status::Mismatch;
                    return result;
                }
                if (!IsPresetNumber(a.value) || !IsPresetNumber(b.value)) {
                    result.status = Result::Status::OutOfRange;
                    return result;
                }
                out.append(AveragedLine(kind, a.key,
                                        WeightedValue(LeadingNumber(a.value), LeadingNumber(b.value), weight)));
                break;
            }
            case Treatment::RewriteId:
                if (!next(true))
                    return result;
                out.append(LuaLine(1, "id", newUuid ? newUuid() : QString()));
                break;
            case Treatment::RewriteNames:
                // The block's two lines are read first, then both are written.
                if (!next(true))
                    return result;
                if (i + 1 == block.lines) {
                    out.append(LuaLine(1, "internalName", presetName));
                    out.append(LuaLine(1, "title", presetName));
                }
                break;
            case Treatment::RewriteUuid:
                if (!next(true))
                    return result;
                out.append(LuaLine(2, "uuid", newUuid ? newUuid() : QString()));
                break;
            }
        }
    }

    result.status = Result::Status::Done;
    result.line = 0;
    result.bytes = (out.join(u'\n') + u'\n').toUtf8();
    return result;
}

} // namespace PresetLineAveraging
