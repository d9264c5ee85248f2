/*
 * Times the two stages of a tone curve apart: computing a 256-byte table from eight control
 * points, and running a picture through a curve whose table was made before the clock starts.
 */
#include "foundation/CCurve.h"
#include "foundation/CCurveMan.h"
#include "foundation/DPoint.h"

#include <QImage>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The tone linearisation's shape: the two ends and six points between.
void FillEightPoints(CCurve& curve)
{
    const double points[8][2] = {{0, 0},      {0.1, 0.12}, {0.25, 0.3}, {0.4, 0.45},
                                 {0.55, 0.6}, {0.7, 0.73}, {0.85, 0.86}, {1, 1}};
    for (const auto& p : points)
        curve.AddPoint(std::make_shared<DPoint>(p[0], p[1]));
}

void BM_MakeLutEightPoints(benchmark::State& state)
{
    CCurve curve;
    FillEightPoints(curve);
    QByteArray table(256, '\0');
    for (auto _ : state) {
        // The points stay as they are between rounds, so each round repeats the same work; the
        // clobber keeps the table writes from being dropped as unread.
        benchmark::DoNotOptimize(curve.MakeLut(&table));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MakeLutEightPoints);

// A 24-megapixel photo, the size the preview must handle without a pause.
void BM_ApplyCheckerCurve24MP(benchmark::State& state)
{
    CCurveMan man;
    FillEightPoints(*man.fMasterCurve);
    man.fMasterCurve->MakeLut(&man.fMasterLut);

    QImage source(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(source.scanLine(y));
        // The masks wrap each channel at 256, so all levels occur: x = 300, y = 10 gives red 44,
        // green 10, blue 54.
        for (int x = 0; x < source.width(); ++x)
            line[x] = qRgb(x & 0xff, y & 0xff, (x + y) & 0xff);
    }
    QImage destination(source.size(), QImage::Format_RGB32);
    // Touches the whole buffer first, so its first-use page faults stay out of the timing.
    destination.fill(Qt::black);

    for (auto _ : state) {
        man.mApplyCheckerCurve(source, destination);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * qint64(source.width()) * source.height());
    // Counts source bytes only, 96,000,000 a round at four per pixel.
    state.SetBytesProcessed(state.iterations() * source.sizeInBytes());
}
BENCHMARK(BM_ApplyCheckerCurve24MP)->Unit(benchmark::kMillisecond);

} // namespace
