/*
 * Turns rows in stored order into an upright picture of the wanted size. The constructor picks one
 * of two paths: an AreaReducer that shrinks rows as they arrive, or a full-size image that rows
 * are written into. Workers, which exist for the reducing path, gather rows separately and are
 * merged by Absorb before Finish. Finish then orients the result and scales it if it still misses
 * the target.
 */
#include "sampling/PictureBuilder.h"

#include "sampling/ImageLoader.h"

#include <cstring>

namespace {

bool SwapsSides(int orientation)
{
    return orientation >= 5 && orientation <= 8;
}

} // namespace

QSize PictureBuilder::UprightSize(QSize stored, int orientation)
{
    return SwapsSides(orientation) ? stored.transposed() : stored;
}

QImage PictureBuilder::Orient(const QImage& picture, int orientation)
{
    // Orientation 1 and unknown codes hand the picture back as it is. The loop below reads pixels
    // as QRgb, so the picture must be in a 32-bit format.
    if (orientation < 2 || orientation > 8 || picture.isNull())
        return picture;
    const int w = picture.width();
    const int h = picture.height();
    const QSize upright = UprightSize(picture.size(), orientation);
    QImage out(upright, QImage::Format_RGB32);
    if (out.isNull())
        return out;
    for (int y = 0; y < h; ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            // Stored pixel (x, y) lands at upright (ux, uy).
            int ux = x;
            int uy = y;
            // Example for code 6 with a stored picture of 3 x 2: pixel (0, 0) goes to (1, 0), the
            // top right of the 2 x 3 result, and pixel (2, 1) goes to (0, 2), the bottom left.
            switch (orientation) {
            case 2: ux = w - 1 - x; break;
            case 3: ux = w - 1 - x; uy = h - 1 - y; break;
            case 4: uy = h - 1 - y; break;
            case 5: ux = y; uy = x; break;
            case 6: ux = h - 1 - y; uy = x; break;
            case 7: ux = h - 1 - y; uy = w - 1 - x; break;
            case 8: ux = y; uy = w - 1 - x; break;
            default: break;
            }
            reinterpret_cast<QRgb*>(out.scanLine(uy))[ux] = in[x];
        }
    }
    return out;
}

PictureBuilder::PictureBuilder(QSize stored, int orientation, QSize target, bool sixteenBit)
    : fStored(stored)
    , fOrientation((orientation >= 1 && orientation <= 8) ? orientation : kTopLeft)
    , fTarget(target)
    , fSixteenBit(sixteenBit)
{
    if (stored.width() < 1 || stored.height() < 1)
        return;
    // The target is given upright but rows arrive as stored: with code 6 an upright target of 200
    // x 300 becomes 300 x 200 here.
    fStoredTarget = SwapsSides(fOrientation) ? target.transposed() : target;
    // Reducing requires that neither side grows. Stored 400 x 100 with a stored target of 200 x
    // 150 takes the full path and is scaled in Finish.
    const bool reduce = target.isValid() && !target.isEmpty() && fStoredTarget.width() <= stored.width() &&
                        fStoredTarget.height() <= stored.height() && fStoredTarget != stored;
    try {
        if (reduce) {
            fReducer = std::make_unique<AreaReducer>(stored, fStoredTarget, sixteenBit);
        } else {
            fFull = QImage(stored, QImage::Format_RGB32);
            if (fFull.isNull())
                return;
            // Taken once here: rows are then written from several threads
            // without the image ever being touched again until Finish.
            fFullBits = fFull.bits();
            fFullStride = fFull.bytesPerLine();
        }
    } catch (const std::bad_alloc&) {
        // fValid is still false here, which makes AddRow and the sample methods do nothing and
        // Finish return a null image.
        return;
    }
    fValid = true;
}

QRgb* PictureBuilder::DirectRow(qint64 y)
{
    // fFullBits is null for a reducing builder and again after Finish, so neither offers a row to
    // write to.
    if (!fFullBits || y < 0 || y >= fStored.height())
        return nullptr;
    return reinterpret_cast<QRgb*>(fFullBits + y * fFullStride);
}

void PictureBuilder::AddRow(qint64 y, const QRgb* row)
{
    if (!fValid || !row)
        return;
    if (fReducer) {
        fReducer->AddRow(y, row);
        return;
    }
    QRgb* line = DirectRow(y);
    // A caller may have decoded straight into DirectRow(y) and then pass that same pointer; the
    // row is then already in place, and memcpy must not be given overlapping memory.
    if (line && line != row)
        std::memcpy(line, row, static_cast<size_t>(fStored.width()) * sizeof(QRgb));
}

void PictureBuilder::AddSamples(qint64 y, const SampleRow& row)
{
    // Samples given to a full-picture builder are dropped without notice, so callers check
    // TakesSamples first.
    if (fValid && fReducer)
        fReducer->AddRow(y, row);
}

void PictureBuilder::AddSampleRows(qint64 y, qint64 count, const SampleRow& first, qint64 rowBytes)
{
    if (fValid && fReducer)
        fReducer->AddRows(y, count, first, rowBytes);
}

bool PictureBuilder::TakesSampleParts(const SampleRow& first) const
{
    return fValid && fReducer && fReducer->TakesParts(first);
}

void PictureBuilder::AddSampleRowsPart(qint64 y, qint64 count, qint64 column, qint64 columns,
                                       const SampleRow& first, qint64 rowBytes)
{
    if (fValid && fReducer)
        fReducer->AddRowsPart(y, count, column, columns, first, rowBytes);
}

std::unique_ptr<PictureBuilder> PictureBuilder::MakeWorker(qint64 firstRow, qint64 endRow) const
{
    if (!fReducer)
        return nullptr;
    // The default constructor is private, which std::make_unique cannot reach, hence the plain
    // new.
    std::unique_ptr<PictureBuilder> worker(new PictureBuilder);
    worker->fStored = fStored;
    worker->fOrientation = fOrientation;
    worker->fTarget = fTarget;
    worker->fStoredTarget = fStoredTarget;
    worker->fSixteenBit = fSixteenBit;
    // Same sizes as the parent's reducer, so the two can be merged; just the row range is
    // narrower.
    worker->fReducer = std::make_unique<AreaReducer>(fStored, fStoredTarget, fSixteenBit, firstRow, endRow);
    worker->fValid = true;
    return worker;
}

void PictureBuilder::Absorb(const PictureBuilder& worker)
{
    if (fReducer && worker.fReducer)
        fReducer->Merge(*worker.fReducer);
}

QImage PictureBuilder::Finish()
{
    if (!fValid)
        return {};
    QImage stored = fReducer ? fReducer->Result() : fFull;
    // Gives up the builder's share of the image and clears the raw pointer, which would otherwise
    // outlive the pixels. No row may be written from here on, and a full picture can be fetched
    // just once.
    fFull = QImage();
    fFullBits = nullptr;
    QImage upright = Orient(stored, fOrientation);
    // Catches targets the reducer was not used for, such as an enlargement.
    if (fTarget.isValid() && !fTarget.isEmpty() && upright.size() != fTarget)
        upright = ScalePicture(upright, fTarget);
    return upright;
}
