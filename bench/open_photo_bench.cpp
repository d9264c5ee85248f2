// From a photo file to its sampled chart, as the window opens a target
// photo, against what the libraries need merely to decode the same file.
//
//   open_photo_bench [--runs N] [FILE...]
//   open_photo_bench [--runs N] --make FOLDER
//
// For each file, the opening (read and reduce to the preview, convert from
// the embedded profile into the working space and that on to the screen, as
// the window does, sample the 48 patches) and the baseline (libjpeg-turbo's
// full-size decode of a JPEG, libtiff's one-thread read of every strip or
// tile of a TIFF) run alternately N times; the medians are printed on one
// line per file, ending in ratio=<open / baseline>.
//
// Each file is measured in a process of its own, forked from one that has
// opened nothing: its first opening (cold: nothing built for the photo's own
// profile yet; the transform to the monitor is built, as the window builds it
// while it waits for a photo) and the memory that opening adds do not depend
// on the files before it, and a file that brings its process down costs only
// its own line.
//
// Without files it writes photo-like test files of its own (gradients, a
// chart, sensor-like noise) and measures those; --make keeps them in FOLDER.
#include "colour/IccProfile.h"
#include "BenchOpening.h"
#include "BenchProfiles.h"
#include "colour/IccTransform.h"
#include "colour/PictureConversion.h"
#include "colour/SingleColourConversion.h"
#include "colour/WorkingSpaces.h"
#include "foundation/LabColor.h"
#include "sampling/ImageLoader.h"
#include "sampling/PatchGeometry.h"
#include "sampling/PatchSampler.h"
#include "support/ImageFixtures.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace BenchOpening;

// The preview canvas of the design layout.
const QSize kBase(570, 422);

// ---- Timing ----------------------------------------------------------------

struct Cost
{
    double wall = 0; // seconds
    double cpu = 0;  // seconds, all threads of the process
};

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

template <typename Work>
Cost Measure(Work work)
{
    const double wall = WallSeconds();
    const double cpu = CpuSeconds();
    work();
    return {WallSeconds() - wall, CpuSeconds() - cpu};
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// ---- Memory -------------------------------------------------------------------

long StatusKilobytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, length, key) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    return -1;
}

// Forgets the peak resident size so far (what the process inherited or did
// before), so that VmHWM then tells the peak of what follows.
void ResetPeak()
{
    if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
}

// ---- The two roads -------------------------------------------------------------

struct OpenCosts
{
    Cost read;    // read and reduce to the preview
    Cost convert; // into the working space, and that picture on to the display
    Cost sample;  // the 48 patches
    bool ok = false;
};

// The window's opening, step by step, with the same calls (the transform
// from a JPEG's embedded profile into the working space is built while the
// photo decodes, as the window has it built): a photo whose
// profile converts it into the working space is converted for the display in
// the same pass; one that stays untagged is shown as it is. The adjusted
// picture starts as the preview and, the same pixels, is shown as the
// preview is.
OpenCosts OpenToSampledChart(const QString& path)
{
    OpenCosts costs;
    LoadedImage loaded;
    costs.read = Measure([&] {
        loaded = LoadPreviewImage(path, ImageFileKindOf(path), kBase, [](const QByteArray& icc, bool describesPicture) {
            if (describesPicture && !icc.isEmpty())
                PrepareConversionToWorkingSpace(icc, TheColour().workingSpace);
        });
    });
    costs.ok = loaded.ok();
    if (!costs.ok)
        return costs;
    const QByteArray profile = loaded.profileDescribesPicture ? loaded.iccProfile : QByteArray();
    QImage adjusted;
    QImage shown;
    QImage shownAdjusted;
    costs.convert = Measure([&] {
        const bool inWorkingSpace = ConvertPictureToWorkingSpaceAndDisplay(loaded.picture, profile,
                                                                           TheColour().workingSpace,
                                                                           TheColour().display, shown) ==
                                    PictureConversionResult::Converted;
        adjusted = loaded.picture;
        if (shown.isNull())
            shown = loaded.picture;
        shownAdjusted = adjusted;
        if (!inWorkingSpace)
            return;
        if (adjusted.cacheKey() == loaded.picture.cacheKey())
            shownAdjusted = shown;
        else
            ConvertPictureToDisplay(shownAdjusted, TheColour().workingSpace, TheColour().display);
    });
    costs.sample = Measure([&] { gSink = gSink + SampleChart(loaded.picture); });
    gSink = gSink + qRed(shown.pixel(0, 0)) + qRed(shownAdjusted.pixel(0, 0));
    return costs;
}

