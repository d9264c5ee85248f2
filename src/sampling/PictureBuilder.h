#pragma once

#include "sampling/AreaReducer.h"

#include <QImage>
#include <QRgb>
#include <QSize>
#include <QtGlobal>

#include <memory>

// Collects a decoded picture row by row, in the order the file stores it,
// and makes the picture the caller asked for: the full picture, or one
// reduced (while the rows arrive) or enlarged to a target size. The rows'
// storage order is turned into the picture's upright orientation at the end,
// on the small result.
class PictureBuilder
{
public:
    // TIFF orientation codes: 1 rows top to bottom, columns left to right; 2
    // mirrored; 3 turned half round; 4 upside down; 5 to 8 the same with rows
    // and columns exchanged.
    static constexpr int kTopLeft = 1;

    // `stored`: the size as the rows are stored. `target`: the size wanted
    // for the upright picture; invalid for the full picture. `sixteenBit`:
    // rows given as samples (AddSamples) are 16-bit.
    PictureBuilder(QSize stored, int orientation, QSize target, bool sixteenBit = false);

    // False when the picture cannot be held (no memory).
    bool IsValid() const { return fValid; }

    // Where row y may be decoded directly (full pictures only), else nullptr.
    // Different rows may be written from different threads.
    QRgb* DirectRow(qint64 y);
    void AddRow(qint64 y, const QRgb* row);
    // True when rows may be given as samples: the picture is being reduced.
    bool TakesSamples() const { return fReducer != nullptr; }
    void AddSamples(qint64 y, const SampleRow& row);
    // `count` rows of samples from row y on, each `rowBytes` after the one
    // before.
    void AddSampleRows(qint64 y, qint64 count, const SampleRow& first, qint64 rowBytes);
    // Whether rows may be given as samples of a few columns at a time (the
    // rows of a tile), laid out as `first` is.
    bool TakesSampleParts(const SampleRow& first) const;
    // Columns [column, column + columns) of `count` rows from row y on; the
    // parts of the same rows left to right (see AreaReducer::AddRowsPart).
    void AddSampleRowsPart(qint64 y, qint64 count, qint64 column, qint64 columns, const SampleRow& first,
                           qint64 rowBytes);

    // A second builder for the same picture that gathers rows independently
    // (for another thread); fold it back with Absorb. Only a reducing builder
    // has workers; for the others the result is nullptr.
    // The worker takes stored rows [firstRow, endRow) only.
    std::unique_ptr<PictureBuilder> MakeWorker(qint64 firstRow, qint64 endRow) const;
    void Absorb(const PictureBuilder& worker);

    // The finished upright picture, Format_RGB32.
    QImage Finish();

    // The size a picture of `stored` size shows in `orientation`.
    static QSize UprightSize(QSize stored, int orientation);
    // `picture` in stored order turned upright.
    static QImage Orient(const QImage& picture, int orientation);

private:
    PictureBuilder() = default;

    QSize fStored;
    int fOrientation = kTopLeft;
    QSize fTarget;       // upright
    QSize fStoredTarget; // the same in stored order
    bool fSixteenBit = false;
    bool fValid = false;
    QImage fFull;
    uchar* fFullBits = nullptr;
    qsizetype fFullStride = 0;
    std::unique_ptr<AreaReducer> fReducer;
};
