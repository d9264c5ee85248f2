#pragma once

#include "colour/IccProfile.h"
#include "foundation/CheckerSquare.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

// What the photo opening, the preview and sampler canvases and the sampling
// read and write: the pictures of the target photo, its embedded profile, the
// grid frame and the chart records. The main window inherits it, so the
// window's own code and the sampling use the same fields by the same names
// (fGridOffsetX, fCheckerSquares); a test gives the sampling one of these
// without a window.
struct PreviewState
{
    // --- Pictures ------------------------------------------------------------
    // The preview of the photo in the working space, and the same picture
    // through the master tone curve.
    QImage fPrintPreviewPicture;
    QImage fAdjustedPicture;
    // 0 the preview picture, 1 the adjusted picture (the picture switch).
    qint64 fPictureDisplayType = 0;
    QString fPrintPreviewPictureName;
    bool fLinearized = false;
    // The largest size the preview may take.
    qint64 fBaseCanvasWidth = 0;
    qint64 fBaseCanvasHeight = 0;

    // --- Embedded profile of the open photo ----------------------------------
    QByteArray fTagProfileDataString;
    IccProfile fProfileMBS;
    // The transient copy of the embedded profile (a POSIX path; empty for none).
    QString fTagProfile;

    // --- Grid frame and chart layout -----------------------------------------
    qint64 fGridOffsetX = 0;
    qint64 fGridOffsetY = 0;
    qint64 fGridFrameWidth = 0;
    qint64 fGridFrameHeight = 0;
    double fXScaleFactor = 0;
    double fYScaleFactor = 0;
    bool fGridShown = false;

    // --- Chart records (each holds its marker, a control of the window) -------
    std::vector<std::unique_ptr<CheckerSquare>> fCheckerSquares;
    std::vector<std::unique_ptr<CheckerSquare>> fCheckerSquares24;
    bool fIs24Patches = false;
    bool fUse24Patches = false;
    bool fIsWide = false;
    bool fIsTall = false;
    qint64 fFlipped24Code = 0;
    qint64 fFlipped48Code = 0;

    // The sampling picture, which everything that reads colours reads (the
    // patch sampling, the sampler canvas, the orientation test): the preview
    // picture, or the adjusted picture while the picture switch shows it;
    // nullptr while there is none.
    const QImage* PictureToDraw() const;

    // Record k (0..47) of fCheckerSquares and record j (0..23) of
    // fCheckerSquares24; OutOfBoundsException for a record that does not exist.
    CheckerSquare& CheckerSquareAt(qint64 k);
    CheckerSquare& CheckerSquare24At(qint64 j);
    const CheckerSquare& CheckerSquareAt(qint64 k) const;
    const CheckerSquare& CheckerSquare24At(qint64 j) const;
    // 47: the last index of the 48-patch set.
    qint64 GetNumGridElementsM1() const { return 47; }
};
