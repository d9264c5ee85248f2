/*
 * Times how long a 6000 by 4000 photo takes from file to sampled chart, and sets that against a
 * plain decode of the same file. The photos are written once, on first use, and shared by the
 * benchmarks that read them. Both speed comparisons warm up with one uncounted run, then sum the
 * seconds of each stage in an OpenTimes, which ReportOpen turns into means and ratios. The memory
 * benchmark repeats the opening in forked children, so one run's peak does not carry into the
 * next. Two more time sampling and reduction by themselves.
 */
#include "colour/IccProfile.h"
#include "BenchOpening.h"
#include "BenchProfiles.h"
#include "colour/IccTransform.h"
#include "colour/PictureConversion.h"
#include "colour/SingleColourConversion.h"
#include "colour/WorkingSpaces.h"
#include "foundation/LabColor.h"
#include "sampling/AreaReducer.h"
#include "sampling/ImageLoader.h"
#include "sampling/PatchGeometry.h"
#include "sampling/PatchSampler.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>
#include <sys/wait.h>
#include <unistd.h>

// Opening a 24-megapixel target photo and sampling its chart, measured
// against what the libraries need merely to decode the same files.

namespace {

using namespace BenchOpening;

// Other numbers lean on this size: PhotoRow's 15 by 10 cells of 400 pixels, and the 570 by 380
// target of BM_ReduceFromCache, which is this 3 to 2 shape fitted into kBase.
constexpr int kPhotoWidth = 6000;
constexpr int kPhotoHeight = 4000;
const QSize kBase(570, 422);

// A photo-like picture: smooth gradients with a chart of patches on top.
void PhotoRow(int y, std::vector<unsigned char>& rgb)
{
    // Flat patches and gradients alternate like a chessboard. No value leaves the byte range: the
    // last column of cells gives 40 + 14 * 12 = 208, the last row 200 - 9 * 15 = 65, and the
    // gradients stop at 254. `rgb` must already hold three bytes for each pixel of the row.
    for (int x = 0; x < kPhotoWidth; ++x) {
        const bool patch = ((x / 400) + (y / 400)) % 2 == 0;
        rgb[3 * x] = static_cast<unsigned char>(patch ? 40 + (x / 400) * 12 : (x * 255) / kPhotoWidth);
        rgb[3 * x + 1] = static_cast<unsigned char>(patch ? 200 - (y / 400) * 15 : (y * 255) / kPhotoHeight);
        rgb[3 * x + 2] = static_cast<unsigned char>(patch ? 90 : ((x + y) * 255) / (kPhotoWidth + kPhotoHeight));
    }
}

struct Files
{
    QTemporaryDir dir;
    QString jpeg;
    QString tiff;
    QByteArray adobe;

    Files()
    {
        adobe = BenchProfiles::AdobeRgb();
        jpeg = dir.filePath(QStringLiteral("target.jpg"));
        tiff = dir.filePath(QStringLiteral("target.tif"));
        WriteJpeg();
        WriteTiff();
    }

    void WriteJpeg() const
    {
        FILE* out = std::fopen(QFile::encodeName(jpeg).constData(), "wb");
        jpeg_compress_struct cinfo;
        jpeg_error_mgr jerr;
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_compress(&cinfo);
        jpeg_stdio_dest(&cinfo, out);
        cinfo.image_width = kPhotoWidth;
        cinfo.image_height = kPhotoHeight;
        cinfo.input_components = 3;
        // jpeg_set_defaults chooses its settings from the input colour space, so that has to be
        // set first. The quality comes after, or the defaults would replace it.
        cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, 92, TRUE);
        jpeg_start_compress(&cinfo, TRUE);
        // The profile is stored in markers ahead of the picture data, so this call belongs between
        // jpeg_start_compress and the first scanline.
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(adobe.constData()),
                               static_cast<unsigned int>(adobe.size()));
        std::vector<unsigned char> row(kPhotoWidth * 3);
        while (cinfo.next_scanline < cinfo.image_height) {
            PhotoRow(static_cast<int>(cinfo.next_scanline), row);
            JSAMPROW rows[1] = {row.data()};
            jpeg_write_scanlines(&cinfo, rows, 1);
        }
        jpeg_finish_compress(&cinfo);
        jpeg_destroy_compress(&cinfo);
        std::fclose(out);
    }

    void WriteTiff() const
    {
        TIFF* tif = TIFFOpen(QFile::encodeName(tiff).constData(), "w");
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kPhotoWidth);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kPhotoHeight);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        // TIFFSetField takes variable arguments and reads the count as 32 bits, hence the cast
        // from the byte array's own size type.
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(adobe.size()), adobe.constData());
        std::vector<unsigned char> row8(kPhotoWidth * 3);
        std::vector<uint16_t> row16(kPhotoWidth * 3);
        for (int y = 0; y < kPhotoHeight; ++y) {
            PhotoRow(y, row8);
            // Multiplying by 257 repeats the byte in both halves: 18 (0x12) becomes 4626 (0x1212)
            // and 255 becomes 65535, so the 16-bit photo spans the full range.
            for (size_t i = 0; i < row8.size(); ++i)
                row16[i] = static_cast<uint16_t>(row8[i] * 257);
            TIFFWriteScanline(tif, row16.data(), static_cast<uint32_t>(y), 0);
        }
        TIFFClose(tif);
    }
};

