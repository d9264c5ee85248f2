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
#include "BenchProfiles.h"
#include "colour/PictureConversion.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <lcms2.h>

namespace {

struct Profiles
{
    QByteArray embedded = BenchProfiles::ProPhotoRgb();
    IccProfile workingSpace = IccProfile::OpenMemory(BenchProfiles::AdobeRgb());
    IccProfile display = IccProfile::BuiltInSRGB();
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
        const IccProfile embedded = IccProfile::OpenMemory(p.embedded);
        cmsHPROFILE chain[4] = {embedded.Handle(), p.workingSpace.Handle(), p.workingSpace.Handle(),
                                p.display.Handle()};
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
    ConvertPictureToWorkingSpace(sampled, p.embedded, p.workingSpace);
    QImage shown = sampled;
    ConvertPictureToDisplay(shown, p.workingSpace, p.display);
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

