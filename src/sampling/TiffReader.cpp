#include "colour/TiffFile.h"
#include "platform/UsableCpus.h"
#include "sampling/ExifData.h"
#include "sampling/ImageLoader.h"
#include "sampling/PhotoFile.h"
#include "sampling/PictureBuilder.h"
#include "sampling/ProfileWork.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <tiffio.h>

namespace {

struct TiffLayout
{
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t bitsPerSample = 1;
    uint16_t samplesPerPixel = 1;
    uint16_t photometric = 0;
    bool hasPhotometric = false;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint16_t sampleFormat = SAMPLEFORMAT_UINT;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    bool tiled = false;
    // JPEG-compressed YCbCr, which libjpeg turns into RGB for libtiff (as
    // libtiff's own RGBA reader has it do): read as RGB.
    bool jpegAsRgb = false;
};

TiffLayout ReadLayout(TIFF* tif)
{
    TiffLayout l;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bitsPerSample);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samplesPerPixel);
    l.hasPhotometric = TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric) == 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &l.sampleFormat);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &l.orientation);
    l.tiled = TIFFIsTiled(tif) != 0;
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    l.jpegAsRgb = l.hasPhotometric && l.photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG &&
                  l.planar == PLANARCONFIG_CONTIG && l.bitsPerSample == 8 && l.samplesPerPixel == 3;
    if (l.jpegAsRgb)
        l.photometric = PHOTOMETRIC_RGB;
    return l;
}

// Sets a handle up to decode as the layout says.
void PrepareHandle(TIFF* tif, const TiffLayout& l)
{
    if (l.jpegAsRgb)
        TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
}

// The most one tile (all its planes), one row of a strip (all its planes;
// the least libtiff decodes of a strip), or a strip read whole by libtiff's
// RGBA reader, may take decoded: real files use tiles of a few hundred
// pixels a side and rows of at most a few megabytes, and larger ones would
// make memory an opening adds depend on what the file declares.
constexpr qint64 kMaxTileBytes = 32 * 1024 * 1024;

bool IsRgb(const TiffLayout& l)
{
    return l.hasPhotometric && l.photometric == PHOTOMETRIC_RGB && l.samplesPerPixel >= 3;
}

bool IsGrey(const TiffLayout& l)
{
    return l.hasPhotometric && (l.photometric == PHOTOMETRIC_MINISBLACK || l.photometric == PHOTOMETRIC_MINISWHITE) &&
           l.samplesPerPixel >= 1;
}

// The layouts read directly: 8 or 16 bits of unsigned RGB or grey, any
// compression libtiff decodes to such samples. Everything else goes through
// libtiff's general RGBA reader.
bool HasDirectPath(const TiffLayout& l)
{
    return (l.bitsPerSample == 8 || l.bitsPerSample == 16) && l.sampleFormat == SAMPLEFORMAT_UINT &&
           (IsRgb(l) || IsGrey(l)) && (l.planar == PLANARCONFIG_CONTIG || l.planar == PLANARCONFIG_SEPARATE);
}

inline int To8(uint8_t v)
{
    return v;
}

inline int To8(uint16_t v)
{
    return static_cast<int>((static_cast<uint32_t>(v) * 255u + 32767u) / 65535u);
}

// How the samples of one run of pixels lie in the decoded buffers.
struct SampleRun
{
    const void* planes[3] = {nullptr, nullptr, nullptr}; // separate planes, or planes[0] interleaved
    qint64 step = 1;                                    // samples from one pixel to the next
};

template <typename T>
void ConvertRun(const SampleRun& run, qint64 count, bool rgb, bool invert, QRgb* out)
{
    const T* p0 = static_cast<const T*>(run.planes[0]);
    if (rgb) {
        const bool separate = run.planes[1] != nullptr;
        const T* p1 = separate ? static_cast<const T*>(run.planes[1]) : p0 + 1;
        const T* p2 = separate ? static_cast<const T*>(run.planes[2]) : p0 + 2;
        const qint64 step = run.step;
        for (qint64 i = 0; i < count; ++i)
            out[i] = qRgb(To8(p0[i * step]), To8(p1[i * step]), To8(p2[i * step]));
        return;
    }
    for (qint64 i = 0; i < count; ++i) {
        int v = To8(p0[i * run.step]);
        if (invert)
            v = 255 - v;
        out[i] = qRgb(v, v, v);
    }
}

