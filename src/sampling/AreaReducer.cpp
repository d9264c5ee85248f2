#include "sampling/AreaReducer.h"

#include <QSysInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Where source row i of n falls among m target rows (m <= n): in units where a
// source row is m long and a target row n long, source row i spans
// [i m, (i + 1) m). It lies in target row floor(i m / n) with `firstWeight`
// of its m units, and the rest in the next one.
void Split(qint64 i, qint64 n, qint64 m, qint64& index, quint64& firstWeight)
{
    const qint64 start = i * m;
    const qint64 end = start + m;
    const qint64 first = start / n;
    const qint64 boundary = (first + 1) * n;
    index = first;
    firstWeight = static_cast<quint64>(end <= boundary ? m : boundary - start);
}

template <typename T>
inline qint64 Sample(const uchar* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Whole source rows are first only counted up, unweighted, sample by sample:
// the cheapest addition there is, and the loops where the reduction of a
// large photo spends its time. 8-bit samples are counted in 16 bits (256 rows
// of 255 fit), 16-bit ones in 32 bits (65536 rows of 65535 fit).
constexpr qint64 kCountableBytes = 256;
constexpr qint64 kCountableWords = 65536;

// Adds `rows` rows of n bytes, `rowBytes` apart, to n 16-bit counts; when
// `fresh`, the counts start from nothing (whatever they held is ignored), so
// that they never need clearing.
inline void CountPlain(quint16* __restrict counts, const uchar* __restrict samples, qint64 rowBytes, qint64 rows,
                       qint64 n, bool fresh)
{
    if (fresh && rows > 0) {
        for (qint64 i = 0; i < n; ++i)
            counts[i] = samples[i];
        samples += rowBytes;
        --rows;
    }
    for (qint64 r = 0; r < rows; ++r, samples += rowBytes)
        for (qint64 i = 0; i < n; ++i)
            counts[i] = static_cast<quint16>(counts[i] + samples[i]);
}

// The same for 16-bit samples and 32-bit counts.
inline void CountPlain(quint32* __restrict counts, const uchar* __restrict samples, qint64 rowBytes, qint64 rows,
                       qint64 n, bool fresh)
{
    for (qint64 i = 0; i < n; ++i) {
        quint32 count = fresh ? 0 : counts[i];
        for (qint64 r = 0; r < rows; ++r)
            count += static_cast<quint32>(Sample<quint16>(samples + r * rowBytes + 2 * i));
        counts[i] = count;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// `sum` plus the 16 bytes of samples at `at`, widened to counts.
template <typename Count>
__attribute__((target("avx2"))) inline __m256i AddSamples(__m256i sum, const uchar* at)
{
    const __m128i loaded = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    if constexpr (sizeof(Count) == 2)
        return _mm256_add_epi16(sum, _mm256_cvtepu8_epi16(loaded));
    else
        return _mm256_add_epi32(sum, _mm256_cvtepu16_epi32(loaded));
}

// CountPlain written out for AVX2: GCC does not widen bytes to 16-bit lanes
// with one instruction from generic vector code, and widens eight 16-bit
// samples with four instructions instead of one. Each step reads 16 bytes of
// samples into one vector of counts, two vectors a column at a time.
template <typename Count>
__attribute__((target("avx2"))) void CountAvx2(Count* counts, const uchar* samples, qint64 rowBytes, qint64 rows,
                                               qint64 n, bool fresh)
{
    constexpr qint64 kLanes = 32 / sizeof(Count);      // counts in one vector
    constexpr qint64 kSampleBytes = sizeof(Count) / 2; // a sample's bytes
    qint64 i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        auto* low = reinterpret_cast<__m256i*>(counts + i);
        auto* high = reinterpret_cast<__m256i*>(counts + i + kLanes);
        __m256i a = fresh ? _mm256_setzero_si256() : _mm256_loadu_si256(low);
        __m256i b = fresh ? _mm256_setzero_si256() : _mm256_loadu_si256(high);
        const uchar* at = samples + kSampleBytes * i;
        for (qint64 r = 0; r < rows; ++r, at += rowBytes) {
            a = AddSamples<Count>(a, at);
            b = AddSamples<Count>(b, at + 16);
        }
        _mm256_storeu_si256(low, a);
        _mm256_storeu_si256(high, b);
    }
    CountPlain(counts + i, samples + kSampleBytes * i, rowBytes, rows, n - i, fresh);
}
#endif

// Counts 8-bit samples in 16-bit counts, or 16-bit ones in 32-bit counts.
template <typename Count>
void CountSamples(Count* counts, const uchar* samples, qint64 rowBytes, qint64 rows, qint64 n, bool fresh)
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        CountAvx2(counts, samples, rowBytes, rows, n, fresh);
        return;
    }
#endif
    CountPlain(counts, samples, rowBytes, rows, n, fresh);
}

