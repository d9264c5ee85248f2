// The TIFF photo reader.
#include "ImageFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzPhotoFile(data, size, "photo.tif");
    return 0;
}