void Convert(const TiffLayout& l, const SampleRun& run, qint64 count, QRgb* out)
{
    const bool rgb = IsRgb(l);
    const bool invert = !rgb && l.photometric == PHOTOMETRIC_MINISWHITE;
    if (l.bitsPerSample == 16)
        ConvertRun<uint16_t>(run, count, rgb, invert, out);
    else
        ConvertRun<uint8_t>(run, count, rgb, invert, out);
}

// One buffer per plane (one interleaved, or one per colour). Left
// uninitialised: a damaged file that declares huge strips fails before its
// buffers are ever touched, so they cost address space, not memory.
using PlaneBuffers = std::vector<std::unique_ptr<uint8_t[]>>;

// The most one strip, tile or band buffer may take: the largest photo
// accepted, stored whole with four 16-bit samples a pixel (the ceiling libtiff
// is given for its own buffers too). The sizes come from the file's tags, so
// a damaged file could otherwise ask for terabytes.
constexpr qint64 kMaxBufferBytes = kMaxImagePixels * 8;

// Whether `rows` rows of `rowBytes` each fit one buffer.
bool FitsOneBuffer(qint64 rows, qint64 rowBytes)
{
    return rows > 0 && rowBytes > 0 && rowBytes <= kMaxBufferBytes / rows;
}

PlaneBuffers MakePlaneBuffers(qint64 planeCount, qint64 bytes)
{
    PlaneBuffers buffers(static_cast<size_t>(planeCount));
    for (auto& b : buffers)
        b.reset(new uint8_t[static_cast<size_t>(bytes)]);
    return buffers;
}

// Reads the planes of one strip or tile.
template <typename ReadOne>
bool ReadPlanes(qint64 planeCount, PlaneBuffers& buffers, tmsize_t expected, ReadOne readOne)
{
    for (qint64 p = 0; p < planeCount; ++p) {
        if (readOne(p, buffers[static_cast<size_t>(p)].get()) != expected)
            return false;
    }
    return true;
}

// The first row of samples in the decoded planes, as the reducer reads them.
SampleRow SamplesOf(const TiffLayout& l, const PlaneBuffers& planes)
{
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    const bool rgb = IsRgb(l);
    const qint64 bytesPerSample = l.bitsPerSample / 8;
    const uint8_t* line0 = planes[0].get();
    SampleRow samples;
    if (separate && rgb) {
        samples.red = line0;
        samples.green = planes[1].get();
        samples.blue = planes[2].get();
        samples.step = bytesPerSample;
    } else {
        samples.red = line0;
        samples.green = rgb ? line0 + bytesPerSample : line0;
        samples.blue = rgb ? line0 + 2 * bytesPerSample : line0;
        samples.step = separate ? bytesPerSample : bytesPerSample * l.samplesPerPixel;
    }
    return samples;
}

// Converts row `r` of the decoded planes, `lineBytes` long each, into `count`
// pixels at `out`.
void ConvertRow(const TiffLayout& l, const PlaneBuffers& planes, qint64 lineBytes, qint64 r, qint64 count, QRgb* out)
{
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    SampleRun run;
    run.planes[0] = planes[0].get() + r * lineBytes;
    if (separate && IsRgb(l)) {
        run.planes[1] = planes[1].get() + r * lineBytes;
        run.planes[2] = planes[2].get() + r * lineBytes;
    }
    run.step = separate ? 1 : l.samplesPerPixel;
    Convert(l, run, count, out);
}

// Inverted grey is the one layout the reducer does not read directly.
bool GivesSamples(const TiffLayout& l, const PictureBuilder& builder)
{
    return builder.TakesSamples() && l.photometric != PHOTOMETRIC_MINISWHITE;
}

// Hands `rows` decoded rows, starting at `firstRow`, to the builder: as raw
// samples when it reduces (nothing is converted pixel by pixel), else
// converted straight into the picture.
void EmitRows(const TiffLayout& l, const PlaneBuffers& planes, qint64 lineBytes, qint64 firstRow, qint64 rows,
              PictureBuilder& builder, std::vector<QRgb>& scratch)
{
    if (GivesSamples(l, builder)) {
        // The whole band at once: the reducer sums its rows in one pass.
        builder.AddSampleRows(firstRow, rows, SamplesOf(l, planes), lineBytes);
        return;
    }
    for (qint64 r = 0; r < rows; ++r) {
        const qint64 y = firstRow + r;
        QRgb* out = builder.DirectRow(y);
        ConvertRow(l, planes, lineBytes, r, l.width, out ? out : scratch.data());
        if (!out)
            builder.AddRow(y, scratch.data());
    }
}

