#include "colour/IccTransform.h"

#include <lcms2.h>

void IccTransform::Deleter::operator()(void* handle) const
{
    cmsDeleteTransform(handle);
}

IccTransform IccTransform::Adopt(cmsHTRANSFORM handle)
{
    IccTransform transform;
    transform.fHandle.reset(handle);
    return transform;
}

uint32_t IccTransform::InputFormat() const
{
    return fHandle ? cmsGetTransformInputFormat(Handle()) : 0;
}

uint32_t IccTransform::OutputFormat() const
{
    return fHandle ? cmsGetTransformOutputFormat(Handle()) : 0;
}

bool IccTransform::Apply(const void* input, void* output, uint32_t pixelCount) const
{
    if (!fHandle || !input || !output)
        return false;
    cmsDoTransform(Handle(), input, output, pixelCount);
    return true;
}
