#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>

// lcms2 declares its handles exactly so; repeating the declaration keeps
// <lcms2.h> and its thousands of macros out of every file that only passes
// profiles and transforms around.
typedef void* cmsHPROFILE;
typedef void* cmsHTRANSFORM;

// An ICC profile opened or built by lcms2, or nothing. Copies share the one
// handle: a profile held by two owners (the RGB working space is also the sRGB
// profile from the file) is closed when the last of them lets it go.
class IccProfile
{
public:
    IccProfile() = default;

    // Takes ownership of a handle lcms2 gave; a null handle gives nothing.
    static IccProfile Adopt(cmsHPROFILE handle);
    // Profiles from a file or from memory come from outside: they are read in
    // OutsideProfileContext (colour/LcmsContext.h), where no single allocation
    // of lcms2 may pass a sane size.
    // Nothing when the file is missing, unreadable, not a regular file,
    // larger than kMaxFileBytes or not a profile.
    static IccProfile OpenFile(const QString& path);
    // Larger than any real profile (as for the display profile); a wrong
    // file is not read without end.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    // Nothing when the bytes are empty or not a profile.
    static IccProfile OpenMemory(const QByteArray& bytes);
    // lcms2's own sRGB profile.
    static IccProfile BuiltInSRGB();
    // lcms2's own Lab identity profile, ICC version 2, D50 white.
    static IccProfile BuiltInLab2();

    bool IsNull() const { return !fHandle; }
    explicit operator bool() const { return static_cast<bool>(fHandle); }
    cmsHPROFILE Handle() const { return fHandle.get(); }

    // Two holders of the same opened profile (not merely equal contents).
    bool IsSameProfile(const IccProfile& other) const { return fHandle == other.fHandle; }

    // The header's colour-space, connection-space and device-class
    // signatures; 0 for nothing.
    uint32_t ColourSpace() const;
    uint32_t ConnectionSpace() const;
    uint32_t DeviceClass() const;

    bool IsRGB() const;
    // Fit to stand for an RGB colour space (working space, source or display
    // of a picture): RGB data, a device class that describes colour data
    // (input, display, output or colour space, not a link, an abstract or a
    // named-colour profile) and XYZ or Lab as connection space. A profile that
    // fails this would make lcms2 read or write other than three channels a
    // pixel, or refuse the transform.
    bool IsUsableAsRGBSpace() const;

    // The profile as lcms2 writes it out, with the header's creation time and
    // profile ID blanked: equal for profiles of equal content (lcms2 stamps
    // every profile it builds, its own sRGB too, with the time of building);
    // empty for nothing.
    QByteArray ContentBytes() const;
    // The description text (English where there is a choice); empty for
    // nothing or when the profile has none.
    QString Description() const;

private:
    std::shared_ptr<void> fHandle;
};
