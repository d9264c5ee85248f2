// From a photo file to its sampled chart, as the window opens a target
// photo, against what the libraries need merely to decode the same file.
//
//   open_photo_bench [--runs N] [FILE...]
//   open_photo_bench [--runs N] --make FOLDER
//
// For each file, the opening (read and reduce to the preview, convert from
// the embedded profile for the screen, sample the 48 patches) and the
// baseline (libjpeg-turbo's full-size decode of a JPEG, libtiff's one-thread
// read of every strip or tile of a TIFF) run alternately N times; the medians
// are printed on one line per file, ending in ratio=<open / baseline>.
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

// ---- Peak memory -------------------------------------------------------------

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

// Runs `work` in a child process and gives how far its peak resident size
// rose above its size just before, in kilobytes: what one opening adds to
// an idle window (-1 when it cannot be measured).
long PeakAddedKilobytes(const std::function<void()>& work)
{
    int channel[2];
    if (pipe(channel) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The peak inherited from the parent is forgotten.
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            std::fputs("5", clear);
            std::fclose(clear);
        }
        const long before = StatusKilobytes("VmRSS:");
        work();
        const long added = StatusKilobytes("VmHWM:") - before;
        const ssize_t written = write(channel[1], &added, sizeof added);
        _exit(written == sizeof added ? 0 : 1);
    }
    close(channel[1]);
    long added = -1;
    if (child < 0 || read(channel[0], &added, sizeof added) != sizeof added)
        added = -1;
    close(channel[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return added;
}

// ---- The two roads -------------------------------------------------------------

struct OpenCosts
{
    Cost read;    // read and reduce to the preview
    Cost convert; // into the working space, and that picture on to the display
    Cost sample;  // the 48 patches
    bool ok = false;
};

// The window's opening, step by step, with the same calls.
OpenCosts OpenToSampledChart(const QString& path)
{
    OpenCosts costs;
    LoadedImage loaded;
    costs.read = Measure([&] { loaded = LoadPreviewImage(path, ImageFileKindOf(path), kBase); });
    costs.ok = loaded.ok();
    if (!costs.ok)
        return costs;
    const QByteArray profile = loaded.profileDescribesPicture ? loaded.iccProfile : QByteArray();
    QImage shown;
    costs.convert = Measure([&] {
        convertPictureToWorkingSpace(loaded.picture, profile, TheColour().workingSpace);
        shown = loaded.picture.copy();
        convertPictureToDisplay(shown, TheColour().workingSpace, TheColour().display);
    });
    costs.sample = Measure([&] { gSink = gSink + SampleChart(loaded.picture); });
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

bool WriteJpegPhoto(const QString& path, int width, int height, const QByteArray& profile)
{
    FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(profile.constData()),
                           static_cast<unsigned int>(profile.size()));
    PhotoContent content(width, height);
    std::vector<uint16_t> row16;
    std::vector<unsigned char> row8(static_cast<size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        content.Row(static_cast<int>(cinfo.next_scanline), row16);
        for (size_t i = 0; i < row8.size(); ++i)
            row8[i] = static_cast<unsigned char>(row16[i] >> 8);
        JSAMPROW rows[1] = {row8.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(out) == 0;
}

bool WriteTiffPhoto(const QString& path, int width, int height, const QByteArray& profile, uint16_t compression)
{
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    // As image editors write LZW: with the horizontal predictor.
    if (compression == COMPRESSION_LZW)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(profile.size()), profile.constData());
    PhotoContent content(width, height);
    std::vector<uint16_t> row;
    bool ok = true;
    for (int y = 0; y < height && ok; ++y) {
        content.Row(y, row);
        ok = TIFFWriteScanline(tif, row.data(), static_cast<uint32_t>(y), 0) == 1;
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

bool MeasureFile(const QString& path, int runs)
{
    const ImageFileKind kind = ImageFileKindOf(path);
    if (kind == ImageFileKind::Other) {
        std::fprintf(stderr, "%s: neither JPEG nor TIFF\n", qPrintable(path));
        return false;
    }
    WarmPageCache(path);
    // The memory first, from a process that has opened nothing yet.
    const long addedKilobytes = PeakAddedKilobytes([&path] { OpenToSampledChart(path); });

    const bool jpeg = kind == ImageFileKind::Jpeg;
    auto baseline = [&path, jpeg] { return jpeg ? DecodeJpegFullSize(path) : ReadTiffOneThread(path); };
    if (!OpenToSampledChart(path).ok || !baseline()) {
        std::fprintf(stderr, "%s: cannot be opened\n", qPrintable(path));
        return false;
    }
    std::vector<double> openWall, openCpu, baseWall, baseCpu, readWall, convertWall, sampleWall, withoutConvertWall,
        withoutConvertCpu;
    for (int i = 0; i < runs; ++i) {
        const Cost base = Measure(baseline);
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
    const double base = Median(baseWall);
    const double ms = 1000.0;
    std::printf("%s %s baseline=%s open_ms=%.1f read_ms=%.1f convert_ms=%.1f sample_ms=%.2f baseline_ms=%.1f "
                "open_cpu_ms=%.1f baseline_cpu_ms=%.1f ratio_without_convert=%.3f cpu_ratio_without_convert=%.3f "
                "cpu_ratio=%.3f peak_added_MB=%.1f ratio=%.3f\n",
                qPrintable(QFileInfo(path).fileName()), jpeg ? "JPEG" : "TIFF",
                jpeg ? "libjpeg-turbo_full_decode" : "libtiff_one_thread_read", open * ms, Median(readWall) * ms,
                Median(convertWall) * ms, Median(sampleWall) * ms, base * ms, Median(openCpu) * ms,
                Median(baseCpu) * ms, Median(withoutConvertWall) / base, Median(withoutConvertCpu) / Median(baseCpu),
                Median(openCpu) / Median(baseCpu), addedKilobytes < 0 ? -1.0 : addedKilobytes / 1024.0, open / base);
    std::fflush(stdout);
    return true;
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
    TheColour();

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
            int width;
            int height;
            int compression; // 0: JPEG
        };
        const Made made[] = {
            {"photo-24MP.jpg", 6000, 4000, 0},
            {"photo-6MP.jpg", 3000, 2000, 0},
            {"photo-24MP-16bit.tif", 6000, 4000, COMPRESSION_NONE},
            {"photo-24MP-16bit-lzw.tif", 6000, 4000, COMPRESSION_LZW},
            {"photo-100MP.jpg", 12240, 8160, 0},
        };
        std::fprintf(stderr, "writing test photos to %s\n", qPrintable(folder));
        for (const Made& m : made) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(m.name));
            const bool written = m.compression == 0
                                     ? WriteJpegPhoto(path, m.width, m.height, adobe)
                                     : WriteTiffPhoto(path, m.width, m.height, adobe, static_cast<uint16_t>(m.compression));
            if (!written) {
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
