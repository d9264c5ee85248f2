/*
 * Makes the pictures, JPEG and TIFF files and Exif blocks that image tests feed to the readers.
 * Pictures start as QImages with computed pixels; the JPEG and TIFF writers turn them into the
 * layout the options ask for through libjpeg and libtiff, one row or tile at a time. An Exif block
 * can be handed to the JPEG writer as an option, while the TIFF writer builds its own Exif
 * directory. Two special makers produce extreme input cheaply: a JPEG header that merely declares
 * a size, and a TIFF whose single strip is huge once decoded.
 */
#include "support/ImageFixtures.h"

#include "support/ProfileBytes.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <lcms2.h>
#include <tiffio.h>

namespace ImageFixtures {

QImage Uniform(int w, int h, QRgb colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

QImage Pattern(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    // Each channel steps by its own amount per column and row, so shifted, swapped or mirrored
    // pixels show up. Pixel (1, 0) is (37, 5, 101) and (0, 1) is (11, 53, 7); at x = 7 red has
    // wrapped from 259 to 3. The steps are odd, so along a row a channel repeats only after 256
    // columns.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * 5 + y * 53) % 256, (x * 101 + y * 7) % 256));
    return picture;
}

// Gives an empty string for equal pictures, else the first differing pixel in reading order as
// "x,y: actual instead of expected", with both values as decimal ARGB numbers. Alpha takes part in
// the comparison. Sizes are checked first, which keeps the pixel reads in range.
std::string FirstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return "sizes differ";
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(actual.pixel(x, y)) +
                       " instead of " + std::to_string(expected.pixel(x, y));
    return {};
}

QByteArray SRGBProfileBytes()
{
    return ProfileBytes::SRGB();
}

QByteArray GreyProfileBytes()
{
    return ProfileBytes::Grey();
}

// Encodes a picture that need not exist in memory: rowOf is asked for one row at a time, from the
// top, and must fill `width` pixels. The libjpeg calls depend on their order: input format,
// defaults, changes to the defaults, start, markers, rows, finish.
QByteArray JpegBytes(int width, int height, const RowSource& rowOf, const JpegOptions& options)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // Starting from a null buffer, libjpeg allocates the memory itself and replaces it as the
    // output grows. The pointer and size are final only after jpeg_finish_compress, and the memory
    // is ours to free.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    switch (options.kind) {
    case JpegKind::Rgb:
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        break;
    case JpegKind::Grey:
        cinfo.input_components = 1;
        cinfo.in_color_space = JCS_GRAYSCALE;
        break;
    case JpegKind::Cmyk:
        cinfo.input_components = 4;
        cinfo.in_color_space = JCS_CMYK;
        break;
    }
    // Needs in_color_space, from which it picks the colour space of the file. It also resets
    // sampling, restarts, coding and scans, so every option below has to come after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    // For RGB input the default stores luma at twice the chroma resolution both ways. A factor of
    // 1 makes the components equal in size, so no colour detail is averaged away.
    if (options.fullChroma) {
        cinfo.comp_info[0].h_samp_factor = 1;
        cinfo.comp_info[0].v_samp_factor = 1;
    }
    // Counted in rows of MCUs, not of pixels; 0 writes no restart markers.
    cinfo.restart_in_rows = options.restartRows;
    cinfo.arith_code = options.arithmetic ? TRUE : FALSE;
    // Installs libjpeg's usual progressive script; either scan list below replaces it.
    if (options.progressive)
        jpeg_simple_progression(&cinfo);
    // Each coefficient's bits sent from the tenth (libjpeg's highest for
    // 8-bit samples) down to the last, one scan each.
    std::vector<jpeg_scan_info> scans;
    if (options.scanPerBit) {
        constexpr int kTopBit = 10;
        // Adds a scan of the single coefficient ss for `components` components from `first` on.
        // `al` is the lowest bit sent by this scan and `ah` the one sent before it, with 0 marking
        // a coefficient's first scan.
        auto add = [&scans](int components, int first, int ss, int ah, int al) {
            jpeg_scan_info scan = {};
            scan.comps_in_scan = components;
            for (int c = 0; c < components; ++c)
                scan.component_index[c] = first + c;
            scan.Ss = ss;
            scan.Se = ss;
            scan.Ah = ah;
            scan.Al = al;
            scans.push_back(scan);
        };
        // The DC coefficient may share a scan among components, but a progressive AC scan may hold
        // only one, hence the loop over c below. Three components give 11 DC scans and 3 * 63 * 11
        // = 2079 AC scans, 2090 in all.
        add(cinfo.num_components, 0, 0, 0, kTopBit);
        for (int bit = kTopBit; bit > 0; --bit)
            add(cinfo.num_components, 0, 0, bit, bit - 1);
        for (int c = 0; c < cinfo.num_components; ++c) {
            for (int k = 1; k < 64; ++k) {
                add(1, c, k, 0, kTopBit);
                for (int bit = kTopBit; bit > 0; --bit)
                    add(1, c, k, bit, bit - 1);
            }
        }
        // The pointer is taken after the last push_back, since growing moves the vector's storage.
        // The vector is declared outside the branches because libjpeg reads the list until
        // compression ends.
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    } else if (options.scanPerComponent) {
        // One sequential scan per component: Ss, Ah and Al stay 0 and Se is 63, so each scan
        // carries all 64 coefficients at full precision.
        for (int c = 0; c < cinfo.num_components; ++c) {
            jpeg_scan_info scan = {};
            scan.comps_in_scan = 1;
            scan.component_index[0] = c;
            scan.Se = 63;
            scans.push_back(scan);
        }
        cinfo.scan_info = scans.data();
        cinfo.num_scans = static_cast<int>(scans.size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    // Markers belong between jpeg_start_compress and the first row. The Exif block goes out as one
    // APP1 segment, so it has to fit the 65533 bytes a segment can carry; the profile call splits
    // its data over several segments when needed.
    if (!options.exif.isEmpty())
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(options.exif.constData()),
                          static_cast<unsigned int>(options.exif.size()));
    if (!options.iccProfile.isEmpty())
        jpeg_write_icc_profile(&cinfo, reinterpret_cast<const JOCTET*>(options.iccProfile.constData()),
                               static_cast<unsigned int>(options.iccProfile.size()));
    // Four bytes per pixel suit the widest layout, CMYK; the other kinds fill only the front of
    // the row.
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * 4);
    std::vector<QRgb> in(static_cast<size_t>(width));
    while (cinfo.next_scanline < cinfo.image_height) {
        rowOf(static_cast<int>(cinfo.next_scanline), in.data());
        for (int x = 0; x < width; ++x) {
            const int r = qRed(in[x]);
            const int g = qGreen(in[x]);
            const int b = qBlue(in[x]);
            switch (options.kind) {
            case JpegKind::Rgb:
                row[3 * x] = static_cast<JSAMPLE>(r);
                row[3 * x + 1] = static_cast<JSAMPLE>(g);
                row[3 * x + 2] = static_cast<JSAMPLE>(b);
                break;
            case JpegKind::Grey:
                // qGray weighs the channels 11, 16 and 5 out of 32, so pure green 255 becomes 127.
                row[x] = static_cast<JSAMPLE>(qGray(in[x]));
                break;
            case JpegKind::Cmyk:
                // Adobe stores inks inverted: 255 means no ink.
                row[4 * x] = static_cast<JSAMPLE>(r);
                row[4 * x + 1] = static_cast<JSAMPLE>(g);
                row[4 * x + 2] = static_cast<JSAMPLE>(b);
                // K stays without ink. Pure red (255, 0, 0) is stored as 255, 0, 0, 255: no cyan,
                // full magenta and yellow, no black.
                row[4 * x + 3] = 255;
                break;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Copies the finished stream, so libjpeg's buffer can be freed before returning.
    QByteArray bytes(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    std::free(buffer);
    return bytes;
}

QByteArray JpegBytes(const QImage& source, const JpegOptions& options)
{
    // In Format_RGB32 a scan line is an array of QRgb, which is what lets the row source below
    // copy it whole.
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    const auto rowOf = [&picture](int y, QRgb* row) {
        std::memcpy(row, picture.constScanLine(y), static_cast<size_t>(picture.width()) * sizeof(QRgb));
    };
    return JpegBytes(picture.width(), picture.height(), rowOf, options);
}

bool WriteJpeg(const QString& path, const QImage& picture, const JpegOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = JpegBytes(picture, options);
    return file.write(bytes) == bytes.size();
}

// Encodes a real 8 by 8 picture, overwrites the size in its frame header and drops what follows,
// so a huge picture can be declared in few bytes. Each side is a 16-bit field: 40000 is stored as
// 0x9C, 0x40, and higher bits are lost above 65535.
QByteArray JpegHeaderDeclaring(int width, int height)
{
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::gray);
    QByteArray bytes = JpegBytes(small);
    for (qsizetype i = 0; i + 9 < bytes.size(); ++i) {
        const auto marker = static_cast<unsigned char>(bytes[i + 1]);
        // 0xC0 starts a baseline frame and 0xC2 a progressive one. After the two marker bytes come
        // two of length and one of precision, which puts the height at offset 5 and the width at
        // 7. With three components the header ends at 10 + 3 * 3 = 19, where the cut is made.
        if (static_cast<unsigned char>(bytes[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            bytes[i + 5] = static_cast<char>((height >> 8) & 0xFF);
            bytes[i + 6] = static_cast<char>(height & 0xFF);
            bytes[i + 7] = static_cast<char>((width >> 8) & 0xFF);
            bytes[i + 8] = static_cast<char>(width & 0xFF);
            // Cut after the frame header: the size is all there is.
            return bytes.left(i + 19);
        }
    }
    return {};
}

// Builds the block by hand: TIFF header, IFD0, Exif IFD and, if asked for, the interoperability
// IFD, back to back. The offsets are worked out from the entry counts before anything is written,
// so a new entry must also be added to its count.
QByteArray ExifBlock(const ExifFields& fields)
{
    // Offsets count from the TIFF header, which follows the six bytes of
    // "Exif\0\0".
    QByteArray tiff("II*\0", 4);
    // Low byte first, as the "II" in the header promises.
    auto put16 = [](QByteArray& b, uint16_t v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    };
    auto put32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    struct Entry
    {
        uint16_t tag, type;
        uint32_t count, value;
    };
    // One IFD at `at`; values of four bytes or less sit in the entry.
    auto ifdSize = [](size_t entries) { return uint32_t(2 + 12 * entries + 4); };
    // Writes the count, the 12-byte entries and a zero for "no next IFD". Entries go out in the
    // order given, and TIFF wants them by ascending tag.
    auto writeIfd = [&](const std::vector<Entry>& entries) {
        put16(tiff, uint16_t(entries.size()));
        for (const Entry& e : entries) {
            put16(tiff, e.tag);
            put16(tiff, e.type);
            put32(tiff, e.count);
            // A short value belongs in the first two bytes of the field; writing all four low byte
            // first puts it there.
            put32(tiff, e.value);
        }
        put32(tiff, 0);
    };
    constexpr uint16_t kShort = 3, kLong = 4, kAscii = 2;
    const bool interop = !fields.interoperabilityIndex.isEmpty();
    const size_t ifd0Count = (fields.orientation ? 1 : 0) + 1;
    const size_t exifCount = (fields.colourSpace ? 1 : 0) + (interop ? 1 : 0);
    const uint32_t ifd0At = 8;
    // With two entries in IFD0 it takes 2 + 24 + 4 = 30 bytes, so the Exif IFD starts at 38; two
    // entries there put the next IFD at 68.
    const uint32_t exifAt = ifd0At + ifdSize(ifd0Count);
    const uint32_t interopAt = exifAt + ifdSize(exifCount);
    put32(tiff, ifd0At);
    std::vector<Entry> ifd0;
    if (fields.orientation)
        ifd0.push_back({0x0112, kShort, 1, *fields.orientation});
    // Present in every block, even when the Exif IFD it points to has no entries.
    ifd0.push_back({0x8769, kLong, 1, exifAt});
    writeIfd(ifd0);
    std::vector<Entry> exif;
    if (fields.colourSpace)
        exif.push_back({0xA001, kShort, 1, *fields.colourSpace});
    if (interop)
        exif.push_back({0xA005, kLong, 1, interopAt});
    writeIfd(exif);
    if (interop) {
        // At most three characters are kept, so the fourth byte is the closing zero that the count
        // of 4 includes. "R98" packs to 0x00383952, which put32 writes as R, 9, 8, 0.
        QByteArray index = fields.interoperabilityIndex.left(3);
        uint32_t packed = 0;
        for (int i = 0; i < index.size(); ++i)
            packed |= uint32_t(uint8_t(index[i])) << (8 * i);
        writeIfd({{0x0001, kAscii, 4, packed}});
    }
    return QByteArray("Exif\0\0", 6) + tiff;
}

// Writes the picture in the layout the options describe, converting one sample at a time. Returns
// false when the file cannot be opened or a libtiff write reports failure; a file may then be left
// behind.
bool WriteTiff(const QString& path, const QImage& source, const TiffOptions& o)
{
    const QImage picture = source.convertToFormat(QImage::Format_RGB32);
    // The mode letter fixes the byte order of the file; libtiff swaps 16-bit samples on the way
    // out, so the code below keeps them in the machine's own order.
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), o.bigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    // The Exif directory goes first, as a custom directory outside the
    // chain of images, and the image's directory points to it.
    toff_t exifOffset = 0;
    if (o.exifColourSpace) {
        if (TIFFCreateEXIFDirectory(tif) != 0) {
            TIFFClose(tif);
            return false;
        }
        TIFFSetField(tif, EXIFTAG_COLORSPACE, *o.exifColourSpace);
        const bool written = TIFFWriteCustomDirectory(tif, &exifOffset) != 0;
        // Writing leaves the custom directory's values in place; a new
        // directory does not release them.
        TIFFFreeDirectory(tif);
        if (!written || TIFFCreateDirectory(tif) != 0) {
            TIFFClose(tif);
            return false;
        }
    }
    const uint32_t width = static_cast<uint32_t>(picture.width());
    const uint32_t height = static_cast<uint32_t>(picture.height());
    const bool grey = o.photometric == TiffPhotometric::MinIsBlack || o.photometric == TiffPhotometric::MinIsWhite;
    const bool palette = o.photometric == TiffPhotometric::Palette;
    const bool cmyk = o.photometric == TiffPhotometric::Separated;
    // Alpha counts only for RGB; the other kinds ignore withAlpha. Palette pictures are 8-bit
    // whatever bitsPerSample says.
    const uint16_t samples = grey || palette ? 1 : (cmyk ? 4 : static_cast<uint16_t>(o.withAlpha ? 4 : 3));
    const uint16_t bits = palette ? 8 : static_cast<uint16_t>(o.bitsPerSample);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, o.compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, static_cast<uint16_t>(o.orientation));
    uint16_t photometric = PHOTOMETRIC_RGB;
    if (o.photometric == TiffPhotometric::MinIsBlack)
        photometric = PHOTOMETRIC_MINISBLACK;
    else if (o.photometric == TiffPhotometric::MinIsWhite)
        photometric = PHOTOMETRIC_MINISWHITE;
    else if (palette)
        photometric = PHOTOMETRIC_PALETTE;
    else if (cmyk)
        photometric = PHOTOMETRIC_SEPARATED;
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 o.separatePlanes ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    if (o.withAlpha && !grey && !palette && !cmyk) {
        // Tells readers that the fourth sample is alpha and that the colours are not multiplied by
        // it.
        uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (!o.iccProfile.isEmpty())
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(o.iccProfile.size()), o.iccProfile.constData());
    if (exifOffset != 0)
        TIFFSetField(tif, TIFFTAG_EXIFIFD, exifOffset);

    // A palette of the picture's first 256 distinct colours.
    std::vector<QRgb> colours;
    std::vector<uint16_t> red(256, 0), green(256, 0), blue(256, 0);
    // Finds the colour's index, adding it while there is room. Once 256 colours are held, a
    // further one gets the last index, 255.
    auto paletteIndex = [&colours](QRgb c) -> int {
        for (size_t i = 0; i < colours.size(); ++i)
            if (colours[i] == c)
                return static_cast<int>(i);
        if (colours.size() < 256)
            colours.push_back(c);
        return static_cast<int>(colours.size() - 1);
    };
    if (palette) {
        // The whole picture is scanned before the colour map is set, so the map holds the entries
        // that sample() looks up later. Indices follow first appearance in reading order.
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x)
                paletteIndex(picture.pixel(static_cast<int>(x), static_cast<int>(y)) | 0xFF000000u);
        for (size_t i = 0; i < colours.size(); ++i) {
            // Multiplying by 257 spreads 8 bits over 16 exactly: 255 becomes 65535 and 128 becomes
            // 32896.
            red[i] = static_cast<uint16_t>(qRed(colours[i]) * 257);
            green[i] = static_cast<uint16_t>(qGreen(colours[i]) * 257);
            blue[i] = static_cast<uint16_t>(qBlue(colours[i]) * 257);
        }
        // libtiff reads 2 to the power of BitsPerSample entries from each table, so that tag must
        // be set first and the tables keep all 256 entries however few colours there are.
        TIFFSetField(tif, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }

    // Sample s (0 red, 1 green, 2 blue, 3 alpha or K) of pixel (x, y).
    auto sample = [&](uint32_t x, uint32_t y, int s) -> uint32_t {
        const QRgb c = picture.pixel(static_cast<int>(x), static_cast<int>(y));
        uint32_t v8 = 0;
        if (grey) {
            v8 = static_cast<uint32_t>(qGray(c));
            // Inverted to match the tag, so a reader that honours it gets the same grey back.
            if (o.photometric == TiffPhotometric::MinIsWhite)
                v8 = 255 - v8;
        } else if (palette) {
            return static_cast<uint32_t>(paletteIndex(c | 0xFF000000u));
        } else if (cmyk) {
            // Here 0 means no ink, the opposite of the JPEG writer: white gives four zeros. K is
            // left unused.
            const int inks[4] = {255 - qRed(c), 255 - qGreen(c), 255 - qBlue(c), 0};
            v8 = static_cast<uint32_t>(inks[s]);
        } else {
            const int channels[4] = {qRed(c), qGreen(c), qBlue(c), 255};
            v8 = static_cast<uint32_t>(channels[s]);
        }
        return bits == 16 ? v8 * 257 : v8;
    };
    const int bytesPerSample = bits / 8;
    // `index` counts samples, not bytes, so callers work the same way for both depths.
    auto put = [&](std::vector<uint8_t>& buf, size_t index, uint32_t v) {
        if (bytesPerSample == 2) {
            const uint16_t v16 = static_cast<uint16_t>(v);
            std::memcpy(buf.data() + index * 2, &v16, 2);
        } else {
            buf[index] = static_cast<uint8_t>(v);
        }
    };

    // Three-sample separate data is three planes of one sample per pixel; contiguous data is one
    // plane of three. The loops below serve both: the plane number picks the sample in the first
    // case, s in the second.
    const int planes = o.separatePlanes ? samples : 1;
    const int perPixel = o.separatePlanes ? 1 : samples;
    bool ok = true;
    if (o.tiled) {
        const uint32_t t = static_cast<uint32_t>(o.tileSize);
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, t);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, t);
        std::vector<uint8_t> tile(static_cast<size_t>(t) * t * perPixel * bytesPerSample);
        for (int plane = 0; plane < planes && ok; ++plane)
            for (uint32_t ty = 0; ty < height && ok; ty += t)
                for (uint32_t tx = 0; tx < width && ok; tx += t) {
                    // Tiles at the right and bottom edges reach past the picture. Clearing keeps
                    // the previous tile's pixels out of that part: 2400 columns in tiles of 64
                    // need 38 tiles, the last only half filled.
                    std::fill(tile.begin(), tile.end(), 0);
                    for (uint32_t y = 0; y < t && ty + y < height; ++y)
                        for (uint32_t x = 0; x < t && tx + x < width; ++x)
                            for (int s = 0; s < perPixel; ++s)
                                put(tile, (static_cast<size_t>(y) * t + x) * perPixel + s,
                                    sample(tx + x, ty + y, o.separatePlanes ? plane : s));
                    // Takes pixel coordinates and finds the tile that holds them; a negative
                    // result is a failure and ends all three loops.
                    ok = TIFFWriteTile(tif, tile.data(), tx, ty, 0, static_cast<uint16_t>(plane)) >= 0;
                }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(o.rowsPerStrip));
        std::vector<uint8_t> line(static_cast<size_t>(width) * perPixel * bytesPerSample);
        // Each plane is written from top to bottom before the next, because compressed strips have
        // to be filled in sequence.
        for (int plane = 0; plane < planes && ok; ++plane)
            for (uint32_t y = 0; y < height && ok; ++y) {
                for (uint32_t x = 0; x < width; ++x)
                    for (int s = 0; s < perPixel; ++s)
                        put(line, static_cast<size_t>(x) * perPixel + s, sample(x, y, o.separatePlanes ? plane : s));
                ok = TIFFWriteScanline(tif, line.data(), y, static_cast<uint16_t>(plane)) >= 0;
            }
    }
    // Closing also writes out the directory and frees the handle, so it runs after a failed row or
    // tile as well.
    TIFFClose(tif);
    return ok;
}

