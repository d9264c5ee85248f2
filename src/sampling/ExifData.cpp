#include "sampling/ExifData.h"

#include <libexif/exif-data.h>
#include <libexif/exif-log.h>
#include <libexif/exif-utils.h>

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The ColorSpace values of Exif 2.3, 4.6.5.
constexpr quint16 kExifSRGB = 1;
constexpr quint16 kExifUncalibrated = 0xFFFF;

// The interoperability IFD's one tag of interest (Exif 2.3, 4.6.7 and DCF
// 2.0, annex: "R03" marks the Adobe RGB option file).
constexpr int kInteroperabilityIndexTag = 0x0001;

const char kExifHeader[] = {'E', 'x', 'i', 'f', '\0', '\0'};

struct ExifDataUnref
{
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
struct ExifLogUnref
{
    void operator()(ExifLog* log) const { exif_log_unref(log); }
};

// Set by libexif's log whenever it met data it could not trust: corrupt
// data, and counts or offsets that run past the block, which libexif reports
// only as debugging notes while it drops the entry or directory concerned.
// Maker notes are the cameras' private records, which libexif decodes on the
// side: what it says about them does not touch the tags read here.
void OnExifLog(ExifLog*, ExifLogCode code, const char* domain, const char* format, va_list, void* damaged)
{
    if (domain && std::strncmp(domain, "ExifMnote", 9) == 0)
        return;
    bool damage = code == EXIF_LOG_CODE_CORRUPT_DATA || code == EXIF_LOG_CODE_NO_MEMORY;
    if (code == EXIF_LOG_CODE_DEBUG && format) {
        for (const char* sign : {"past end", "Short data", "too small", "recursion", "Bogus offset of IFD"})
            damage = damage || std::strstr(format, sign) != nullptr;
    }
    if (damage)
        *static_cast<bool*>(damaged) = true;
}

std::optional<quint16> ShortOf(ExifData* data, ExifIfd ifd, ExifTag tag)
{
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry || entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data || entry->size < 2)
        return std::nullopt;
    return exif_get_short(entry->data, exif_data_get_byte_order(data));
}

// The index's characters up to the first NUL, at most four of them.
QByteArray IndexText(const char* text, size_t length)
{
    QByteArray index(text, qsizetype(std::min<size_t>(length, 4)));
    const qsizetype nul = index.indexOf('\0');
    if (nul >= 0)
        index.truncate(nul);
    return index;
}

} // namespace

ExifFacts ReadExifBlock(const QByteArray& block)
{
    ExifFacts facts;
    if (block.size() <= qsizetype(sizeof kExifHeader) || block.size() > kMaxExifBytes ||
        std::memcmp(block.constData(), kExifHeader, sizeof kExifHeader) != 0)
        return facts;

    const std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    const std::unique_ptr<ExifLog, ExifLogUnref> log(exif_log_new());
    if (!data || !log)
        return facts;
    bool damaged = false;
    exif_log_set_func(log.get(), OnExifLog, &damaged);
    exif_data_log(data.get(), log.get());
    // By default libexif "fixes" what it loads, adding the tags a file lacks
    // with default values: ColorSpace would read sRGB for every photo.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), reinterpret_cast<const unsigned char*>(block.constData()),
                        static_cast<unsigned int>(block.size()));
    if (damaged)
        return facts;

    if (const auto orientation = ShortOf(data.get(), EXIF_IFD_0, EXIF_TAG_ORIENTATION);
        orientation && *orientation >= 1 && *orientation <= 8)
        facts.orientation = *orientation;
    facts.colourSpace = ShortOf(data.get(), EXIF_IFD_EXIF, EXIF_TAG_COLOR_SPACE);
    ExifEntry* index =
        exif_content_get_entry(data->ifd[EXIF_IFD_INTEROPERABILITY], ExifTag(kInteroperabilityIndexTag));
    if (index && index->data && (index->format == EXIF_FORMAT_ASCII || index->format == EXIF_FORMAT_UNDEFINED))
        facts.interoperabilityIndex = IndexText(reinterpret_cast<const char*>(index->data), index->size);
    return facts;
}

