#include "sampling/SamplingOperations.h"

#include "foundation/CheckerSquare.h"
#include "foundation/PatchRectangle.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewState.h"

namespace Sampling {

void ShowPatchCenters(PreviewState& state, PreviewHost& host, bool show)
{
    state.fGridShown = show;
    if (show)
        host.GetAverageRGBs();

    const bool use24 = state.fUse24Patches;
    const qint64 last48 = state.GetNumGridElementsM1();
    auto setAll = [&state](bool of24, qint64 last, bool visible) {
        for (qint64 k = 0; k <= last; ++k) {
            CheckerSquare& s = of24 ? state.CheckerSquare24At(k) : state.CheckerSquareAt(k);
            if (s.fRectangle)
                s.fRectangle->SetVisible(visible);
        }
    };
    auto firstVisible = [&state](bool of24) {
        CheckerSquare& s = of24 ? state.CheckerSquare24At(0) : state.CheckerSquareAt(0);
        return s.fRectangle && s.fRectangle->Visible();
    };

    // The set not in use: hidden whenever its first marker shows.
    const bool otherIs24 = !use24;
    if (firstVisible(otherIs24))
        setAll(otherIs24, otherIs24 ? 23 : last48, false);

    // The set in use: its first marker stands for the whole set.
    if (firstVisible(use24) != show)
        setAll(use24, use24 ? 23 : last48, show);
}

} // namespace Sampling
