#include "colour/IccProfile.h"

#include "colour/LcmsContext.h"

#include <QFile>

#include <lcms2.h>

#include <algorithm>
#include <vector>

IccProfile IccProfile::adopt(cmsHPROFILE handle)
{
    IccProfile profile;
    if (handle)
        profile.fHandle.reset(handle, [](void* h) { cmsCloseProfile(h); });
    return profile;
}

IccProfile IccProfile::openFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(path);
    return adopt(cmsOpenProfileFromFileTHR(OutsideProfileContext(), name.constData(), "r"));
}

IccProfile IccProfile::openMemory(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
        // lcms2 takes the size as 32 bits.
    if (bytes.size() > qsizetype(UINT32_MAX))
        return {};
    return adopt(cmsOpenProfileFromMemTHR(OutsideProfileContext(), bytes.constData(),
                                          static_cast<cmsUInt32Number>(bytes.size())));
}

IccProfile IccProfile::builtInSRGB()
{
    return adopt(cmsCreate_sRGBProfile());
}

IccProfile IccProfile::builtInLab2()
{
    return adopt(cmsCreateLab2Profile(nullptr));
}

uint32_t IccProfile::colourSpace() const
{
    return fHandle ? static_cast<uint32_t>(cmsGetColorSpace(handle())) : 0;
}

uint32_t IccProfile::connectionSpace() const
{
    return fHandle ? static_cast<uint32_t>(cmsGetPCS(handle())) : 0;
}

uint32_t IccProfile::deviceClass() const
{
    return fHandle ? static_cast<uint32_t>(cmsGetDeviceClass(handle())) : 0;
}

bool IccProfile::isRGB() const
{
    return colourSpace() == cmsSigRgbData;
}

bool IccProfile::isLab() const
{
    return colourSpace() == cmsSigLabData;
}

bool IccProfile::isUsableAsRGBSpace() const
{
    if (!isRGB())
        return false;
    switch (deviceClass()) {
    case cmsSigInputClass:
    case cmsSigDisplayClass:
    case cmsSigOutputClass:
    case cmsSigColorSpaceClass:
        break;
    default:
        return false;
    }
    const uint32_t pcs = connectionSpace();
    return pcs == cmsSigXYZData || pcs == cmsSigLabData;
}

QString IccProfile::description() const
{
    if (!fHandle)
        return {};
    const cmsUInt32Number bytes = cmsGetProfileInfo(handle(), cmsInfoDescription, "en", "US", nullptr, 0);
    if (bytes < sizeof(wchar_t))
        return {};
    std::vector<wchar_t> text(bytes / sizeof(wchar_t) + 1, L'\0');
    cmsGetProfileInfo(handle(), cmsInfoDescription, "en", "US", text.data(),
                      static_cast<cmsUInt32Number>(text.size() * sizeof(wchar_t)));
    return QString::fromWCharArray(text.data());
}

QByteArray IccProfile::contentBytes() const
{
    if (!fHandle)
        return {};
    cmsUInt32Number size = 0;
    if (!cmsSaveProfileToMem(handle(), nullptr, &size) || size == 0)
        return {};
    QByteArray data(qsizetype(size), Qt::Uninitialized);
    if (!cmsSaveProfileToMem(handle(), data.data(), &size))
        return {};
    data.truncate(qsizetype(size));
    // ICC.1 header: date and time at bytes 24 to 35, profile ID at 84 to 99.
    constexpr qsizetype kDateTime = 24, kDateTimeLength = 12, kProfileId = 84, kProfileIdLength = 16;
    if (data.size() >= kProfileId + kProfileIdLength) {
        std::fill_n(data.data() + kDateTime, kDateTimeLength, '\0');
        std::fill_n(data.data() + kProfileId, kProfileIdLength, '\0');
    }
    return data;
}
