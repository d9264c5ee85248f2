#include "sampling/AreaReducer.h"

#include <QSysInfo>

#include <algorithm>
#include <array>
#include <cstring>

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

// Adds the first n samples of `rows` rows, `rowBytes` apart, to n sums.
// These loops are where the reduction of a large photo spends its time:
// blocks of a fixed length, summed over the rows in registers and added to
// the sums once, which the compiler turns into vector code even at -O2, with
// AVX2 where the processor has it.
// Eight samples and eight sums as vectors (one AVX2 register of sums), kept
// in registers while the rows are added up.
typedef quint8 ByteLanes __attribute__((vector_size(8)));
typedef quint16 WordLanes __attribute__((vector_size(16)));
typedef quint32 SumLanes __attribute__((vector_size(32)));
constexpr qint64 kLanes = 8;

template <typename T>
struct LanesOf;
template <>
struct LanesOf<quint8>
{
    using Type = ByteLanes;
};
template <>
struct LanesOf<quint16>
{
    using Type = WordLanes;
};

template <typename T>
inline void AccumulateRuns(quint32* __restrict sums, const uchar* __restrict samples, qint64 rowBytes, qint64 rows,
                           qint64 n, quint32 weight)
{
    constexpr qint64 size = sizeof(T);
    qint64 i = 0;
    for (; i + 2 * kLanes <= n; i += 2 * kLanes) {
        SumLanes low = {};
        SumLanes high = {};
        const uchar* at = samples + i * size;
        for (qint64 r = 0; r < rows; ++r, at += rowBytes) {
            typename LanesOf<T>::Type v;
            std::memcpy(&v, at, sizeof v);
            low += __builtin_convertvector(v, SumLanes);
            std::memcpy(&v, at + kLanes * size, sizeof v);
            high += __builtin_convertvector(v, SumLanes);
        }
        SumLanes total;
        std::memcpy(&total, sums + i, sizeof total);
        total += low * weight;
        std::memcpy(sums + i, &total, sizeof total);
        std::memcpy(&total, sums + i + kLanes, sizeof total);
        total += high * weight;
        std::memcpy(sums + i + kLanes, &total, sizeof total);
    }
    for (; i < n; ++i) {
        quint32 sum = 0;
        for (qint64 r = 0; r < rows; ++r) {
            T v;
            std::memcpy(&v, samples + r * rowBytes + i * size, sizeof v);
            sum += v;
        }
        sums[i] += sum * weight;
    }
}

// Adds `rows` rows of n bytes, `rowBytes` apart, to n 16-bit counts; at
// most 256 rows may be counted before the counts are moved on.
inline void CountBytesPlain(quint16* __restrict counts, const uchar* __restrict samples, qint64 rowBytes,
                            qint64 rows, qint64 n)
{
    for (qint64 r = 0; r < rows; ++r, samples += rowBytes)
        for (qint64 i = 0; i < n; ++i)
            counts[i] = static_cast<quint16>(counts[i] + samples[i]);
}

// Adds n counts times `weight` to n sums and clears the counts.
inline void MoveCountsPlain(quint32* __restrict sums, quint16* __restrict counts, qint64 n, quint32 weight)
{
    for (qint64 i = 0; i < n; ++i) {
        sums[i] += static_cast<quint32>(counts[i]) * weight;
        counts[i] = 0;
    }
}

#if defined(__x86_64__) || defined(__i386__)
// GCC does not widen bytes to 32-bit lanes with one instruction from the
// generic vector code above (it does for 16-bit samples), so the 8-bit loop
// is written out for AVX2: bytes are summed over the rows in 16-bit lanes
// (256 rows of 255 fit), which are widened once per block.
__attribute__((target("avx2"))) void AccumulateBytesAvx2(quint32* sums, const uchar* samples, qint64 rowBytes,
                                                         qint64 rows, qint64 n, quint32 weight)
{
    constexpr qint64 kBlock = 32;
    constexpr qint64 kRowsIn16Bits = 256;
    const __m256i weights = _mm256_set1_epi32(static_cast<int>(weight));
    qint64 i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        __m256i total[4] = {_mm256_setzero_si256(), _mm256_setzero_si256(), _mm256_setzero_si256(),
                            _mm256_setzero_si256()};
        const uchar* at = samples + i;
        for (qint64 r = 0; r < rows;) {
            const qint64 end = std::min(rows, r + kRowsIn16Bits);
            __m256i low = _mm256_setzero_si256();
            __m256i high = _mm256_setzero_si256();
            for (; r < end; ++r, at += rowBytes) {
                low = _mm256_add_epi16(low, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
                high = _mm256_add_epi16(
                    high, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16))));
            }
            total[0] = _mm256_add_epi32(total[0], _mm256_cvtepu16_epi32(_mm256_castsi256_si128(low)));
            total[1] = _mm256_add_epi32(total[1], _mm256_cvtepu16_epi32(_mm256_extracti128_si256(low, 1)));
            total[2] = _mm256_add_epi32(total[2], _mm256_cvtepu16_epi32(_mm256_castsi256_si128(high)));
            total[3] = _mm256_add_epi32(total[3], _mm256_cvtepu16_epi32(_mm256_extracti128_si256(high, 1)));
        }
        for (int k = 0; k < 4; ++k) {
            __m256i* into = reinterpret_cast<__m256i*>(sums + i + 8 * k);
            _mm256_storeu_si256(into,
                                _mm256_add_epi32(_mm256_loadu_si256(into), _mm256_mullo_epi32(total[k], weights)));
        }
    }
    AccumulateRuns<quint8>(sums + i, samples + i, rowBytes, rows, n - i, weight);
}