qint64 PlaneCount(const TiffLayout& l)
{
    return l.planar == PLANARCONFIG_SEPARATE ? (IsRgb(l) ? 3 : 1) : 1;
}

TiffFile OpenTiff(const QString& path, QString& error);

// Whether the stored bytes of a strip or tile are its samples as they are:
// uncompressed, in the usual bit order. libtiff's decoding of such data
// reads it into a buffer of its own and copies it on; reading it straight
// into ours saves the copy.
bool StoredAsSamples(TIFF* tif)
{
    uint16_t compression = COMPRESSION_NONE;
    uint16_t fillOrder = FILLORDER_MSB2LSB;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fillOrder);
    return compression == COMPRESSION_NONE && fillOrder == FILLORDER_MSB2LSB;
}

// Reads `expected` bytes of strip or tile `index`, decoded; the stored bytes
// straight when they are the samples, 16-bit ones put in this machine's
// byte order as libtiff would.
tmsize_t ReadUnit(TIFF* tif, const TiffLayout& l, bool tiles, bool stored, uint32_t index, uint8_t* into,
                  tmsize_t expected)
{
    if (!stored)
        return tiles ? TIFFReadEncodedTile(tif, index, into, expected)
                     : TIFFReadEncodedStrip(tif, index, into, expected);
    const tmsize_t got = tiles ? TIFFReadRawTile(tif, index, into, expected) : TIFFReadRawStrip(tif, index, into, expected);
    if (got != expected)
        return -1;
    if (l.bitsPerSample == 16 && TIFFIsByteSwapped(tif))
        TIFFSwabArrayOfShort(reinterpret_cast<uint16_t*>(into), expected / 2);
    return got;
}

// A strip is decoded whole, in one call, when it takes at most this much a
// plane: the tall strips exporters write (128 rows of a 100-megapixel photo
// take 5 MB) are then shared among the reading threads like short ones, and
// libtiff inflates a deflated strip read whole with libdeflate, which it
// cannot do a few rows at a time. Larger ones (a whole picture stored as one
// strip, which a small compressed file may declare for an enormous picture)
// are decoded a band of rows at a time, so that what an opening holds stays
// bounded whatever the file declares.
constexpr qint64 kWholeStripBytes = 32 * 1024 * 1024;
// The rows decoded at a time from a strip too large to decode whole.
constexpr qint64 kBandBytes = 4 * 1024 * 1024;

// Decoded strips, kept by a reading thread from one share of strips to the
// next: a new buffer for every share would be faulted in page by page again.
class StripBuffers
{
public:
    PlaneBuffers& Hold(qint64 planeCount, qint64 planeBytes)
    {
        if (fBytes < planeBytes || static_cast<qint64>(fPlanes.size()) != planeCount) {
            fPlanes.clear();
            fPlanes = MakePlaneBuffers(planeCount, planeBytes);
            fBytes = planeBytes;
        }
        return fPlanes;
    }

private:
    PlaneBuffers fPlanes;
    qint64 fBytes = 0;
};

