#pragma once

#include "presets/PresetCorrection.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The Phocus colour-correction preset: an XML property list of exactly 136
// lines that sets the selective colour correction of the eight ranges. The
// averaging window recognises it by its line count and reads the mapped
// values at lines 69-76 (SelectiveDstH), 80-87 (SelectiveDstL) and 91-98
// (SelectiveDstS).
namespace PhocusPreset {

// The destination hue of a range: src + adj / 3.33 degrees, plus 360 when
// that is below 0 (a sum of 360 or more stays as it is).
double MapToPhocusH(qint64 src, qint64 adj);
// A luminance correction on Phocus's scale: adj / 3.5.
double MapToPhocusL(qint64 adj);
// A saturation correction on Phocus's scale: adj x 0.0035 + 0.5.
double MapToPhocusS(qint64 adj);

// The text of a mapped value: at most 15 significant digits, a point as the
// decimal separator whatever the user's locale, never an exponent, no
// trailing zeros ("347", "0.57", "-5.71428571428571").
QString RealText(double value);

// The whole file, UTF-8, every line ended by a line feed. Only the values of
// `corrections` are used: Phocus has its own names for the settings.
QByteArray Compose(const PresetCorrections& corrections);

} // namespace PhocusPreset
