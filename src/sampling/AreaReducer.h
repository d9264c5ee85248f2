#pragma once

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QtGlobal>

#include <vector>

// One row of source samples as a decoder left them: where the first red,
// green and blue samples lie and how far apart successive pixels are. Grey
// rows point all three at the same samples.
struct SampleRow
{
    const uchar* red = nullptr;
    const uchar* green = nullptr;
    const uchar* blue = nullptr;
    qint64 step = 0; // bytes from one pixel's sample to the next pixel's
};

// Reduces a picture delivered row by row to a smaller size by area
// averaging: each output pixel is the mean of the source area it covers,
// partial pixels at its edges counted by the fraction they cover. Only the
// small output and the few target rows still gathering are held, so a large
// photo is reduced while it is decoded.
//
// The sums are exact integers (fractions kept as whole multiples of the
// target's sides), so the result does not depend on the order the rows come
// in or on how many reducers share them: rows may arrive in any order and into
// several reducers (one per thread); Merge folds one reducer into another.
class AreaReducer
{
public:
    // `target` must not exceed `source` in either direction, and both must be
    // at least 1 x 1. Samples are 8-bit, or 16-bit when `sixteenBit`.
    AreaReducer(QSize source, QSize target, bool sixteenBit = false);
    // A reducer that takes only source rows [firstSourceRow, endSourceRow)
    // and so holds only the target rows they reach.
    AreaReducer(QSize source, QSize target, bool sixteenBit, qint64 firstSourceRow, qint64 endSourceRow);

    // Adds source row `y` (as wide as the source). The QRgb form takes
    // 8-bit reducers only.
    void AddRow(qint64 y, const QRgb* row);
    void AddRow(qint64 y, const SampleRow& row);
    // Adds `count` rows from row `y` on, laid out as `first` and each
    // `rowBytes` after the one before (the rows of a decoded strip).
    void AddRows(qint64 y, qint64 count, const SampleRow& first, qint64 rowBytes);
    // Adds source columns [column, column + columns) of `count` rows from
    // row `y` on (the rows of a decoded tile; `first` points at the tile's
    // first pixel). The parts of the same rows are given left to right, and
    // the part that reaches the right edge completes the rows; a row's parts
    // may be given from one reducer only. False (and nothing added) for
    // samples that can be summed only a whole row at a time; see TakesParts.
    bool AddRowsPart(qint64 y, qint64 count, qint64 column, qint64 columns, const SampleRow& first,
                     qint64 rowBytes);
    // Whether AddRowsPart takes rows laid out as `first` is.
    bool TakesParts(const SampleRow& first) const;
    // Adds what `other` gathered (its own rows still being summed are
    // settled first).
    void Merge(AreaReducer& other);
    // The reduced picture, Format_RGB32; rows no source row reached are black.
    QImage Result();

private:
    // What one target column gathers of a source row: a run of whole
    // pixels, and the weights of the partly covered pixels at its two ends
    // (index -1: none). A whole pixel weighs the target's width.
    struct Column
    {
        qint32 first = 0;
        qint32 end = 0;
        qint32 left = -1;
        qint32 right = -1;
        quint64 leftWeight = 0;
        quint64 rightWeight = 0;
        // For the vector loop over interleaved pixels: the pixel it adds
        // beyond the shortest run, masked by `moreMask` (all ones, or none
        // when there is no such pixel), and where the partial pixels lie
        // (where the column starts when there are none; their weights are
        // then 0).
        qint32 moreAt = 0;
        qint32 leftAt = 0;
        qint32 rightAt = 0;
        quint64 moreMask = 0;
    };

    // A target row still gathering: its weighted sums, three a pixel, and
    // the weight of the source rows it has so far (the source's height when
    // complete).
    struct OpenRow
    {
        qint64 row = 0;
        quint64 weight = 0;
        std::vector<quint64> sums;
    };

    // Where the samples of the rows being gathered lie in fPending: channel
    // c of pixel x at x * stride + offset[c].
    struct PendingLayout
    {
        qint64 stride = 0;
        qint64 offset[3] = {0, 0, 0};
        qint64 length = 0; // samples summed per row
        qint64 planes = 1;
        bool operator==(const PendingLayout&) const = default;
    };

