#include "colour/DisplayProfile.h"

#include "platform/DisplayProfileSource.h"

#include <QWidget>

#include <lcms2.h>

#include <algorithm>
#include <vector>

namespace {

using DisplayId = DisplayProfileSource::DisplayId;

DisplayId FirstOrNone(const std::vector<DisplayId>& displays)
{
    return displays.empty() ? 0 : displays.front();
}

// Signatures are four ASCII characters read big-endian (ICC.1 section 4.1).
constexpr cmsTagSignature TagSignature(const char (&text)[5])
{
    return cmsTagSignature((cmsUInt32Number(cmsUInt8Number(text[0])) << 24)
                           | (cmsUInt32Number(cmsUInt8Number(text[1])) << 16)
                           | (cmsUInt32Number(cmsUInt8Number(text[2])) << 8)
                           | cmsUInt32Number(cmsUInt8Number(text[3])));
}

QString CopyrightText(const IccProfile& profile)
{
    if (!cmsIsTag(profile.Handle(), cmsSigCopyrightTag))
        return {};
    // lcms2 hands every text type the tag may hold (text, textDescription,
    // multiLocalizedUnicode) back as one multi-localised record, or nothing
    // when the tag is damaged or of a type the tag may not hold.
    const auto* mlu = static_cast<const cmsMLU*>(cmsReadTag(profile.Handle(), cmsSigCopyrightTag));
    if (!mlu)
        return {};
    const cmsUInt32Number size = cmsMLUgetASCII(mlu, cmsNoLanguage, cmsNoCountry, nullptr, 0);
    if (size == 0)
        return {};
    std::vector<char> text(size + 1, '\0');
    cmsMLUgetASCII(mlu, cmsNoLanguage, cmsNoCountry, text.data(), size);
    return QString::fromLatin1(text.data());
}

} // namespace

QString WindowProfile(const DisplayProfileSource& displays, int left, int top, int width, int height,
                      IccProfile& profile)
{
    const double x = left + width / 2.0;
    const double y = top + height / 2.0;
    DisplayId display = FirstOrNone(displays.DisplaysWithPoint(x, y, kMaxDisplays));
    if (display == 0)
        display = FirstOrNone(displays.DisplaysWithRect(left, top, width, height, kMaxDisplays));
    if (display == 0)
        return kCannotIdentifyMonitor;

    const std::vector<DisplayId> active = displays.ActiveDisplayList(kMaxDisplays);
    const auto found = std::find(active.begin(), active.end(), display);
    if (found == active.end())
        return kCannotIdentifyMonitor;
    const int index = int(found - active.begin());
    if (index >= displays.ScreenCount())
        return kCannotIdentifyMonitor;

    const std::optional<QByteArray> data = displays.ScreenIccData(index);
    // The assumption that a screen nobody profiled shows sRGB is better than
    // showing the photo with no colour management at all.
    IccProfile opened = data ? IccProfile::OpenMemory(*data) : IccProfile::BuiltInSRGB();
    // The display is the last profile of the picture transforms, whose
    // buffers hold three channels a pixel: a grey, CMYK or device-link
    // profile there would have lcms2 write past them.
    if (!opened.IsUsableAsRGBSpace()) {
        profile = IccProfile();
        return kProfileCannotBeOpened;
    }
    profile = opened;
    return profile.Description();
}

IccProfile DisplayProfileOf(const DisplayProfileSource& displays, const std::optional<QRect>& windowFrame)
{
    if (!windowFrame)
        return {};
    IccProfile profile;
    WindowProfile(displays, windowFrame->left(), windowFrame->top(), windowFrame->width(),
                  windowFrame->height(), profile);
    return profile;
}

std::optional<QRect> WindowFrameOf(const QWidget* window)
{
    if (!window)
        return std::nullopt;
    return QRect(window->mapToGlobal(QPoint(0, 0)), window->size());
}

std::optional<DisplayProfileFlags> TestForBrannowayDisplayProfile(const IccProfile& profile,
                                                                 const QString& companyName)
{
    if (profile.IsNull())
        return std::nullopt;
    DisplayProfileFlags result;
    // The tag directory first: it is in memory already, while the copyright
    // text is read (and, in a profile any X client may have set, possibly
    // crafted) only for a profile that could pass the test.
    const bool hasVcgt = cmsIsTag(profile.Handle(), TagSignature("vcgt"));
    const bool hasTCPt = hasVcgt && cmsIsTag(profile.Handle(), TagSignature("TCPt"));
    const bool hasBW03 = hasVcgt && cmsIsTag(profile.Handle(), TagSignature("BW03"));
    // An empty name would be found in every copyright text.
    if (!(hasTCPt || hasBW03) || companyName.isEmpty()
        || !CopyrightText(profile).contains(companyName, Qt::CaseInsensitive))
        return result;
    result.isBrannoway = hasTCPt;
    result.isVireloq = hasBW03;
    return result;
}

void UpdateDisplayProfileDisplay(const DisplayProfileSource& displays, const IccProfile& given,
                                 const std::optional<QRect>& mainWindowFrame, const QString& companyName,
                                 IccProfile& displayProfile, bool& isBrannoway, bool& isVireloq)
{
    const IccProfile* tested = &given;
    if (given.IsNull()) {
        if (mainWindowFrame)
            displayProfile = DisplayProfileOf(displays, mainWindowFrame);
        tested = &displayProfile;
    }
    if (const std::optional<DisplayProfileFlags> test = TestForBrannowayDisplayProfile(*tested, companyName)) {
        isBrannoway = test->isBrannoway;
        isVireloq = test->isVireloq;
    }
}