__attribute__((target("avx2"))) void CountBytesAvx2(quint16* counts, const uchar* samples, qint64 rowBytes,
                                                    qint64 rows, qint64 n)
{
    qint64 i = 0;
    for (; i + 32 <= n; i += 32) {
        auto* low = reinterpret_cast<__m256i*>(counts + i);
        auto* high = reinterpret_cast<__m256i*>(counts + i + 16);
        __m256i a = _mm256_loadu_si256(low);
        __m256i b = _mm256_loadu_si256(high);
        const uchar* at = samples + i;
        for (qint64 r = 0; r < rows; ++r, at += rowBytes) {
            a = _mm256_add_epi16(a, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))));
            b = _mm256_add_epi16(b, _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16))));
        }
        _mm256_storeu_si256(low, a);
        _mm256_storeu_si256(high, b);
    }
    CountBytesPlain(counts + i, samples + i, rowBytes, rows, n - i);
}

__attribute__((target("avx2"))) void MoveCountsAvx2(quint32* sums, quint16* counts, qint64 n, quint32 weight)
{
    const __m256i weights = _mm256_set1_epi32(static_cast<int>(weight));
    qint64 i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* from = reinterpret_cast<__m128i*>(counts + i);
        auto* into = reinterpret_cast<__m256i*>(sums + i);
        const __m256i widened = _mm256_cvtepu16_epi32(_mm_loadu_si128(from));
        _mm256_storeu_si256(into, _mm256_add_epi32(_mm256_loadu_si256(into), _mm256_mullo_epi32(widened, weights)));
        _mm_storeu_si128(from, _mm_setzero_si128());
    }
    MoveCountsPlain(sums + i, counts + i, n - i, weight);
}

void MoveCountsInto(quint32* sums, quint16* counts, qint64 n, quint32 weight)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        MoveCountsAvx2(sums, counts, n, weight);
    else
        MoveCountsPlain(sums, counts, n, weight);
}

void CountBytes(quint16* counts, const uchar* samples, qint64 rowBytes, qint64 rows, qint64 n)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        CountBytesAvx2(counts, samples, rowBytes, rows, n);
    else
        CountBytesPlain(counts, samples, rowBytes, rows, n);
}

void AccumulateBytes(quint32* sums, const uchar* samples, qint64 rowBytes, qint64 rows, qint64 n, quint32 weight)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        AccumulateBytesAvx2(sums, samples, rowBytes, rows, n, weight);
    else
        AccumulateRuns<quint8>(sums, samples, rowBytes, rows, n, weight);
}
#else
void AccumulateBytes(quint32* sums, const uchar* samples, qint64 rowBytes, qint64 rows, qint64 n, quint32 weight)
{
    AccumulateRuns<quint8>(sums, samples, rowBytes, rows, n, weight);
}

void CountBytes(quint16* counts, const uchar* samples, qint64 rowBytes, qint64 rows, qint64 n)
{
    CountBytesPlain(counts, samples, rowBytes, rows, n);
}

void MoveCountsInto(quint32* sums, quint16* counts, qint64 n, quint32 weight)
{
    MoveCountsPlain(sums, counts, n, weight);
}
#endif

// 8-bit rows counted in 16 bits before they must be moved on.
constexpr qint64 kCountableRows = 256;

__attribute__((target_clones("avx2", "default"))) void AccumulateWords(quint32* sums, const uchar* samples,
                                                                        qint64 rowBytes, qint64 rows, qint64 n,
                                                                        quint32 weight)
{
    AccumulateRuns<quint16>(sums, samples, rowBytes, rows, n, weight);
}