    // Whole source rows counted up sample by sample, unweighted: 16-bit
    // counts of 8-bit samples, 32-bit ones of 16-bit samples.
    struct Counts
    {
        std::vector<quint16> bytes;
        std::vector<quint32> words;
    };
    // The rows counted for one target row, reduced across only once they
    // are all in (or as many as the counts hold).
    struct Pending
    {
        Counts counts;
        qint64 target = -1;
        qint64 rows = 0;
    };

    // How a row's samples lie, when they can be counted as runs; false for
    // layouts that are reduced pixel by pixel.
    bool Lay(const SampleRow& row, PendingLayout& layout) const;
    // The rows counted before the counts must be moved on.
    qint64 CountableRows() const;
    // Counts `rows` rows laid out as `first` and `layout` say into `counts`,
    // from nothing when `fresh`.
    void Count(Counts& counts, const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes,
               bool fresh) const;
    // The target columns [firstColumn, endColumn) that source columns
    // [x0, x1) reach.
    void Columns(qint64 x0, qint64 x1, qint64& firstColumn, qint64& endColumn) const;
    // Adds to `out` (three a target column) the part of each target column
    // that source columns [x0, x1) cover: of the counts of `rows` rows laid
    // out as `layout` says from column x0 on, times a whole row's weight; or
    // of one row of samples (`row` at column x0), times factor[d] into each
    // out[d] given.
    void SumCountsAcross(const Counts& counts, qint64 rows, const PendingLayout& layout, qint64 x0, qint64 x1,
                         quint64* out) const;
    void SumSamplesAcross(const SampleRow& row, qint64 x0, qint64 x1, const quint64 (&factor)[2],
                          quint64* const (&out)[2]) const;
    // Adds source columns [x0, x1) of a row split between target rows
    // `targetRow` and the next (`rowWeight` in the first) to each, whose
    // weights grow when the row `completes` them.
    void AddSplit(const SampleRow& row, qint64 x0, qint64 x1, qint64 targetRow, quint64 rowWeight, bool completes);
    void AddPart(const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes, qint64 x0,
                 qint64 x1, qint64 targetRow, bool completes);
    // Counts `rows` whole rows for target row `targetRow`.
    void Gather(const SampleRow& first, const PendingLayout& layout, qint64 rows, qint64 rowBytes,
                qint64 targetRow);
    // How many source rows from row `at` on (`at` itself, which lies wholly
    // in target row `targetRow`, and `limit` at most) lie wholly in that
    // target row.
    qint64 WholeRowsFrom(qint64 at, qint64 targetRow, qint64 limit) const;
    void FlushOne(Pending& pending);
    void FlushPending();
    bool Holds(qint64 targetRow) const;
    // The sums of an unsettled target row, opened when needed; nullptr for a
    // row this reducer does not hold or has settled.
    quint64* OpenSums(qint64 targetRow);
    void AddWeight(qint64 targetRow, quint64 weight);
    void Settle(size_t open);

    QSize fSource;
    QSize fTarget;
    bool fSixteenBit = false;
    std::vector<Column> fColumns;
    // The target rows held: [fFirstRow, fFirstRow + fRowCount).
    qint64 fFirstRow = 0;
    qint64 fRowCount = 0;
    // The settled rows' pixels, row fFirstRow first.
    QImage fDone;
    std::vector<char> fSettled;
    std::vector<OpenRow> fOpen;
    // The fewest and most whole source pixels of a target column.
    qint64 fShortestRun = 0;
    qint64 fLongestRun = 0;
    // Source rows are first counted sample by sample (cheap, contiguous
    // integer additions) for the target row they reach, and reduced across
    // only once per target row. Two such rows at a time: the one being
    // filled and the next.
    Pending fPending[2];
    PendingLayout fPendingLayout;
    // The source columns Columns was last asked for, and its answer.
    mutable qint64 fColumnsAsked[2] = {-1, -1};
    mutable qint64 fColumnsGiven[2] = {0, 0};
    // The counts of one part (AddRowsPart).
    Counts fPartCounts;
};
