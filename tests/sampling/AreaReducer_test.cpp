#include "sampling/AreaReducer.h"
#include "sampling/ImageLoader.h"
#include "sampling/PictureBuilder.h"

#include <QSysInfo>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

QImage Reduce(const QImage& source, QSize target)
{
    AreaReducer reducer(source.size(), target);
    for (int y = 0; y < source.height(); ++y)
        reducer.AddRow(y, reinterpret_cast<const QRgb*>(source.constScanLine(y)));
    return reducer.Result();
}

} // namespace

TEST(AreaReducer, UniformStaysUniform)
{
    QImage source(97, 61, QImage::Format_RGB32);
    source.fill(qRgb(12, 130, 250));
    const QImage out = Reduce(source, QSize(13, 7));
    ASSERT_EQ(out.size(), QSize(13, 7));
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            ASSERT_EQ(out.pixel(x, y), qRgb(12, 130, 250)) << x << "," << y;
}

TEST(AreaReducer, HalvingAveragesPairs)
{
    // Columns alternate 0 and 200: each output pixel covers one of each.
    QImage source(4, 2, QImage::Format_RGB32);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            source.setPixel(x, y, x % 2 ? qRgb(200, 200, 200) : qRgb(0, 0, 0));
    const QImage out = Reduce(source, QSize(2, 1));
    EXPECT_EQ(out.pixel(0, 0), qRgb(100, 100, 100));
    EXPECT_EQ(out.pixel(1, 0), qRgb(100, 100, 100));
}

TEST(AreaReducer, ThreeToTwoSplitsTheMiddlePixel)
{
    // 0, 90, 180 into two: (0 + 45) / 1.5 = 30 and (45 + 180) / 1.5 = 150.
    QImage source(3, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(0, 0, 0));
    source.setPixel(1, 0, qRgb(90, 90, 90));
    source.setPixel(2, 0, qRgb(180, 180, 180));
    const QImage out = Reduce(source, QSize(2, 1));
    EXPECT_EQ(qRed(out.pixel(0, 0)), 30);
    EXPECT_EQ(qRed(out.pixel(1, 0)), 150);
}

TEST(AreaReducer, TallAreasAverageExactlyHoweverTheRowsCome)
{
    // Each output pixel covers 7 x 515 bright samples: more rows than the
    // reducer counts up before it weights them, handed over one by one, in
    // runs, and as one block. The mean, rounded half up, from plain integer
    // sums.
    QImage source(7, 1030, QImage::Format_RGB32);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qRgb(200 + (x * 7 + y * 13) % 56, 255 - (x * y) % 3, (x + 5 * y) % 256));
    QRgb expected[2];
    for (int part = 0; part < 2; ++part) {
        long long sums[3] = {0, 0, 0};
        for (int y = part * 515; y < (part + 1) * 515; ++y)
            for (int x = 0; x < 7; ++x) {
                const QRgb p = source.pixel(x, y);
                sums[0] += qRed(p);
                sums[1] += qGreen(p);
                sums[2] += qBlue(p);
            }
        const long long count = 7 * 515;
        auto mean = [count](long long sum) { return static_cast<int>((2 * sum + count) / (2 * count)); };
        expected[part] = qRgb(mean(sums[0]), mean(sums[1]), mean(sums[2]));
    }
    const auto* bytes = source.constBits();
    // A QRgb is 0xAARRGGBB in host order.
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    SampleRow first;
    first.red = bytes + (little ? 2 : 1);
    first.green = bytes + (little ? 1 : 2);
    first.blue = bytes + (little ? 0 : 3);
    first.step = 4;
    for (const int run : {1, 100, 300, 1030}) {
        SCOPED_TRACE(run);
        AreaReducer reducer(source.size(), QSize(1, 2));
        for (int y = 0; y < source.height(); y += run) {
            SampleRow row = first;
            row.red += y * source.bytesPerLine();
            row.green += y * source.bytesPerLine();
            row.blue += y * source.bytesPerLine();
            reducer.AddRows(y, std::min(run, source.height() - y), row, source.bytesPerLine());
        }
        const QImage out = reducer.Result();
        EXPECT_EQ(out.pixel(0, 0), expected[0]);
        EXPECT_EQ(out.pixel(0, 1), expected[1]);
    }
}