// Each reader takes the strips, or rows of tiles, [first, end), so that
// several can share a file.
bool ReadStrips(TIFF* tif, const QString& path, const TiffLayout& l, PictureBuilder& builder, qint64 first,
                qint64 end, StripBuffers& held)
{
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    const qint64 planeCount = PlaneCount(l);
    uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    const qint64 rps = std::clamp<qint64>(rowsPerStrip, 1, l.height);
    const qint64 lineBytes = static_cast<qint64>(TIFFScanlineSize64(tif));
    const qint64 stripsPerPlane = (l.height + rps - 1) / rps;
    const qint64 bytesPerSample = l.bitsPerSample / 8;
    const qint64 minLineBytes = static_cast<qint64>(l.width) * (separate ? 1 : l.samplesPerPixel) * bytesPerSample;
    if (lineBytes <= 0 || lineBytes < minLineBytes || !FitsOneBuffer(rps, lineBytes) ||
        lineBytes > kMaxTileBytes / planeCount)
        return false;
    if (static_cast<qint64>(TIFFNumberOfStrips(tif)) < stripsPerPlane * (separate ? l.samplesPerPixel : 1))
        return false;

    std::vector<QRgb> scratch(l.width);
    const qint64 lastStrip = std::min(end, stripsPerPlane);
    if (rps * lineBytes <= kWholeStripBytes) {
        const bool stored = StoredAsSamples(tif);
        PlaneBuffers& buffers = held.Hold(planeCount, rps * lineBytes);
        for (qint64 s = first; s < lastStrip; ++s) {
            const qint64 firstRow = s * rps;
            const qint64 rows = std::min(rps, static_cast<qint64>(l.height) - firstRow);
            const tmsize_t expected = static_cast<tmsize_t>(rows * lineBytes);
            const bool read = ReadPlanes(planeCount, buffers, expected, [&](qint64 p, uint8_t* into) {
                const uint32_t strip = static_cast<uint32_t>(s + p * stripsPerPlane);
                return ReadUnit(tif, l, false, stored, strip, into, expected);
            });
            if (!read)
                return false;
            EmitRows(l, buffers, lineBytes, firstRow, rows, builder, scratch);
        }
        return true;
    }

    // Row by row through libtiff's scanline reading, which decodes a strip
    // from its start on as far as asked. It cannot go back, so each plane
    // of separate planes has a handle of its own. Such a strip cannot be
    // shared among threads; instead each band is handed to the builder on a
    // second thread while the next one is decoded into the other buffers.
    const qint64 bandRows = std::clamp<qint64>(kBandBytes / lineBytes, 1, rps);
    PlaneBuffers buffers[2] = {MakePlaneBuffers(planeCount, bandRows * lineBytes),
                               MakePlaneBuffers(planeCount, bandRows * lineBytes)};
    std::vector<TiffFile> ownHandles;
    std::vector<TIFF*> handles(static_cast<size_t>(planeCount), tif);
    for (qint64 p = 1; p < planeCount; ++p) {
        QString error;
        ownHandles.push_back(OpenTiff(path, error));
        if (!ownHandles.back().IsOpen())
            return false;
        PrepareHandle(ownHandles.back().get(), l);
        handles[static_cast<size_t>(p)] = ownHandles.back().get();
    }
    // Joined on every way out, before the buffers it reads go.
    struct Handing
    {
        std::thread thread;
        bool failed = false;
        bool Wait()
        {
            if (thread.joinable())
                thread.join();
            return !failed;
        }
        ~Handing() { Wait(); }
    } handing;
    int decoding = 0;
    for (qint64 s = first; s < lastStrip; ++s) {
        const qint64 stripTop = s * rps;
        const qint64 stripEnd = std::min(stripTop + rps, static_cast<qint64>(l.height));
        for (qint64 top = stripTop; top < stripEnd; top += bandRows) {
            const qint64 rows = std::min(bandRows, stripEnd - top);
            PlaneBuffers& band = buffers[decoding];
            for (qint64 p = 0; p < planeCount; ++p)
                for (qint64 r = 0; r < rows; ++r)
                    if (TIFFReadScanline(handles[static_cast<size_t>(p)], band[static_cast<size_t>(p)].get() + r * lineBytes,
                                         static_cast<uint32_t>(top + r), static_cast<uint16_t>(p)) != 1)
                        return false;
            if (!handing.Wait())
                return false;
            try {
                handing.thread = std::thread([&l, &band, lineBytes, top, rows, &builder, &scratch, &handing] {
                    try {
                        EmitRows(l, band, lineBytes, top, rows, builder, scratch);
                    } catch (...) {
                        handing.failed = true;
                    }
                });
            } catch (const std::system_error&) {
                // No thread to be had: the band is handed over here.
                EmitRows(l, band, lineBytes, top, rows, builder, scratch);
            }
            decoding = 1 - decoding;
        }
    }
    if (!handing.Wait())
        return false;
    return std::none_of(ownHandles.begin(), ownHandles.end(), [](const TiffFile& h) { return h.SawError(); });
}

