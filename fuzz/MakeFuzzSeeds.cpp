// Writes the photo and profile seeds of the fuzz corpus: a few tiny files of
// the kinds the readers meet, made with the reader tests' own fixtures.
//
//     MakeFuzzSeeds fuzz/corpus
#include "support/ImageFixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <cstdio>

using namespace ImageFixtures;

namespace {

// False when the file cannot be opened or takes fewer bytes than given. An existing file is
// replaced, so the tool can run again over the same corpus.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MakeFuzzSeeds <corpus folder>\n");
        return 2;
    }
    const QDir corpus(QString::fromLocal8Bit(argv[1]));
    // mkpath also makes missing parents and accepts folders that exist already. The seed paths
    // below rely on these three names.
    for (const char* name : {"jpeg_loader", "tiff_loader", "icc_profile"})
        corpus.mkpath(QString::fromLatin1(name));
    // The trailing slash stays in the path, so a file name added directly lands inside the folder.
    const QString jpeg = corpus.filePath(QStringLiteral("jpeg_loader/"));
    const QString tiff = corpus.filePath(QStringLiteral("tiff_loader/"));
    const QImage picture = Pattern(12, 8);
    // Gathered with &=, which still makes the call on its right after a failure, so one seed that
    // fails does not keep the rest from being written.
    bool ok = true;

    JpegOptions rgb;
    rgb.quality = 60;
    ok &= WriteJpeg(jpeg + "rgb.jpg", picture, rgb);
    // Starts as a copy, so quality 60 carries over and the seed differs from rgb.jpg only in its
    // profile.
    JpegOptions tagged = rgb;
    tagged.iccProfile = SRGBProfileBytes();
    ok &= WriteJpeg(jpeg + "rgb-srgb-profile.jpg", picture, tagged);
    JpegOptions grey = rgb;
    grey.kind = JpegKind::Grey;
    ok &= WriteJpeg(jpeg + "grey.jpg", picture, grey);
    JpegOptions cmyk = rgb;
    cmyk.kind = JpegKind::Cmyk;
    ok &= WriteJpeg(jpeg + "cmyk.jpg", picture, cmyk);
    JpegOptions progressive = rgb;
    progressive.progressive = true;
    ok &= WriteJpeg(jpeg + "progressive.jpg", Pattern(20, 18), progressive);

    // Camera JPEGs without a profile: Exif data saying sRGB, turned a
    // quarter; Adobe RGB by the interoperability index; and a block cut short.
    ExifFields cameraFields;
    cameraFields.orientation = 6;
    cameraFields.colourSpace = 1;
    JpegOptions camera = rgb;
    camera.exif = ExifBlock(cameraFields);
    ok &= WriteJpeg(jpeg + "exif-srgb-orientation6.jpg", picture, camera);
    ExifFields adobeFields;
    adobeFields.orientation = 3;
    // 0xFFFF is Exif's value for uncalibrated colour, so within this block only the R03 index
    // points to Adobe RGB.
    adobeFields.colourSpace = 0xFFFF;
    adobeFields.interoperabilityIndex = "R03";
    JpegOptions adobe = rgb;
    adobe.exif = ExifBlock(adobeFields);
    ok &= WriteJpeg(jpeg + "exif-r03-orientation3.jpg", picture, adobe);
    JpegOptions damagedExif = camera;
    // Keeps the start of the camera's block and drops its last ten bytes.
    damagedExif.exif.chop(10);
    ok &= WriteJpeg(jpeg + "exif-damaged.jpg", picture, damagedExif);

    ok &= WriteTiff(tiff + "rgb-strips.tif", picture);
    TiffOptions exifTiff;
    exifTiff.exifColourSpace = 1;
    ok &= WriteTiff(tiff + "rgb-exif-srgb.tif", picture, exifTiff);
    TiffOptions tiled;
    tiled.tiled = true;
    // TIFF tile sides are multiples of 16, so the 12 by 8 picture would fit into any single tile;
    // 20 by 18 exceeds the smallest in both directions.
    ok &= WriteTiff(tiff + "rgb-tiled.tif", Pattern(20, 18), tiled);
    TiffOptions planes;
    planes.separatePlanes = true;
    // Eight rows in strips of three split into 3, 3 and 2, so the last strip of a plane is a short
    // one.
    planes.rowsPerStrip = 3;
    ok &= WriteTiff(tiff + "rgb-planes.tif", picture, planes);
    TiffOptions deep;
    deep.bitsPerSample = 16;
    deep.orientation = 6;
    deep.iccProfile = SRGBProfileBytes();
    ok &= WriteTiff(tiff + "rgb16-rotated-srgb-profile.tif", picture, deep);
    TiffOptions alpha;
    alpha.withAlpha = true;
    alpha.compression = 5; // LZW
    ok &= WriteTiff(tiff + "rgba-lzw.tif", picture, alpha);
    TiffOptions greyTiff;
    greyTiff.photometric = TiffPhotometric::MinIsBlack;
    greyTiff.iccProfile = GreyProfileBytes();
    ok &= WriteTiff(tiff + "grey-profile.tif", picture, greyTiff);
    TiffOptions palette;
    palette.photometric = TiffPhotometric::Palette;
    ok &= WriteTiff(tiff + "palette.tif", picture, palette);
    TiffOptions separated;
    separated.photometric = TiffPhotometric::Separated;
    ok &= WriteTiff(tiff + "cmyk.tif", picture, separated);

    ok &= WriteBytes(corpus.filePath(QStringLiteral("icc_profile/srgb.icc")), SRGBProfileBytes());
    ok &= WriteBytes(corpus.filePath(QStringLiteral("icc_profile/grey.icc")), GreyProfileBytes());

    // Seeds already written stay in place. Exit code 1 means a failed write, 2 a wrong call.
    if (!ok) {
        std::fprintf(stderr, "MakeFuzzSeeds: a seed could not be written\n");
        return 1;
    }
    return 0;
}