// Element `at` bytes from `p`, of any alignment.
template <typename T>
inline quint64 ElementAt(const uchar* p, qint64 at)
{
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// The pixels of target column `c` in source columns: from Start, where its
// left partial pixel or its first whole one lies, to before Stop.
template <typename Column>
inline qint64 Start(const Column& c)
{
    return c.left >= 0 ? c.left : c.first;
}

template <typename Column>
inline qint64 Stop(const Column& c)
{
    return c.right >= 0 ? c.right + 1 : c.end;
}

// Adds to out[d] (three a target column, from column 0 on), for each d whose
// out[d] is given, factor[d] times the weighted sums of target columns
// [firstColumn, endColumn) (see AreaReducer::Column) over source pixels
// [x0, x1) only: channel k of pixel x0 at channel[k], each pixel `step` bytes
// after the one before, elements of type T. A whole pixel weighs
// `wholeColumn`. The usual steps are known when compiled (kStep; 0: `step`).
template <typename T, qint64 kStep, typename Column>
void SumAcrossSteps(const Column* columns, qint64 firstColumn, qint64 endColumn, const uchar* const (&channel)[3],
                    qint64 runtimeStep, qint64 x0, qint64 x1, quint64 wholeColumn, const quint64 (&factor)[2],
                    quint64* const (&out)[2])
{
    const qint64 step = kStep ? kStep : runtimeStep;
    const uchar* c0 = channel[0];
    const uchar* c1 = channel[1];
    const uchar* c2 = channel[2];
    for (qint64 X = firstColumn; X < endColumn; ++X) {
        const Column& c = columns[X];
        quint64 s0 = 0;
        quint64 s1 = 0;
        quint64 s2 = 0;
        const qint64 stop = (std::min<qint64>(c.end, x1) - x0) * step;
        for (qint64 at = (std::max<qint64>(c.first, x0) - x0) * step; at < stop; at += step) {
            s0 += ElementAt<T>(c0, at);
            s1 += ElementAt<T>(c1, at);
            s2 += ElementAt<T>(c2, at);
        }
        s0 *= wholeColumn;
        s1 *= wholeColumn;
        s2 *= wholeColumn;
        if (c.left >= x0 && c.left < x1) {
            const qint64 at = (c.left - x0) * step;
            s0 += c.leftWeight * ElementAt<T>(c0, at);
            s1 += c.leftWeight * ElementAt<T>(c1, at);
            s2 += c.leftWeight * ElementAt<T>(c2, at);
        }
        if (c.right >= x0 && c.right < x1) {
            const qint64 at = (c.right - x0) * step;
            s0 += c.rightWeight * ElementAt<T>(c0, at);
            s1 += c.rightWeight * ElementAt<T>(c1, at);
            s2 += c.rightWeight * ElementAt<T>(c2, at);
        }
        for (int d = 0; d < 2; ++d) {
            if (!out[d])
                continue;
            quint64* into = out[d] + 3 * X;
            into[0] += factor[d] * s0;
            into[1] += factor[d] * s1;
            into[2] += factor[d] * s2;
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The first four elements of type T at p, each widened to a 64-bit lane.
template <typename T>
__attribute__((target("avx2"))) inline __m256i WidePixel(const uchar* p)
{
    if constexpr (sizeof(T) == 1) {
        qint32 v;
        std::memcpy(&v, p, sizeof v);
        return _mm256_cvtepu8_epi64(_mm_cvtsi32_si128(v));
    } else if constexpr (sizeof(T) == 2) {
        return _mm256_cvtepu16_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    } else {
        return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    }
}

// The elements of two successive pixels of kStride elements (three or four)
// at p, each widened to a 32-bit lane: the first pixel's in lanes 0 to
// kStride - 1, the second's after them; with three, lanes 6 and 7 hold the
// first two elements of a third pixel, which must exist.
template <typename T, qint64 kStride>
__attribute__((target("avx2"))) inline __m256i PixelPair(const uchar* p)
{
    if constexpr (sizeof(T) == 1)
        return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
    else if constexpr (sizeof(T) == 2)
        return _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
    else
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// a times b in 64-bit lanes, for b below 2^32 and products that fit.
__attribute__((target("avx2"))) inline __m256i Times(__m256i a, __m256i b)
{
    const __m256i low = _mm256_mul_epu32(a, b);
    const __m256i high = _mm256_mul_epu32(_mm256_srli_epi64(a, 32), b);
    return _mm256_add_epi64(low, _mm256_slli_epi64(high, 32));
}

// a times b, where a and b are known to be below 2^32 when `kNarrow`.
template <bool kNarrow>
__attribute__((target("avx2"))) inline __m256i Product(__m256i a, __m256i b)
{
    if constexpr (kNarrow)
        return _mm256_mul_epu32(a, b);
    else
        return Times(a, b);
}

// SumAcrossSteps for pixels of three or four interleaved channels (kStride
// elements a pixel, channel k at lane[k] in it), of columns that all lie in
// [x0, x1 - 1): one pixel's channels are added as one vector of 64-bit lanes.
// Every whole run holds `shortestRun` pixels or one more, so the loop over a
// run has the same length for every column and its branch is predicted; the
// one pixel more and the partial pixels are added masked and times their
// weights, without branches. kRunNarrow: every run's sum fits 32 bits;
// kSumNarrow: every column's weighted sum does too. The fourth lane of each store adds nothing to the next column, and
// needs one element to spare past the last in out[d].
template <typename T, qint64 kStride, bool kRunNarrow, bool kSumNarrow, typename Column>
__attribute__((target("avx2"))) void SumPixelsAcrossAvx2(const Column* columns, qint64 firstColumn, qint64 endColumn,
                                                         const uchar* low, const qint64 (&lane)[3], qint64 x0,
                                                         qint64 shortestRun, quint64 wholeColumn,
                                                         const quint64 (&factor)[2], quint64* const (&out)[2])
{
    constexpr qint64 step = kStride * static_cast<qint64>(sizeof(T));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i whole = _mm256_set1_epi64x(static_cast<qint64>(wholeColumn));
    const __m256i factors[2] = {_mm256_set1_epi64x(static_cast<qint64>(factor[0])),
                                _mm256_set1_epi64x(static_cast<qint64>(factor[1]))};
    const auto l0 = static_cast<int>(lane[0]);
    const auto l1 = static_cast<int>(lane[1]);
    const auto l2 = static_cast<int>(lane[2]);
    const bool inOrder = l0 == 0 && l1 == 1 && l2 == 2;
    const __m256i order = _mm256_setr_epi32(2 * l0, 2 * l0 + 1, 2 * l1, 2 * l1 + 1, 2 * l2, 2 * l2 + 1, 0, 0);
    const __m256i secondPixel = _mm256_setr_epi32(kStride, kStride + 1, kStride + 2, kStride + 3 < 8 ? kStride + 3 : 7,
                                                  7, 7, 7, 7);
    const uchar* base = low - x0 * step;
    for (qint64 X = firstColumn; X < endColumn; ++X) {
        const Column& c = columns[X];
        const uchar* run = base + c.first * step;
        __m256i sum = zero;
        qint64 k = 0;
        if constexpr (kRunNarrow) {
            // Every partial sum of a run fits 32 bits: two pixels a step in
            // 32-bit lanes, the second pixel's lanes folded onto the first's
            // at the end (the lanes past them are not used).
            __m256i pairs = zero;
            for (; k + 2 <= shortestRun; k += 2)
                pairs = _mm256_add_epi32(pairs, PixelPair<T, kStride>(run + k * step));
            pairs = _mm256_add_epi32(pairs, _mm256_permutevar8x32_epi32(pairs, secondPixel));
            sum = _mm256_cvtepu32_epi64(_mm256_castsi256_si128(pairs));
        } else {
            __m256i odd = zero;
            for (; k + 2 <= shortestRun; k += 2) {
                sum = _mm256_add_epi64(sum, WidePixel<T>(run + k * step));
                odd = _mm256_add_epi64(odd, WidePixel<T>(run + (k + 1) * step));
            }
            sum = _mm256_add_epi64(sum, odd);
        }
        if (k < shortestRun)
            sum = _mm256_add_epi64(sum, WidePixel<T>(run + k * step));
        sum = _mm256_add_epi64(sum, _mm256_and_si256(WidePixel<T>(base + c.moreAt * step),
                                                     _mm256_set1_epi64x(static_cast<qint64>(c.moreMask))));
        // Partial pixels (less than a whole pixel's weight each) and all
        // elements are below 2^32, so their products are single ones.
        sum = Product<kRunNarrow>(sum, whole);
        sum = _mm256_add_epi64(sum, _mm256_mul_epu32(WidePixel<T>(base + c.leftAt * step),
                                                     _mm256_set1_epi64x(static_cast<qint64>(c.leftWeight))));
        sum = _mm256_add_epi64(sum, _mm256_mul_epu32(WidePixel<T>(base + c.rightAt * step),
                                                     _mm256_set1_epi64x(static_cast<qint64>(c.rightWeight))));
        if (!inOrder)
            sum = _mm256_permutevar8x32_epi32(sum, order);
        sum = _mm256_blend_epi32(sum, zero, 0xC0);
        for (int d = 0; d < 2; ++d) {
            if (!out[d])
                continue;
            auto* into = reinterpret_cast<__m256i*>(out[d] + 3 * X);
            _mm256_storeu_si256(into, _mm256_add_epi64(_mm256_loadu_si256(into), Product<kSumNarrow>(sum, factors[d])));
        }
    }
}
#endif

// The columns' sums across as SumAcrossSteps has them, through the vector
// loop where the pixels allow it. `shortestRun` and `longestRun`: the fewest
// and most whole pixels of any target column.
template <typename T, typename Column>
void SumAcross(const Column* columns, qint64 firstColumn, qint64 endColumn, const uchar* const (&channel)[3],
               qint64 step, qint64 x0, qint64 x1, quint64 wholeColumn, qint64 shortestRun, qint64 longestRun,
               quint64 largestElement, const quint64 (&factor)[2], quint64* const (&out)[2])
{
    constexpr qint64 size = sizeof(T);
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    const uchar* low = std::min({channel[0], channel[1], channel[2]});
    const uchar* high = std::max({channel[0], channel[1], channel[2]});
    const bool interleaved = (step == 3 * size || step == 4 * size) && high - low < step &&
                             (channel[0] - low) % size == 0 && (channel[1] - low) % size == 0 &&
                             (channel[2] - low) % size == 0;
    if (avx2 && interleaved && longestRun - shortestRun <= 1) {
        const qint64 lane[3] = {(channel[0] - low) / size, (channel[1] - low) / size, (channel[2] - low) / size};
        // The vector loop reads four elements a pixel, one past a pixel of
        // three: the columns that reach the last pixel, or are cut at either
        // end, are summed sample by sample.
        qint64 a = firstColumn;
        while (a < endColumn && Start(columns[a]) < x0)
            ++a;
        qint64 b = endColumn;
        while (b > a && Stop(columns[b - 1]) > x1 - 1)
            --b;
        SumAcrossSteps<T, 0>(columns, firstColumn, a, channel, step, x0, x1, wholeColumn, factor, out);
        // Whether a run's sum, at most the largest element times
        // (longestRun + 1), and a column's weighted sum, at most the largest
        // element times (longestRun + 2) whole pixels' weight, fit 32 bits,
        // so that their products are one 32 x 32-bit multiplication each
        // (weights and factors are below 2^32 anyway).
        const quint64 longest = static_cast<quint64>(longestRun);
        const bool runNarrow = largestElement <= 0xFFFFFFFFu / (longest + 1);
        const bool sumNarrow = largestElement <= 0xFFFFFFFFu / (longest + 2) / wholeColumn;
        auto sum = [&](auto stride, auto runFits, auto sumFits) {
            SumPixelsAcrossAvx2<T, decltype(stride)::value, decltype(runFits)::value, decltype(sumFits)::value>(
                columns, a, b, low, lane, x0, shortestRun, wholeColumn, factor, out);
        };
        using Three = std::integral_constant<qint64, 3>;
        using Four = std::integral_constant<qint64, 4>;
        using Yes = std::true_type;
        using No = std::false_type;
        if (step == 3 * size)
            sumNarrow ? sum(Three(), Yes(), Yes()) : runNarrow ? sum(Three(), Yes(), No()) : sum(Three(), No(), No());
        else
            sumNarrow ? sum(Four(), Yes(), Yes()) : runNarrow ? sum(Four(), Yes(), No()) : sum(Four(), No(), No());
        SumAcrossSteps<T, 0>(columns, b, endColumn, channel, step, x0, x1, wholeColumn, factor, out);
        return;
    }
#else
    Q_UNUSED(shortestRun);
    Q_UNUSED(longestRun);
    Q_UNUSED(largestElement);
#endif
    // One plane or grey, three channels interleaved, or four.
    if (step == size)
        SumAcrossSteps<T, size>(columns, firstColumn, endColumn, channel, step, x0, x1, wholeColumn, factor, out);
    else if (step == 3 * size)
        SumAcrossSteps<T, 3 * size>(columns, firstColumn, endColumn, channel, step, x0, x1, wholeColumn, factor, out);
    else if (step == 4 * size)
        SumAcrossSteps<T, 4 * size>(columns, firstColumn, endColumn, channel, step, x0, x1, wholeColumn, factor, out);
    else
        SumAcrossSteps<T, 0>(columns, firstColumn, endColumn, channel, step, x0, x1, wholeColumn, factor, out);
}

// Row r of rows laid out as `first` and each `rowBytes` after the one before.
SampleRow RowAt(const SampleRow& first, qint64 r, qint64 rowBytes)
{
    SampleRow row = first;
    row.red += r * rowBytes;
    row.green += r * rowBytes;
    row.blue += r * rowBytes;
    return row;
}

// Where the summed planes of `row` start: with three planes, each
// channel's; with one, the lowest of the three, where one run over all
// of them starts.
std::array<const uchar*, 3> PlaneStarts(const SampleRow& row, qint64 planes)
{
    if (planes == 3)
        return {row.red, row.green, row.blue};
    return {std::min({row.red, row.green, row.blue}), nullptr, nullptr};
}

} // namespace

AreaReducer::AreaReducer(QSize source, QSize target, bool sixteenBit)
    : AreaReducer(source, target, sixteenBit, 0, source.height())
{
}

AreaReducer::AreaReducer(QSize source, QSize target, bool sixteenBit, qint64 firstSourceRow, qint64 endSourceRow)
    : fSource(source)
    , fTarget(target)
    , fSixteenBit(sixteenBit)
{
    const qint64 n = std::max(1, fSource.width());
    const qint64 m = std::clamp<qint64>(fTarget.width(), 1, n);
    fColumns.resize(static_cast<size_t>(m));
    // Target column X spans [X n, (X + 1) n) in units where a source pixel is
    // m long.
    for (qint64 x = 0; x < m; ++x) {
        const qint64 a = x * n;
        const qint64 b = (x + 1) * n;
        Column& c = fColumns[static_cast<size_t>(x)];
        c.first = static_cast<qint32>((a + m - 1) / m);
        c.end = static_cast<qint32>(b / m);
        if (a % m != 0) {
            c.left = static_cast<qint32>(a / m);
            c.leftWeight = static_cast<quint64>((a / m + 1) * m - a);
        }
        if (b % m != 0 && b / m < n) {
            c.right = static_cast<qint32>(b / m);
            c.rightWeight = static_cast<quint64>(b - (b / m) * m);
        }
    }
    const qint64 firstRow = std::clamp<qint64>(firstSourceRow, 0, std::max(0, fSource.height() - 1));
    const qint64 lastRow = std::clamp<qint64>(endSourceRow - 1, firstRow, std::max(0, fSource.height() - 1));
    qint64 firstTarget = 0;
    qint64 lastTarget = 0;
    quint64 weight = 0;
    Split(firstRow, fSource.height(), fTarget.height(), firstTarget, weight);
    Split(lastRow, fSource.height(), fTarget.height(), lastTarget, weight);
    fFirstRow = firstTarget;
    // The last source row may reach into the next target row.
    fRowCount = lastTarget - firstTarget + 2;
    // The spare row past the last exists only when the picture goes on.
    const qint64 imageRows = std::clamp<qint64>(fTarget.height() - fFirstRow, 0, fRowCount);
    fDone = QImage(fTarget.width(), static_cast<int>(std::max<qint64>(imageRows, 1)), QImage::Format_RGB32);
    fDone.fill(qRgb(0, 0, 0));
    fSettled.assign(static_cast<size_t>(fRowCount), 0);
    fShortestRun = n;
    fLongestRun = 0;
    for (const Column& c : fColumns) {
        fShortestRun = std::min<qint64>(fShortestRun, c.end - c.first);
        fLongestRun = std::max<qint64>(fLongestRun, c.end - c.first);
    }
    for (Column& c : fColumns) {
        const bool more = c.end - c.first > fShortestRun;
        c.moreAt = more ? static_cast<qint32>(c.first + fShortestRun) : static_cast<qint32>(Start(c));
        c.moreMask = more ? ~quint64(0) : 0;
        c.leftAt = c.left >= 0 ? c.left : static_cast<qint32>(Start(c));
        c.rightAt = c.right >= 0 ? c.right : static_cast<qint32>(Start(c));
    }
}

void AreaReducer::AddRow(qint64 y, const QRgb* row)
{
    if (!row || fSixteenBit)
        return;
    const uchar* bytes = reinterpret_cast<const uchar*>(row);
    SampleRow samples;
    // A QRgb is 0xAARRGGBB in host order.
    const bool little = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    samples.red = bytes + (little ? 2 : 1);
    samples.green = bytes + (little ? 1 : 2);
    samples.blue = bytes + (little ? 0 : 3);
    samples.step = 4;
    AddRow(y, samples);
}

void AreaReducer::Columns(qint64 x0, qint64 x1, qint64& firstColumn, qint64& endColumn) const
{
    const qint64 n = fSource.width();
    const qint64 m = static_cast<qint64>(fColumns.size());
    // Source pixel i lies in target columns floor(i m / n) to
    // floor(((i + 1) m - 1) / n). The parts of a tile's rows all ask for the
    // same columns: the last answer is kept.
    if (x0 != fColumnsAsked[0] || x1 != fColumnsAsked[1]) {
        fColumnsAsked[0] = x0;
        fColumnsAsked[1] = x1;
        fColumnsGiven[0] = x0 * m / n;
        fColumnsGiven[1] = std::min(m, (x1 * m - 1) / n + 1);
    }
    firstColumn = fColumnsGiven[0];
    endColumn = fColumnsGiven[1];
}

void AreaReducer::SumSamplesAcross(const SampleRow& row, qint64 x0, qint64 x1, const quint64 (&factor)[2],
                                   quint64* const (&out)[2]) const
{
    qint64 firstColumn = 0;
    qint64 endColumn = 0;
    Columns(x0, x1, firstColumn, endColumn);
    const uchar* const channel[3] = {row.red, row.green, row.blue};
    const quint64 wholeColumn = static_cast<quint64>(fColumns.size());
    if (fSixteenBit)
        SumAcross<quint16>(fColumns.data(), firstColumn, endColumn, channel, row.step, x0, x1, wholeColumn,
                           fShortestRun, fLongestRun, 65535, factor, out);
    else
        SumAcross<quint8>(fColumns.data(), firstColumn, endColumn, channel, row.step, x0, x1, wholeColumn,
                          fShortestRun, fLongestRun, 255, factor, out);
}

qint64 AreaReducer::CountableRows() const
{
    return fSixteenBit ? kCountableWords : kCountableBytes;
}

void AreaReducer::Count(Counts& counts, const SampleRow& first, const PendingLayout& layout, qint64 rows,
                        qint64 rowBytes, bool fresh) const
{
    const std::array<const uchar*, 3> planes = PlaneStarts(first, layout.planes);
    const qint64 planeLength = layout.length / layout.planes;
    const size_t length = static_cast<size_t>(layout.length);
    for (qint64 p = 0; p < layout.planes; ++p) {
        if (fSixteenBit) {
            if (counts.words.size() < length)
                counts.words.resize(length);
            CountSamples(counts.words.data() + p * planeLength, planes[static_cast<size_t>(p)], rowBytes, rows,
                         planeLength, fresh);
        } else {
            if (counts.bytes.size() < length)
                counts.bytes.resize(length);
            CountSamples(counts.bytes.data() + p * planeLength, planes[static_cast<size_t>(p)], rowBytes, rows,
                         planeLength, fresh);
        }
    }
}

void AreaReducer::SumCountsAcross(const Counts& counts, qint64 rows, const PendingLayout& layout, qint64 x0,
                                  qint64 x1, quint64* out) const
{
    qint64 firstColumn = 0;
    qint64 endColumn = 0;
    Columns(x0, x1, firstColumn, endColumn);
    const qint64 size = fSixteenBit ? 4 : 2;
    const uchar* base = fSixteenBit ? reinterpret_cast<const uchar*>(counts.words.data())
                                    : reinterpret_cast<const uchar*>(counts.bytes.data());
    const uchar* const channel[3] = {base + layout.offset[0] * size, base + layout.offset[1] * size,
                                     base + layout.offset[2] * size};
    // Counted rows are whole ones: each weighs the target's height.
    const quint64 wholeColumn = static_cast<quint64>(fColumns.size());
    const quint64 factor[2] = {static_cast<quint64>(fTarget.height()), 0};
    quint64* const into[2] = {out, nullptr};
    if (fSixteenBit)
        SumAcross<quint32>(fColumns.data(), firstColumn, endColumn, channel, layout.stride * size, x0, x1,
                           wholeColumn, fShortestRun, fLongestRun, static_cast<quint64>(rows) * 65535, factor, into);
    else
        SumAcross<quint16>(fColumns.data(), firstColumn, endColumn, channel, layout.stride * size, x0, x1,
                           wholeColumn, fShortestRun, fLongestRun, static_cast<quint64>(rows) * 255, factor, into);
}

void AreaReducer::AddRow(qint64 y, const SampleRow& row)
{
    if (y < 0 || y >= fSource.height() || !row.red || !row.green || !row.blue)
        return;
    qint64 targetRow = 0;
    quint64 rowWeight = 0;
    Split(y, fSource.height(), fTarget.height(), targetRow, rowWeight);
    const quint64 wholeRow = static_cast<quint64>(fTarget.height());
    PendingLayout layout;
    if (rowWeight == wholeRow && Lay(row, layout)) {
        Gather(row, layout, 1, 0, targetRow);
        return;
    }
    // A row split between two target rows (or laid out so that it cannot be
    // counted) is reduced across once, into each with its share.
    AddSplit(row, 0, fSource.width(), targetRow, rowWeight, true);
}

void AreaReducer::AddSplit(const SampleRow& row, qint64 x0, qint64 x1, qint64 targetRow, quint64 rowWeight,
                           bool completes)
{
    const quint64 factor[2] = {rowWeight, static_cast<quint64>(fTarget.height()) - rowWeight};
    quint64* const sums[2] = {factor[0] > 0 ? OpenSums(targetRow) : nullptr,
                              factor[1] > 0 ? OpenSums(targetRow + 1) : nullptr};
    if (!sums[0] && !sums[1])
        return;
    SumSamplesAcross(row, x0, x1, factor, sums);
    if (!completes)
        return;
    if (sums[0])
        AddWeight(targetRow, factor[0]);
    if (sums[1])
        AddWeight(targetRow + 1, factor[1]);
}

bool AreaReducer::Lay(const SampleRow& row, PendingLayout& layout) const
{
    const qint64 size = fSixteenBit ? 2 : 1;
    const qint64 width = fSource.width();
    const uchar* low = std::min({row.red, row.green, row.blue});
    const uchar* high = std::max({row.red, row.green, row.blue});
    if (row.step % size == 0 && high - low < row.step && (row.red - low) % size == 0 &&
        (row.green - low) % size == 0 && (row.blue - low) % size == 0) {
        // Interleaved pixels (or grey): one run of samples from the lowest.
        layout.stride = row.step / size;
        layout.offset[0] = (row.red - low) / size;
        layout.offset[1] = (row.green - low) / size;
        layout.offset[2] = (row.blue - low) / size;
        layout.length = (width - 1) * layout.stride + (high - low) / size + 1;
        layout.planes = 1;
        return true;
    }
    if (row.step == size) {
        // Three separate planes, one after the other in the sums.
        layout.stride = 1;
        layout.offset[0] = 0;
        layout.offset[1] = width;
        layout.offset[2] = 2 * width;
        layout.length = 3 * width;
        layout.planes = 3;
        return true;
    }
    return false;
}

void AreaReducer::Gather(const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes,
                         qint64 targetRow)
{
    if (!Holds(targetRow) || rows < 1)
        return; // not this reducer's row: dropped, as any other path would
    if (!(layout == fPendingLayout)) {
        FlushPending();
        fPendingLayout = layout;
    }
    Pending* slot = nullptr;
    for (Pending& p : fPending)
        if (p.rows > 0 && p.target == targetRow)
            slot = &p;
    if (!slot) {
        for (Pending& p : fPending)
            if (!slot && p.rows == 0)
                slot = &p;
    }
    if (!slot) {
        // Both hold other rows: the lower one, which rows arriving in order
        // have finished, is reduced across and reused.
        slot = fPending[0].target < fPending[1].target ? &fPending[0] : &fPending[1];
        FlushOne(*slot);
    }
    if (slot->rows + rows > CountableRows())
        FlushOne(*slot);
    slot->target = targetRow;
    Count(slot->counts, first, layout, rows, rowBytes, slot->rows == 0);
    slot->rows += rows;
}

void AreaReducer::AddRows(qint64 y, qint64 count, const SampleRow& first, qint64 rowBytes)
{
    if (!first.red || !first.green || !first.blue)
        return;
    PendingLayout layout;
    const bool laidOut = Lay(first, layout);
    const quint64 wholeRow = static_cast<quint64>(fTarget.height());
    qint64 r = 0;
    while (r < count) {
        const qint64 at = y + r;
        qint64 targetRow = 0;
        quint64 weight = 0;
        if (at >= 0 && at < fSource.height())
            Split(at, fSource.height(), fTarget.height(), targetRow, weight);
        if (!laidOut || weight != wholeRow || !Holds(targetRow)) {
            AddRow(at, RowAt(first, r, rowBytes));
            ++r;
            continue;
        }
        // The following rows that lie wholly in the same target row are
        // counted in the same pass.
        const qint64 run = WholeRowsFrom(at, targetRow, std::min(count - r, CountableRows()));
        Gather(RowAt(first, r, rowBytes), layout, run, rowBytes, targetRow);
        r += run;
    }
}

qint64 AreaReducer::WholeRowsFrom(qint64 at, qint64 targetRow, qint64 limit) const
{
    // Source row i, [i M, (i + 1) M) in units where target row T is
    // [T N, (T + 1) N), lies wholly in T up to (i + 1) M <= (T + 1) N.
    const qint64 n = fSource.height();
    const qint64 m = fTarget.height();
    const qint64 end = std::min(n, (targetRow + 1) * n / m);
    return std::clamp<qint64>(end - at, 1, std::max<qint64>(limit, 1));
}

bool AreaReducer::TakesParts(const SampleRow& first) const
{
    PendingLayout layout;
    return first.red && first.green && first.blue && Lay(first, layout);
}

void AreaReducer::AddPart(const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes,
                          qint64 x0, qint64 x1, qint64 targetRow, bool completes)
{
    if (!Holds(targetRow) || rows < 1)
        return;
    quint64* sums = OpenSums(targetRow);
    if (!sums)
        return;
    // The part's samples as a row of their own: the same layout, narrower.
    const qint64 columns = x1 - x0;
    PendingLayout part = layout;
    if (layout.planes == 3) {
        part.offset[1] = columns;
        part.offset[2] = 2 * columns;
        part.length = 3 * columns;
    } else {
        const qint64 span = layout.length - (fSource.width() - 1) * layout.stride;
        part.length = (columns - 1) * layout.stride + span;
    }
    Count(fPartCounts, first, part, rows, rowBytes, true);
    SumCountsAcross(fPartCounts, rows, part, x0, x1, sums);
    if (completes)
        AddWeight(targetRow, static_cast<quint64>(rows) * static_cast<quint64>(fTarget.height()));
}

bool AreaReducer::AddRowsPart(qint64 y, qint64 count, qint64 column, qint64 columns, const SampleRow& first,
                              qint64 rowBytes)
{
    const qint64 width = fSource.width();
    if (column < 0 || columns < 1 || column + columns > width || !TakesParts(first))
        return false;
    PendingLayout layout;
    Lay(first, layout);
    // Rows gathered whole before are settled first, so that the weights
    // below count every row once.
    FlushPending();
    const qint64 x0 = column;
    const qint64 x1 = column + columns;
    const bool completes = x1 == width;
    const quint64 wholeRow = static_cast<quint64>(fTarget.height());
    qint64 r = 0;
    while (r < count) {
        const qint64 at = y + r;
        if (at < 0 || at >= fSource.height()) {
            ++r;
            continue;
        }
        qint64 targetRow = 0;
        quint64 weight = 0;
        Split(at, fSource.height(), fTarget.height(), targetRow, weight);
        if (weight != wholeRow) {
            // A row split between two target rows is reduced across once,
            // into each with its share.
            AddSplit(RowAt(first, r, rowBytes), x0, x1, targetRow, weight, completes);
            ++r;
            continue;
        }
        const qint64 run = WholeRowsFrom(at, targetRow, std::min(count - r, CountableRows()));
        AddPart(RowAt(first, r, rowBytes), layout, run, rowBytes, x0, x1, targetRow, completes);
        r += run;
    }
    return true;
}

void AreaReducer::FlushOne(Pending& pending)
{
    if (pending.rows == 0)
        return;
    const qint64 rows = pending.rows;
    pending.rows = 0;
    quint64* sums = OpenSums(pending.target);
    if (!sums)
        return;
    SumCountsAcross(pending.counts, rows, fPendingLayout, 0, fSource.width(), sums);
    AddWeight(pending.target, static_cast<quint64>(rows) * static_cast<quint64>(fTarget.height()));
}

void AreaReducer::FlushPending()
{
    for (Pending& p : fPending)
        FlushOne(p);
}

bool AreaReducer::Holds(qint64 targetRow) const
{
    const qint64 held = targetRow - fFirstRow;
    return held >= 0 && held < fRowCount && targetRow < fTarget.height();
}

quint64* AreaReducer::OpenSums(qint64 targetRow)
{
    if (!Holds(targetRow) || fSettled[static_cast<size_t>(targetRow - fFirstRow)])
        return nullptr;
    for (OpenRow& open : fOpen)
        if (open.row == targetRow)
            return open.sums.data();
    OpenRow& open = fOpen.emplace_back();
    open.row = targetRow;
    // One to spare: see SumPixelsAcrossAvx2.
    open.sums.assign(static_cast<size_t>(fTarget.width()) * 3 + 1, 0);
    return open.sums.data();
}

void AreaReducer::AddWeight(qint64 targetRow, quint64 weight)
{
    for (size_t i = 0; i < fOpen.size(); ++i) {
        if (fOpen[i].row != targetRow)
            continue;
        fOpen[i].weight += weight;
        // Every source row that reaches this target row has been added: its
        // pixels are final, and its sums need not be kept.
        if (fOpen[i].weight >= static_cast<quint64>(fSource.height()))
            Settle(i);
        return;
    }
}

void AreaReducer::Settle(size_t open)
{
    const OpenRow& row = fOpen[open];
    // Each target pixel gathered the source area it covers, n x N source
    // pixels in units of (1 / m) x (1 / M) pixel, so its mean sample is the
    // sum over nN; 16-bit samples are then scaled by 255 / 65535. Rounded
    // half up, exactly. Every sum is below 65535 times the largest photo's
    // area times 2 x 255, inside 2^53, and the quotient of such a dividend
    // by d is floor(x * magic / 2^k) with magic = floor(2^k / d) + 1 and
    // 2^k >= 2^53 d (the error of magic, under d / 2^k, moves x / d by less
    // than 1 / d): one multiplication where a division would take dozens of
    // cycles. With k >= 64 the quotient is the product's high half shifted.
    // A dividend that does not fit is divided.
    const quint64 area = static_cast<quint64>(fSource.width()) * static_cast<quint64>(fSource.height());
    const quint64 numerator = 2 * (fSixteenBit ? 255 : 1);
    const quint64 divisor = 2 * area * (fSixteenBit ? 65535 : 1);
    constexpr quint64 kExactBelow = quint64(1) << 53;
    const int shift = std::max(64, 53 + static_cast<int>(std::bit_width(divisor)));
    const quint64 magic = static_cast<quint64>(((static_cast<unsigned __int128>(1) << shift) / divisor) + 1);
    const int highShift = shift - 64;
    auto channel = [=](quint64 sum) {
        const quint64 dividend = sum * numerator + divisor / 2;
        const auto high = static_cast<quint64>((static_cast<unsigned __int128>(dividend) * magic) >> 64);
        const quint64 q = dividend < kExactBelow ? high >> highShift : dividend / divisor;
        return static_cast<int>(std::min<quint64>(q, 255));
    };
    const qint64 held = row.row - fFirstRow;
    QRgb* line = reinterpret_cast<QRgb*>(fDone.scanLine(static_cast<int>(held)));
    const quint64* sums = row.sums.data();
    for (int x = 0; x < fTarget.width(); ++x)
        line[x] = qRgb(channel(sums[3 * x]), channel(sums[3 * x + 1]), channel(sums[3 * x + 2]));
    fSettled[static_cast<size_t>(held)] = 1;
    fOpen.erase(fOpen.begin() + static_cast<std::ptrdiff_t>(open));
}

void AreaReducer::Merge(AreaReducer& other)
{
    if (other.fSource != fSource || other.fTarget != fTarget || other.fSixteenBit != fSixteenBit)
        return;
    other.FlushPending();
    for (qint64 r = 0; r < other.fRowCount; ++r) {
        const qint64 row = other.fFirstRow + r;
        if (!other.fSettled[static_cast<size_t>(r)] || !Holds(row) || fSettled[static_cast<size_t>(row - fFirstRow)])
            continue;
        std::memcpy(fDone.scanLine(static_cast<int>(row - fFirstRow)), other.fDone.constScanLine(static_cast<int>(r)),
                    static_cast<size_t>(fTarget.width()) * sizeof(QRgb));
        fSettled[static_cast<size_t>(row - fFirstRow)] = 1;
    }
    for (const OpenRow& open : other.fOpen) {
        quint64* sums = OpenSums(open.row);
        if (!sums)
            continue;
        for (size_t i = 0; i < open.sums.size(); ++i)
            sums[i] += open.sums[i];
        AddWeight(open.row, open.weight);
    }
}

QImage AreaReducer::Result()
{
    FlushPending();
    // Rows some source rows never reached are settled with what they have.
    while (!fOpen.empty())
        Settle(fOpen.size() - 1);
    if (fFirstRow == 0 && fDone.height() == fTarget.height())
        return fDone;
    QImage result(fTarget, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    result.fill(qRgb(0, 0, 0));
    for (qint64 r = 0; r < fDone.height(); ++r) {
        const qint64 y = fFirstRow + r;
        if (y >= 0 && y < fTarget.height() && r < fRowCount)
            std::memcpy(result.scanLine(static_cast<int>(y)), fDone.constScanLine(static_cast<int>(r)),
                        static_cast<size_t>(fTarget.width()) * sizeof(QRgb));
    }
    return result;
}