// Decoded tiles go straight where they belong: into the reducer, which sums
// a tile's columns of its rows, or converted into the full picture's rows.
// Only a builder that takes neither gets whole rows, laid together from a
// row of tiles.
bool ReadTiles(TIFF* tif, const TiffLayout& l, PictureBuilder& builder, qint64 first, qint64 end)
{
    const bool separate = l.planar == PLANARCONFIG_SEPARATE;
    const qint64 planeCount = PlaneCount(l);
    uint32_t tileWidth = 0;
    uint32_t tileLength = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileLength);
    if (tileWidth == 0 || tileLength == 0)
        return false;
    const qint64 tileRowBytes = static_cast<qint64>(TIFFTileRowSize64(tif));
    const qint64 tileBytes = static_cast<qint64>(TIFFTileSize64(tif));
    const qint64 pixelBytes = (separate ? 1 : l.samplesPerPixel) * (l.bitsPerSample / 8);
    if (tileRowBytes < static_cast<qint64>(tileWidth) * pixelBytes || tileBytes < tileRowBytes * tileLength)
        return false;
    const qint64 bandRows = std::min<qint64>(tileLength, l.height);
    const qint64 lineBytes = static_cast<qint64>(l.width) * pixelBytes;
    if (!FitsOneBuffer(1, tileBytes) || !FitsOneBuffer(bandRows, lineBytes))
        return false;

    const bool stored = StoredAsSamples(tif);
    PlaneBuffers tiles = MakePlaneBuffers(planeCount, tileBytes);
    const SampleRow tileSamples = SamplesOf(l, tiles);
    const bool asSamples = GivesSamples(l, builder);
    const bool inPlace = asSamples ? builder.TakesSampleParts(tileSamples) : builder.DirectRow(0) != nullptr;
    PlaneBuffers band;
    if (!inPlace) {
        if (bandRows * lineBytes * planeCount > kMaxTileBytes)
            return false;
        band = MakePlaneBuffers(planeCount, bandRows * lineBytes);
    }
    std::vector<QRgb> scratch(l.width);

    const qint64 endRow = std::min<qint64>(l.height, end * static_cast<qint64>(tileLength));
    for (qint64 ty = first * tileLength; ty < endRow; ty += tileLength) {
        const qint64 rows = std::min<qint64>(tileLength, l.height - ty);
        for (qint64 tx = 0; tx < l.width; tx += tileWidth) {
            const qint64 columns = std::min<qint64>(tileWidth, l.width - tx);
            const bool read = ReadPlanes(planeCount, tiles, static_cast<tmsize_t>(tileBytes), [&](qint64 p, uint8_t* into) {
                const uint32_t tile = TIFFComputeTile(tif, static_cast<uint32_t>(tx), static_cast<uint32_t>(ty), 0,
                                                      static_cast<uint16_t>(p));
                return ReadUnit(tif, l, true, stored, tile, into, static_cast<tmsize_t>(tileBytes));
            });
            if (!read)
                return false;
            if (inPlace && asSamples) {
                builder.AddSampleRowsPart(ty, rows, tx, columns, tileSamples, tileRowBytes);
            } else if (inPlace) {
                for (qint64 r = 0; r < rows; ++r)
                    ConvertRow(l, tiles, tileRowBytes, r, columns, builder.DirectRow(ty + r) + tx);
            } else {
                for (size_t p = 0; p < tiles.size(); ++p)
                    for (qint64 r = 0; r < rows; ++r)
                        std::memcpy(band[p].get() + r * lineBytes + tx * pixelBytes, tiles[p].get() + r * tileRowBytes,
                                    static_cast<size_t>(columns * pixelBytes));
            }
        }
        if (!inPlace)
            EmitRows(l, band, lineBytes, ty, rows, builder, scratch);
    }
    return true;
}

// Hands `rows` rows of libtiff's RGBA raster (R in the lowest byte of each
// 32-bit word) to the builder: as samples to a reducer, else as pixels.
void EmitRaster(const uint32_t* raster, qint64 width, qint64 firstRow, qint64 rows, PictureBuilder& builder,
                std::vector<QRgb>& row)
{
    if (builder.TakesSamples()) {
        const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
        const auto* bytes = reinterpret_cast<const uchar*>(raster);
        SampleRow samples;
        samples.red = bytes + (little ? 0 : 3);
        samples.green = bytes + (little ? 1 : 2);
        samples.blue = bytes + (little ? 2 : 1);
        samples.step = 4;
        builder.AddSampleRows(firstRow, rows, samples, 4 * width);
        return;
    }
    for (qint64 r = 0; r < rows; ++r) {
        const uint32_t* in = raster + r * width;
        QRgb* out = builder.DirectRow(firstRow + r);
        QRgb* into = out ? out : row.data();
        for (qint64 x = 0; x < width; ++x)
            into[x] = qRgb(TIFFGetR(in[x]), TIFFGetG(in[x]), TIFFGetB(in[x]));
        if (!out)
            builder.AddRow(firstRow + r, row.data());
    }
}

