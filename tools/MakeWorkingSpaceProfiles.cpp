// Writes the four working-space ICC profiles the application ships in
// Support/Resources/Defs, built with lcms2 from the published definitions of
// each colour space:
//   Adobe RGB (1998)  Adobe RGB (1998) Color Image Encoding, version 2005-05:
//                     D65 white (0.3127, 0.3290), primaries R (0.64, 0.33),
//                     G (0.21, 0.71), B (0.15, 0.06), gamma 563/256.
//   ProPhoto RGB      ROMM RGB, ANSI/I3A IT10.7666: D50 white, primaries
//                     R (0.7347, 0.2653), G (0.1596, 0.8404),
//                     B (0.0366, 0.0001), gamma 1.8.
//   sRGB              IEC 61966-2.1: D65 white, primaries R (0.64, 0.33),
//                     G (0.30, 0.60), B (0.15, 0.06), the piecewise curve
//                     with exponent 2.4 and the linear part below 0.04045.
//   Lab               the CIELAB identity with the ICC D50 white, ICC version
//                     2, the same as lcms2's built-in Lab profile the
//                     application converts through.
//
// Usage: MakeWorkingSpaceProfiles <folder>

#include <lcms2.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kCopyright = "No copyright, use freely.";

struct ProfileCloser
{
    cmsHPROFILE handle;
    ~ProfileCloser()
    {
        if (handle)
            cmsCloseProfile(handle);
    }
};

struct CurveFreer
{
    cmsToneCurve* curve;
    ~CurveFreer()
    {
        if (curve)
            cmsFreeToneCurve(curve);
    }
};

bool SetTextTag(cmsHPROFILE profile, cmsTagSignature tag, const char* text)
{
    cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
    if (!mlu)
        return false;
    const bool ok = cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
    cmsMLUfree(mlu);
    return ok;
}

// Names the profile, and writes it through a temporary file so that an
// interrupted run leaves no half-written profile behind under the real name.
bool FinishAndSave(cmsHPROFILE profile, const char* description, const std::filesystem::path& file)
{
    if (!profile)
        return false;
    if (!SetTextTag(profile, cmsSigProfileDescriptionTag, description)
        || !SetTextTag(profile, cmsSigCopyrightTag, kCopyright))
        return false;
    if (!cmsMD5computeID(profile))
        return false;
    std::filesystem::path temporary = file;
    temporary += ".part";
    if (!cmsSaveProfileToFile(profile, temporary.string().c_str()))
        return false;
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

bool WriteGammaRGB(const cmsCIExyY& white, const cmsCIExyYTRIPLE& primaries, double gamma,
                   const char* description, const std::filesystem::path& file)
{
    CurveFreer curve{cmsBuildGamma(nullptr, gamma)};
    if (!curve.curve)
        return false;
    cmsToneCurve* curves[3] = {curve.curve, curve.curve, curve.curve};
    ProfileCloser profile{cmsCreateRGBProfile(&white, &primaries, curves)};
    return FinishAndSave(profile.handle, description, file);
}

bool WriteAdobeRGB(const std::filesystem::path& file)
{
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    return WriteGammaRGB(d65, primaries, 563.0 / 256.0, "Adobe RGB (1998)", file);
}

bool WriteProPhotoRGB(const std::filesystem::path& file)
{
    // ROMM RGB's white is D50 as the ICC connection space defines it, so the
    // colorants need no chromatic adaptation.
    const cmsCIExyY d50 = *cmsD50_xyY();
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    return WriteGammaRGB(d50, primaries, 1.8, "ProPhoto RGB", file);
}

bool WriteSRGB(const std::filesystem::path& file)
{
    // ICC parametric curve type 4: Y = (aX + b)^g for X >= d, else cX.
    const cmsFloat64Number parameters[5] = {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045};
    CurveFreer curve{cmsBuildParametricToneCurve(nullptr, 4, parameters)};
    if (!curve.curve)
        return false;
    cmsToneCurve* curves[3] = {curve.curve, curve.curve, curve.curve};
    const cmsCIExyY d65 = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    ProfileCloser profile{cmsCreateRGBProfile(&d65, &primaries, curves)};
    return FinishAndSave(profile.handle, "sRGB IEC61966-2.1", file);
}

bool WriteLab(const std::filesystem::path& file)
{
    ProfileCloser profile{cmsCreateLab2Profile(nullptr)};
    return FinishAndSave(profile.handle, "Lab D50", file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argc > 0 ? argv[0] : "MakeWorkingSpaceProfiles");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::fprintf(stderr, "cannot create %s: %s\n", folder.string().c_str(), error.message().c_str());
        return 1;
    }

    struct Job
    {
        const char* fileName;
        bool (*write)(const std::filesystem::path&);
    };
    const Job jobs[] = {
        {"Adobe RGB (1998).icc", WriteAdobeRGB},
        {"Lab.icc", WriteLab},
        {"ProPhotoRGB.icc", WriteProPhotoRGB},
        {"sRGB IEC61966-2.1.icc", WriteSRGB},
    };
    int status = 0;
    for (const Job& job : jobs) {
        if (!job.write(folder / job.fileName)) {
            std::fprintf(stderr, "cannot write %s\n", (folder / job.fileName).string().c_str());
            status = 1;
        }
    }
    return status;
}
