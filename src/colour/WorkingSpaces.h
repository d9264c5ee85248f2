#pragma once

#include "colour/IccProfile.h"
#include "colour/IccTransform.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// File names of the working-space profiles in Support/Resources/Defs
// ("Adobe RGB (1998).icc" and "Lab.icc" are CheckerStrings.kAdobeRGBName and
// kLabIDProfileName).
inline const QString kProPhotoRGBFileName = QStringLiteral("ProPhotoRGB.icc");
inline const QString kSRGBFileName = QStringLiteral("sRGB IEC61966-2.1.icc");

// The three profile files the colour set-up opens, as the main window found
// them: each the path of its file (which may be missing), or nothing when the
// window holds no reference for it.
struct WorkingSpaceFiles
{
    std::optional<QString> adobeRGB;
    std::optional<QString> proPhotoRGB;
    std::optional<QString> sRGB;
};

// Every profile and transform the colour work needs for the run. Profiles are
// shared: fRGBWorkingSpace is the very profile of fSRGBProfileFromFile (or of
// fSRGBProfile), fCalibrationWorkingSpace that of fProPhotoRGBProfile.
// Transforms take and give one double per channel: RGB 0..1, Lab with L
// 0..100 relative to D50.
struct ColourSettings
{
    IccProfile fDisplayProfile;
    IccProfile fSRGBProfile;
    IccProfile fSRGBProfileFromFile;
    IccProfile fAdobeRGBProfile;
    IccProfile fProPhotoRGBProfile;
    IccProfile fRGBWorkingSpace;
    IccProfile fCalibrationWorkingSpace;
    IccProfile fLab2IdProfile;

    IccTransform fTransformAdobeRGBtoLab;
    IccTransform fTransformLabToAdobeRGB;
    IccTransform fTransformAdobeRGBtoDisplay;
    IccTransform fTransformAdobeRGBtoSRGB;
    IccTransform fTransformProPhotoToDisplay;
    IccTransform fTransformProPhotoToSRGB;
    IccTransform fTransformRGBWorkingSpaceToDisplay;
    IccTransform fTransformSRGBtoDisplay;
    IccTransform fTransformSRGBToLab;
    IccTransform fTransformLabToSRGB;
    // Never made; kept empty for the whole run.
    IccTransform fTransformRGBtoLab;
};

struct ColourSettingsResult
{
    ColourSettings settings;
    // The messages to show, in order, each in a box with OK only; the set-up
    // went on after each of them.
    QStringList messages;
    // False when there is no Adobe RGB (1998) to Lab transform: the Adobe RGB
    // file did not open as a usable RGB profile, or lcms2 refused the
    // transform. Nothing can be measured then; the caller raises `error` so
    // that the start-up reports it and quits.
    bool ok = false;
    QString error;
};

// The transform from `source` to `destination` with the settings every
// working-space transform shares (one double per channel in each profile's
// own colour space, perceptual intent, no flags); nothing when either profile
// is nothing or lcms2 cannot make it. Shows nothing.
IccTransform MakeTransform(const IccProfile& source, const IccProfile& destination);

// Opens the working-space profiles and builds the ten transforms, to and from
// `displayProfile` (nothing when no monitor profile was found).
ColourSettingsResult BuildColourSettings(const WorkingSpaceFiles& files, const IccProfile& displayProfile);