// Everything libtiff can turn into RGBA: palettes, YCbCr, CMYK, other depths.
// The rows are requested in stored order, and the orientation is applied to
// the result like any other. Strips of whole pixels are decoded a band of
// rows at a time through the scanline reader and turned into RGBA by
// libtiff's own conversion for the layout, so that a strip of any size costs
// no more than the band; the rest goes through libtiff's band reader.
bool ReadThroughRgba(TIFF* tif, const TiffLayout& l, PictureBuilder& builder, QString& refusal)
{
    char message[1024] = {0};
    if (!TIFFRGBAImageOK(tif, message))
        return false;
    TIFFRGBAImage image;
    if (!TIFFRGBAImageBegin(&image, tif, 0, message))
        return false;
    image.req_orientation = image.orientation;

    const qint64 width = l.width;
    const qint64 lineBytes = static_cast<qint64>(TIFFScanlineSize64(tif));
    const bool byScanline = !l.tiled && l.planar == PLANARCONFIG_CONTIG && l.photometric != PHOTOMETRIC_YCBCR &&
                            image.isContig && image.put.contig != nullptr && lineBytes > 0 &&
                            lineBytes <= kMaxTileBytes;
    // libtiff's band reader holds a whole strip or tile decoded.
    const qint64 unitBytes = l.tiled ? static_cast<qint64>(TIFFTileSize64(tif)) : static_cast<qint64>(TIFFStripSize64(tif));
    if (!byScanline && unitBytes * (l.planar == PLANARCONFIG_SEPARATE ? l.samplesPerPixel : 1) > kMaxTileBytes) {
        TIFFRGBAImageEnd(&image);
        refusal = QStringLiteral("unsupported strip size");
        return false;
    }
    // Otherwise bands that cover whole strips or tiles, so that nothing is
    // decoded twice, unless the raster of one would pass the budget.
    uint32_t unit = 64;
    if (l.tiled)
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &unit);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &unit);
    const qint64 budgetRows = std::max<qint64>(1, kBandBytes / (4 * width));
    const qint64 bandRows = byScanline ? std::clamp<qint64>(std::min(budgetRows, kBandBytes / lineBytes), 1,
                                                            l.height)
                                       : std::clamp<qint64>(std::min<qint64>(unit, 4 * budgetRows), 1, l.height);

    bool ok = true;
    try {
        std::vector<uint32_t> raster(static_cast<size_t>(width) * static_cast<size_t>(bandRows));
        std::vector<uint8_t> stored(byScanline ? static_cast<size_t>(bandRows * lineBytes) : 0);
        std::vector<QRgb> row(l.width);
        for (qint64 y = 0; y < l.height && ok; y += bandRows) {
            const qint64 rows = std::min<qint64>(bandRows, l.height - y);
            if (byScanline) {
                for (qint64 r = 0; r < rows && ok; ++r)
                    ok = TIFFReadScanline(tif, stored.data() + r * lineBytes, static_cast<uint32_t>(y + r), 0) == 1;
                if (!ok)
                    break;
                (*image.put.contig)(&image, raster.data(), 0, 0, l.width, static_cast<uint32_t>(rows), 0, 0,
                                    stored.data());
            } else {
                image.row_offset = static_cast<int>(y);
                image.col_offset = 0;
                if (!TIFFRGBAImageGet(&image, raster.data(), l.width, static_cast<uint32_t>(rows))) {
                    ok = false;
                    break;
                }
            }
            EmitRaster(raster.data(), width, y, rows, builder, row);
        }
    } catch (const std::exception&) {
        ok = false;
    }
    TIFFRGBAImageEnd(&image);
    return ok;
}

LoadedImage Failure(const QString& why)
{
    LoadedImage result;
    result.error = why;
    return result;
}

// A handle on the file whose messages it keeps to itself. Only a regular
// file is opened (see PhotoFile).
TiffFile OpenTiff(const QString& path, QString& error)
{
    PhotoFile file(path);
    if (!file.IsOpen()) {
        error = file.Error();
        return {};
    }
    // "m": read, never map, so that the file's pages are not held in memory.
    // No single buffer beyond what the largest photo allowed needs.
    TiffFile tiff = TiffFile::FromDescriptor(file.Descriptor(), path, "rm", kMaxImagePixels * 8);
    if (tiff.IsOpen())
        file.Release(); // TIFFClose closes it
    else
        error = tiff.FirstError();
    return tiff;
}

// Rows in one strip or one row of tiles.
qint64 UnitRows(TIFF* tif, const TiffLayout& l)
{
    uint32_t rows = 0;
    if (l.tiled)
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &rows);
    else
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
    return std::clamp<qint64>(rows, 1, l.height);
}

