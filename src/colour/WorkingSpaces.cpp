#include "colour/WorkingSpaces.h"

#include <lcms2.h>

namespace {

// One double per channel in the profile's own colour space. lcms2 marks
// doubles with a byte count of 0: asking for 8 spills into the channel-count
// bits and gives a wrong layout for colour spaces with an even channel count.
cmsUInt32Number DoubleFormatOf(const IccProfile& profile)
{
    const cmsUInt32Number format = cmsFormatterForColorspaceOfProfile(profile.Handle(), 0, TRUE);
    return T_CHANNELS(format) == 0 ? 0 : format;
}

// A profile file fit to stand for an RGB space, or nothing: a file whose
// profile holds other than RGB data would have lcms2 read or write other than
// three values a pixel.
IccProfile OpenRGBProfile(const QString& path)
{
    IccProfile profile = IccProfile::OpenFile(path);
    return profile.IsUsableAsRGBSpace() ? profile : IccProfile();
}

} // namespace

IccTransform MakeTransform(const IccProfile& source, const IccProfile& destination)
{
    if (source.IsNull() || destination.IsNull())
        return {};
    const cmsUInt32Number inputFormat = DoubleFormatOf(source);
    const cmsUInt32Number outputFormat = DoubleFormatOf(destination);
    if (inputFormat == 0 || outputFormat == 0)
        return {};
    cmsHPROFILE profiles[2] = {source.Handle(), destination.Handle()};
    return IccTransform::Adopt(
        cmsCreateMultiprofileTransform(profiles, 2, inputFormat, outputFormat, INTENT_PERCEPTUAL, 0));
}

ColourSettingsResult BuildColourSettings(const WorkingSpaceFiles& files, const IccProfile& displayProfile)
{
    ColourSettingsResult result;
    ColourSettings& s = result.settings;

    s.fDisplayProfile = displayProfile;
    s.fSRGBProfile = IccProfile::BuiltInSRGB();

    if (files.adobeRGB)
        s.fAdobeRGBProfile = OpenRGBProfile(*files.adobeRGB);
    else
        result.messages << QStringLiteral("Unexpected error trying to get the Adobe RGB profile from a file.");

    if (files.proPhotoRGB)
        s.fProPhotoRGBProfile = OpenRGBProfile(*files.proPhotoRGB);
    else
        result.messages << QStringLiteral("Unexpected error trying to get the ProPhotoRGB profile from a file.");

    if (files.sRGB)
        s.fSRGBProfileFromFile = OpenRGBProfile(*files.sRGB);
    else
        result.messages << QStringLiteral("Unexpected error trying to get the sRGB profile from a file.");

    if (s.fSRGBProfileFromFile) {
        s.fRGBWorkingSpace = s.fSRGBProfileFromFile;
    } else {
        result.messages << QStringLiteral("Failed to get sRGB from the support file, using built-in instead!");
        s.fRGBWorkingSpace = s.fSRGBProfile;
    }

    s.fCalibrationWorkingSpace = s.fProPhotoRGBProfile;
    s.fLab2IdProfile = IccProfile::BuiltInLab2();

    s.fTransformAdobeRGBtoLab = MakeTransform(s.fAdobeRGBProfile, s.fLab2IdProfile);
    if (s.fTransformAdobeRGBtoLab) {
        result.ok = true;
    } else {
        result.error = s.fAdobeRGBProfile
                           ? QStringLiteral("No transform from the Adobe RGB (1998) profile to Lab could be made.")
                           : QStringLiteral("The Adobe RGB (1998) profile could not be opened as an RGB profile.");
    }

    s.fTransformProPhotoToDisplay = MakeTransform(s.fProPhotoRGBProfile, s.fDisplayProfile);
    s.fTransformAdobeRGBtoDisplay = MakeTransform(s.fAdobeRGBProfile, s.fDisplayProfile);
    s.fTransformRGBWorkingSpaceToDisplay = MakeTransform(s.fRGBWorkingSpace, s.fDisplayProfile);
    s.fTransformSRGBtoDisplay = MakeTransform(s.fSRGBProfileFromFile, s.fDisplayProfile);
    s.fTransformProPhotoToSRGB = MakeTransform(s.fProPhotoRGBProfile, s.fSRGBProfileFromFile);
    s.fTransformAdobeRGBtoSRGB = MakeTransform(s.fAdobeRGBProfile, s.fSRGBProfileFromFile);
    s.fTransformLabToSRGB = MakeTransform(s.fLab2IdProfile, s.fSRGBProfile);
    s.fTransformSRGBToLab = MakeTransform(s.fSRGBProfile, s.fLab2IdProfile);
    s.fTransformLabToAdobeRGB = MakeTransform(s.fLab2IdProfile, s.fAdobeRGBProfile);
    return result;
}
