#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

typedef struct tiff TIFF;

// What a photo's Exif data says about how to read it. Nothing here is
// trusted beyond its range: an orientation outside 1 to 8 counts as 1.
struct ExifFacts
{
    // TIFF/Exif orientation: 1 as stored, 2 to 8 mirrored or turned (the
    // codes PictureBuilder takes).
    int orientation = 1;
    // The Exif ColorSpace tag: 1 sRGB, 0xFFFF uncalibrated; nothing when the
    // photo carries no such tag.
    std::optional<quint16> colourSpace;
    // The interoperability index ("R98" for sRGB, "R03" for Adobe RGB), as
    // stored without its terminating NUL; empty when there is none.
    QByteArray interoperabilityIndex;
};

// The most an Exif block may hold: one APP1 segment of a JPEG file (its
// length field counts two bytes of its own).
inline constexpr qsizetype kMaxExifBytes = 65533;

// The facts of a JPEG's Exif block, the APP1 segment's data from its "Exif"
// header on, read with libexif. A block that is larger than a segment can be,
// or that libexif finds corrupt (counts or offsets that run past its end), is
// ignored as a whole: it gives the facts of a photo without Exif data.
ExifFacts ReadExifBlock(const QByteArray& block);

// The Exif directory of an open TIFF file, read with libtiff: ColorSpace and
// the interoperability index. (The orientation of a TIFF is its own
// Orientation tag, which the reader applies.) Leaves the file on its Exif
// directory: call it once the picture has been read.
ExifFacts ReadTiffExif(TIFF* tif);

// The space an untagged photo's RGB values are read in, by what its Exif data
// says, the way the Exif/DCF rules and the Linux photo tools read it.
enum class UntaggedSpace {
    AdobeRGB, // the measuring space itself: the values are taken as they are
    SRGB,     // converted from sRGB as a photo tagged sRGB would be
};

struct UntaggedSpaceChoice
{
    UntaggedSpace space = UntaggedSpace::AdobeRGB;
    // Why, in a few words, for the log.
    QString reason;
};

// ColorSpace 1 is sRGB; 0xFFFF with the interoperability index "R03" is
// Adobe RGB (DCF's option file); anything else, or no Exif data, is read as
// Adobe RGB.
UntaggedSpaceChoice ChooseUntaggedSpace(const ExifFacts& exif);