// Large photos are read by several threads, each through a handle of its own
// on the same file and each on its own band of strips or tiles; reading,
// decompressing, converting and reducing then all run side by side.
bool ReadDirect(TIFF* tif, const QString& path, const TiffLayout& l, PictureBuilder& builder)
{
    constexpr qint64 kPixelsPerThread = 1'000'000;
    const qint64 pixels = static_cast<qint64>(l.width) * l.height;
    const qint64 unitRows = UnitRows(tif, l);
    const qint64 units = (static_cast<qint64>(l.height) + unitRows - 1) / unitRows;
    // Uncompressed strips cost their copy from the page cache, which is bound
    // by memory bandwidth, and their reduction: past three threads, more
    // only add CPU time. Compressed ones gain little past four threads on a busy
    // machine, and each thread holds a strip or band decoded and libtiff's
    // compressed copy of it, which the memory budget bounds as well.
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    const qint64 most = compression == COMPRESSION_NONE ? 3 : 4;
    // What one thread holds decoded: a tile (reduced where it is decoded),
    // or a strip, or the band of one read a few rows at a time; twice that
    // with libtiff's compressed copy beside it (uncompressed samples are read
    // straight into ours).
    const qint64 stripBytes = unitRows * static_cast<qint64>(TIFFScanlineSize64(tif));
    const qint64 heldBytes = l.tiled ? static_cast<qint64>(TIFFTileSize64(tif))
                                     : (stripBytes <= kWholeStripBytes ? stripBytes : kBandBytes);
    const qint64 unitBytes = std::max<qint64>(1, heldBytes * PlaneCount(l));
    const qint64 threadBytes = unitBytes * (StoredAsSamples(tif) ? 1 : 2);
    // What the threads together may hold grows with the photo, so that a
    // large one in tall strips is read by as many threads as one in short
    // strips: half of what its samples take, decoded, at least 8 MB, and
    // never more than the most threads each holding the largest strip
    // decoded whole, whatever a damaged file declares.
    const qint64 sampleBytes = pixels * l.samplesPerPixel * (l.bitsPerSample / 8);
    const qint64 budget = std::clamp<qint64>(sampleBytes / 2, 8 * 1024 * 1024, most * 2 * kWholeStripBytes);
    const qint64 affordable = std::max<qint64>(1, budget / threadBytes);
    const qint64 cpus = UsableCpus();
    const qint64 threads =
        std::clamp<qint64>(std::min({cpus, most, affordable, pixels / kPixelsPerThread, units}), 1, most);
    auto readShare = [&l, &path](TIFF* handle, PictureBuilder& into, qint64 first, qint64 end,
                                 StripBuffers& held) {
        return l.tiled ? ReadTiles(handle, l, into, first, end)
                       : ReadStrips(handle, path, l, into, first, end, held);
    };
    if (threads == 1) {
        StripBuffers held;
        return readShare(tif, builder, 0, units, held);
    }

    // The units go in chunks to whichever thread is free, this one included:
    // threads do not run equally fast (a CPU shared with other work, or one
    // slow to wake), and with shares fixed in advance the slowest would hold
    // up the others. A reduced picture takes each chunk into a builder of its
    // own, folded into the picture's as soon as the chunk is done; a full
    // picture is shared, each chunk filling its own rows.
    constexpr qint64 kChunksPerThread = 4;
    const qint64 chunks = std::min(units, threads * kChunksPerThread);
    auto chunkStart = [units, chunks](qint64 c) { return units * c / chunks; };
    std::atomic<qint64> nextChunk = 0;
    std::atomic<bool> failed = false;
    std::mutex folding;
    auto readChunks = [&](TIFF* handle) {
        try {
            StripBuffers held;
            for (qint64 c = nextChunk++; c < chunks && !failed; c = nextChunk++) {
                const qint64 first = chunkStart(c);
                const qint64 end = chunkStart(c + 1);
                const std::unique_ptr<PictureBuilder> part =
                    builder.MakeWorker(first * unitRows, std::min<qint64>(l.height, end * unitRows));
                if (!readShare(handle, part ? *part : builder, first, end, held)) {
                    failed = true;
                    return;
                }
                if (part) {
                    const std::lock_guard lock(folding);
                    builder.Absorb(*part);
                }
            }
        } catch (...) {
            // Nothing may leave a thread; the file simply counts as unread.
            failed = true;
        }
    };
    std::vector<std::thread> workers;
    // Reserved first: a vector that grew while threads run could throw and
    // leave them joinable.
    workers.reserve(static_cast<size_t>(threads - 1));
    try {
        for (qint64 t = 1; t < threads; ++t) {
            workers.emplace_back([&]() {
                try {
                    QString error;
                    const TiffFile handle = OpenTiff(path, error);
                    if (!handle.IsOpen())
                        return; // the other threads take its chunks
                    PrepareHandle(handle.get(), l);
                    readChunks(handle.get());
                    if (handle.SawError())
                        failed = true;
                } catch (...) {
                    failed = true;
                }
            });
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the ones there are take every chunk.
    }
    readChunks(tif);
    for (std::thread& worker : workers)
        worker.join();
    return !failed;
}

} // namespace

