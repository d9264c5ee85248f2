#pragma once

#include "colour/IccProfile.h"

#include <cstdint>
#include <memory>

// An lcms2 colour transform, or nothing; deleted with its owner. lcms2 keeps
// everything it needs inside the transform, so the profiles it was made from
// may be closed before it.
class IccTransform
{
public:
    IccTransform() = default;

    // Takes ownership of a handle lcms2 gave; a null handle gives nothing.
    static IccTransform Adopt(cmsHTRANSFORM handle);
    // A relative colorimetric transform from `source` to `destination` of
    // Format_RGB32 pixels (the 32-bit word 0xffRRGGBB in host byte order),
    // converted in place or into another such picture, with lcms2's
    // cmsFLAGS_* `flags`; nothing when lcms2 refuses the pair. One format for
    // every such transform gives the same optimised transform, and so the
    // very same values, to the picture and to single colours.
    static IccTransform ForRGB32(const IccProfile& source, const IccProfile& destination, uint32_t flags);

    bool IsNull() const { return !fHandle; }
    explicit operator bool() const { return static_cast<bool>(fHandle); }
    cmsHTRANSFORM Handle() const { return fHandle.get(); }

    // The lcms2 pixel-format words the transform reads and writes; 0 for
    // nothing.
    uint32_t InputFormat() const;
    uint32_t OutputFormat() const;

    // Converts `pixelCount` pixels from `input` to `output`. With nothing to
    // run, returns false and touches neither buffer (lcms2 itself would crash
    // on a null transform).
    bool Apply(const void* input, void* output, uint32_t pixelCount) const;

private:
    struct Deleter
    {
        void operator()(void* handle) const;
    };
    std::unique_ptr<void, Deleter> fHandle;
};
