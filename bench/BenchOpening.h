#pragma once

// What the opening benchmarks share: the window's chart sampling, and the
// baselines an opening is measured against — what the libraries need merely
// to decode the same file.

#include "BenchProfiles.h"
#include "colour/IccProfile.h"
#include "colour/IccTransform.h"
#include "colour/SingleColourConversion.h"
#include "colour/WorkingSpaces.h"
#include "foundation/LabColor.h"
#include "sampling/PatchGeometry.h"
#include "sampling/PatchSampler.h"

#include <QFile>
#include <QImage>
#include <QString>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <tiffio.h>

namespace BenchOpening {

// Keeps the decoders' and the sampling's results alive for the optimiser.
inline volatile double gSink = 0;

// What a running window holds before any photo is opened: sampled colours are
// read as Adobe RGB (1998), the monitor is sRGB.
struct Colour
{
    IccProfile workingSpace = IccProfile::OpenMemory(BenchProfiles::AdobeRgb());
    IccProfile display = IccProfile::BuiltInSRGB();
    IccProfile lab = IccProfile::BuiltInLab2();
    IccTransform toLab = MakeTransform(workingSpace, lab);
};

inline const Colour& TheColour()
{
    static const Colour colour;
    return colour;
}

// The 48 patches laid over the preview where the window puts it, each
// averaged over the sample square and turned into Lab.
inline double SampleChart(const QImage& preview)
{
    constexpr int kCanvasLeft = 180;
    constexpr int kCanvasTop = 206;
    GridWalkInput input;
    input.layout = ChartLayout::Patches48;
    input.canvasLeft = kCanvasLeft;
    input.canvasTop = kCanvasTop;
    input.scale = ComputeGridScale(preview.width(), preview.height(), preview.width(), preview.height());
    OnePixel in{};
    OnePixel out{};
    double sum = 0;
    for (const PatchCentre& c : ComputePatchCenters(input, false)) {
        const QRgb colour = AverageSquare(&preview, preview.width(), preview.height(), c.x - kCanvasLeft,
                                          c.y - kCanvasTop, kSampleSquareSize);
        LabColor lab;
        MatchRGBtoLab(TheColour().toLab, in, out, colour, lab);
        sum += lab.L;
    }
    return sum;
}

// libjpeg-turbo's own full-size decode, row by row into one row buffer.
inline bool DecodeJpegFullSize(const QString& path)
{
    FILE* in = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!in)
        return false;
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, in);
    jpeg_read_header(&cinfo, TRUE);
    // Four bytes a pixel either way: BGRX, or the inks of a CMYK photo,
    // which libjpeg cannot turn into RGB.
    const bool inks = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = inks ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    std::vector<unsigned char> rows(static_cast<size_t>(cinfo.output_width) * 4 * 16);
    JSAMPROW pointers[16];
    for (int i = 0; i < 16; ++i)
        pointers[i] = rows.data() + static_cast<size_t>(i) * cinfo.output_width * 4;
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, pointers, 16);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(in);
    gSink = gSink + rows[rows.size() / 2];
    return true;
}

// libtiff decoding every strip or tile of the file, one after the other, into
// one buffer.
inline bool ReadTiffOneThread(const QString& path)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "rm");
    if (!tif)
        return false;
    const bool tiled = TIFFIsTiled(tif);
    std::vector<unsigned char> buffer(static_cast<size_t>(tiled ? TIFFTileSize(tif) : TIFFStripSize(tif)));
    const uint32_t count = tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (uint32_t i = 0; i < count; ++i) {
        if (tiled)
            TIFFReadEncodedTile(tif, i, buffer.data(), -1);
        else
            TIFFReadEncodedStrip(tif, i, buffer.data(), -1);
    }
    TIFFClose(tif);
    gSink = gSink + buffer[buffer.size() / 2];
    return true;
}

} // namespace BenchOpening