// ---- Photo-like test files ---------------------------------------------------------

// Rows of a photographed chart: a lit background with gradients, a card of
// 6 x 8 patches with shading, and per-pixel noise as a sensor leaves it.
// Flat squares would decode several times faster than photos do.
class PhotoContent
{
public:
    PhotoContent(int width, int height)
        : fWidth(width)
        , fHeight(height)
    {
    }

    // 16-bit samples, RGB interleaved.
    void Row(int y, std::vector<uint16_t>& rgb)
    {
        rgb.resize(static_cast<size_t>(fWidth) * 3);
        const double fy = static_cast<double>(y) / fHeight;
        const int cardLeft = fWidth / 8;
        const int cardTop = fHeight / 8;
        const int cardWidth = fWidth * 3 / 4;
        const int cardHeight = fHeight * 3 / 4;
        for (int x = 0; x < fWidth; ++x) {
            const double fx = static_cast<double>(x) / fWidth;
            // Light falling off towards the corners.
            const double light = 0.75 + 0.25 * (1.0 - ((fx - 0.5) * (fx - 0.5) + (fy - 0.5) * (fy - 0.5)) * 2.0);
            double r = 0.55 + 0.25 * fx;
            double g = 0.50 + 0.20 * fy;
            double b = 0.45 + 0.15 * (1.0 - fx);
            const int cx = x - cardLeft;
            const int cy = y - cardTop;
            if (cx >= 0 && cy >= 0 && cx < cardWidth && cy < cardHeight) {
                const int column = cx * 8 / cardWidth;
                const int row = cy * 6 / cardHeight;
                const int px = cx - column * cardWidth / 8;
                const int py = cy - row * cardHeight / 6;
                const bool gap = px < cardWidth / 80 || py < cardHeight / 60;
                if (gap) {
                    r = g = b = 0.08;
                } else {
                    const int k = row * 8 + column;
                    r = 0.1 + 0.8 * ((k * 37) % 48) / 47.0;
                    g = 0.1 + 0.8 * ((k * 17 + 11) % 48) / 47.0;
                    b = 0.1 + 0.8 * ((k * 29 + 5) % 48) / 47.0;
                }
            }
            rgb[3 * x] = Sample(r * light);
            rgb[3 * x + 1] = Sample(g * light);
            rgb[3 * x + 2] = Sample(b * light);
        }
    }

private:
    // About 2 % noise, from a fixed sequence so that every run writes the
    // same files.
    uint16_t Sample(double v)
    {
        fState = fState * 6364136223846793005ULL + 1442695040888963407ULL;
        const double noise = (static_cast<double>((fState >> 33) & 0xFFFF) / 65535.0 - 0.5) * 0.04;
        return static_cast<uint16_t>(std::clamp(v + noise, 0.0, 1.0) * 65535.0 + 0.5);
    }

    int fWidth;
    int fHeight;
    uint64_t fState = 0x2545F4914F6CDD1DULL;
};

// Progressive444: every component at full resolution, as medium-format
// cameras and editors write their best quality.
enum class JpegStyle { Baseline, Progressive, Progressive444, Cmyk };