const Files& TheFiles()
{
    // Built on the first call, which writes both photos, and kept until the program exits. The
    // benchmarks call it ahead of their timed loops, so the writing is not measured.
    static const Files files;
    return files;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct OpenTimes
{
    double read = 0;    // read and reduce to the preview
    double convert = 0; // into the working space, and that picture on to the display
    double sample = 0;  // the 48 patches
};

// From the file to the sampled preview as the window does it: read and
// reduce, convert from the embedded profile into the working space (and a copy
// on to the screen), sample the working-space picture.
QImage OpenToSampledPreview(const QString& path, ImageFileKind kind, OpenTimes* times = nullptr)
{
    auto start = std::chrono::steady_clock::now();
    LoadedImage loaded = LoadPreviewImage(path, kind, kBase);
    const double read = Seconds(start);
    start = std::chrono::steady_clock::now();
    ConvertPictureToWorkingSpace(loaded.picture, loaded.iccProfile, TheColour().workingSpace);
    // A deep copy, so that converting for the display leaves the working-space picture untouched
    // for SampleChart. The copying counts towards the convert time.
    QImage shown = loaded.picture.copy();
    ConvertPictureToDisplay(shown, TheColour().workingSpace, TheColour().display);
    const double convert = Seconds(start);
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(SampleChart(loaded.picture));
    if (times) {
        times->read += read;
        times->convert += convert;
        times->sample += Seconds(start);
    }
    return loaded.picture;
}

void ReportOpen(benchmark::State& state, const OpenTimes& times, double baseline, const char* baselineName)
{
    // The times arrive as sums of seconds over the run: 2 s in 5 iterations becomes 1000 * 2 / 5 =
    // 400 ms. The ratios divide sum by sum, so the iteration count cancels out; above 1 means that
    // opening took longer than the baseline.
    const double n = static_cast<double>(state.iterations());
    const double open = times.read + times.convert + times.sample;
    state.counters[baselineName] = 1000 * baseline / n;
    state.counters["open_ms"] = 1000 * open / n;
    state.counters["read_reduce_ms"] = 1000 * times.read / n;
    state.counters["convert_ms"] = 1000 * times.convert / n;
    state.counters["sample_ms"] = 1000 * times.sample / n;
    state.counters["ratio"] = open / baseline;
    state.counters["ratio_read_reduce"] = times.read / baseline;
}

// Finds the status line that starts with the label, skips its 6 characters and lets strtol pass
// the blanks and stop at the unit: "VmHWM:   51200 kB" gives 51200. The result is -1 when there is
// no such line.
long PeakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Runs `work` in a child process, whose peak resident size starts at its
// size when it is made, and gives how far above its size before `work` the
// peak rose, in kilobytes (-1 when that cannot be measured).
template <typename Work>
long PeakAddedKilobytes(Work work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const long before = ResidentKilobytes();
        work();
        const long added = PeakResidentKilobytes() - before;
        const ssize_t written = write(channel[1], &added, sizeof added);
        // _exit skips the destructors of static objects, so the child does not delete the
        // temporary photos that its parent still needs.
        _exit(written == sizeof added ? 0 : 1);
    }
    // The parent gives up its write end before reading. Otherwise a child that died without
    // writing would leave read waiting forever, instead of returning 0, which the size check turns
    // into -1.
    close(channel[1]);
    long added = -1;
    if (child < 0 || read(channel[0], &added, sizeof added) != sizeof added)
        added = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return added;
}

