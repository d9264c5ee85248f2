#pragma once

#include <lcms2.h>

#include <cstddef>

// The Little CMS context in which every profile that comes from outside (a
// photo's embedded profile, the monitor's, a profile file) is opened and read.
//
// Its memory plug-in refuses any single allocation above
// kMaxLcmsAllocationBytes. A profile of a few hundred bytes can declare
// counts and sizes that have lcms2 ask for hundreds of megabytes while it
// reads one tag (the monitor's profile is set by any X client); refused, the
// read fails as for a damaged tag. The largest thing a sane profile makes lcms2
// hold at once, a 16-bit lookup table of 33 points a side, is about 0.4 MB.
inline constexpr std::size_t kMaxLcmsAllocationBytes = std::size_t(16) * 1024 * 1024;

// Made on first use and kept for the run; safe to use from any thread.
cmsContext OutsideProfileContext();
