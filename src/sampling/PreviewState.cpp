/*
 * Chooses the picture colours are read from and looks up chart records, each accessor sharing one
 * check that throws for a missing record.
 */
#include "sampling/PreviewState.h"

#include "foundation/Exceptions.h"

namespace {

// Constness of the vector does not reach what a unique_ptr points to, so this serves const and
// non-const callers.
CheckerSquare& RecordIn(const std::vector<std::unique_ptr<CheckerSquare>>& records, qint64 index,
                        const char* what)
{
    // Range is tested before the slot is read: with 24 records, 23 passes, while -1 and 24 throw.
    if (index < 0 || index >= qint64(records.size()) || !records[size_t(index)])
        throw OutOfBoundsException(what);
    return *records[size_t(index)];
}

} // namespace

const QImage* PreviewState::PictureToDraw() const
{
    const QImage& picture = fPictureDisplayType == 1 ? fAdjustedPicture : fPrintPreviewPicture;
    // Points at the member itself, so it must not outlive this object.
    return picture.isNull() ? nullptr : &picture;
}

CheckerSquare& PreviewState::CheckerSquareAt(qint64 k)
{
    return RecordIn(fCheckerSquares, k, "no such record in the 48-patch set");
}

CheckerSquare& PreviewState::CheckerSquare24At(qint64 j)
{
    return RecordIn(fCheckerSquares24, j, "no such record in the 24-patch set");
}

const CheckerSquare& PreviewState::CheckerSquareAt(qint64 k) const
{
    return RecordIn(fCheckerSquares, k, "no such record in the 48-patch set");
}

const CheckerSquare& PreviewState::CheckerSquare24At(qint64 j) const
{
    return RecordIn(fCheckerSquares24, j, "no such record in the 24-patch set");
}
