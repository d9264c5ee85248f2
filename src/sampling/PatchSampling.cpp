/*
 * Lays the patch grid over the preview and gives each checker square its centre, size and colour.
 * GetAverageRGBs gathers the chart layout, scale and offsets into one GridWalkInput, from which
 * ComputePatchCenters derives the positions. In the averaged mode the photo is sampled twice: once
 * to settle the orientation, then again to fill the squares in the order that was decided. In the
 * other modes the squares show their measured colours and the stored orientation is used as it is.
 */
#include "sampling/SamplingOperations.h"

#include "foundation/CheckerSquare.h"
#include "foundation/HSLColor.h"
#include "foundation/LabColor.h"
#include "foundation/PatchRectangle.h"
#include "sampling/CheckerProofCanvas.h"
#include "sampling/MagnifierCanvas.h"
#include "sampling/PatchGeometry.h"
#include "sampling/PatchSampler.h"
#include "foundation/MainWindowServices.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"

namespace {

// Rows of the patch-centre popup.
constexpr qint64 kAveragedPhoto = 0;
constexpr qint64 kRawMeasured = 1;

// The same number as kSampleSquareSize, but the two constants are not tied together: changing one
// leaves the other as it was.
constexpr qint64 kSampledMarkerSize = 13;
constexpr qint64 kMeasuredMarkerSize = 19;

void SetMarkerBorders(CheckerSquare& square, QRgb colour)
{
    if (!square.fRectangle)
        return;
    square.fRectangle->SetTopLeftColor(colour);
    square.fRectangle->SetBottomRightColor(colour);
}

// What the orientation test compares: the lightness where the upright and the
// half-turned grid put each patch, against the reference.
OrientationEvidence GatherOrientationEvidence(const GridWalkInput& input, const QImage* picture, qint64 canvasWidth,
                                              qint64 canvasHeight, PreviewHost& host)
{
    // Centres include the canvas origin while AverageSquare counts from the canvas corner, so the
    // origin is taken off: a centre at 250 with the canvas at 200 samples column 50.
    auto sampleAt = [&](const PatchCentre& centre) {
        return AverageSquare(picture, canvasWidth, canvasHeight, centre.x - input.canvasLeft,
                             centre.y - input.canvasTop, kSampleSquareSize);
    };
    OrientationEvidence evidence;
    const std::vector<PatchCentre> upright = ComputePatchCenters(input, false);
    auto hslLightness = [&](const PatchCentre& centre) {
        HSLColor hsl;
        hsl.ConvertFromRGBColor(sampleAt(centre));
        return double(hsl.L);
    };
    // front() and back() need a non-empty vector, so the layout must yield at least one patch.
    evidence.uprightFirstLightness = hslLightness(upright.front());
    evidence.uprightLastLightness = hslLightness(upright.back());

    evidence.reference = host.ReferenceLightness();
    // The lists are compared patch by patch, so a reference of another length is of no use.
    // Clearing it leaves upright and rotated empty too, and DecideOrientation then has just the
    // two HSL values to go by.
    if (evidence.reference.size() != upright.size()) {
        evidence.reference.clear();
        return evidence;
    }
    auto labLightness = [&](const std::vector<PatchCentre>& centres) {
        std::vector<double> lightness;
        lightness.reserve(centres.size());
        for (const PatchCentre& centre : centres) {
            LabColor lab;
            host.Services().DoMatchRGBtoLab(sampleAt(centre), lab);
            lightness.push_back(double(lab.L));
        }
        return lightness;
    };
    evidence.upright = labLightness(upright);
    // Same grid and same input, with only the backwards flag changed, so entry k of both lists
    // stands for the same patch of the reference.
    evidence.rotated = labLightness(ComputePatchCenters(input, true));
    return evidence;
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
    input.layout = GetChartLayout(use24, state.fIsWide, host.Services().fIs48MiniVersion);
    const bool reversed = state.fFlipped24Code == 2 || state.fFlipped48Code == 2;
    // Both factors are also written back to the state, in every mode, before any centre is
    // computed.
    input.scale = ComputeGridScale(picture->width(), picture->height(), state.fGridFrameWidth, state.fGridFrameHeight);
    state.fXScaleFactor = input.scale.sx;
    state.fYScaleFactor = input.scale.sy;

    const PreviewControls controls = host.Controls();
    CheckerProofCanvas* canvas = controls.fOurCanvas;
    // Without a canvas the origin is 0 and the picture's own size stands in for the canvas size,
    // so sampling still works in a window that lacks the control.
    input.canvasLeft = canvas ? canvas->x() : 0;
    input.canvasTop = canvas ? canvas->y() : 0;
    input.gridOffsetX = state.fGridOffsetX;
    input.gridOffsetY = state.fGridOffsetY;
    const qint64 canvasWidth = canvas ? canvas->width() : picture->width();
    const qint64 canvasHeight = canvas ? canvas->height() : picture->height();

    const qint64 markerSize = mode == kAveragedPhoto ? kSampledMarkerSize : kMeasuredMarkerSize;
    MagnifierCanvas* sampler = controls.fCursorCanvas;
    // Returns a reference, so what the walk sets lands in the square itself and not in a copy.
    auto square = [&state, use24](qint64 k) -> CheckerSquare& {
        return use24 ? state.CheckerSquare24At(k) : state.CheckerSquareAt(k);
    };

    // Square k keeps its index in either direction; backwards changes just the position it is
    // given. Input is captured by reference, so it must be complete before the first call.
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
                // Takes canvas coordinates like AverageSquare, which does the work when there is
                // no sampler canvas.
                colour = sampler ? sampler->GetAveragedRGB(x, y, kSampleSquareSize)
                                 : AverageSquare(picture, canvasWidth, canvasHeight, x, y, kSampleSquareSize);
                // Each patch gets its own Lab: a failed conversion leaves zeros,
                // never the previous patch's values.
                LabColor lab;
                host.Services().DoMatchRGBtoLab(colour, lab);
                SetMarkerBorders(s, qRgb(0, 0, 0));
                s.SetPhotoColor(colour, lab);
            } else {
                // The flag is true for index 1 alone; any other index that reaches this branch
                // asks for the other measured colour.
                colour = s.GetMeasuredRGBColor(mode == kRawMeasured);
                // The borders take the patch's own colour here, where a sampled patch gets black
                // ones.
                SetMarkerBorders(s, colour);
            }
            s.SetSizeAndColor(markerSize, colour);
        }
    };

    // Nothing is sampled in these modes, so there is no evidence to judge by and the orientation
    // codes stay unchanged.
    if (mode != kAveragedPhoto) {
        walk(reversed);
        return;
    }

    // The orientation is judged at every sampling, on the grid as the user
    // has fitted it, not on the frame that covered the whole photo when it
    // was opened; the markers are then walked once, the way it decided.
    qint64& code = use24 ? state.fFlipped24Code : state.fFlipped48Code;
    // The old code goes in along with the evidence, and the result is stored through the
    // reference. It has to be assigned before the walk, whose direction is read from the state.
    code = DecideOrientation(code, GatherOrientationEvidence(input, picture, canvasWidth, canvasHeight, host));
    walk(state.fFlipped24Code == 2 || state.fFlipped48Code == 2);
}

} // namespace Sampling
