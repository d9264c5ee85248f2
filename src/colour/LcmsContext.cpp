/*
 * Builds, once per run, an lcms2 context whose memory requests go through capped forms of malloc
 * and realloc. A request above the cap is logged and answered with null, which lcms2 handles as a
 * failed allocation.
 */
#include "colour/LcmsContext.h"

#include "platform/Logging.h"

#include <lcms2_plugin.h>

#include <cstdlib>

namespace {

void LogRefusal(cmsUInt32Number size)
{
    qCWarning(lcColour) << "Little CMS asked for" << size
                        << "bytes at once for a profile from outside; refused as damaged";
}

void* CappedMalloc(cmsContext, cmsUInt32Number size)
{
    // The cap itself still passes: 16777216 bytes are granted, 16777217 are not.
    if (size > kMaxLcmsAllocationBytes) {
        LogRefusal(size);
        return nullptr;
    }
    return std::malloc(size);
}

void CappedFree(cmsContext, void* pointer)
{
    std::free(pointer);
}

void* CappedRealloc(cmsContext, void* pointer, cmsUInt32Number size)
{
    // As with a failed realloc, the old block stays valid and still has to be freed by its holder.
    if (size > kMaxLcmsAllocationBytes) {
        LogRefusal(size);
        return nullptr;
    }
    return std::realloc(pointer, size);
}

} // namespace

cmsContext OutsideProfileContext()
{
    // lcms2 keeps a pointer to the plug-in's record for as long as the
    // context lives, which is the rest of the run.
    static cmsPluginMemHandler plugin = [] {
        // Zeroing leaves the optional hooks null; lcms2 then uses its own versions, which allocate
        // through MallocPtr and so meet the same cap.
        cmsPluginMemHandler memory{};
        memory.base.Magic = cmsPluginMagicNumber;
        memory.base.ExpectedVersion = LCMS_VERSION;
        memory.base.Type = cmsPluginMemHandlerSig;
        memory.base.Next = nullptr;
        memory.MallocPtr = CappedMalloc;
        memory.FreePtr = CappedFree;
        memory.ReallocPtr = CappedRealloc;
        return memory;
    }();
    static const cmsContext context = cmsCreateContext(&plugin, nullptr);
    return context;
}