bool WriteJpegPhoto(const QString& path, int width, int height, const QByteArray& profile, JpegStyle style)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    const bool cmyk = style == JpegStyle::Cmyk;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = cmyk ? 4 : 3;
    cinfo.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    if (style == JpegStyle::Progressive444)
        for (int c = 0; c < cinfo.num_components; ++c)
            cinfo.comp_info[c].h_samp_factor = cinfo.comp_info[c].v_samp_factor = 1;
    if (style == JpegStyle::Progressive || style == JpegStyle::Progressive444)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    // A CMYK photo's profile would describe inks; it goes untagged.
    if (!cmyk)
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(profile.constData()),
                               static_cast<unsigned int>(profile.size()));
    PhotoContent content(width, height);
    std::vector<uint16_t> row16;
    std::vector<unsigned char> row8(static_cast<size_t>(width) * (cmyk ? 4 : 3));
    while (cinfo.next_scanline < cinfo.image_height) {
        content.Row(static_cast<int>(cinfo.next_scanline), row16);
        if (cmyk) {
            // Inks as Adobe stores them (inverted), no black.
            for (int x = 0; x < width; ++x) {
                for (int c = 0; c < 3; ++c)
                    row8[4 * x + c] = static_cast<unsigned char>(row16[3 * x + c] >> 8);
                row8[4 * x + 3] = 255;
            }
        } else {
            for (size_t i = 0; i < row8.size(); ++i)
                row8[i] = static_cast<unsigned char>(row16[i] >> 8);
        }
        JSAMPROW rows[1] = {row8.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

struct TiffStyle
{
    int bits = 16;
    uint16_t compression = COMPRESSION_NONE;
    int tileSize = 0; // 0: strips
    bool separatePlanes = false;
    int rowsPerStrip = 16;
};

bool WriteTiffPhoto(const QString& path, int width, int height, const QByteArray& profile, const TiffStyle& style)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const bool jpeg = style.compression == COMPRESSION_JPEG;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, style.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, style.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, style.compression);
    if (jpeg) {
        // As image editors write JPEG in TIFF: YCbCr, 2 x 2 subsampled.
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
        TIFFSetField(tif, TIFFTAG_JPEGQUALITY, 92);
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    }
    // As image editors write LZW and ZIP: with the horizontal predictor.
    if (style.compression == COMPRESSION_LZW || style.compression == COMPRESSION_ADOBE_DEFLATE)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (style.tileSize > 0) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, style.tileSize);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, style.tileSize);
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, style.rowsPerStrip);
    }
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()), profile.constData());
    const qint64 planes = style.separatePlanes ? 3 : 1;
    const qint64 perPixel = style.separatePlanes ? 1 : 3;
    const qint64 size = style.bits / 8;
    bool ok = true;
    // One band of whole rows (a row of tiles, or one row), split into planes.
    const int bandRows = style.tileSize > 0 ? style.tileSize : 1;
    std::vector<std::vector<unsigned char>> band(
        static_cast<size_t>(planes), std::vector<unsigned char>(static_cast<size_t>(width * bandRows * perPixel * size)));
    std::vector<uint16_t> row;
    // Strips of separate planes are written one whole plane after the
    // other, each from the same content.
    const qint64 passes = style.separatePlanes && style.tileSize == 0 ? 3 : 1;
    for (qint64 pass = 0; pass < passes && ok; ++pass) {
        PhotoContent content(width, height);
        for (int top = 0; top < height && ok; top += bandRows) {
            const int rows = std::min(bandRows, height - top);
            for (int r = 0; r < rows; ++r) {
                content.Row(top + r, row);
                for (qint64 x = 0; x < width; ++x)
                    for (qint64 c = 0; c < 3; ++c) {
                        const uint16_t v = row[static_cast<size_t>(3 * x + c)];
                        const qint64 p = style.separatePlanes ? c : 0;
                        const qint64 at = ((static_cast<qint64>(r) * width + x) * perPixel + (style.separatePlanes ? 0 : c)) * size;
                        unsigned char* into = band[static_cast<size_t>(p)].data() + at;
                        if (size == 2)
                            std::memcpy(into, &v, 2);
                        else
                            *into = static_cast<unsigned char>(v >> 8);
                    }
            }
            for (qint64 p = passes > 1 ? pass : 0; p < (passes > 1 ? pass + 1 : planes) && ok; ++p) {
                if (style.tileSize == 0) {
                    ok = TIFFWriteScanline(tif, band[static_cast<size_t>(p)].data(), static_cast<uint32_t>(top),
                                           static_cast<uint16_t>(p)) == 1;
                    continue;
                }
                std::vector<unsigned char> tile(static_cast<size_t>(TIFFTileSize(tif)), 0);
                const qint64 tileRowBytes = style.tileSize * perPixel * size;
                for (int tx = 0; tx < width && ok; tx += style.tileSize) {
                    const qint64 columns = std::min(style.tileSize, width - tx);
                    std::fill(tile.begin(), tile.end(), 0);
                    for (int r = 0; r < rows; ++r)
                        std::memcpy(tile.data() + r * tileRowBytes,
                                    band[static_cast<size_t>(p)].data() + (static_cast<qint64>(r) * width + tx) * perPixel * size,
                                    static_cast<size_t>(columns * perPixel * size));
                    ok = TIFFWriteTile(tif, tile.data(), static_cast<uint32_t>(tx), static_cast<uint32_t>(top), 0,
                                       static_cast<uint16_t>(p)) >= 0;
                }
            }
        }
    }
    TIFFClose(tif);
    return ok;
}

