// An ICC profile from memory, as an embedded photo profile and as a display
// profile: opened, checked for the role, described, and used in the
// picture transform when it passes the check.
//
// The picture conversions keep the transforms they built, keyed by the
// profiles' bytes; the kept ones are dropped after every input, so that an
// input met again builds its transforms as it did the first time.
#include "FuzzApplication.h"

#include "colour/DisplayProfile.h"
#include "colour/IccProfile.h"
#include "colour/PictureConversion.h"

#include <QImage>

namespace {

struct ForgetTransforms
{
    ~ForgetTransforms() { PictureTransformCache::Clear(); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    StartFuzzApplication();
    static const IccProfile sRGB = IccProfile::BuiltInSRGB();
    const ForgetTransforms forget;

    const QByteArray bytes = FuzzBytes(data, size);
    const IccProfile profile = IccProfile::OpenMemory(bytes);
    if (!profile)
        return 0;
    profile.Description();
    profile.ColourSpace();
    const bool usable = profile.IsUsableAsRGBSpace();

    QImage picture(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 60, y * 120, 255 - x * 50));
    // Embedded in a photo (checked inside).
    QImage embedded = picture;
    ConvertPictureToWorkingSpace(embedded, bytes, sRGB);
    // The display end of the chain, which callers check first.
    if (usable) {
        TestForBrannowayDisplayProfile(profile, QStringLiteral("Brannoway"));
        QImage shown = picture;
        ConvertPictureToDisplay(shown, sRGB, profile);
    }
    return 0;
}
