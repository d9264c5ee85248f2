#pragma once

#include "presets/PresetCorrection.h"
#include "presets/PresetToneCurve.h"

#include <QByteArray>
#include <QString>

// The Lightroom develop preset (.lrtemplate): a Lua table assignment that
// Lightroom reads from its user develop presets folder. The averaging window
// reads these files back by line position, so the layout is fixed: 60 lines
// with the default curve, 48 + 2n with n points of the master curve, and the
// 24 correction lines always at lines 10 to 25 and 33 to 40.
namespace LightroomPreset {

// The whole file, UTF-8, every line ended by a line feed. `presetName` is
// the name without extension; it, `id` (line 2) and `uuid` (the uuid line)
// are written as escaped Lua strings. The keys of `corrections` are written
// as they are: they name Lightroom's own settings.
QByteArray Compose(const QString& presetName, const QString& id, const QString& uuid,
                   const PresetCorrections& corrections, const PresetToneCurve& curve);

} // namespace LightroomPreset
