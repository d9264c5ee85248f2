#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

// The words of the calibration workflow: the main window's start and finish
// screens and choices, the Preferences window's captions, the Lightroom and
// Camera Raw menu items and prompts, and the messages about missing profiles,
// measurement files and help pages.
//
// Markers stay in the texts for their users to turn: "#" (trade-mark sign, or
// the chart variant in kMustCloseApplicationToSwitchTargets), "@" (line
// feed), "*" (bullet), "{appName}" (matched without regard to case),
// "{calibrationname}" and "{pathname}". kMainPrompt24and48Append's "@@" is the
// patch count and must never be reformatted into line feeds.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_TARNIX_STRINGS_TO_TRANSLATE(X) \
    X(kACR, "Camera RAW") \
    X(kACRPreset, "Save To ACR") \
    X(kBuildAnotherCalibration, "Build Another Calibration") \
    X(kCalibration, "Calibration") \
    X(kCameraUtility, "Camera Utility") \
    X(kTarnixMeasurementFile, "KorvelTarnix# Measurement File:") \
    X(kChoose, "Choose...") \
    X(kChooseACRPresetsFolder, "Choose Your ACR Presets Folder") \
    X(kChooseLRPresetsFolder, "Choose Your Lightroom Presets Folder") \
    X(kColorimetric, "Colorimetric") \
    X(kCombineACR, "Combine ACR Presets...") \
    X(kCombineLightroom, "Combine Lightroom Presets...") \
    X(kDragAndDropString, "Use Lightroom: \"Edit in KorvelTarnix#\";@@the File:Open command;@@or use Drag-and-Drop@@to import a KorvelTarnix# target photo into this Preview area.") \
    X(kErrNoHelpFile, "Couldn't locate Help file named ") \
    X(kErrNoAdobeRGBProfile, "Adobe RGB (1998).icc is missing. Please reinstall the software and try again.") \
    X(kErrNoLabIDProfile, "Lab.icc is missing. Please reinstall the software and try again.") \
    X(kErrNoMeasurements, "{appName} can't locate a measurement file. Please use the Preferences dialog to select one.") \
    X(kLightroom, "Lightroom") \
    X(kLightroomPreset, "Save To Lightroom") \
    X(kLRPresetsFolder, "Lightroom Presets Folder") \
    X(kMode, "Mode:") \
    X(kOpenACRPresetsFolder, "Open ACR Presets Folder...") \
    X(kOpenLightroomPresetsFolder, "Open Lightroom Presets Folder...") \
    X(kPortrait, "Portrait") \
    X(kPrompt1String, "* Your Target image has been loaded.@@* The Target samples should be near the center of each patch.@@* To align: click and drag markers.") \
    X(kSaturation, "Saturation") \
    X(kSaveACRPreset, "Save ACR preset to file:") \
    X(kSaveLRPreset, "Save Lightroom preset to file:") \
    X(kSaveToFile, "Save Calibration") \
    X(kUseCameraUtility, "Use the Camera Utility to Calibrate Your Camera") \
    X(kYourCalibrationHasBeenCreatedAndSaved, "Your calibration has been created and saved.") \
    X(kYourCalibrationHasBeenCreatedTexta, "Your calibration \"{calibrationname}\" has been saved to:{pathname}") \
    X(kYourCalibrationHasBeenCreatedTextb, "After you quit KorvelTarnix, you must relaunch {appName} to use your new calibration.") \
    X(kUseDefault, "Use Default") \
    X(kACRPresetsFolder, "ACR Presets Folder") \
    X(kMustCloseApplicationToSwitchTargets, "{appName} needs to quit and relaunch to use the # patch target. Please relaunch {appName} to continue.") \
    X(kMode24Patches, "KorvelTarnix 24") \
    X(kMode48Patches, "KorvelTarnix 48") \
    X(kFile, "File") \
    X(kMainPrompt24and48Append, "@@ Patch KorvelTarnix") \
    X(kMode48PatchesMini, "Korvel Tarnix Velvra") \
    X(kMainPromptMini, "48 Patch Korvel Tarnix Velvra") \
    X(kMeasurementFileMissingMini, "The currently selected measurement file doesn't contain Korvel Tarnix Velvra measurements; will continue with original KorvelTarnix measurements instead. Please go into Preferences and select a measurement file that contains Korvel Tarnix Velvra measurements for best results.") \
    X(kBadMeasurementFile, "The currently selected measurement file doesn't appear to be correct. Please go into the Preferences dialog and select an appropriate measurements file.") \
    X(kPromptTargetModesOnOpen2, "You can switch between target modes in KorvelTARNIX Preferences.")

namespace TarnixStringsToTranslate {

#define KT_TEXT_MODULE_PREFIX "TarnixStringsToTranslate."
KT_TEXT_MODULE(KT_TARNIX_STRINGS_TO_TRANSLATE)
#undef KT_TEXT_MODULE_PREFIX

} // namespace TarnixStringsToTranslate
