#pragma once

#include "foundation/HSLColor.h"
#include "foundation/LabColor.h"
#include "foundation/PatchRectangle.h"

#include <QPointer>
#include <QRgb>
#include <QtGlobal>

#include <memory>

class QWidget;

// One element of the chart grid: where its patch lies, the marker that shows
// it, and the patch's photo colour and its measured (normalised) and raw
// measured reference colours. Each colour is kept as a QRgb together with its
// Lab, its HSL and its channel mean ("Median" in the names is historical: it
// is the rounded mean of red, green and blue). The element owns its six
// records and hands out references to them; the marker belongs to its window.
//
// A border ornament is decoration: it ignores the colour and size setters and
// is placed only through SetOrnamentSizeAndPosition.
class CheckerSquare
{
public:
    // A free-standing marker, owned by the element.
    CheckerSquare();
    explicit CheckerSquare(PatchRectangle* marker);
    // A new marker placed inside the given control (which then owns it).
    explicit CheckerSquare(QWidget* parentControl);
    CheckerSquare(PatchRectangle* marker, qint64 index, bool ornament);
    ~CheckerSquare();

    // The records are handed out by reference, so an element never moves.
    CheckerSquare(const CheckerSquare&) = delete;
    CheckerSquare& operator=(const CheckerSquare&) = delete;
    CheckerSquare(CheckerSquare&&) = delete;
    CheckerSquare& operator=(CheckerSquare&&) = delete;

    // Sets centre, sizes and photo colour, and the photo Lab through the
    // application's colour management; photo HSL and channel mean stay as
    // they were. Throws NilObjectException when no application is registered.
    void Assign(qint64 x, qint64 y, qint64 patchSize, qint64 centerPatchSize, QRgb photoColor);

    void SetSizeAndColor(qint64 size, QRgb fill);
    void SetOrnamentSizeAndPosition(qint64 x, qint64 y, qint64 width, qint64 height);

    // Note the argument order: colour first here, Lab first in the two
    // measured setters.
    void SetPhotoColor(const QRgb& colour, const LabColor& lab);
    void SetMeasuredColor(const LabColor& lab, const QRgb& colour);
    void SetRawMeasuredColor(const LabColor& lab, const QRgb& colour);

    qint64 GetMedianMeasuredRGB(bool raw) const;
    qint64 GetMedianPhotoRGB() const;
    qint64 GetMedianMeasuredHSL() const;
    QRgb GetMeasuredRGBColor(bool raw) const;
    const LabColor& GetMeasuredLabColor(bool raw) const;
    const HSLColor& GetMeasuredHSLColor(bool raw) const;
    qint64 GetIndex() const;
    bool IsBorderOrnament() const;

    qint64 fXCenter = 0;
    QRgb fPhotoRGBColor = qRgb(0, 0, 0);
    qint64 fCenterPatchSize = 0;
    qint64 fYCenter = 0;
    qint64 fPatchSize = 0;
    QPointer<PatchRectangle> fRectangle;
    LabColor fPhotoLabColor;
    LabColor fMeasuredLabColor;
    QRgb fMeasuredRGBColor = qRgb(0, 0, 0);
    qint64 fMedianMeasuredRGBValue = 0;
    qint64 fMedianPhotoRGBValue = 0;
    HSLColor fMeasuredHSLColor;
    HSLColor fPhotoHSLColor;
    LabColor fRawMeasuredLabColor;
    QRgb fRawMeasuredRGBColor = qRgb(0, 0, 0);
    HSLColor fRawMeasuredHSLColor;
    qint64 fRawMedianMeasuredRGBValue = 0;
    qint64 fIndex = 0;
    bool fIsBorderOrnament = false;

private:
    void TakeMarker(PatchRectangle* marker);

    // Holds the marker only when no window does.
    std::unique_ptr<PatchRectangle> fOwnedRectangle;
};
