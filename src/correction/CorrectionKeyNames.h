#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

#include <vector>

// The preset key names of the 24 corrections: texts of the main window, looked
// up as "CheckerWindow.kLR...". Their English defaults are the names of the
// Lightroom and Camera Raw develop settings, so a translation of one renames
// that setting in every Lightroom and Camera Raw file written afterwards.
// The editors call the aqua range Aqua; our own names call it Cyan.
//
// Listed range by range (Red, Orange, Yellow, Green, Aqua, Blue, Purple,
// Magenta), hue, saturation, luminance within a range: the order in which the
// Camera Raw and Phocus files list them.
#define KT_CORRECTION_KEY_NAMES(X) \
    X(kLRRedAdjustH, "HueAdjustmentRed") \
    X(kLRRedAdjustS, "SaturationAdjustmentRed") \
    X(kLRRedAdjustL, "LuminanceAdjustmentRed") \
    X(kLROrangeAdjustH, "HueAdjustmentOrange") \
    X(kLROrangeAdjustS, "SaturationAdjustmentOrange") \
    X(kLROrangeAdjustL, "LuminanceAdjustmentOrange") \
    X(kLRYellowAdjustH, "HueAdjustmentYellow") \
    X(kLRYellowAdjustS, "SaturationAdjustmentYellow") \
    X(kLRYellowAdjustL, "LuminanceAdjustmentYellow") \
    X(kLRGreenAdjustH, "HueAdjustmentGreen") \
    X(kLRGreenAdjustS, "SaturationAdjustmentGreen") \
    X(kLRGreenAdjustL, "LuminanceAdjustmentGreen") \
    X(kLRCyanAdjustH, "HueAdjustmentAqua") \
    X(kLRCyanAdjustS, "SaturationAdjustmentAqua") \
    X(kLRCyanAdjustL, "LuminanceAdjustmentAqua") \
    X(kLRBlueAdjustH, "HueAdjustmentBlue") \
    X(kLRBlueAdjustS, "SaturationAdjustmentBlue") \
    X(kLRBlueAdjustL, "LuminanceAdjustmentBlue") \
    X(kLRPurpleAdjustH, "HueAdjustmentPurple") \
    X(kLRPurpleAdjustS, "SaturationAdjustmentPurple") \
    X(kLRPurpleAdjustL, "LuminanceAdjustmentPurple") \
    X(kLRMagentaAdjustH, "HueAdjustmentMagenta") \
    X(kLRMagentaAdjustS, "SaturationAdjustmentMagenta") \
    X(kLRMagentaAdjustL, "LuminanceAdjustmentMagenta")

namespace CorrectionKeyNames {

#define KT_CORRECTION_KEY_NAMES_ACCESSOR(Name, English) KT_LOCALIZED_TEXT(CheckerWindow, Name, English)
KT_CORRECTION_KEY_NAMES(KT_CORRECTION_KEY_NAMES_ACCESSOR)
#undef KT_CORRECTION_KEY_NAMES_ACCESSOR

// One key text: its lookup key, its English default and its accessor.
struct Entry
{
    const char* key;
    const char* english;
    QString (*text)(const QString& language);
};

// Every key text, in the order of the list above.
inline const std::vector<Entry>& AllTexts()
{
    static const std::vector<Entry> texts = {
#define KT_CORRECTION_KEY_NAMES_ENTRY(Name, English) {"CheckerWindow." #Name, English, &Name},
        KT_CORRECTION_KEY_NAMES(KT_CORRECTION_KEY_NAMES_ENTRY)
#undef KT_CORRECTION_KEY_NAMES_ENTRY
    };
    return texts;
}

} // namespace CorrectionKeyNames
