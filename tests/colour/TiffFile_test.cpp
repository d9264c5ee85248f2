/*
 * Checks the TiffFile handle by running libtiff over in-memory Qt buffers: one picture is written
 * and read back, then broken input and a handle without a file are tried. The error state is read
 * after the open or close it belongs to, since libtiff can fail in either.
 */
#include "colour/TiffFile.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A one-row RGB picture written through the handle, as the preview export
// writes one.
bool WriteOneRow(TIFF* tiff)
{
    // Two pixels, red then green, with three interleaved samples each, matching the width of 2 and
    // PLANARCONFIG_CONTIG below.
    std::vector<uint8_t> row = {255, 0, 0, 0, 255, 0};
    // The tags come before the scanline because libtiff fixes the layout at the first write; the
    // chain stops at the first failure.
    return TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2) && TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1) &&
           TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) && TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) &&
           TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
           TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
           TIFFWriteScanline(tiff, row.data(), 0, 0) == 1;
}

TEST(TiffFile, WhatIsWrittenToADeviceReadsBackAndTheDeviceStaysOpen)
{
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::ReadWrite));
    {
        TiffFile writer = TiffFile::OnDevice(buffer, "w");
        ASSERT_TRUE(writer.IsOpen());
        EXPECT_TRUE(WriteOneRow(writer.get()));
        // Closing writes out what is still pending, including the directory, so errors are checked
        // only afterwards.
        writer.Close();
        EXPECT_FALSE(writer.IsOpen());
        EXPECT_FALSE(writer.SawError()) << writer.FirstError().toStdString();
    }
    EXPECT_TRUE(buffer.isOpen());
    ASSERT_TRUE(buffer.seek(0));
    TiffFile reader = TiffFile::OnDevice(buffer, "r");
    ASSERT_TRUE(reader.IsOpen());
    uint32_t width = 0;
    TIFFGetField(reader.get(), TIFFTAG_IMAGEWIDTH, &width);
    EXPECT_EQ(width, 2u);
    EXPECT_FALSE(reader.SawError());
}

TEST(TiffFile, LibtiffsFirstErrorIsKeptForTheCaller)
{
    // The header case passes its length because its bytes contain zeros, where a plain C string
    // would end.
    const struct
    {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"not a TIFF", QByteArray("GIF89a and more bytes than a header")},
        {"a header and nothing after it", QByteArray("II*\0\x08\0\0\0", 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // QBuffer needs an array it may modify, and the case is const.
        QByteArray bytes = c.bytes;
        QBuffer buffer(&bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        const TiffFile reader = TiffFile::OnDevice(buffer, "r");
        EXPECT_FALSE(reader.IsOpen());
        EXPECT_TRUE(reader.SawError());
        // "module: text", as libtiff names where it failed.
        EXPECT_TRUE(reader.FirstError().contains(QStringLiteral(": "))) << reader.FirstError().toStdString();
    }
}

TEST(TiffFile, AHandleThatNeverOpenedHasNothingToSay)
{
    const TiffFile nothing;
    EXPECT_FALSE(nothing.IsOpen());
    EXPECT_FALSE(nothing.SawError());
    EXPECT_TRUE(nothing.FirstError().isEmpty());
}

} // namespace
