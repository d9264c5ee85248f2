/*
 * Turns lcms2 profile handles into shared values that close themselves, and answers questions
 * about them. A file is read to bytes first, the bytes go through lcms2's memory opener, and the
 * handle from there or from a built-in constructor ends in Adopt, which attaches the closing
 * function. The header queries give 0 for an empty profile, so the RGB tests built on them come
 * out false without a null check of their own.
 */
#include "colour/IccProfile.h"

#include "colour/LcmsContext.h"
#include "platform/RegularFile.h"

#include <lcms2.h>

#include <algorithm>
#include <optional>
#include <vector>

IccProfile IccProfile::Adopt(cmsHPROFILE handle)
{
    IccProfile profile;
    // A shared_ptr given a deleter runs it even on a null pointer, so a null handle must not reach
    // reset(): cmsCloseProfile would be called with null when the last copy goes.
    if (handle)
        profile.fHandle.reset(handle, [](void* h) { cmsCloseProfile(h); });
    return profile;
}

IccProfile IccProfile::OpenFile(const QString& path)
{
    // Read here rather than by lcms2, whose fopen() would wait on a pipe put
    // in the file's place.
    const std::optional<QByteArray> bytes = RegularFile::Read(path, kMaxFileBytes);
    return bytes ? OpenMemory(*bytes) : IccProfile();
}

IccProfile IccProfile::OpenMemory(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
        // lcms2 takes the size as 32 bits.
    if (bytes.size() > qsizetype(UINT32_MAX))
        return {};
    // lcms2 copies a block it opens for reading, so `bytes` need not outlive this call.
    return Adopt(cmsOpenProfileFromMemTHR(OutsideProfileContext(), bytes.constData(),
                                          static_cast<cmsUInt32Number>(bytes.size())));
}

IccProfile IccProfile::BuiltInSRGB()
{
    return Adopt(cmsCreate_sRGBProfile());
}

IccProfile IccProfile::BuiltInLab2()
{
    return Adopt(cmsCreateLab2Profile(nullptr));
}

uint32_t IccProfile::ColourSpace() const
{
    return fHandle ? static_cast<uint32_t>(cmsGetColorSpace(Handle())) : 0;
}

uint32_t IccProfile::ConnectionSpace() const
{
    return fHandle ? static_cast<uint32_t>(cmsGetPCS(Handle())) : 0;
}

uint32_t IccProfile::DeviceClass() const
{
    return fHandle ? static_cast<uint32_t>(cmsGetDeviceClass(Handle())) : 0;
}

bool IccProfile::IsRGB() const
{
    return ColourSpace() == cmsSigRgbData;
}

bool IccProfile::IsUsableAsRGBSpace() const
{
    if (!IsRGB())
        return false;
    switch (DeviceClass()) {
    case cmsSigInputClass:
    case cmsSigDisplayClass:
    case cmsSigOutputClass:
    case cmsSigColorSpaceClass:
        break;
    default:
        return false;
    }
    const uint32_t pcs = ConnectionSpace();
    return pcs == cmsSigXYZData || pcs == cmsSigLabData;
}

QString IccProfile::Description() const
{
    if (!fHandle)
        return {};
    // With no buffer lcms2 only reports the size it needs, in bytes and not in characters.
    const cmsUInt32Number bytes = cmsGetProfileInfo(Handle(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes < sizeof(wchar_t))
        return {};
    // The spare zeroed element keeps the text terminated for fromWCharArray, which reads up to the
    // first null. With a 4-byte wchar_t, 24 bytes make a buffer of 7 elements.
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(Handle(), cmsInfoDescription, "en", "US", text.data(),
                      static_cast<cmsUInt32Number>(text.size() * sizeof(wchar_t)));
    return QString::fromWCharArray(text.data());
}

QByteArray IccProfile::ContentBytes() const
{
    if (!fHandle)
        return {};
    cmsUInt32Number size = 0;
    // The first save only measures; the second writes into a buffer of that size.
    if (!cmsSaveProfileToMem(Handle(), nullptr, &size) || size == 0)
        return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(Handle(), data.data(), &size))
        return {};
    data.truncate(qsizetype(size));
    // ICC.1 header: date and time at bytes 24 to 35, profile ID at 84 to 99.
    constexpr qsizetype kDateTime = 24, kDateTimeLength = 12, kProfileId = 84, kProfileIdLength = 16;
    // The two fields end at byte 84 + 16 = 100; shorter data are returned unblanked, as the fills
    // would run past their end.
    if (data.size() >= kProfileId + kProfileIdLength) {
        std::fill_n(data.data() + kDateTime, kDateTimeLength, '\0');
        std::fill_n(data.data() + kProfileId, kProfileIdLength, '\0');
    }
    return data;
}