namespace {

// Where the interoperability directory lies. A libtiff that does not know
// the tag in the Exif directory keeps it as an unknown field with a count,
// which TIFFGetField hands out as count and data: asked for one value it
// would write through an argument never passed.
toff_t InteroperabilityOffset(TIFF* tif)
{
    const TIFFField* field = TIFFFindField(tif, TIFFTAG_INTEROPERABILITYIFD, TIFF_ANY);
    if (!field)
        return 0;
    if (!TIFFFieldPassCount(field)) {
        toff_t offset = 0;
        return TIFFGetField(tif, TIFFTAG_INTEROPERABILITYIFD, &offset) == 1 ? offset : 0;
    }
    const TIFFDataType type = TIFFFieldDataType(field);
    const bool wide = type == TIFF_LONG8 || type == TIFF_IFD8;
    if (!wide && type != TIFF_LONG && type != TIFF_IFD)
        return 0;
    // The count is 32 bits wide for TIFF_VARIABLE2 fields, 16 for the others.
    void* data = nullptr;
    bool found = false;
    uint32_t count = 0;
    if (TIFFFieldReadCount(field) == TIFF_VARIABLE2) {
        found = TIFFGetField(tif, TIFFTAG_INTEROPERABILITYIFD, &count, &data) == 1;
    } else {
        uint16_t count16 = 0;
        found = TIFFGetField(tif, TIFFTAG_INTEROPERABILITYIFD, &count16, &data) == 1;
        count = count16;
    }
    if (!found || !data || count < 1)
        return 0;
    return wide ? toff_t(*static_cast<const uint64_t*>(data)) : toff_t(*static_cast<const uint32_t*>(data));
}

} // namespace

ExifFacts ReadTiffExif(TIFF* tif)
{
    ExifFacts facts;
    toff_t exifOffset = 0;
    if (!tif || TIFFGetField(tif, TIFFTAG_EXIFIFD, &exifOffset) != 1 || exifOffset == 0 ||
        !TIFFReadEXIFDirectory(tif, exifOffset))
        return facts;
    uint16_t colourSpace = 0;
    if (TIFFGetField(tif, EXIFTAG_COLORSPACE, &colourSpace) == 1)
        facts.colourSpace = colourSpace;
    // libtiff knows the interoperability directory only as an offset; its
    // index tag is read as one of the Exif directory's unknown tags.
    toff_t interoperabilityOffset = InteroperabilityOffset(tif);
    if (interoperabilityOffset != 0 && TIFFReadEXIFDirectory(tif, interoperabilityOffset)) {
        const TIFFField* field = TIFFFindField(tif, kInteroperabilityIndexTag, TIFF_ANY);
        uint32_t count = 0;
        const char* text = nullptr;
        if (field && TIFFFieldDataType(field) == TIFF_ASCII && TIFFFieldPassCount(field) &&
            TIFFGetField(tif, kInteroperabilityIndexTag, &count, &text) == 1 && text)
            facts.interoperabilityIndex = IndexText(text, count);
    }
    return facts;
}

UntaggedSpaceChoice ChooseUntaggedSpace(const ExifFacts& exif)
{
    UntaggedSpaceChoice choice;
    if (!exif.colourSpace) {
        choice.reason = QStringLiteral("no Exif colour space");
        return choice;
    }
    if (*exif.colourSpace == kExifSRGB) {
        choice.space = UntaggedSpace::SRGB;
        choice.reason = QStringLiteral("Exif ColorSpace 1 (sRGB)");
        return choice;
    }
    if (*exif.colourSpace == kExifUncalibrated && exif.interoperabilityIndex == "R03") {
        choice.reason = QStringLiteral("Exif ColorSpace uncalibrated with interoperability index R03 (Adobe RGB)");
        return choice;
    }
    choice.reason = QStringLiteral("Exif ColorSpace %1%2 names no space")
                        .arg(*exif.colourSpace == kExifUncalibrated ? QStringLiteral("uncalibrated")
                                                                   : QString::number(*exif.colourSpace))
                        .arg(exif.interoperabilityIndex.isEmpty()
                                 ? QString()
                                 : QStringLiteral(" with interoperability index ") +
                                       QString::fromLatin1(exif.interoperabilityIndex));
    return choice;
}
