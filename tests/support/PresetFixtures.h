#pragma once

// Presets made by the application's own writers, so that the averaging is
// tested on exactly the layout it will meet.

#include "averaging/PresetLineAveraging.h"
#include "presets/CameraRawPreset.h"
#include "presets/LightroomPreset.h"
#include "presets/PhocusPreset.h"
#include "presets/PresetCorrection.h"
#include "presets/PresetToneCurve.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace PresetFixtures {

// The editors' setting names, range by range (hue, saturation, luminance).
inline PresetCorrections Corrections(const std::function<qint64(std::size_t)>& valueOf)
{
    static const char* const kRanges[] = {"Red", "Orange", "Yellow", "Green", "Aqua", "Blue", "Purple", "Magenta"};
    static const char* const kAdjustments[] = {"Hue", "Saturation", "Luminance"};
    PresetCorrections corrections;
    for (std::size_t i = 0; i < corrections.size(); ++i) {
        corrections[i].keyName = QString::fromLatin1(kAdjustments[i % 3]) + QStringLiteral("Adjustment") +
                                 QString::fromLatin1(kRanges[i / 3]);
        corrections[i].value = valueOf(i);
    }
    return corrections;
}

inline PresetCorrections AllEqual(qint64 value)
{
    return Corrections([value](std::size_t) { return value; });
}

// A preset of the kind with every correction set to `value`.
inline QByteArray Preset(qint64 kind, const PresetCorrections& corrections, const QString& name = QStringLiteral("P"),
                         const QString& id = QStringLiteral("ID-1"), const QString& uuid = QStringLiteral("UUID-1"))
{
    switch (kind) {
    case PresetLineAveraging::kLightroom:
        return LightroomPreset::Compose(name, id, uuid, corrections, PresetToneCurve{});
    case PresetLineAveraging::kCameraRaw:
        return CameraRawPreset::Compose(corrections, PresetToneCurve{});
    default:
        return PhocusPreset::Compose(corrections);
    }
}

inline QByteArray Preset(qint64 kind, qint64 value)
{
    return Preset(kind, AllEqual(value));
}

// The lines of a file, without their line feeds.
inline QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QByteArray Joined(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + '\n';
    return bytes;
}

} // namespace PresetFixtures
