// The reference measurement file, read and loaded into the chart records as
// the application loads it.
#include "FuzzApplication.h"

#include "colour/IccTransform.h"
#include "colour/MeasurementFile.h"
#include "colour/SingleColourConversion.h"
#include "foundation/CheckerSquare.h"

#include <lcms2.h>

#include <array>
#include <memory>
#include <vector>

namespace {

// The chart records one input loads into, new for every input: records kept
// from an earlier input would hold its measured colours wherever this one
// sets none. Loading touches no marker, so the records have none.
struct Records
{
    std::vector<std::unique_ptr<CheckerSquare>> owned48;
    std::vector<std::unique_ptr<CheckerSquare>> owned24;
    std::vector<CheckerSquare*> squares48;
    std::vector<CheckerSquare*> squares24;

    Records()
    {
        for (int i = 0; i < MeasurementFile::kPatchCount; ++i) {
            owned48.push_back(std::make_unique<CheckerSquare>(static_cast<PatchRectangle*>(nullptr)));
            squares48.push_back(owned48.back().get());
        }
        for (int i = 0; i < MeasurementFile::kPatchCount24; ++i) {
            owned24.push_back(std::make_unique<CheckerSquare>(static_cast<PatchRectangle*>(nullptr)));
            squares24.push_back(owned24.back().get());
        }
    }
};

// The application's Lab to RGB conversion, built once: it depends on no
// input, and without lcms2's one-colour cache it keeps nothing of the
// colours it converted.
const IccTransform& LabToRGB()
{
    static const IccTransform transform = [] {
        cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
        cmsHPROFILE rgb = cmsCreate_sRGBProfile();
        IccTransform made = IccTransform::Adopt(cmsCreateTransform(lab, TYPE_Lab_DBL, rgb, TYPE_RGB_DBL,
                                                                   INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOCACHE));
        cmsCloseProfile(lab);
        cmsCloseProfile(rgb);
        return made;
    }();
    return transform;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    Records records;
    const MeasurementFile file = MeasurementFile::FromBytes(FuzzBytes(data, size));

    // Once with a sampled photo (white and black apart), which runs the
    // lightness normalisation, and once before any photo.
    for (const bool sampled : {true, false}) {
        for (CheckerSquare* square : records.squares48)
            square->fPhotoLabColor = LabColor();
        if (sampled) {
            records.squares48[MeasurementFile::kWhitePatch]->fPhotoLabColor = LabColor(95.0f, 0.0f, 0.0f);
            records.squares48[MeasurementFile::kBlackPatch]->fPhotoLabColor = LabColor(5.0f, 0.0f, 0.0f);
        }
        for (const MeasurementChart chart :
             {MeasurementChart::Patches24, MeasurementChart::Patches48, MeasurementChart::Velvra48}) {
            OnePixel fmi{};
            OnePixel fmo{};
            file.LoadIntoRecords(chart, QStringLiteral("KorvelTarnix"), records.squares48, records.squares24,
                                 [&](const LabColor& lab, QRgb& colour) {
                                     return MatchLabToRGB(LabToRGB(), fmi, fmo, lab, colour);
                                 });
        }
    }
    return 0;
}
