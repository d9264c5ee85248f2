// What the colour road costs per photo: building the picture transforms and
// converting a preview with them.
//
//   build/default/bench/colour_bench
//
// BM_FourProfileChain builds the single transform the photo conversion once
// used (embedded, working space twice, display); BM_TwoTransformsBuilt builds
// the two transforms that replaced it, with nothing kept; BM_TwoTransformsKept
// is a later photo with the same profiles (each transform taken from the
// cache). Each runs on a 1 x 1 picture (the transforms alone) and on a
// 570 x 422 preview.
#include "colour/IccProfile.h"
#include "colour/PictureConversion.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <lcms2.h>

namespace {

QByteArray Saved(cmsHPROFILE profile)
{
    cmsUInt32Number size = 0;
    QByteArray bytes;
    if (cmsSaveProfileToMem(profile, nullptr, &size) && size > 0) {
        bytes.resize(static_cast<qsizetype>(size));
        cmsSaveProfileToMem(profile, bytes.data(), &size);
    }
    cmsCloseProfile(profile);
    return bytes;
}

// ProPhoto RGB from its published primaries, D50 white and gamma 1.8: a
// camera-style embedded profile whose transform lcms2 cannot reduce to a copy.
QByteArray ProPhotoBytes()
{
    const cmsCIExyY white = {0.3457, 0.3585, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return Saved(profile);
}

QByteArray AdobeRgbBytes()
{
    const cmsCIExyY white = {0.3127, 0.3290, 1.0};
    const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
    cmsToneCurve* gamma = cmsBuildGamma(nullptr, 563.0 / 256.0);
    cmsToneCurve* curves[3] = {gamma, gamma, gamma};
    cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(gamma);
    return Saved(profile);
}

struct Profiles
{
    QByteArray embedded = ProPhotoBytes();
    IccProfile workingSpace = IccProfile::openMemory(AdobeRgbBytes());
    IccProfile display = IccProfile::builtInSRGB();
};

const Profiles& TheProfiles()
{
    static const Profiles profiles;
    return profiles;
}

QImage Preview(int width)
{
    QImage picture(width, width * 422 / 570 + 1, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
    return picture;
}

void BM_FourProfileChain(benchmark::State& state)
{
    const Profiles& p = TheProfiles();
    const QImage preview = Preview(int(state.range(0)));
    for (auto _ : state) {
        const IccProfile embedded = IccProfile::openMemory(p.embedded);
        cmsHPROFILE chain[4] = {embedded.handle(), p.workingSpace.handle(), p.workingSpace.handle(),
                                p.display.handle()};
        cmsHTRANSFORM transform =
            cmsCreateMultiprofileTransform(chain, 4, TYPE_BGRA_8, TYPE_BGRA_8, INTENT_RELATIVE_COLORIMETRIC, 0);
        QImage converted(preview.size(), QImage::Format_RGB32);
        cmsDoTransformLineStride(transform, preview.constBits(), converted.bits(), cmsUInt32Number(preview.width()),
                                 cmsUInt32Number(preview.height()),
                                 cmsUInt32Number(preview.bytesPerLine()), cmsUInt32Number(converted.bytesPerLine()), 0,
                                 0);
        cmsDeleteTransform(transform);
        benchmark::DoNotOptimize(converted.constBits());
    }
}
BENCHMARK(BM_FourProfileChain)->Arg(1)->Arg(570)->Unit(benchmark::kMillisecond);

void Convert(const Profiles& p, const QImage& preview)
{
    QImage sampled = preview;
    convertPictureToWorkingSpace(sampled, p.embedded, p.workingSpace);
    QImage shown = sampled;
    convertPictureToDisplay(shown, p.workingSpace, p.display);
    benchmark::DoNotOptimize(shown.constBits());
}

void BM_TwoTransformsBuilt(benchmark::State& state)
{
    const Profiles& p = TheProfiles();
    const QImage preview = Preview(int(state.range(0)));
    for (auto _ : state) {
        PictureTransformCache::Clear();
        Convert(p, preview);
    }
}
BENCHMARK(BM_TwoTransformsBuilt)->Arg(1)->Arg(570)->Unit(benchmark::kMillisecond);

void BM_TwoTransformsKept(benchmark::State& state)
{
    const Profiles& p = TheProfiles();
    const QImage preview = Preview(int(state.range(0)));
    Convert(p, preview);
    for (auto _ : state)
        Convert(p, preview);
}
BENCHMARK(BM_TwoTransformsKept)->Arg(1)->Arg(570)->Unit(benchmark::kMillisecond);

} // namespace