// ---- One file ---------------------------------------------------------------------

// Reads the file once so that every run finds it in the page cache.
void WarmPageCache(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return;
    std::vector<char> block(1 << 20);
    while (::read(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
}

// Everything measured of one file, in the process measuring it. Returns the
// process's exit status.
int MeasureInThisProcess(const QString& path, int runs)
{
    const ImageFileKind kind = ImageFileKindOf(path);
    const QString name = QFileInfo(path).fileName();
    const bool jpeg = kind == ImageFileKind::Jpeg;

    // The first opening, in a process that has opened nothing: its time
    // includes building the transforms, and its peak what it adds to an idle
    // window.
    ResetPeak();
    const long before = StatusKilobytes("VmRSS:");
    OpenCosts cold;
    const Cost coldCost = Measure([&] { cold = OpenToSampledChart(path); });
    const long added = StatusKilobytes("VmHWM:") - before;
    if (!cold.ok) {
        std::printf("%s %s cannot_be_opened cold_open_ms=%.1f peak_added_MB=%.1f\n", qPrintable(name),
                    jpeg ? "JPEG" : "TIFF", coldCost.wall * 1000.0, added / 1024.0);
        std::fflush(stdout);
        return 2;
    }

    auto baseline = [&path, jpeg] { return jpeg ? DecodeJpegFullSize(path) : ReadTiffOneThread(path); };
    const bool hasBaseline = baseline();
    std::vector<double> openWall, openCpu, baseWall, baseCpu, readWall, convertWall, sampleWall, withoutConvertWall,
        withoutConvertCpu;
    for (int i = 0; i < runs; ++i) {
        const Cost base = hasBaseline ? Measure(baseline) : Cost{};
        const OpenCosts open = OpenToSampledChart(path);
        baseWall.push_back(base.wall);
        baseCpu.push_back(base.cpu);
        openWall.push_back(open.read.wall + open.convert.wall + open.sample.wall);
        openCpu.push_back(open.read.cpu + open.convert.cpu + open.sample.cpu);
        readWall.push_back(open.read.wall);
        convertWall.push_back(open.convert.wall);
        sampleWall.push_back(open.sample.wall);
        withoutConvertWall.push_back(open.read.wall + open.sample.wall);
        withoutConvertCpu.push_back(open.read.cpu + open.sample.cpu);
    }
    const double open = Median(openWall);
    const double base = hasBaseline ? Median(baseWall) : 0;
    const double baseCpuMedian = hasBaseline ? Median(baseCpu) : 0;
    auto ratio = [](double a, double b) { return b > 0 ? a / b : -1.0; };
    const double ms = 1000.0;
    std::printf("%s %s baseline=%s open_ms=%.1f cold_open_ms=%.1f cold_convert_ms=%.1f read_ms=%.1f "
                "convert_ms=%.1f sample_ms=%.2f baseline_ms=%.1f open_cpu_ms=%.1f cold_open_cpu_ms=%.1f "
                "baseline_cpu_ms=%.1f ratio_without_convert=%.3f cpu_ratio_without_convert=%.3f cpu_ratio=%.3f "
                "peak_added_MB=%.1f cold_ratio=%.3f ratio=%.3f\n",
                qPrintable(name), jpeg ? "JPEG" : "TIFF",
                hasBaseline ? (jpeg ? "libjpeg-turbo_full_decode" : "libtiff_one_thread_read") : "none",
                open * ms, coldCost.wall * ms, cold.convert.wall * ms, Median(readWall) * ms,
                Median(convertWall) * ms, Median(sampleWall) * ms, base * ms, Median(openCpu) * ms,
                coldCost.cpu * ms, baseCpuMedian * ms, ratio(Median(withoutConvertWall), base),
                ratio(Median(withoutConvertCpu), baseCpuMedian), ratio(Median(openCpu), baseCpuMedian),
                added < 0 || before < 0 ? -1.0 : added / 1024.0, ratio(coldCost.wall, base), ratio(open, base));
    std::fflush(stdout);
    return 0;
}

// Measures one file in a child process of its own.
bool MeasureFile(const QString& path, int runs)
{
    const QString name = QFileInfo(path).fileName();
    if (ImageFileKindOf(path) == ImageFileKind::Other) {
        std::printf("%s neither_JPEG_nor_TIFF\n", qPrintable(name));
        std::fflush(stdout);
        return false;
    }
    WarmPageCache(path);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0)
        _exit(MeasureInThisProcess(path, runs));
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        std::printf("%s not_measured (no process)\n", qPrintable(name));
        std::fflush(stdout);
        return false;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    if (WIFSIGNALED(status))
        std::printf("%s failed (signal %d)\n", qPrintable(name), WTERMSIG(status));
    else if (WEXITSTATUS(status) != 2)
        std::printf("%s failed (exit status %d)\n", qPrintable(name), WEXITSTATUS(status));
    std::fflush(stdout);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int runs = 7;
    QStringList files;
    QString makeFolder;
    const QStringList arguments = app.arguments().mid(1);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--runs") && i + 1 < arguments.size()) {
            runs = std::max(1, arguments[++i].toInt());
        } else if (arguments[i] == QLatin1String("--make") && i + 1 < arguments.size()) {
            makeFolder = arguments[++i];
        } else if (arguments[i] == QLatin1String("-h") || arguments[i] == QLatin1String("--help")) {
            std::printf("usage: open_photo_bench [--runs N] [FILE.jpg|FILE.tif ...]\n"
                        "       open_photo_bench [--runs N] --make FOLDER\n"
                        "Without files, measures photo-like test files it writes itself\n"
                        "(into FOLDER with --make, where they are kept).\n");
            return 0;
        } else {
            files.append(arguments[i]);
        }
    }
    // What the window holds before any photo is opened; every file's process
    // starts from here. Once up, the window has built the transform to its
    // monitor while it waits for a photo.
    PrepareConversionToDisplay(TheColour().workingSpace, TheColour().display);

    QTemporaryDir dir;
    if (files.isEmpty()) {
        const QString folder = makeFolder.isEmpty() ? dir.path() : makeFolder;
        if (makeFolder.isEmpty() && !dir.isValid()) {
            std::fprintf(stderr, "no temporary folder\n");
            return 1;
        }
        const QByteArray adobe = BenchProfiles::AdobeRgb();
        struct Made
        {
            const char* name;
            std::function<bool(const QString&)> write;
        };
        auto jpegPhoto = [&adobe](int width, int height, JpegStyle style) {
            return [=](const QString& path) { return WriteJpegPhoto(path, width, height, adobe, style); };
        };
        auto tiffPhoto = [&adobe](int width, int height, TiffStyle style) {
            return [=](const QString& path) { return WriteTiffPhoto(path, width, height, adobe, style); };
        };
        auto hugeStrip = [](ImageFixtures::HugeStrip kind) {
            return [=](const QString& path) { return ImageFixtures::WriteHugeStrip(path, kind); };
        };
        const Made made[] = {
            {"photo-24MP.jpg", jpegPhoto(6000, 4000, JpegStyle::Baseline)},
            {"photo-6MP.jpg", jpegPhoto(3000, 2000, JpegStyle::Baseline)},
            {"photo-24MP-progressive.jpg", jpegPhoto(6000, 4000, JpegStyle::Progressive)},
            {"photo-24MP-cmyk.jpg", jpegPhoto(6000, 4000, JpegStyle::Cmyk)},
            {"photo-24MP-8bit.tif", tiffPhoto(6000, 4000, {8, COMPRESSION_NONE, 0, false})},
            {"photo-24MP-16bit.tif", tiffPhoto(6000, 4000, {16, COMPRESSION_NONE, 0, false})},
            {"photo-6MP-16bit.tif", tiffPhoto(3000, 2000, {16, COMPRESSION_NONE, 0, false})},
            {"photo-24MP-16bit-lzw.tif", tiffPhoto(6000, 4000, {16, COMPRESSION_LZW, 0, false})},
            {"photo-24MP-8bit-zip.tif", tiffPhoto(6000, 4000, {8, COMPRESSION_ADOBE_DEFLATE, 0, false})},
            {"photo-24MP-8bit-jpeg.tif", tiffPhoto(6000, 4000, {8, COMPRESSION_JPEG, 0, false})},
            {"photo-24MP-8bit-planar.tif", tiffPhoto(6000, 4000, {8, COMPRESSION_NONE, 0, true})},
            {"photo-24MP-16bit-tiled.tif", tiffPhoto(6000, 4000, {16, COMPRESSION_NONE, 256, false})},
            {"photo-24MP-16bit-tiled-lzw.tif", tiffPhoto(6000, 4000, {16, COMPRESSION_LZW, 256, false})},
            {"photo-24MP-8bit-tiled.tif", tiffPhoto(6000, 4000, {8, COMPRESSION_NONE, 256, false})},
            // The same pixels in the strip heights exporters write, and in one
            // strip: the strip height must not set the cost.
            {"photo-24MP-16bit-zip-strips16.tif", tiffPhoto(6000, 4000, {16, COMPRESSION_ADOBE_DEFLATE, 0, false, 16})},
            {"photo-24MP-16bit-zip-strips64.tif", tiffPhoto(6000, 4000, {16, COMPRESSION_ADOBE_DEFLATE, 0, false, 64})},
            {"photo-24MP-16bit-zip-strips128.tif",
             tiffPhoto(6000, 4000, {16, COMPRESSION_ADOBE_DEFLATE, 0, false, 128})},
            {"photo-24MP-16bit-zip-one-strip.tif",
             tiffPhoto(6000, 4000, {16, COMPRESSION_ADOBE_DEFLATE, 0, false, 4000})},
            {"photo-100MP-8bit-strips16.tif", tiffPhoto(12240, 8160, {8, COMPRESSION_NONE, 0, false, 16})},
            {"photo-100MP-8bit-strips64.tif", tiffPhoto(12240, 8160, {8, COMPRESSION_NONE, 0, false, 64})},
            {"photo-100MP-8bit-strips128.tif", tiffPhoto(12240, 8160, {8, COMPRESSION_NONE, 0, false, 128})},
            {"huge-strip-1bit-lzw.tif", hugeStrip(ImageFixtures::HugeStrip::Bilevel)},
            {"huge-strip-palette-zip.tif", hugeStrip(ImageFixtures::HugeStrip::Palette)},
            {"huge-strip-rgb16-zip.tif", hugeStrip(ImageFixtures::HugeStrip::Rgb16)},
            {"photo-100MP.jpg", jpegPhoto(12240, 8160, JpegStyle::Baseline)},
            {"photo-100MP-progressive.jpg", jpegPhoto(12240, 8160, JpegStyle::Progressive)},
            {"photo-100MP-progressive-444.jpg", jpegPhoto(12240, 8160, JpegStyle::Progressive444)},
        };
        std::fprintf(stderr, "writing test photos to %s\n", qPrintable(folder));
        for (const Made& m : made) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(m.name));
            if (!m.write(path)) {
                std::fprintf(stderr, "%s: cannot be written\n", m.name);
                return 1;
            }
            files.append(path);
        }
    }
    bool ok = true;
    for (const QString& file : files)
        ok = MeasureFile(file, runs) && ok;
    return ok ? 0 : 1;
}