// Writes 15000 by 16000 pixels as one strip while holding a single row in memory. Decoded, the
// strip takes 1.44 GB as 16-bit RGB, 240 MB as palette indices and 30 MB at one bit per pixel.
bool WriteHugeStrip(const QString& path, HugeStrip kind)
{
    constexpr uint32_t kWidth = 15000;
    constexpr uint32_t kHeight = 16000;
    TIFF* tif = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tif)
        return false;
    const bool bilevel = kind == HugeStrip::Bilevel;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bilevel ? 1 : (kind == HugeStrip::Palette ? 8 : 16));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, kind == HugeStrip::Rgb16 ? 3 : 1);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, kHeight);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, bilevel ? COMPRESSION_LZW : COMPRESSION_ADOBE_DEFLATE);
    // This tag belongs to the deflate codec, so it can be set only after the compression has been
    // chosen.
    if (!bilevel)
        TIFFSetField(tif, TIFFTAG_ZIPQUALITY, 1); // fastest: the bands compress to little anyway
    std::vector<uint16_t> map(256);
    // An even grey ramp used for all three channels, so index 0xC0 shows as the grey 0xC0C0.
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<uint16_t>(i * 257);
    if (kind == HugeStrip::Palette) {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    } else {
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, bilevel ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
    }
    // The size follows from the tags set above: 90000 bytes for 16-bit RGB, 15000 for palette and
    // 1875 for bilevel.
    std::vector<unsigned char> row(static_cast<size_t>(TIFFScanlineSize(tif)));
    bool ok = true;
    for (uint32_t y = 0; y < kHeight && ok; ++y) {
        // Bands of 1000 rows, bright first: rows 0 to 999 are bright, 1000 to 1999 dark, 16 bands
        // in all. A reader that loses its place in the strip shows them at the wrong height.
        const bool bright = (y / 1000) % 2 == 0;
        const int level = bright ? (bilevel ? 0xFF : 0xC0) : (bilevel ? 0x00 : 0x30);
        // One byte value fills the row at every depth: a 16-bit sample becomes 0xC0C0 or 0x3030 in
        // either byte order, and a bilevel byte is eight white or eight black pixels.
        std::fill(row.begin(), row.end(), static_cast<unsigned char>(level));
        ok = TIFFWriteScanline(tif, row.data(), y, 0) == 1;
    }
    TIFFClose(tif);
    return ok;
}

} // namespace ImageFixtures
