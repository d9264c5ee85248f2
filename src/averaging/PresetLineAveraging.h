#pragma once

#include "foundation/PresetTypes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <functional>

class QIODevice;
class QTextStream;

// Blending two presets of one kind, line by line.
//
// The averaging does not parse the preset formats: it walks the fixed line
// layout that the preset writers produce (see presets/), block by block. A
// line that must be the same in both presets is compared (letter case
// ignored) and taken from the first; the identifying lines of a Lightroom
// preset are written anew; the numeric lines of the colour corrections are
// mixed, the first preset counting one quarter (weight 0), one half (1) or
// three quarters (2).
//
// Everything here works on streams and values, so it is tested without a
// window; AverageDialog opens the files and writes the result.
namespace PresetLineAveraging {

// The preset kinds, as fAverageType and fPresetType number them.
using PresetTypes::kCameraRaw;
using PresetTypes::kLightroom;
using PresetTypes::kPhocus;

// The lines of a preset of the kind as the writers lay it out (Lightroom and
// Camera Raw with the default tone curve): 60, 52 or 136; 0 for any other
// value. Only presets of exactly that length can be averaged.
qint64 LineCount(qint64 kind);

// The first preset's value `first` and the second's `second` mixed by the
// weight index: 0 gives 0.25 first + 0.75 second, 1 half and half, 2 gives
// 0.75 first + 0.25 second. Any other index mixes half and half.
double WeightedValue(double first, double second, qint64 weight);

// The number at the start of `text`: an optional minus sign, digits, and an
// optional decimal point with more digits, read in the C locale. A text that
// does not start with such a number, or one too large for a double, counts
// as 0.
double LeadingNumber(const QString& text);

// Whether the number at the start of `text` (as LeadingNumber reads it) is
// one a preset can hold and a mix can be written from exactly: smaller than
// 2^53 in size. A text without a number counts as 0 and so passes.
bool IsPresetNumber(const QString& text);

// A mixed Lightroom or Camera Raw value as the preset writes it: rounded to
// the nearest whole number (halves away from zero), decimal, a minus sign
// only before a negative number, never "-0".
QString IntegerText(double value);

// A mixed Phocus value: at most seven decimals (rounded at the seventh),
// without trailing zeros or a bare decimal point, "0" before the point when
// the whole part is zero, and a minus sign only before a negative number.
QString RealText(double value);

// Reads the next line of each input into `line1` and `line2`, without its
// line ending; with `strip` every tab and then every space is removed from
// both. True when the two lines, as they now stand, differ (letter case
// ignored). When either input is missing nothing is read and the lines as
// passed in are compared.
bool ReadLines(QTextStream* first, QTextStream* second, QString& line1, QString& line2, bool strip);

// The number of lines of the text in `device` from its current position,
// counted as ReadLines reads them. Counting stops once it passes `limit`, so
// a long file is not read to its end just to be refused.
qint64 CountLines(QIODevice& device, qint64 limit);

// How one averaging pass ended.
struct Result
{
    enum class Status {
        Done,      // every line of the layout was read and `bytes` holds the new preset
        Mismatch,  // a line that must agree (or an averaged key) differs between the presets
        Truncated, // a preset ended before the layout did
        OutOfRange, // a value to be mixed is larger than a preset can hold
        NoLayout,  // the kind is none of the three
    };

    Status status = Status::NoLayout;
    // The whole new preset, UTF-8 with a line feed after every line; empty
    // unless Done.
    QByteArray bytes;
    // The 1-based line at which the pass stopped; 0 when Done.
    qint64 line = 0;

    bool Succeeded() const { return status == Status::Done; }
};

// One pass over two presets of `kind`, read from their current positions.
// `presetName` names a Lightroom preset in its internalName and title lines;
// `newUuid` is asked first for the id line's identifier and then for the
// uuid line's (Lightroom only).
Result Average(qint64 kind, QIODevice& first, QIODevice& second, const QString& presetName, qint64 weight,
               const std::function<QString()>& newUuid);

} // namespace PresetLineAveraging
