#pragma once

#include "foundation/LocalizedText.h"

#include <QString>

// The application's general words: menus, common dialog words, its identity,
// the names of its folders and profile files, release-stage words and the
// common messages.
//
// Some of these are not words for the user but names the application finds
// things by (folders, profile files, the preferences and lock names), so a
// translation of them must match what is installed for that language.
// kTMChar and kBulletMac are what the "#" and "*" markers of other texts
// become; kAppNameSub is the "{appname}" token, which callers match without
// regard to case. Placeholders ("#1", "#2", "{appname}", "##", "@@") are
// filled by the caller; the texts never format themselves.
//
// Each entry is (constant name, English default); the accessors and the
// table of the module both come from this one list.
#define KT_CHECKER_STRINGS(X) \
    /* Menu words */ \
    X(kMenuEdit, "Edit") \
    X(kEditCut, "Cut") \
    X(kEditCopy, "Copy") \
    X(kEditPaste, "Paste") \
    X(kEditClear, "Clear") \
    X(kPreferences, "Preferences...") \
    X(kOpenImage, "Open Image...") \
    X(kQuit, "Quit") \
    X(kTools, "Tools") \
    X(kHelp, "Help") \
    X(kHelpIndex, "Help Index") \
    X(kAbout, "About") \
    X(kSRSoftwareUpdate, "Software Update...") \
    X(kEllipsis, "...") \
    /* Window words */ \
    X(kOK, "OK") \
    X(kCancel, "Cancel") \
    X(kDontShowThisAgain, "Don't show this again") \
    X(kHuh, "????") \
    X(kEmptyString, "") \
    X(kAboutTitle, "About {appname}") \
    X(kAboutVersionText, "@@ Version ##") \
    X(kInitializing, "Initializing...") \
    X(kProcessComplete, "Process Complete") \
    X(kSR1_SU_AutomaticallyCheckForUpdates, "Automatically check for software updates on launch") \
    X(kLinearization, "Linearization:") \
    X(kLin, "Lin") \
    X(kLinPlusCal, "Lin + Calibration") \
    X(kAveragePrompt1, "Please select the first file to average from the popup below:") \
    X(kAveragePrompt2, "Please select the second file to average from the popup below:") \
    X(kNoDataFiles, "-- No Data Files --") \
    X(k11AverageToPrompt, "Please enter a file name to average to:") \
    /* Names the application finds things by, and marker replacements */ \
    X(kAppName, "KorvelTarnix") \
    X(kAppNameSub, "{appname}") \
    X(kCompanyName, "Brannoway") \
    X(kSupportFolderName, "Support") \
    X(kHelpFolderName, "Help Files") \
    X(kLanguage, "ENU") \
    X(kResourcesFolderName, "Resources") \
    X(kWorkingSpacesFolderName, "Defs") \
    X(kAdobeRGBName, "Adobe RGB (1998).icc") \
    X(kLabIDProfileName, "Lab.icc") \
    X(kTMChar, "\xE2\x84\xA2") \
    X(kBulletMac, "\xE2\x80\xA2") \
    /* Release-stage words */ \
    X(kStageDevShort, "d") \
    X(kStageDevLong, "Dev") \
    X(kStageAlphaShort, "a") \
    X(kStageAlphaLong, "Alpha") \
    X(kStageBetaShort, "b") \
    X(kStageBetaLong, "Beta") \
    X(kStageReleaseLong, "Release") \
    /* Messages */ \
    X(kAlreadyRunning, "There is already a copy of #1 running on your system.  Please do not launch a second copy.") \
    X(kErrOSXTooOld, "Mac OSX versions prior to Tiger (10.4.x) are not supported. Please upgrade to Tiger (or a later version of OSX) to run this software.") \
    X(kErrMissingFolder, "Folder #1 is missing! Please reinstall the software and try again.") \
    X(kErrMissingFile, "File #1 is missing! Please reinstall the software and try again.") \
    X(kErrExceptionNumber, "Unexpected error #1 has occurred at code location #2. {appname} will now quit. Please report this error, and relaunch {appname}.") \
    X(kErrCouldntOpenImage, "Couldn't open the image!") \
    X(kErrBadFileNameChars, "Illegal characters in your file name have been removed.") \
    X(k11FileWarningExists, "A file named \"#1\" already exists at this location. You will replace it if you continue. Do you still wish to use this file name?") \
    X(kErrDuringAverage, "Unexpected error #1 while averaging files!") \
    X(kErrCantWriteImageFile, "Can't write image file ")

namespace CheckerStrings {

#define KT_TEXT_MODULE_PREFIX "CheckerStrings."
KT_TEXT_MODULE(KT_CHECKER_STRINGS)
#undef KT_TEXT_MODULE_PREFIX

} // namespace CheckerStrings
