#include "sampling/SamplingOperations.h"

#include "foundation/CheckerSquare.h"
#include "foundation/PatchRectangle.h"
#include "sampling/PreviewHost.h"

namespace Sampling {

void ShowPatchCenters(PreviewHost& host, bool show)
{
    host.GridShown() = show;
    if (show)
        host.GetAverageRGBs();

    const bool use24 = host.Use24Patches();
    const qint64 last48 = host.GetNumGridElementsM1();
    auto setAll = [&host](bool of24, qint64 last, bool visible) {
        for (qint64 k = 0; k <= last; ++k) {
            CheckerSquare& s = of24 ? host.CheckerSquare24At(k) : host.CheckerSquareAt(k);
            if (s.fRectangle)
                s.fRectangle->SetVisible(visible);
        }
    };
    auto firstVisible = [&host](bool of24) {
        CheckerSquare& s = of24 ? host.CheckerSquare24At(0) : host.CheckerSquareAt(0);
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
