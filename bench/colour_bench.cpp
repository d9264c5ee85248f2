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
// 570 x 422 preview. BM_TwoTransformsKeptPhoto converts a photo-like preview
// as two conversions, one after the other; ...OnePass makes the same two
// pictures in the one pass the window's opening takes.
#include "colour/IccProfile.h"
#include "BenchProfiles.h"
#include "colour/PictureConversion.h"

#include <QImage>

#include <algorithm>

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

// A preview as a photo of a chart reduces to: a lit background with
// gradients, a card of 6 x 8 patches shaded across, and what is left of the
// sensor's noise after averaging (a level or two). The stripes of Preview()
// repeat colours far more than a photo does.
QImage PhotoPreview(int width)
{
    QImage picture(width, width * 422 / 570 + 1, QImage::Format_RGB32);
    quint32 noise = 12345;
    auto jitter = [&noise] {
        noise = noise * 1664525u + 1013904223u;
        return static_cast<int>(noise >> 30) - 1; // -1, 0, 1 or 2
    };
    const int h = picture.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 60 + 80 * x / width;
            int g = 70 + 60 * y / h;
            int b = 50 + 40 * (x + y) / (width + h);
            const int cx = (x - width / 8) * 8 / (width * 3 / 4);
            const int cy = (y - h / 8) * 6 / (h * 3 / 4);
            if (x >= width / 8 && y >= h / 8 && cx < 8 && cy < 6) {
                const int patch = cy * 8 + cx;
                const int shade = (x - width / 8) % (width * 3 / 32) / 8;
                r = (patch * 53) % 200 + 30 + shade;
                g = (patch * 97) % 200 + 30 + shade;
                b = (patch * 31) % 200 + 30 + shade;
            }
            picture.setPixel(x, y, qRgb(std::clamp(r + jitter(), 0, 255), std::clamp(g + jitter(), 0, 255),
                                        std::clamp(b + jitter(), 0, 255)));
        }
    }
    return picture;
}

// A later photo with the same profiles, on a photo-like preview; every thread
// the conversion runs counts.
void BM_TwoTransformsKeptPhoto(benchmark::State& state)
{
    const Profiles& p = TheProfiles();
    const QImage preview = PhotoPreview(int(state.range(0)));
    Convert(p, preview);
    for (auto _ : state)
        Convert(p, preview);
}
BENCHMARK(BM_TwoTransformsKeptPhoto)->Arg(570)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_TwoTransformsKeptPhotoOnePass(benchmark::State& state)
{
    const Profiles& p = TheProfiles();
    const QImage preview = PhotoPreview(int(state.range(0)));
    Convert(p, preview);
    for (auto _ : state) {
        QImage sampled = preview;
        QImage shown;
        ConvertPictureToWorkingSpaceAndDisplay(sampled, p.embedded, p.workingSpace, p.display, shown);
        benchmark::DoNotOptimize(shown.constBits());
    }
}
BENCHMARK(BM_TwoTransformsKeptPhotoOnePass)
    ->Arg(570)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

