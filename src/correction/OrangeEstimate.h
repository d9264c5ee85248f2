#pragma once

#include "correction/ColorCorrection.h"

namespace ColorCorrection {

// The orange range's three differences before its bias and slider mapping.
//
// On the 48-patch chart: a weighted mean of seven patches (6 and 46 at a
// quarter each, 2, 10, 18, 26 and 34 at a tenth each), summed term by term
// in double precision without truncating any difference, then damped to a
// quarter and truncated. On the 24-patch chart, which lacks the side column:
// patch 2 blended half and half with patch 22, like any two-patch range.
RangeFields EstimateOrangeDifferences(const ChartValues& chart, bool use24Patches,
                                      bool usePhocusLightness);

} // namespace ColorCorrection
