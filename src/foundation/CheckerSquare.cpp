/*
 * Holds the colours and geometry of one chart element and moves an on-screen marker to match.
 * Construction passes whatever marker there is through a common reset. From then on the ornament
 * flag splits the work: ordinary elements accept colours and are centred on the stored point,
 * while ornaments accept only an explicit position. Assign has to run before SetSizeAndColor,
 * which reads the centre that Assign stores. Nothing here makes a marker visible again, so showing
 * it is left to the caller.
 */
#include "foundation/CheckerSquare.h"

#include "foundation/AppServices.h"
#include "foundation/Exceptions.h"

#include <cmath>

namespace {
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kCyan = qRgb(0, 255, 255);

// Half a size, halves away from zero (13 gives 7, 12 gives 6, -13 gives -7).
qint64 RoundedHalf(qint64 size)
{
    // Division and remainder both truncate toward zero, so the remainder carries the sign: 13
    // gives 6 + 1, and -13 gives -6 - 1.
    return size / 2 + size % 2;
}

qint64 ChannelMean(QRgb c)
{
    // Channels 10, 20 and 31 sum to 61, and 20.33 rounds to 20. A third of a whole number is never
    // exactly a half, so no tie can arise.
    const qint64 sum = qint64(qRed(c)) + qGreen(c) + qBlue(c);
    return std::llround(double(sum) / 3.0);
}
}

CheckerSquare::CheckerSquare() : fOwnedRectangle(std::make_unique<PatchRectangle>())
{
    TakeMarker(fOwnedRectangle.get());
}

CheckerSquare::CheckerSquare(PatchRectangle* marker)
{
    TakeMarker(marker);
}

CheckerSquare::CheckerSquare(QWidget* parentControl)
{
    if (parentControl) {
        TakeMarker(new PatchRectangle(parentControl));
    } else {
        fOwnedRectangle = std::make_unique<PatchRectangle>();
        TakeMarker(fOwnedRectangle.get());
    }
}

CheckerSquare::CheckerSquare(PatchRectangle* marker, qint64 index, bool ornament)
    : fIndex(index), fIsBorderOrnament(ornament)
{
    // The cyan colours must follow this call, because it resets the marker to white with black
    // edges.
    TakeMarker(marker);
    if (fIsBorderOrnament && fRectangle) {
        fRectangle->SetFillColor(kCyan);
        fRectangle->SetBorderWidth(1);
        fRectangle->SetTopLeftColor(kCyan);
        fRectangle->SetBottomRightColor(kCyan);
    }
}

CheckerSquare::~CheckerSquare() = default;

void CheckerSquare::TakeMarker(PatchRectangle* marker)
{
    // A null marker is accepted: the element still keeps its colours, and later sizing or placing
    // does nothing.
    fRectangle = marker;
    if (!fRectangle)
        return;
    // A new marker stays hidden and empty until the sampling places it.
    fRectangle->SetVisible(false);
    fRectangle->SetTop(0);
    fRectangle->SetLeft(0);
    fRectangle->SetWidth(0);
    fRectangle->SetHeight(0);
    fRectangle->SetFillColor(kWhite);
    fRectangle->SetBorderWidth(1);
    fRectangle->SetTopLeftColor(kBlack);
    fRectangle->SetBottomRightColor(kBlack);
}

void CheckerSquare::Assign(qint64 x, qint64 y, qint64 patchSize, qint64 centerPatchSize,
                           QRgb photoColor)
{
    fXCenter = x;
    fYCenter = y;
    fPatchSize = patchSize;
    fCenterPatchSize = centerPatchSize;
    fPhotoRGBColor = photoColor;
    AppServices* app = appServices();
    // When this throws, the centre, sizes and photo RGB are already stored, while the Lab is still
    // that of the previous colour.
    if (!app)
        throw NilObjectException("CheckerSquare::Assign: no application object");
    // The result is not wanted here: a failed conversion simply keeps the
    // previous Lab.
    app->DoMatchRGBtoLab(fPhotoRGBColor, fPhotoLabColor);
}

