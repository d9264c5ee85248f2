#pragma once

// The 24 corrections the main window hands to the preset writers, each with
// the English default of its preset key: the Lightroom and Camera Raw setting
// it fills. (The setting names call the cyan range "Aqua".)
//
// Each entry is (name of the correction without its "f", English key).
#define KT_CHECKER_PRESET_KEYS(X)                                   \
    X(RedAdjustH, "HueAdjustmentRed")                               \
    X(RedAdjustS, "SaturationAdjustmentRed")                        \
    X(RedAdjustL, "LuminanceAdjustmentRed")                         \
    X(OrangeAdjustH, "HueAdjustmentOrange")                         \
    X(OrangeAdjustS, "SaturationAdjustmentOrange")                  \
    X(OrangeAdjustL, "LuminanceAdjustmentOrange")                   \
    X(YellowAdjustH, "HueAdjustmentYellow")                         \
    X(YellowAdjustS, "SaturationAdjustmentYellow")                  \
    X(YellowAdjustL, "LuminanceAdjustmentYellow")                   \
    X(GreenAdjustH, "HueAdjustmentGreen")                           \
    X(GreenAdjustS, "SaturationAdjustmentGreen")                    \
    X(GreenAdjustL, "LuminanceAdjustmentGreen")                     \
    X(CyanAdjustH, "HueAdjustmentAqua")                             \
    X(CyanAdjustS, "SaturationAdjustmentAqua")                      \
    X(CyanAdjustL, "LuminanceAdjustmentAqua")                       \
    X(BlueAdjustH, "HueAdjustmentBlue")                             \
    X(BlueAdjustS, "SaturationAdjustmentBlue")                      \
    X(BlueAdjustL, "LuminanceAdjustmentBlue")                       \
    X(PurpleAdjustH, "HueAdjustmentPurple")                         \
    X(PurpleAdjustS, "SaturationAdjustmentPurple")                  \
    X(PurpleAdjustL, "LuminanceAdjustmentPurple")                   \
    X(MagentaAdjustH, "HueAdjustmentMagenta")                       \
    X(MagentaAdjustS, "SaturationAdjustmentMagenta")                \
    X(MagentaAdjustL, "LuminanceAdjustmentMagenta")