// Rows handed over together that are summed in one pass.
constexpr qint64 kMaxRun = 256;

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

// The three weighted sums of target column `c` (see AreaReducer::Column)
// over source pixels [x0, x1) only, whose sums of samples lie from
// `samples` on (pixel x0 first), `stride` apart, channel k at offset[k]. A
// whole pixel weighs `wholeColumn`.
template <typename Column>
inline std::array<quint64, 3> SumColumn(const Column& c, const quint32* samples, qint64 x0, qint64 x1, qint64 stride,
                                        const qint64 (&offset)[3], quint64 wholeColumn)
{
    const qint64 o0 = offset[0];
    const qint64 o1 = offset[1];
    const qint64 o2 = offset[2];
    quint64 s0 = 0;
    quint64 s1 = 0;
    quint64 s2 = 0;
    const qint64 begin = std::max<qint64>(c.first, x0);
    const qint64 end = std::min<qint64>(c.end, x1);
    for (qint64 i = begin; i < end; ++i) {
        const quint32* p = samples + (i - x0) * stride;
        s0 += p[o0];
        s1 += p[o1];
        s2 += p[o2];
    }
    s0 *= wholeColumn;
    s1 *= wholeColumn;
    s2 *= wholeColumn;
    if (c.left >= x0 && c.left < x1) {
        const quint32* q = samples + (c.left - x0) * stride;
        s0 += c.leftWeight * q[o0];
        s1 += c.leftWeight * q[o1];
        s2 += c.leftWeight * q[o2];
    }
    if (c.right >= x0 && c.right < x1) {
        const quint32* q = samples + (c.right - x0) * stride;
        s0 += c.rightWeight * q[o0];
        s1 += c.rightWeight * q[o1];
        s2 += c.rightWeight * q[o2];
    }
    return {s0, s1, s2};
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
    fRowScratch.assign(static_cast<size_t>(fTarget.width()) * 3, 0);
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

template <typename T>
void AreaReducer::SumRow(const SampleRow& row)
{
    quint64* scratch = fRowScratch.data();
    const uchar* channels[3] = {row.red, row.green, row.blue};
    const qint64 step = row.step;
    const quint64 whole = static_cast<quint64>(fColumns.size());
    for (const Column& c : fColumns) {
        for (const uchar* p : channels) {
            quint64 sum = 0;
            for (qint64 i = c.first; i < c.end; ++i)
                sum += static_cast<quint64>(Sample<T>(p + i * step));
            sum *= whole;
            if (c.left >= 0)
                sum += c.leftWeight * static_cast<quint64>(Sample<T>(p + c.left * step));
            if (c.right >= 0)
                sum += c.rightWeight * static_cast<quint64>(Sample<T>(p + c.right * step));
            *scratch++ = sum;
        }
    }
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
    if (Lay(row, layout)) {
        Gather(row, layout, 1, 0, targetRow, rowWeight);
        if (rowWeight < wholeRow)
            Gather(row, layout, 1, 0, targetRow + 1, wholeRow - rowWeight);
        return;
    }
    if (fSixteenBit)
        SumRow<quint16>(row);
    else
        SumRow<quint8>(row);
    const size_t rowLength = fRowScratch.size();
    const quint64 weights[2] = {rowWeight, wholeRow - rowWeight};
    for (qint64 part = 0; part < 2; ++part) {
        const quint64 weight = weights[part];
        if (weight == 0)
            continue;
        quint64* sums = OpenSums(targetRow + part);
        if (!sums)
            continue;
        for (size_t i = 0; i < rowLength; ++i)
            sums[i] += fRowScratch[i] * weight;
        AddWeight(targetRow + part, weight);
    }
}

bool AreaReducer::Lay(const SampleRow& row, PendingLayout& layout) const
{
    // A whole row must fit the 32-bit sums at least once.
    if (static_cast<quint64>(fTarget.height()) > WeightLimit())
        return false;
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

void AreaReducer::Accumulate(quint32* sums, const SampleRow& row, const PendingLayout& layout, qint64 rows,
                             qint64 rowBytes, quint32 weight) const
{
    const std::array<const uchar*, 3> planes = PlaneStarts(row, layout.planes);
    const qint64 planeLength = layout.length / layout.planes;
    for (qint64 p = 0; p < layout.planes; ++p) {
        if (fSixteenBit)
            AccumulateWords(sums + p * planeLength, planes[p], rowBytes, rows, planeLength, weight);
        else
            AccumulateBytes(sums + p * planeLength, planes[p], rowBytes, rows, planeLength, weight);
    }
}

void AreaReducer::ReduceAcross(const quint32* samples, const PendingLayout& l)
{
    const quint64 wholeColumn = static_cast<quint64>(fColumns.size());
    quint64* out = fRowScratch.data();
    for (const Column& c : fColumns) {
        const std::array<quint64, 3> sums = SumColumn(c, samples, 0, fSource.width(), l.stride, l.offset, wholeColumn);
        out[0] = sums[0];
        out[1] = sums[1];
        out[2] = sums[2];
        out += 3;
    }
}

quint64 AreaReducer::WeightLimit() const
{
    // The most weight a 32-bit sum of samples can take.
    return 0xFFFFFFFFu / (fSixteenBit ? 65535u : 255u);
}

void AreaReducer::Gather(const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes,
                         qint64 targetRow, quint64 rowWeight)
{
    if (!Holds(targetRow) || rows < 1 || rowWeight == 0)
        return; // not this reducer's row: dropped, as any other path would
    if (!(layout == fPendingLayout)) {
        FlushPending();
        fPendingLayout = layout;
        for (Pending& p : fPending) {
            p.sums.assign(static_cast<size_t>(layout.length), 0u);
            p.counts.clear();
            p.countedRows = 0;
            p.target = -1;
        }
    }
    Pending* slot = nullptr;
    for (Pending& p : fPending)
        if (p.weight > 0 && p.target == targetRow)
            slot = &p;
    if (!slot) {
        for (Pending& p : fPending)
            if (!slot && p.weight == 0)
                slot = &p;
    }
    if (!slot) {
        // Both hold other rows: the lower one, which rows arriving in order
        // have finished, is reduced across and reused.
        slot = fPending[0].target < fPending[1].target ? &fPending[0] : &fPending[1];
        FlushOne(*slot);
    }
    const quint64 weight = static_cast<quint64>(rows) * rowWeight;
    if (slot->weight + weight > WeightLimit())
        FlushOne(*slot);
    slot->target = targetRow;
    if (!fSixteenBit && rowWeight == static_cast<quint64>(fTarget.height()) && rows <= kCountableRows) {
        if (slot->countedRows + rows > kCountableRows)
            MoveCounts(*slot);
        if (slot->counts.size() != slot->sums.size())
            slot->counts.assign(slot->sums.size(), 0);
        const std::array<const uchar*, 3> planes = PlaneStarts(first, layout.planes);
        const qint64 planeLength = layout.length / layout.planes;
        for (qint64 p = 0; p < layout.planes; ++p)
            CountBytes(slot->counts.data() + p * planeLength, planes[p], rowBytes, rows, planeLength);
        slot->countedRows += rows;
    } else {
        Accumulate(slot->sums.data(), first, layout, rows, rowBytes, static_cast<quint32>(rowWeight));
    }
    slot->weight += weight;
}

void AreaReducer::AddRows(qint64 y, qint64 count, const SampleRow& first, qint64 rowBytes)
{
    if (!first.red || !first.green || !first.blue)
        return;
    PendingLayout layout;
    const bool laidOut = Lay(first, layout);
    const quint64 wholeRow = static_cast<quint64>(fTarget.height());
    // Rows summed in one pass before the 32-bit sums could overflow.
    const qint64 maxRun = laidOut ? static_cast<qint64>(std::min<quint64>(kMaxRun, WeightLimit() / wholeRow)) : 1;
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
        // The following rows that lie wholly in the same target row go in
        // the same pass.
        const qint64 run = WholeRowsFrom(at, targetRow, std::min(count - r, maxRun));
        Gather(RowAt(first, r, rowBytes), layout, run, rowBytes, targetRow, wholeRow);
        r += run;
    }
}

qint64 AreaReducer::WholeRowsFrom(qint64 at, qint64 targetRow, qint64 limit) const
{
    const quint64 wholeRow = static_cast<quint64>(fTarget.height());
    qint64 run = 1;
    while (run < limit && at + run < fSource.height()) {
        qint64 nextRow = 0;
        quint64 nextWeight = 0;
        Split(at + run, fSource.height(), fTarget.height(), nextRow, nextWeight);
        if (nextRow != targetRow || nextWeight != wholeRow)
            break;
        ++run;
    }
    return run;
}

bool AreaReducer::TakesParts(const SampleRow& first) const
{
    PendingLayout layout;
    return first.red && first.green && first.blue && Lay(first, layout);
}

void AreaReducer::ReduceAcrossPart(const quint32* samples, const PendingLayout& l, qint64 x0, qint64 x1,
                                   quint64* out)
{
    const qint64 n = fSource.width();
    const qint64 m = static_cast<qint64>(fColumns.size());
    const quint64 wholeColumn = static_cast<quint64>(m);
    // Source pixel i lies in target columns floor(i m / n) to
    // floor(((i + 1) m - 1) / n).
    const qint64 firstColumn = x0 * m / n;
    const qint64 lastColumn = std::min(m - 1, (x1 * m - 1) / n);
    for (qint64 X = firstColumn; X <= lastColumn; ++X) {
        const Column& c = fColumns[static_cast<size_t>(X)];
        const std::array<quint64, 3> sums = SumColumn(c, samples, x0, x1, l.stride, l.offset, wholeColumn);
        quint64* into = out + 3 * X;
        into[0] += sums[0];
        into[1] += sums[1];
        into[2] += sums[2];
    }
}

void AreaReducer::AddPart(const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes,
                          qint64 x0, qint64 x1, qint64 targetRow, quint64 rowWeight, bool completes)
{
    if (!Holds(targetRow) || rows < 1 || rowWeight == 0)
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
    fPartSums.assign(static_cast<size_t>(part.length), 0u);
    SampleRow row = first;
    if (layout.planes == 1) {
        // Accumulate reads one run from the lowest of the three.
        const uchar* low = std::min({first.red, first.green, first.blue});
        row.red = row.green = row.blue = low;
    }
    Accumulate(fPartSums.data(), row, part, rows, rowBytes, static_cast<quint32>(rowWeight));
    ReduceAcrossPart(fPartSums.data(), part, x0, x1, sums);
    if (completes)
        AddWeight(targetRow, static_cast<quint64>(rows) * rowWeight);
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
    const qint64 maxRun = static_cast<qint64>(std::min<quint64>(kMaxRun, WeightLimit() / wholeRow));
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
            // A row split between two target rows goes to each with its
            // share.
            AddPart(RowAt(first, r, rowBytes), layout, 1, rowBytes, x0, x1, targetRow, weight, completes);
            AddPart(RowAt(first, r, rowBytes), layout, 1, rowBytes, x0, x1, targetRow + 1, wholeRow - weight, completes);
            ++r;
            continue;
        }
        const qint64 run = WholeRowsFrom(at, targetRow, std::min(count - r, maxRun));
        AddPart(RowAt(first, r, rowBytes), layout, run, rowBytes, x0, x1, targetRow, wholeRow, completes);
        r += run;
    }
    return true;
}