void CheckerSquare::SetSizeAndColor(qint64 size, QRgb fill)
{
    if (fIsBorderOrnament || !fRectangle)
        return;
    // With centre 100 and size 13, half is 7, so the marker starts at 93 and covers 93 to 105.
    const qint64 half = RoundedHalf(size);
    fRectangle->SetTop(fYCenter - half);
    fRectangle->SetLeft(fXCenter - half);
    fRectangle->SetWidth(size);
    fRectangle->SetHeight(size);
    fRectangle->SetFillColor(fill);
}

void CheckerSquare::SetOrnamentSizeAndPosition(qint64 x, qint64 y, qint64 width, qint64 height)
{
    // The position comes from the arguments alone; the stored centre is neither read nor changed.
    if (!fIsBorderOrnament || !fRectangle)
        return;
    fRectangle->SetTop(y - RoundedHalf(height));
    fRectangle->SetLeft(x - RoundedHalf(width));
    fRectangle->SetWidth(width);
    fRectangle->SetHeight(height);
}

void CheckerSquare::SetPhotoColor(const QRgb& colour, const LabColor& lab)
{
    if (fIsBorderOrnament)
        return;
    fPhotoLabColor.Assign(lab.L, lab.a, lab.b);
    fPhotoRGBColor = colour;
    // HSL and mean derive from the RGB just stored, so that assignment must come first. Lab is
    // taken as given, so the caller must pass a matching pair.
    fPhotoHSLColor.ConvertFromRGBColor(fPhotoRGBColor);
    fMedianPhotoRGBValue = ChannelMean(fPhotoRGBColor);
}

void CheckerSquare::SetMeasuredColor(const LabColor& lab, const QRgb& colour)
{
    if (fIsBorderOrnament)
        return;
    fMeasuredLabColor.Assign(lab.L, lab.a, lab.b);
    fMeasuredRGBColor = colour;
    fMeasuredHSLColor.ConvertFromRGBColor(fMeasuredRGBColor);
    fMedianMeasuredRGBValue = ChannelMean(fMeasuredRGBColor);
}

void CheckerSquare::SetRawMeasuredColor(const LabColor& lab, const QRgb& colour)
{
    if (fIsBorderOrnament)
        return;
    fRawMeasuredLabColor.Assign(lab.L, lab.a, lab.b);
    fRawMeasuredRGBColor = colour;
    fRawMeasuredHSLColor.ConvertFromRGBColor(fRawMeasuredRGBColor);
    fRawMedianMeasuredRGBValue = ChannelMean(fRawMeasuredRGBColor);
}

qint64 CheckerSquare::GetMedianMeasuredRGB(bool raw) const
{
    return raw ? fRawMedianMeasuredRGBValue : fMedianMeasuredRGBValue;
}

qint64 CheckerSquare::GetMedianPhotoRGB() const
{
    return fMedianPhotoRGBValue;
}

qint64 CheckerSquare::GetMedianMeasuredHSL() const
{
    return fMedianMeasuredRGBValue;
}

QRgb CheckerSquare::GetMeasuredRGBColor(bool raw) const
{
    return raw ? fRawMeasuredRGBColor : fMeasuredRGBColor;
}

// The reference follows later setter calls and is valid only while the element exists.
const LabColor& CheckerSquare::GetMeasuredLabColor(bool raw) const
{
    return raw ? fRawMeasuredLabColor : fMeasuredLabColor;
}

const HSLColor& CheckerSquare::GetMeasuredHSLColor(bool raw) const
{
    return raw ? fRawMeasuredHSLColor : fMeasuredHSLColor;
}

qint64 CheckerSquare::GetIndex() const
{
    return fIndex;
}

bool CheckerSquare::IsBorderOrnament() const
{
    return fIsBorderOrnament;
}
