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
// small output is ever held, so a large photo is reduced while it is decoded.
//
// Rows may arrive in any order and into several reducers (one per thread);
// Merge adds one reducer into another.
class AreaReducer
{
public:
    // `target` must not exceed `source` in either direction, and both must be
    // at least 1 x 1. Samples are 8-bit, or 16-bit when `sixteenBit`.
    AreaReducer(QSize source, QSize target, bool sixteenBit = false);
    // A reducer that takes only source rows [firstSourceRow, endSourceRow)
    // and so holds sums for only the target rows they reach.
    AreaReducer(QSize source, QSize target, bool sixteenBit, qint64 firstSourceRow, qint64 endSourceRow);

    QSize SourceSize() const { return fSource; }
    QSize TargetSize() const { return fTarget; }
    bool SixteenBit() const { return fSixteenBit; }

    // Adds source row `y` (SourceSize().width() pixels). The QRgb form takes
    // 8-bit reducers only.
    void AddRow(qint64 y, const QRgb* row);
    void AddRow(qint64 y, const SampleRow& row);
    void Merge(const AreaReducer& other);
    // The reduced picture, Format_RGB32.
    QImage Result() const;

private:
    template <typename T>
    void SumRow(const SampleRow& row);
    void AddScratch(qint64 y);

    // What one target column gathers of a source row: a run of whole
    // pixels, and the shares of the partly covered pixels at its two ends
    // (index -1: none).
    struct Column
    {
        qint32 first = 0;
        qint32 end = 0;
        qint32 left = -1;
        qint32 right = -1;
        double leftShare = 0.0;
        double rightShare = 0.0;
    };

    QSize fSource;
    QSize fTarget;
    bool fSixteenBit = false;
    std::vector<Column> fColumns;
    // The target rows held: [fFirstRow, fFirstRow + fRowCount).
    qint64 fFirstRow = 0;
    qint64 fRowCount = 0;
    // Sums over the rows held, three values a pixel, one spare row.
    std::vector<double> fSums;
    std::vector<double> fRowScratch;
};
