#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Small photo files written with the same libraries the application reads
// them with, for the reader tests.
namespace ImageFixtures {

// A picture of one colour, Format_RGB32.
QImage Uniform(int w, int h, QRgb colour);

// A picture whose neighbouring pixels all differ in every channel,
// Format_RGB32: any pixel read from the wrong place shows.
QImage Pattern(int w, int h);

// Where two pictures first differ, pixel by pixel, or "" when they are equal.
std::string FirstDifference(const QImage& actual, const QImage& expected);

// lcms2's sRGB profile and a grey gamma 2.2 profile, as ICC bytes.
QByteArray SRGBProfileBytes();
QByteArray GreyProfileBytes();

enum class JpegKind { Rgb, Grey, Cmyk };

struct JpegOptions
{
    JpegKind kind = JpegKind::Rgb;
    int quality = 95;
    bool progressive = false;
    // A legal progression of one scan per coefficient, component and bit
    // (about two thousand scans for colour): the shape of a "scan bomb".
    bool scanPerBit = false;
    // A sequential file of one scan per component instead of one scan of all
    // of them: held whole as coefficients like a progressive one.
    bool scanPerComponent = false;
    QByteArray iccProfile; // embedded through jpeg_write_icc_profile when set
    QByteArray exif;       // an APP1 segment's data ("Exif\0\0" and on) when set
    bool fullChroma = false; // colour sampled 4:4:4 instead of libjpeg's 4:2:0
    int restartRows = 0;     // a restart marker every this many rows of blocks
    bool arithmetic = false; // arithmetic coding instead of Huffman coding
};

// Writes `picture` (CMYK: each pixel's RGB turned into inverted Adobe inks,
// K = 0). False when the file cannot be written.
bool WriteJpeg(const QString& path, const QImage& picture, const JpegOptions& options = {});
QByteArray JpegBytes(const QImage& picture, const JpegOptions& options = {});
// The same for a picture given a row at a time (Format_RGB32 pixels), so
// that a large one need never be held whole.
using RowSource = std::function<void(int y, QRgb* row)>;
QByteArray JpegBytes(int width, int height, const RowSource& rowOf, const JpegOptions& options = {});

enum class TiffPhotometric { Rgb, MinIsBlack, MinIsWhite, Palette, Separated };

struct TiffOptions
{
    int bitsPerSample = 8;
    bool tiled = false;
    int tileSize = 16;
    bool separatePlanes = false;
    int rowsPerStrip = 8;
    int orientation = 1; // the pixels are written as given; only the tag changes
    bool withAlpha = false;
    uint16_t compression = 1; // COMPRESSION_NONE
    TiffPhotometric photometric = TiffPhotometric::Rgb;
    QByteArray iccProfile;
    // An Exif directory with this ColorSpace; none when unset.
    std::optional<uint16_t> exifColourSpace;
    bool bigEndian = false; // "MM" instead of this machine's order
};

// Writes the pixels of `picture` row by row as stored data.
bool WriteTiff(const QString& path, const QImage& picture, const TiffOptions& options = {});

// An Exif block as a camera writes it into APP1: "Exif\0\0", a little-endian
// TIFF header and IFD0 (Orientation when set), the Exif IFD (ColorSpace when
// set) and the interoperability IFD (its index when not empty).
struct ExifFields
{
    std::optional<uint16_t> orientation;
    std::optional<uint16_t> colourSpace;
    QByteArray interoperabilityIndex;
};
QByteArray ExifBlock(const ExifFields& fields);

// A JPEG whose header declares the given size, followed by nothing.
QByteArray JpegHeaderDeclaring(int width, int height);

enum class HugeStrip { Bilevel, Palette, Rgb16 };

// A picture of 15000 x 16000 pixels in one compressed strip, in bands of
// 1000 rows, bright and dark in turn: a file of a few hundred kilobytes (a
// few megabytes for RGB16, deflated fast) whose strip, decoded whole, takes
// 30 MB (1 bit), 240 MB (palette) or 1.4 GB (RGB16).
bool WriteHugeStrip(const QString& path, HugeStrip kind);

} // namespace ImageFixtures