TEST(AreaReducer, WorkersAddUpToTheWhole)
{
    QImage source(50, 40, QImage::Format_RGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            source.setPixel(x, y, qRgb(x * 5, y * 6, (x + y) * 2));
    AreaReducer whole(source.size(), QSize(7, 6));
    AreaReducer top(source.size(), QSize(7, 6));
    // A band of the rows only: it holds the target rows those rows reach.
    AreaReducer bottom(source.size(), QSize(7, 6), false, 17, 40);
    for (int y = 0; y < 40; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        whole.AddRow(y, row);
        (y < 17 ? top : bottom).AddRow(y, row);
    }
    top.Merge(bottom);
    EXPECT_EQ(top.Result(), whole.Result());
}

TEST(AreaReducer, AgreesWithSmoothScalingOnAGradient)
{
    QImage source(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x)
            source.setPixel(x, y, qRgb(x * 255 / 599, y * 255 / 399, 128));
    const QImage ours = Reduce(source, QSize(57, 38));
    const QImage qt = ScalePicture(source, QSize(57, 38));
    for (int y = 0; y < 38; ++y)
        for (int x = 0; x < 57; ++x) {
            EXPECT_NEAR(qRed(ours.pixel(x, y)), qRed(qt.pixel(x, y)), 3);
            EXPECT_NEAR(qGreen(ours.pixel(x, y)), qGreen(qt.pixel(x, y)), 3);
        }
}

TEST(AreaReducer, SixteenBitSamplesScaleToEightBits)
{
    // Two pixels of 65535 and 0 in one: a mean of 127.5 rounds to 128.
    const quint16 samples[6] = {65535, 65535, 65535, 0, 0, 0};
    AreaReducer reducer(QSize(2, 1), QSize(1, 1), true);
    SampleRow row;
    row.red = reinterpret_cast<const uchar*>(samples);
    row.green = row.red + 2;
    row.blue = row.red + 4;
    row.step = 6;
    reducer.AddRow(0, row);
    EXPECT_EQ(reducer.Result().pixel(0, 0), qRgb(128, 128, 128));
}

TEST(AreaReducer, GreyRowsFeedAllThreeChannels)
{
    const uchar samples[4] = {10, 20, 30, 40};
    AreaReducer reducer(QSize(4, 1), QSize(2, 1));
    SampleRow row;
    row.red = row.green = row.blue = samples;
    row.step = 1;
    reducer.AddRow(0, row);
    EXPECT_EQ(reducer.Result().pixel(0, 0), qRgb(15, 15, 15));
    EXPECT_EQ(reducer.Result().pixel(1, 0), qRgb(35, 35, 35));
}

TEST(PictureBuilder, OrientationsPutTheStoredFirstPixelWhereTheTagSays)
{
    // A stored 3 x 2 picture whose first pixel is red; the tag tells which
    // visual corner row 0 / column 0 stand for.
    QImage stored(3, 2, QImage::Format_RGB32);
    stored.fill(qRgb(0, 0, 0));
    stored.setPixel(0, 0, qRgb(255, 0, 0));
    struct Case
    {
        int orientation;
        QSize size;
        QPoint red;
    };
    const Case cases[] = {
        {1, {3, 2}, {0, 0}}, // row 0 top, column 0 left
        {2, {3, 2}, {2, 0}}, // row 0 top, column 0 right
        {3, {3, 2}, {2, 1}}, // row 0 bottom, column 0 right
        {4, {3, 2}, {0, 1}}, // row 0 bottom, column 0 left
        {5, {2, 3}, {0, 0}}, // row 0 left, column 0 top
        {6, {2, 3}, {1, 0}}, // row 0 right, column 0 top
        {7, {2, 3}, {1, 2}}, // row 0 right, column 0 bottom
        {8, {2, 3}, {0, 2}}, // row 0 left, column 0 bottom
    };
    for (const Case& c : cases) {
        const QImage upright = PictureBuilder::Orient(stored, c.orientation);
        ASSERT_EQ(upright.size(), c.size) << c.orientation;
        EXPECT_EQ(upright.pixel(c.red), qRgb(255, 0, 0)) << c.orientation;
    }
}

TEST(PictureBuilder, SecondStoredPixelFollowsTheRowDirection)
{
    // Stored pixel (1, 0) is green: along row 0, away from column 0.
    QImage stored(3, 2, QImage::Format_RGB32);
    stored.fill(qRgb(0, 0, 0));
    stored.setPixel(1, 0, qRgb(0, 255, 0));
    EXPECT_EQ(PictureBuilder::Orient(stored, 6).pixel(1, 1), qRgb(0, 255, 0)); // row 0 runs down the right side
    EXPECT_EQ(PictureBuilder::Orient(stored, 8).pixel(0, 1), qRgb(0, 255, 0)); // row 0 runs up the left side
    EXPECT_EQ(PictureBuilder::Orient(stored, 3).pixel(1, 1), qRgb(0, 255, 0));
}

namespace {

// One picture's samples in the layouts the readers hand over.
struct SampleLayout
{
    const char* name;
    bool sixteenBit;
    bool planar;
    bool grey;
};

// Noisy samples, so that any sum taken twice or dropped shows.
quint16 SampleAt(int x, int y, int c)
{
    return static_cast<quint16>((x * 7919 + y * 104729 + c * 15485863) % 65536);
}

} // namespace

TEST(AreaReducer, EveryWayOfHandingOverRowsGivesTheSamePicture)
{
    const QSize source(203, 157);
    const QSize target(29, 17);
    const SampleLayout layouts[] = {
        {"8-bit interleaved", false, false, false},
        {"16-bit interleaved", true, false, false},
        {"16-bit planes", true, true, false},
        {"8-bit grey", false, false, true},
    };
    for (const SampleLayout& l : layouts) {
        const qint64 size = l.sixteenBit ? 2 : 1;
        const qint64 channels = l.grey ? 1 : 3;
        // Planes: each row's three planes one after the other.
        const qint64 rowBytes = source.width() * channels * size;
        std::vector<uchar> data(static_cast<size_t>(rowBytes * source.height()));
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                for (int c = 0; c < channels; ++c) {
                    const quint16 v = l.sixteenBit ? SampleAt(x, y, c) : static_cast<quint16>(SampleAt(x, y, c) >> 8);
                    const qint64 at = y * rowBytes +
                                      (l.planar ? (c * source.width() + x) * size : (x * channels + c) * size);
                    std::memcpy(data.data() + at, &v, static_cast<size_t>(size));
                }
        auto rowAt = [&](qint64 y) {
            SampleRow row;
            const uchar* line = data.data() + y * rowBytes;
            if (l.planar) {
                row.red = line;
                row.green = line + source.width() * size;
                row.blue = line + 2 * source.width() * size;
                row.step = size;
            } else {
                row.red = line;
                row.green = line + (l.grey ? 0 : size);
                row.blue = line + (l.grey ? 0 : 2 * size);
                row.step = channels * size;
            }
            return row;
        };

        AreaReducer oneByOne(source, target, l.sixteenBit);
        for (int y = 0; y < source.height(); ++y)
            oneByOne.AddRow(y, rowAt(y));
        const QImage expected = oneByOne.Result();

        AreaReducer backwards(source, target, l.sixteenBit);
        for (int y = source.height() - 1; y >= 0; --y)
            backwards.AddRow(y, rowAt(y));
        EXPECT_EQ(backwards.Result(), expected) << l.name;

        // Strips of 16 rows, shared out among three reducers as threads do.
        AreaReducer whole(source, target, l.sixteenBit);
        const int bands[] = {0, 48, 112, source.height()};
        for (int b = 0; b < 3; ++b) {
            AreaReducer band(source, target, l.sixteenBit, bands[b], bands[b + 1]);
            for (int y = bands[b]; y < bands[b + 1]; y += 16)
                band.AddRows(y, std::min(16, bands[b + 1] - y), rowAt(y), rowBytes);
            whole.Merge(band);
        }
        EXPECT_EQ(whole.Result(), expected) << l.name;

        // The grey and colour of one pixel agree with the mean of its area,
        // taken here without weights over the whole source pixels it covers.
        const QImage picture = expected;
        const int x0 = 0;
        const int y0 = 0;
        const int w = source.width() / target.width(); // 7 whole pixels
        const int h = source.height() / target.height(); // 9 whole rows
        double mean = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                mean += l.sixteenBit ? SampleAt(x0 + x, y0 + y, 0) * 255.0 / 65535.0 : (SampleAt(x0 + x, y0 + y, 0) >> 8);
        mean /= w * h;
        EXPECT_NEAR(qRed(picture.pixel(0, 0)), mean, 12.0) << l.name;
    }
}

namespace {

// The mean of the source area under target pixel (X, Y), worked out from the
// definition: every source pixel weighed by the area it shares with the
// target pixel, in units where a source pixel is m x M and a target pixel
// n x N; rounded half up, 16-bit means scaled to 8 bits.
int AreaMean(QSize source, QSize target, bool sixteenBit, int X, int Y, int c)
{
    const qint64 n = source.width();
    const qint64 m = target.width();
    const qint64 N = source.height();
    const qint64 M = target.height();
    auto overlap = [](qint64 a0, qint64 a1, qint64 b0, qint64 b1) { return std::max<qint64>(0, std::min(a1, b1) - std::max(a0, b0)); };
    quint64 sum = 0;
    for (qint64 y = Y * N / M; y < N && y * M < (Y + 1) * N; ++y) {
        const qint64 oy = overlap(y * M, (y + 1) * M, Y * N, (Y + 1) * N);
        for (qint64 x = X * n / m; x < n && x * m < (X + 1) * n; ++x) {
            const qint64 ox = overlap(x * m, (x + 1) * m, X * n, (X + 1) * n);
            const quint64 v = sixteenBit ? SampleAt(static_cast<int>(x), static_cast<int>(y), c)
                                         : static_cast<quint64>(SampleAt(static_cast<int>(x), static_cast<int>(y), c) >> 8);
            sum += v * static_cast<quint64>(ox * oy);
        }
    }
    const quint64 area = static_cast<quint64>(n * N);
    if (!sixteenBit)
        return static_cast<int>((2 * sum + area) / (2 * area));
    return static_cast<int>((2 * 255 * sum + 65535 * area) / (2 * 65535 * area));
}

} // namespace

TEST(AreaReducer, EveryPixelIsTheMeanOfItsAreaHoweverTheRowsAndColumnsCome)
{
    struct Sizes
    {
        QSize source;
        QSize target;
    };
    // Odd ratios, whole ratios, no reduction at all, areas taller than the
    // rows the reducer counts before it moves them on, and areas whose sums
    // outgrow 32 bits: across a run of a thousand pixels, or once weighed
    // across 600 target columns.
    const Sizes sizes[] = {
        {{203, 157}, {29, 17}}, {{120, 90}, {12, 9}},  {{37, 23}, {37, 23}},   {{61, 700}, {7, 2}},
        {{300, 40}, {299, 39}}, {{5, 1300}, {2, 3}}, {{2000, 600}, {2, 2}}, {{6600, 110}, {600, 10}},
    };
    struct Layout
    {
        const char* name;
        bool sixteenBit;
        int channels; // samples a pixel as stored: 1 grey, 3 RGB, 4 RGB and a spare
        bool planar;
    };
    const Layout layouts[] = {
        {"8-bit RGB", false, 3, false},   {"8-bit RGBA", false, 4, false}, {"8-bit planes", false, 3, true},
        {"8-bit grey", false, 1, false},  {"16-bit RGB", true, 3, false},  {"16-bit planes", true, 3, true},
        {"16-bit grey", true, 1, false},  {"16-bit RGBA", true, 4, false},
    };
    for (const Sizes& s : sizes) {
        QImage expected(s.target, QImage::Format_RGB32);
        for (const Layout& l : layouts) {
            SCOPED_TRACE(std::string(l.name) + " " + std::to_string(s.source.width()) + "x" +
                         std::to_string(s.source.height()) + " to " + std::to_string(s.target.width()) + "x" +
                         std::to_string(s.target.height()));
            const int grey = l.channels == 1;
            for (int Y = 0; Y < s.target.height(); ++Y)
                for (int X = 0; X < s.target.width(); ++X) {
                    const int r = AreaMean(s.source, s.target, l.sixteenBit, X, Y, 0);
                    expected.setPixel(X, Y, grey ? qRgb(r, r, r)
                                                 : qRgb(r, AreaMean(s.source, s.target, l.sixteenBit, X, Y, 1),
                                                        AreaMean(s.source, s.target, l.sixteenBit, X, Y, 2)));
                }
            const qint64 size = l.sixteenBit ? 2 : 1;
            const qint64 width = s.source.width();
            const qint64 rowBytes = width * l.channels * size;
            std::vector<uchar> data(static_cast<size_t>(rowBytes * s.source.height()));
            for (int y = 0; y < s.source.height(); ++y)
                for (int x = 0; x < width; ++x)
                    for (int c = 0; c < l.channels; ++c) {
                        const quint16 v = l.sixteenBit ? SampleAt(x, y, c) : static_cast<quint16>(SampleAt(x, y, c) >> 8);
                        const qint64 at = y * rowBytes + (l.planar ? (c * width + x) * size : (x * l.channels + c) * size);
                        std::memcpy(data.data() + at, &v, static_cast<size_t>(size));
                    }
            // The samples of pixel x of row y, as a reader hands them over.
            auto samplesAt = [&](qint64 y, qint64 x) {
                SampleRow row;
                const uchar* line = data.data() + y * rowBytes;
                if (l.planar) {
                    row.red = line + x * size;
                    row.green = line + (width + x) * size;
                    row.blue = line + (2 * width + x) * size;
                    row.step = size;
                } else {
                    row.red = line + x * l.channels * size;
                    row.green = row.red + (grey ? 0 : size);
                    row.blue = row.red + (grey ? 0 : 2 * size);
                    row.step = l.channels * size;
                }
                return row;
            };

            // Each row in a buffer of its own, exactly as long as the row,
            // so that a read past its end shows under AddressSanitizer.
            AreaReducer oneByOne(s.source, s.target, l.sixteenBit);
            for (int y = 0; y < s.source.height(); ++y) {
                const std::vector<uchar> line(data.begin() + y * rowBytes, data.begin() + (y + 1) * rowBytes);
                const SampleRow from = samplesAt(y, 0);
                const uchar* start = data.data() + y * rowBytes;
                SampleRow row = from;
                row.red = line.data() + (from.red - start);
                row.green = line.data() + (from.green - start);
                row.blue = line.data() + (from.blue - start);
                oneByOne.AddRow(y, row);
            }
            EXPECT_EQ(oneByOne.Result(), expected) << "row by row";

            // Strips of 13 rows, among three reducers as threads share them.
            AreaReducer whole(s.source, s.target, l.sixteenBit);
            const int height = s.source.height();
            const int bands[] = {0, height / 3, 2 * height / 3, height};
            for (int b = 0; b < 3; ++b) {
                AreaReducer band(s.source, s.target, l.sixteenBit, bands[b], bands[b + 1]);
                for (int y = bands[b]; y < bands[b + 1]; y += 13)
                    band.AddRows(y, std::min(13, bands[b + 1] - y), samplesAt(y, 0), rowBytes);
                whole.Merge(band);
            }
            EXPECT_EQ(whole.Result(), expected) << "strips";

            // Tiles of 17 x 300 rows, the rows of each left to right, each
            // tile in a buffer of its own that ends with its last sample.
            AreaReducer tiled(s.source, s.target, l.sixteenBit);
            for (int y = 0; y < height; y += 300)
                for (qint64 x = 0; x < width; x += 17) {
                    const qint64 rows = std::min(300, height - y);
                    const qint64 columns = std::min<qint64>(17, width - x);
                    const qint64 planes = l.planar ? 3 : 1;
                    const qint64 planeBytes = columns * (l.planar ? 1 : l.channels) * size;
                    const qint64 tileRowBytes = planes * planeBytes;
                    std::vector<uchar> tile(static_cast<size_t>(rows * tileRowBytes));
                    for (qint64 r = 0; r < rows; ++r)
                        for (qint64 p = 0; p < planes; ++p) {
                            const SampleRow from = samplesAt(y + r, x);
                            const uchar* start = p == 0 ? std::min({from.red, from.green, from.blue})
                                                        : (p == 1 ? from.green : from.blue);
                            std::memcpy(tile.data() + r * tileRowBytes + p * planeBytes, start,
                                        static_cast<size_t>(planeBytes));
                        }
                    const SampleRow from = samplesAt(y, x);
                    const uchar* low = std::min({from.red, from.green, from.blue});
                    SampleRow first;
                    if (l.planar) {
                        first.red = tile.data();
                        first.green = tile.data() + planeBytes;
                        first.blue = tile.data() + 2 * planeBytes;
                    } else {
                        first.red = tile.data() + (from.red - low);
                        first.green = tile.data() + (from.green - low);
                        first.blue = tile.data() + (from.blue - low);
                    }
                    first.step = from.step;
                    ASSERT_TRUE(tiled.TakesParts(first));
                    ASSERT_TRUE(tiled.AddRowsPart(y, rows, x, columns, first, tileRowBytes));
                }
            EXPECT_EQ(tiled.Result(), expected) << "tiles";
        }
    }
}
