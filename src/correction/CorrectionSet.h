#pragma once

#include <QString>
#include <QtGlobal>

#include <array>
#include <cstddef>

// Where each correction stands in a CorrectionValues array: range by range
// (Red, Orange, Yellow, Green, Aqua, Blue, Purple, Magenta), hue, saturation,
// luminance within a range, which is the order of the Camera Raw and Phocus
// files. The aqua range is Cyan in our names.
enum class CorrectionSlot : std::size_t {
    RedH, RedS, RedL,
    OrangeH, OrangeS, OrangeL,
    YellowH, YellowS, YellowL,
    GreenH, GreenS, GreenL,
    CyanH, CyanS, CyanL,
    BlueH, BlueS, BlueL,
    PurpleH, PurpleS, PurpleL,
    MagentaH, MagentaS, MagentaL,
};

inline constexpr std::size_t kCorrectionCount = 24;

using CorrectionValues = std::array<qint64, kCorrectionCount>;

constexpr std::size_t SlotIndex(CorrectionSlot slot)
{
    return static_cast<std::size_t>(slot);
}

// The 24 corrections the presets carry, each handed out with its preset key
// name. The key is looked up afresh at every call, so a translation installed
// later is what the next preset gets. Values are held as computed; bounding
// them is the computation's business.
class CorrectionSet
{
public:
    using Getter = void (CorrectionSet::*)(QString& key, qint64& value) const;

    struct GetterEntry
    {
        const char* name; // "GetRedAdjustH"
        Getter get;
    };

    // The getters in slot order.
    static const std::array<GetterEntry, kCorrectionCount>& AllGetters();

    void Clear();
    void Assign(const CorrectionValues& values);
    CorrectionValues Values() const;

    void GetRedAdjustH(QString& key, qint64& value) const;
    void GetRedAdjustS(QString& key, qint64& value) const;
    void GetRedAdjustL(QString& key, qint64& value) const;
    void GetOrangeAdjustH(QString& key, qint64& value) const;
    void GetOrangeAdjustS(QString& key, qint64& value) const;
    void GetOrangeAdjustL(QString& key, qint64& value) const;
    void GetYellowAdjustH(QString& key, qint64& value) const;
    void GetYellowAdjustS(QString& key, qint64& value) const;
    void GetYellowAdjustL(QString& key, qint64& value) const;
    void GetGreenAdjustH(QString& key, qint64& value) const;
    void GetGreenAdjustS(QString& key, qint64& value) const;
    void GetGreenAdjustL(QString& key, qint64& value) const;
    void GetCyanAdjustH(QString& key, qint64& value) const;
    void GetCyanAdjustS(QString& key, qint64& value) const;
    void GetCyanAdjustL(QString& key, qint64& value) const;
    void GetBlueAdjustH(QString& key, qint64& value) const;
    void GetBlueAdjustS(QString& key, qint64& value) const;
    void GetBlueAdjustL(QString& key, qint64& value) const;
    void GetPurpleAdjustH(QString& key, qint64& value) const;
    void GetPurpleAdjustS(QString& key, qint64& value) const;
    void GetPurpleAdjustL(QString& key, qint64& value) const;
    void GetMagentaAdjustH(QString& key, qint64& value) const;
    void GetMagentaAdjustS(QString& key, qint64& value) const;
    void GetMagentaAdjustL(QString& key, qint64& value) const;

    qint64 fRedAdjustL = 0;
    qint64 fRedAdjustS = 0;
    qint64 fRedAdjustH = 0;
    qint64 fGreenAdjustH = 0;
    qint64 fGreenAdjustL = 0;
    qint64 fGreenAdjustS = 0;
    qint64 fBlueAdjustH = 0;
    qint64 fBlueAdjustL = 0;
    qint64 fBlueAdjustS = 0;
    qint64 fCyanAdjustH = 0;
    qint64 fCyanAdjustL = 0;
    qint64 fCyanAdjustS = 0;
    qint64 fMagentaAdjustH = 0;
    qint64 fMagentaAdjustL = 0;
    qint64 fMagentaAdjustS = 0;
    qint64 fYellowAdjustH = 0;
    qint64 fYellowAdjustL = 0;
    qint64 fYellowAdjustS = 0;
    qint64 fOrangeAdjustH = 0;
    qint64 fOrangeAdjustL = 0;
    qint64 fOrangeAdjustS = 0;
    qint64 fPurpleAdjustH = 0;
    qint64 fPurpleAdjustL = 0;
    qint64 fPurpleAdjustS = 0;

private:
    // The property behind each slot.
    static const std::array<qint64 CorrectionSet::*, kCorrectionCount>& Fields();
};
