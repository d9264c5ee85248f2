#include "sampling/AreaReducer.h"

#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace {

// Where source row i of n falls among m target rows (m <= n): in units where a
// source row is m long and a target row n long, source row i spans
// [i m, (i + 1) m). It lies in target row floor(i m / n), and the part beyond
// the end of that row lies in the next one.
void Split(qint64 i, qint64 n, qint64 m, qint64& index, double& firstShare)
{
    const qint64 start = i * m;
    const qint64 end = start + m;
    const qint64 first = start / n;
    const qint64 boundary = (first + 1) * n;
    index = first;
    firstShare = end <= boundary ? 1.0 : static_cast<double>(boundary - start) / static_cast<double>(m);
}

template <typename T>
inline qint64 Sample(const uchar* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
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
            c.leftShare = static_cast<double>((a / m + 1) * m - a) / static_cast<double>(m);
        }
        if (b % m != 0 && b / m < n) {
            c.right = static_cast<qint32>(b / m);
            c.rightShare = static_cast<double>(b - (b / m) * m) / static_cast<double>(m);
        }
    }
    const qint64 firstRow = std::clamp<qint64>(firstSourceRow, 0, std::max(0, fSource.height() - 1));
    const qint64 lastRow = std::clamp<qint64>(endSourceRow - 1, firstRow, std::max(0, fSource.height() - 1));
    qint64 firstTarget = 0;
    qint64 lastTarget = 0;
    double share = 1.0;
    Split(firstRow, fSource.height(), fTarget.height(), firstTarget, share);
    Split(lastRow, fSource.height(), fTarget.height(), lastTarget, share);
    fFirstRow = firstTarget;
    // The last source row may reach into the next target row.
    fRowCount = lastTarget - firstTarget + 2;
    fSums.assign(static_cast<size_t>(fTarget.width()) * static_cast<size_t>(fRowCount) * 3, 0.0);
    fRowScratch.assign(static_cast<size_t>(fTarget.width()) * 3, 0.0);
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
    double* scratch = fRowScratch.data();
    const uchar* r = row.red;
    const uchar* g = row.green;
    const uchar* b = row.blue;
    const qint64 step = row.step;
    for (const Column& c : fColumns) {
        qint64 sr = 0;
        qint64 sg = 0;
        qint64 sb = 0;
        for (qint64 i = c.first; i < c.end; ++i) {
            const qint64 at = i * step;
            sr += Sample<T>(r + at);
            sg += Sample<T>(g + at);
            sb += Sample<T>(b + at);
        }
        double dr = static_cast<double>(sr);
        double dg = static_cast<double>(sg);
        double db = static_cast<double>(sb);
        if (c.left >= 0) {
            const qint64 at = c.left * step;
            dr += c.leftShare * static_cast<double>(Sample<T>(r + at));
            dg += c.leftShare * static_cast<double>(Sample<T>(g + at));
            db += c.leftShare * static_cast<double>(Sample<T>(b + at));
        }
        if (c.right >= 0) {
            const qint64 at = c.right * step;
            dr += c.rightShare * static_cast<double>(Sample<T>(r + at));
            dg += c.rightShare * static_cast<double>(Sample<T>(g + at));
            db += c.rightShare * static_cast<double>(Sample<T>(b + at));
        }
        scratch[0] = dr;
        scratch[1] = dg;
        scratch[2] = db;
        scratch += 3;
    }
}

void AreaReducer::AddRow(qint64 y, const SampleRow& row)
{
    if (y < 0 || y >= fSource.height() || !row.red || !row.green || !row.blue)
        return;
    if (fSixteenBit)
        SumRow<quint16>(row);
    else
        SumRow<quint8>(row);
    AddScratch(y);
}

void AreaReducer::AddScratch(qint64 y)
{
    qint64 targetRow = 0;
    double rowShare = 1.0;
    Split(y, fSource.height(), fTarget.height(), targetRow, rowShare);
    const qint64 held = targetRow - fFirstRow;
    if (held < 0 || held >= fRowCount || (rowShare < 1.0 && held + 1 >= fRowCount))
        return;
    const size_t rowLength = static_cast<size_t>(fTarget.width()) * 3;
    double* sums0 = fSums.data() + static_cast<size_t>(held) * rowLength;
    double* sums1 = sums0 + rowLength;
    const double* scratch = fRowScratch.data();
    if (rowShare >= 1.0) {
        for (size_t i = 0; i < rowLength; ++i)
            sums0[i] += scratch[i];
    } else {
        const double other = 1.0 - rowShare;
        for (size_t i = 0; i < rowLength; ++i) {
            sums0[i] += scratch[i] * rowShare;
            sums1[i] += scratch[i] * other;
        }
    }
}

void AreaReducer::Merge(const AreaReducer& other)
{
    if (other.fSource != fSource || other.fTarget != fTarget)
        return;
    const size_t rowLength = static_cast<size_t>(fTarget.width()) * 3;
    for (qint64 r = 0; r < other.fRowCount; ++r) {
        const qint64 row = other.fFirstRow + r - fFirstRow;
        if (row < 0 || row >= fRowCount)
            continue;
        double* into = fSums.data() + static_cast<size_t>(row) * rowLength;
        const double* from = other.fSums.data() + static_cast<size_t>(r) * rowLength;
        for (size_t i = 0; i < rowLength; ++i)
            into[i] += from[i];
    }
}

QImage AreaReducer::Result() const
{
    QImage result(fTarget, QImage::Format_RGB32);
    if (result.isNull())
        return result;
    // Each target pixel gathered the source area it covers, (n / m) pixels a
    // side, at full weight.
    const double area = (static_cast<double>(fSource.width()) / fTarget.width()) *
                        (static_cast<double>(fSource.height()) / fTarget.height());
    const double scale = (fSixteenBit ? 255.0 / 65535.0 : 1.0) / area;
    const size_t rowLength = static_cast<size_t>(fTarget.width()) * 3;
    // Sums are never negative, so adding a half and truncating rounds.
    auto channel = [scale](double sum) { return std::clamp(static_cast<int>(sum * scale + 0.5), 0, 255); };
    for (int y = 0; y < fTarget.height(); ++y) {
        const qint64 held = y - fFirstRow;
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        if (held < 0 || held >= fRowCount) {
            std::fill(line, line + fTarget.width(), qRgb(0, 0, 0));
            continue;
        }
        const double* sums = fSums.data() + static_cast<size_t>(held) * rowLength;
        for (int x = 0; x < fTarget.width(); ++x)
            line[x] = qRgb(channel(sums[3 * x]), channel(sums[3 * x + 1]), channel(sums[3 * x + 2]));
    }
    return result;
}