LoadedImage ReadTiffFile(const QString& path, const TargetSizeFor& targetSize, const ProfileSeen& profileSeen)
{
    QString openError;
    const TiffFile tif = OpenTiff(path, openError);
    if (!tif.IsOpen())
        return Failure(openError.isEmpty() ? QStringLiteral("not a TIFF file") : openError);

    const TiffLayout layout = ReadLayout(tif.get());
    const qint64 pixels = static_cast<qint64>(layout.width) * layout.height;
    if (layout.width < 1 || layout.height < 1 || pixels > kMaxImagePixels || layout.width > INT32_MAX / 4 ||
        layout.height > INT32_MAX / 4)
        return Failure(QStringLiteral("unsupported picture size"));
    PrepareHandle(tif.get(), layout);
    if (layout.tiled && static_cast<qint64>(TIFFTileSize64(tif.get())) *
                                (layout.planar == PLANARCONFIG_SEPARATE ? layout.samplesPerPixel : 1) >
                            kMaxTileBytes)
        return Failure(QStringLiteral("unsupported tile size"));

    LoadedImage result;
    uint32_t profileLength = 0;
    void* profileData = nullptr;
    if (TIFFGetField(tif.get(), TIFFTAG_ICCPROFILE, &profileLength, &profileData) == 1 && profileData &&
        profileLength > 0)
        result.iccProfile = QByteArray(static_cast<const char*>(profileData), static_cast<qsizetype>(profileLength));
    const bool rgbData = layout.hasPhotometric &&
                         (layout.photometric == PHOTOMETRIC_RGB || layout.photometric == PHOTOMETRIC_YCBCR ||
                          layout.photometric == PHOTOMETRIC_PALETTE);
    result.profileDescribesPicture = rgbData;
    // The caller prepares the photo's conversion while the pixels are read;
    // the work is waited for whichever way the reading ends.
    ProfileWork profileWork;
    profileWork.Start(profileSeen, result.iccProfile, result.profileDescribesPicture);

    const QSize stored(static_cast<int>(layout.width), static_cast<int>(layout.height));
    const QSize upright = PictureBuilder::UprightSize(stored, layout.orientation);
    const QSize target = targetSize ? targetSize(upright) : QSize();

    bool ok = false;
    QString refusal;
    try {
        const bool sixteenBitSamples = HasDirectPath(layout) && layout.bitsPerSample == 16 &&
                                       layout.photometric != PHOTOMETRIC_MINISWHITE;
        PictureBuilder builder(stored, layout.orientation, target, sixteenBitSamples);
        if (!builder.IsValid())
            return Failure(QStringLiteral("not enough memory"));
        if (HasDirectPath(layout))
            ok = ReadDirect(tif.get(), path, layout, builder);
        else
            ok = ReadThroughRgba(tif.get(), layout, builder, refusal);
        // A file libtiff complained about while decoding is damaged, even when
        // some pixels came out.
        if (ok && !tif.SawError())
            result.picture = builder.Finish();
    } catch (const std::exception&) {
        return Failure(QStringLiteral("not enough memory"));
    }
    if (result.picture.isNull()) {
        if (!refusal.isEmpty())
            return Failure(refusal);
        return Failure(tif.FirstError().isEmpty() ? QStringLiteral("the picture could not be decoded")
                                                  : tif.FirstError());
    }
    result.originalSize = upright;
    // Read last, as it moves the handle to the Exif directory; an Exif
    // directory libtiff complains about says nothing.
    result.exif = ReadTiffExif(tif.get());
    if (tif.SawError())
        result.exif = ExifFacts();
    return result;
}
