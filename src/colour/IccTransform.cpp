#include "colour/IccTransform.h"

#include <lcms2.h>

void IccTransform::Deleter::operator()(void* handle) const
{
    cmsDeleteTransform(handle);
}

IccTransform IccTransform::adopt(cmsHTRANSFORM handle)
{
    IccTransform transform;
    transform.fHandle.reset(handle);
    return transform;
}

uint32_t IccTransform::inputFormat() const
{
    return fHandle ? cmsGetTransformInputFormat(handle()) : 0;
}

uint32_t IccTransform::outputFormat() const
{
    return fHandle ? cmsGetTransformOutputFormat(handle()) : 0;
}

bool IccTransform::apply(const void* input, void* output, uint32_t pixelCount) const
{
    if (!fHandle || !input || !output)
        return false;
    cmsDoTransform(handle(), input, output, pixelCount);
    return true;
}
