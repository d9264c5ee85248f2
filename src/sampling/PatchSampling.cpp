#include "sampling/SamplingOperations.h"

#include "foundation/CheckerSquare.h"
#include "foundation/HSLColor.h"
#include "foundation/LabColor.h"
#include "foundation/PatchRectangle.h"
#include "sampling/CheckerProofCanvas.h"
#include "sampling/MagnifierCanvas.h"
#include "sampling/PatchGeometry.h"
#include "sampling/PatchSampler.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"

namespace {

// Rows of the patch-centre popup.
constexpr qint64 kAveragedPhoto = 0;
constexpr qint64 kRawMeasured = 1;

constexpr qint64 kSampledMarkerSize = 13;
constexpr qint64 kMeasuredMarkerSize = 19;

void SetMarkerBorders(CheckerSquare& square, QRgb colour)
{
    if (!square.fRectangle)
        return;
    square.fRectangle->SetTopLeftColor(colour);
    square.fRectangle->SetBottomRightColor(colour);
}

} // namespace

namespace Sampling {

void GetAverageRGBs(PreviewState& state, PreviewHost& host)
{
    const qint64 mode = host.PatchCentersPopupListIndex();
    const QImage* picture = state.PictureToDraw();
    if (!picture)
        return;

    const bool use24 = state.fIs24Patches;
    GridWalkInput input;
    input.layout = GetChartLayout(use24, state.fIsWide, host.Is48MiniVersion());
    const bool reversed = state.fFlipped24Code == 2 || state.fFlipped48Code == 2;
    input.scale = ComputeGridScale(picture->width(), picture->height(), state.fGridFrameWidth, state.fGridFrameHeight);
    state.fXScaleFactor = input.scale.sx;
    state.fYScaleFactor = input.scale.sy;

    const PreviewControls controls = host.Controls();
    CheckerProofCanvas* canvas = controls.fOurCanvas;
    input.canvasLeft = canvas ? canvas->x() : 0;
    input.canvasTop = canvas ? canvas->y() : 0;
    input.gridOffsetX = state.fGridOffsetX;
    input.gridOffsetY = state.fGridOffsetY;
    const qint64 canvasWidth = canvas ? canvas->width() : picture->width();
    const qint64 canvasHeight = canvas ? canvas->height() : picture->height();

    const qint64 markerSize = mode == kAveragedPhoto ? kSampledMarkerSize : kMeasuredMarkerSize;
    MagnifierCanvas* sampler = controls.fCursorCanvas;
    auto square = [&state, use24](qint64 k) -> CheckerSquare& {
        return use24 ? state.CheckerSquare24At(k) : state.CheckerSquareAt(k);
    };

    auto walk = [&](bool backwards) {
        const std::vector<PatchCentre> centres = ComputePatchCenters(input, backwards);
        for (qint64 k = 0; k < static_cast<qint64>(centres.size()); ++k) {
            CheckerSquare& s = square(k);
            s.fXCenter = centres[static_cast<size_t>(k)].x;
            s.fYCenter = centres[static_cast<size_t>(k)].y;
            QRgb colour;
            if (mode == kAveragedPhoto) {
                const qint64 x = s.fXCenter - input.canvasLeft;
                const qint64 y = s.fYCenter - input.canvasTop;
                colour = sampler ? sampler->GetAveragedRGB(x, y, kSampleSquareSize)
                                 : AverageSquare(picture, canvasWidth, canvasHeight, x, y, kSampleSquareSize);
                // Each patch gets its own Lab: a failed conversion leaves zeros,
                // never the previous patch's values.
                LabColor lab;
                host.DoMatchRGBtoLab(colour, lab);
                SetMarkerBorders(s, qRgb(0, 0, 0));
                s.SetPhotoColor(colour, lab);
            } else {
                colour = s.GetMeasuredRGBColor(mode == kRawMeasured);
                SetMarkerBorders(s, colour);
            }
            s.SetSizeAndColor(markerSize, colour);
        }
    };

    walk(reversed);

    if (mode != kAveragedPhoto)
        return;
    // The test follows the grid: it is made at every sampling, so the
    // decision is the one of the grid as the user has fitted it, not of the
    // frame that covered the whole photo when it was opened. It reads the
    // two ends of the upright grid wherever the walk went.
    const std::vector<PatchCentre> upright = ComputePatchCenters(input, false);
    auto lightnessAt = [&](const PatchCentre& centre) {
        HSLColor hsl;
        hsl.ConvertFromRGBColor(AverageSquare(picture, canvasWidth, canvasHeight, centre.x - input.canvasLeft,
                                              centre.y - input.canvasTop, kSampleSquareSize));
        return double(hsl.L);
    };
    qint64& code = use24 ? state.fFlipped24Code : state.fFlipped48Code;
    code = JudgeOrientation(code, lightnessAt(upright.front()), lightnessAt(upright.back()));
    const bool judgedReversed = state.fFlipped24Code == 2 || state.fFlipped48Code == 2;
    if (judgedReversed != reversed)
        walk(judgedReversed);
}

} // namespace Sampling