void AreaReducer::MoveCounts(Pending& pending)
{
    if (pending.countedRows == 0)
        return;
    MoveCountsInto(pending.sums.data(), pending.counts.data(), static_cast<qint64>(pending.counts.size()),
                   static_cast<quint32>(fTarget.height()));
    pending.countedRows = 0;
}

void AreaReducer::FlushOne(Pending& pending)
{
    MoveCounts(pending);
    if (pending.weight == 0)
        return;
    const quint64 weight = pending.weight;
    pending.weight = 0;
    ReduceAcross(pending.sums.data(), fPendingLayout);
    std::fill(pending.sums.begin(), pending.sums.end(), 0u);
    quint64* sums = OpenSums(pending.target);
    if (!sums)
        return;
    for (const quint64 sum : fRowScratch)
        *sums++ += sum;
    AddWeight(pending.target, weight);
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
    open.sums.assign(static_cast<size_t>(fTarget.width()) * 3, 0);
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
    // half up, exactly: the quotient from floating point, corrected. Every
    // sum is below 65535 times the largest photo's area times 2 x 255, far
    // inside 2^53, so the quotient from floating point is off by one at
    // most, and the signed conversions are single instructions.
    const quint64 area = static_cast<quint64>(fSource.width()) * static_cast<quint64>(fSource.height());
    const qint64 numerator = 2 * (fSixteenBit ? 255 : 1);
    const qint64 divisor = static_cast<qint64>(2 * area * (fSixteenBit ? 65535 : 1));
    const double inverse = 1.0 / static_cast<double>(divisor);
    auto channel = [=](quint64 sum) {
        const qint64 dividend = static_cast<qint64>(sum) * numerator + divisor / 2;
        qint64 q = static_cast<qint64>(static_cast<double>(dividend) * inverse);
        while (q > 0 && q * divisor > dividend)
            --q;
        while ((q + 1) * divisor <= dividend)
            ++q;
        return static_cast<int>(std::min<qint64>(q, 255));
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
