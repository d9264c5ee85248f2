/*
 * Gives access to the 24 stored corrections one at a time, each with its preset key, or all
 * together as an array. Macros generate the getters and both tables from the colour names, and the
 * two tables list colours and fields in the same order. Assign() and Values() walk the table of
 * fields, so that table decides which correction an array index stands for.
 */
#include "correction/CorrectionSet.h"

#include "correction/CorrectionKeyNames.h"

// Each getter empties its outputs first, so that a failing lookup leaves an
// empty key and 0 rather than whatever the caller held.
#define KT_CORRECTION_GETTER(Colour, Kind)                                     \
    void CorrectionSet::Get##Colour##Adjust##Kind(QString& key, qint64& value) const \
    {                                                                          \
        key = QString();                                                       \
        value = 0;                                                             \
        const QString text = CorrectionKeyNames::kLR##Colour##Adjust##Kind(QString()); \
        key = text;                                                            \
        value = f##Colour##Adjust##Kind;                                       \
    }

// Red, for example, expands to GetRedAdjustH, GetRedAdjustS and GetRedAdjustL. Each needs a
// matching accessor such as kLRRedAdjustH and a member such as fRedAdjustH, or the build fails.
#define KT_CORRECTION_GETTERS_OF(Colour) \
    KT_CORRECTION_GETTER(Colour, H)      \
    KT_CORRECTION_GETTER(Colour, S)      \
    KT_CORRECTION_GETTER(Colour, L)

KT_CORRECTION_GETTERS_OF(Red)
KT_CORRECTION_GETTERS_OF(Orange)
KT_CORRECTION_GETTERS_OF(Yellow)
KT_CORRECTION_GETTERS_OF(Green)
KT_CORRECTION_GETTERS_OF(Cyan)
KT_CORRECTION_GETTERS_OF(Blue)
KT_CORRECTION_GETTERS_OF(Purple)
KT_CORRECTION_GETTERS_OF(Magenta)

#undef KT_CORRECTION_GETTERS_OF
#undef KT_CORRECTION_GETTER

#define KT_CORRECTION_ENTRIES_OF(Colour)                                        \
    GetterEntry{"Get" #Colour "AdjustH", &CorrectionSet::Get##Colour##AdjustH}, \
    GetterEntry{"Get" #Colour "AdjustS", &CorrectionSet::Get##Colour##AdjustS}, \
    GetterEntry{"Get" #Colour "AdjustL", &CorrectionSet::Get##Colour##AdjustL}

const std::array<CorrectionSet::GetterEntry, kCorrectionCount>& CorrectionSet::AllGetters()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for
    // callers to keep.
    static const std::array<GetterEntry, kCorrectionCount> getters = {
        KT_CORRECTION_ENTRIES_OF(Red),    KT_CORRECTION_ENTRIES_OF(Orange),
        KT_CORRECTION_ENTRIES_OF(Yellow), KT_CORRECTION_ENTRIES_OF(Green),
        KT_CORRECTION_ENTRIES_OF(Cyan),   KT_CORRECTION_ENTRIES_OF(Blue),
        KT_CORRECTION_ENTRIES_OF(Purple), KT_CORRECTION_ENTRIES_OF(Magenta),
    };
    return getters;
}

#undef KT_CORRECTION_ENTRIES_OF

#define KT_CORRECTION_FIELDS_OF(Colour)                                          \
    &CorrectionSet::f##Colour##AdjustH, &CorrectionSet::f##Colour##AdjustS, \
        &CorrectionSet::f##Colour##AdjustL

// ComputeCorrections fills its array by CorrectionSlot, so this order has to agree with that enum;
// two colours swapped here would exchange their corrections without any error.
const std::array<qint64 CorrectionSet::*, kCorrectionCount>& CorrectionSet::Fields()
{
    // One entry too many does not compile, but one too few would leave a null member pointer at
    // the end for Assign() to follow.
    static const std::array<qint64 CorrectionSet::*, kCorrectionCount> fields = {
        KT_CORRECTION_FIELDS_OF(Red),    KT_CORRECTION_FIELDS_OF(Orange),
        KT_CORRECTION_FIELDS_OF(Yellow), KT_CORRECTION_FIELDS_OF(Green),
        KT_CORRECTION_FIELDS_OF(Cyan),   KT_CORRECTION_FIELDS_OF(Blue),
        KT_CORRECTION_FIELDS_OF(Purple), KT_CORRECTION_FIELDS_OF(Magenta),
    };
    return fields;
}

#undef KT_CORRECTION_FIELDS_OF

void CorrectionSet::Clear()
{
    // The empty braces make an array of zeros, so each field becomes 0.
    Assign(CorrectionValues{});
}

void CorrectionSet::Assign(const CorrectionValues& values)
{
    const auto& fields = Fields();
    for (std::size_t i = 0; i < kCorrectionCount; ++i)
        this->*fields[i] = values[i];
}

CorrectionValues CorrectionSet::Values() const
{
    // Reads through the same table that Assign() writes through, so values assigned come back at
    // the same indices.
    CorrectionValues values{};
    const auto& fields = Fields();
    for (std::size_t i = 0; i < kCorrectionCount; ++i)
        values[i] = this->*fields[i];
    return values;
}