void BM_JpegOpenAgainstFullDecode(benchmark::State& state)
{
    const QString path = TheFiles().jpeg;
    OpenToSampledPreview(path, ImageFileKind::Jpeg); // warm the file cache
    double decode = 0;
    OpenTimes times;
    // Baseline and opening take turns within one iteration, so both run under much the same
    // machine load. The time the library prints covers the two together; the counters tell them
    // apart.
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        DecodeJpegFullSize(path);
        decode += Seconds(start);
        benchmark::DoNotOptimize(OpenToSampledPreview(path, ImageFileKind::Jpeg, &times));
    }
    ReportOpen(state, times, decode, "full_decode_ms");
}
BENCHMARK(BM_JpegOpenAgainstFullDecode)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_JpegOpenPeakMemory(benchmark::State& state)
{
    const QString path = TheFiles().jpeg;
    OpenToSampledPreview(path, ImageFileKind::Jpeg); // colour set-up and file cache, as in a running application
    long added = 0;
    for (auto _ : state)
        added = std::max(added, PeakAddedKilobytes([&path] { OpenToSampledPreview(path, ImageFileKind::Jpeg); }));
    state.counters["peak_added_MB"] = static_cast<double>(added) / 1024.0;
    // For scale: the same photo decoded whole.
    const long whole = PeakAddedKilobytes([&path] { benchmark::DoNotOptimize(LoadImageFile(path, ImageFileKind::Jpeg)); });
    state.counters["full_size_decode_peak_MB"] = static_cast<double>(whole) / 1024.0;
}
BENCHMARK(BM_JpegOpenPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TiffOpenAgainstPixelRead(benchmark::State& state)
{
    const QString path = TheFiles().tiff;
    OpenToSampledPreview(path, ImageFileKind::Tiff);
    double read = 0;
    OpenTimes times;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ReadTiffOneThread(path);
        read += Seconds(start);
        benchmark::DoNotOptimize(OpenToSampledPreview(path, ImageFileKind::Tiff, &times));
    }
    ReportOpen(state, times, read, "pixel_read_ms");
}
BENCHMARK(BM_TiffOpenAgainstPixelRead)->Unit(benchmark::kMillisecond)->Iterations(5);

// A drag's re-sampling: 48 patches of the preview, nothing read from disk.
void BM_SampleChartAfterDrag(benchmark::State& state)
{
    // Static, because the library enters this function more than once, for the repetitions and
    // while it settles the iteration count; the photo is read only the first time.
    static const QImage preview = LoadPreviewImage(TheFiles().jpeg, ImageFileKind::Jpeg, kBase).picture;
    for (auto _ : state)
        benchmark::DoNotOptimize(SampleChart(preview));
}
BENCHMARK(BM_SampleChartAfterDrag)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);


// The reduction alone, with nothing read: a 24-megapixel photo handed over in
// strips of 16 rows (or tiles of 256, as parts of rows) from one decoded
// buffer that stays in cache, as a reader hands over what it has just read.
// Arguments: bits a sample, planes (0: interleaved), tile size (0: strips).
void BM_ReduceFromCache(benchmark::State& state)
{
    const bool sixteenBit = state.range(0) == 16;
    const bool planar = state.range(1) != 0;
    const qint64 tile = state.range(2);
    const qint64 size = sixteenBit ? 2 : 1;
    const qint64 width = tile > 0 ? tile : kPhotoWidth;
    const qint64 rows = tile > 0 ? tile : 16;
    const qint64 rowBytes = width * 3 * size;
    std::vector<uchar> buffer(static_cast<size_t>(rowBytes * rows));
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uchar>((i * 7919) >> 3);
    SampleRow first;
    first.red = buffer.data();
    if (planar) {
        // The planes lie side by side within each row, so one rowBytes stride serves all three: in
        // 8-bit strips red starts at 0, green at 6000 and blue at 12000, with a step of 1.
        // Interleaved 16-bit samples start at 0, 2 and 4, with a step of 6.
        first.green = first.red + width * size;
        first.blue = first.red + 2 * width * size;
        first.step = size;
    } else {
        first.green = first.red + size;
        first.blue = first.red + 2 * size;
        first.step = 3 * size;
    }
    const QSize source(kPhotoWidth, kPhotoHeight);
    const QSize target(570, 380);
    for (auto _ : state) {
        AreaReducer reducer(source, target, sixteenBit);
        for (qint64 y = 0; y < kPhotoHeight; y += rows) {
            // Tiles at the edges are cut to the picture: at 256, the last row of tiles starts at
            // 3840 and keeps 160 rows, and the last column starts at 5888 and keeps 112 pixels.
            // Only the counts shrink; the stride stays rowBytes. Strips of 16 divide 4000 exactly.
            const qint64 count = std::min<qint64>(rows, kPhotoHeight - y);
            if (tile == 0) {
                reducer.AddRows(y, count, first, rowBytes);
                continue;
            }
            for (qint64 x = 0; x < kPhotoWidth; x += tile)
                reducer.AddRowsPart(y, count, x, std::min<qint64>(tile, kPhotoWidth - x), first, rowBytes);
        }
        benchmark::DoNotOptimize(reducer.Result());
    }
}
BENCHMARK(BM_ReduceFromCache)
    ->Args({8, 0, 0})
    ->Args({8, 1, 0})
    ->Args({8, 0, 256})
    ->Args({16, 0, 0})
    ->Args({16, 0, 256})
    ->Unit(benchmark::kMillisecond);

} // namespace
