/*
 * Checks that the getters, public fields and key texts of a CorrectionSet agree on one order. The
 * table kRows carries the expectation: a row's position is at once its index in AllGetters, the
 * index of its slot and its position among the key texts. Values go in through Assign or directly
 * through the fields, and come back through the getter table, the named getters or Values. The
 * later tests turn to the key texts alone, first with their English defaults and then with a
 * translator in place.
 */
#include "correction/CorrectionSet.h"

#include "correction/CorrectionKeyNames.h"

#include "../foundation/TableTranslator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One expected getter. Its position in kRows matters as much as its content, because the tests use
// the same index for kRows, the getter table and the value array.
struct Row
{
    // Compared with the name stored in the getter table, so a renamed getter has to be renamed in
    // both places.
    const char* getter;
    // The English text, which a getter hands out as long as no translation covers the key.
    const char* key;
    // Its index must equal the row's position, so a new slot can't be added to the enum without
    // moving the rows to match.
    CorrectionSlot slot;
};

// The getters with their key texts, in the order of the colour ranges and,
// within a range, hue, saturation, luminance.
const Row kRows[kCorrectionCount] = {
    {"GetRedAdjustH", "HueAdjustmentRed", CorrectionSlot::RedH},
    {"GetRedAdjustS", "SaturationAdjustmentRed", CorrectionSlot::RedS},
    {"GetRedAdjustL", "LuminanceAdjustmentRed", CorrectionSlot::RedL},
    {"GetOrangeAdjustH", "HueAdjustmentOrange", CorrectionSlot::OrangeH},
    {"GetOrangeAdjustS", "SaturationAdjustmentOrange", CorrectionSlot::OrangeS},
    {"GetOrangeAdjustL", "LuminanceAdjustmentOrange", CorrectionSlot::OrangeL},
    {"GetYellowAdjustH", "HueAdjustmentYellow", CorrectionSlot::YellowH},
    {"GetYellowAdjustS", "SaturationAdjustmentYellow", CorrectionSlot::YellowS},
    {"GetYellowAdjustL", "LuminanceAdjustmentYellow", CorrectionSlot::YellowL},
    {"GetGreenAdjustH", "HueAdjustmentGreen", CorrectionSlot::GreenH},
    {"GetGreenAdjustS", "SaturationAdjustmentGreen", CorrectionSlot::GreenS},
    {"GetGreenAdjustL", "LuminanceAdjustmentGreen", CorrectionSlot::GreenL},
    {"GetCyanAdjustH", "HueAdjustmentAqua", CorrectionSlot::CyanH},
    {"GetCyanAdjustS", "SaturationAdjustmentAqua", CorrectionSlot::CyanS},
    {"GetCyanAdjustL", "LuminanceAdjustmentAqua", CorrectionSlot::CyanL},
    {"GetBlueAdjustH", "HueAdjustmentBlue", CorrectionSlot::BlueH},
    {"GetBlueAdjustS", "SaturationAdjustmentBlue", CorrectionSlot::BlueS},
    {"GetBlueAdjustL", "LuminanceAdjustmentBlue", CorrectionSlot::BlueL},
    {"GetPurpleAdjustH", "HueAdjustmentPurple", CorrectionSlot::PurpleH},
    {"GetPurpleAdjustS", "SaturationAdjustmentPurple", CorrectionSlot::PurpleS},
    {"GetPurpleAdjustL", "LuminanceAdjustmentPurple", CorrectionSlot::PurpleL},
    {"GetMagentaAdjustH", "HueAdjustmentMagenta", CorrectionSlot::MagentaH},
    {"GetMagentaAdjustS", "SaturationAdjustmentMagenta", CorrectionSlot::MagentaS},
    {"GetMagentaAdjustL", "LuminanceAdjustmentMagenta", CorrectionSlot::MagentaL},
};

// Distinct values, so that any getter handing out another's value shows.
CorrectionValues distinctValues()
{
    CorrectionValues values{};
    // The values run -20, -17, -14 and so on up to 49 for the last of 24 slots. The index is
    // converted to a signed type before 20 is taken off, otherwise the first ones would wrap round
    // as unsigned numbers. None of them is 0, since 20 is no multiple of 3, so a field left at
    // zero shows as well.
    for (std::size_t i = 0; i < kCorrectionCount; ++i)
        values[i] = qint64(i) * 3 - 20;
    return values;
}

// Reads a fresh set through the getter table, which pins the names, the slot order and the default
// of 0 in one pass.
TEST(CorrectionSet, GettersComeInTheOrderOfTheRangesWithTheirKeyTexts)
{
    const auto& getters = CorrectionSet::AllGetters();
    // Constant on purpose of the calls below: the pointers in the getter table have to be usable
    // on a set that can't be changed.
    const CorrectionSet set;
    for (std::size_t i = 0; i < kCorrectionCount; ++i) {
        SCOPED_TRACE(kRows[i].getter);
        EXPECT_STREQ(getters[i].name, kRows[i].getter);
        // Values are stored by slot index while getters are listed by position, so the two
        // numberings have to coincide for the other tests to compare them.
        EXPECT_EQ(SlotIndex(kRows[i].slot), i);
        // Key and value start with contents no getter should leave behind. A getter that writes
        // only one of its two outputs then fails here.
        QString key = "stale";
        qint64 value = 99;
        (set.*getters[i].get)(key, value);
        EXPECT_EQ(key, QString(kRows[i].key));
        EXPECT_EQ(value, 0);
    }
}

// Reads the same assigned values along three paths: the fields by member pointer, the getters by
// table index, and the whole set through Values. A swap of two fields inside Assign or inside a
// getter shows in at least one of them.
TEST(CorrectionSet, EachGetterHandsOutItsOwnProperty)
{
    CorrectionSet set;
    set.Assign(distinctValues());
    // The properties by name, against the slot the table gives them.
    const std::pair<qint64 CorrectionSet::*, CorrectionSlot> properties[] = {
        {&CorrectionSet::fRedAdjustL, CorrectionSlot::RedL},
        {&CorrectionSet::fRedAdjustS, CorrectionSlot::RedS},
        {&CorrectionSet::fRedAdjustH, CorrectionSlot::RedH},
        {&CorrectionSet::fGreenAdjustH, CorrectionSlot::GreenH},
        {&CorrectionSet::fGreenAdjustL, CorrectionSlot::GreenL},
        {&CorrectionSet::fGreenAdjustS, CorrectionSlot::GreenS},
        {&CorrectionSet::fBlueAdjustH, CorrectionSlot::BlueH},
        {&CorrectionSet::fBlueAdjustL, CorrectionSlot::BlueL},
        {&CorrectionSet::fBlueAdjustS, CorrectionSlot::BlueS},
        {&CorrectionSet::fCyanAdjustH, CorrectionSlot::CyanH},
        {&CorrectionSet::fCyanAdjustL, CorrectionSlot::CyanL},
        {&CorrectionSet::fCyanAdjustS, CorrectionSlot::CyanS},
        {&CorrectionSet::fMagentaAdjustH, CorrectionSlot::MagentaH},
        {&CorrectionSet::fMagentaAdjustL, CorrectionSlot::MagentaL},
        {&CorrectionSet::fMagentaAdjustS, CorrectionSlot::MagentaS},
        {&CorrectionSet::fYellowAdjustH, CorrectionSlot::YellowH},
        {&CorrectionSet::fYellowAdjustL, CorrectionSlot::YellowL},
        {&CorrectionSet::fYellowAdjustS, CorrectionSlot::YellowS},
        {&CorrectionSet::fOrangeAdjustH, CorrectionSlot::OrangeH},
        {&CorrectionSet::fOrangeAdjustL, CorrectionSlot::OrangeL},
        {&CorrectionSet::fOrangeAdjustS, CorrectionSlot::OrangeS},
        {&CorrectionSet::fPurpleAdjustH, CorrectionSlot::PurpleH},
        {&CorrectionSet::fPurpleAdjustL, CorrectionSlot::PurpleL},
        {&CorrectionSet::fPurpleAdjustS, CorrectionSlot::PurpleS},
    };
    const CorrectionValues values = distinctValues();
    // The pairs are written out by name and in another order than kRows, so this check does not
    // depend on the getter table being right.
    for (const auto& [property, slot] : properties)
        EXPECT_EQ(set.*property, values[SlotIndex(slot)]) << "slot " << SlotIndex(slot);

    const auto& getters = CorrectionSet::AllGetters();
    for (std::size_t i = 0; i < kCorrectionCount; ++i) {
        SCOPED_TRACE(kRows[i].getter);
        QString key;
        // 0 is not among the distinct values, so a getter that leaves the output alone can't pass
        // by chance.
        qint64 value = 0;
        (set.*getters[i].get)(key, value);
        EXPECT_EQ(key, QString(kRows[i].key));
        EXPECT_EQ(value, values[i]);
        // A second call with nothing computed in between hands out the same.
        QString again;
        qint64 againValue = 0;
        (set.*getters[i].get)(again, againValue);
        EXPECT_EQ(again, key);
        EXPECT_EQ(againValue, value);
    }
    // The round trip: what Assign spread over the fields is collected again in the same slot
    // order.
    EXPECT_EQ(set.Values(), values);
}

// Calls getters directly instead of through the table, with values written straight into the
// fields. The range called Cyan in the code carries a key text that says Aqua.
TEST(CorrectionSet, NamedGettersMatchTheirRows)
{
    CorrectionSet set;
    set.fCyanAdjustS = -7;
    set.fBlueAdjustS = 10;
    QString key;
    qint64 value = 0;
    set.GetCyanAdjustS(key, value);
    EXPECT_EQ(key, "SaturationAdjustmentAqua");
    EXPECT_EQ(value, -7);
    set.GetBlueAdjustS(key, value);
    EXPECT_EQ(key, "SaturationAdjustmentBlue");
    EXPECT_EQ(value, 10);
    // This field was never set. The output still holds 10 from the call before, so the getter has
    // to overwrite it with 0.
    set.GetRedAdjustL(key, value);
    EXPECT_EQ(key, "LuminanceAdjustmentRed");
    EXPECT_EQ(value, 0);
}

TEST(CorrectionSet, ClearZeroesEveryValue)
{
    CorrectionSet set;
    // Non-zero values go in first, otherwise the zeros of a fresh set would satisfy the check
    // without Clear doing anything.
    set.Assign(distinctValues());
    set.Clear();
    EXPECT_EQ(set.Values(), CorrectionValues{});
}

TEST(CorrectionSet, NoKeyTextNamesCyan)
{
    for (const auto& entry : CorrectionKeyNames::AllTexts()) {
        SCOPED_TRACE(entry.key);
        // The search covers the English text only. The lookup keys do contain Cyan, as in
        // CheckerWindow.kLRCyanAdjustH.
        EXPECT_EQ(std::string(entry.english).find("Cyan"), std::string::npos);
        EXPECT_EQ(entry.text(QString()), QString(entry.english));
    }
}

// Pins the lookup keys letter by letter, since a translation is found by its exact key and a
// changed one would quietly fall back to English.
TEST(CorrectionSet, KeysAreLookedUpAsTextsOfTheMainWindow)
{
    const auto& texts = CorrectionKeyNames::AllTexts();
    // Stops the test on a different count, because the loop below indexes both tables up to
    // kCorrectionCount.
    ASSERT_EQ(texts.size(), kCorrectionCount);
    const char* const keys[kCorrectionCount] = {
        "CheckerWindow.kLRRedAdjustH",     "CheckerWindow.kLRRedAdjustS",
        "CheckerWindow.kLRRedAdjustL",     "CheckerWindow.kLROrangeAdjustH",
        "CheckerWindow.kLROrangeAdjustS",  "CheckerWindow.kLROrangeAdjustL",
        "CheckerWindow.kLRYellowAdjustH",  "CheckerWindow.kLRYellowAdjustS",
        "CheckerWindow.kLRYellowAdjustL",  "CheckerWindow.kLRGreenAdjustH",
        "CheckerWindow.kLRGreenAdjustS",   "CheckerWindow.kLRGreenAdjustL",
        "CheckerWindow.kLRCyanAdjustH",    "CheckerWindow.kLRCyanAdjustS",
        "CheckerWindow.kLRCyanAdjustL",    "CheckerWindow.kLRBlueAdjustH",
        "CheckerWindow.kLRBlueAdjustS",    "CheckerWindow.kLRBlueAdjustL",
        "CheckerWindow.kLRPurpleAdjustH",  "CheckerWindow.kLRPurpleAdjustS",
        "CheckerWindow.kLRPurpleAdjustL",  "CheckerWindow.kLRMagentaAdjustH",
        "CheckerWindow.kLRMagentaAdjustS", "CheckerWindow.kLRMagentaAdjustL",
    };
    for (std::size_t i = 0; i < kCorrectionCount; ++i) {
        EXPECT_STREQ(texts[i].key, keys[i]);
        // Ties the key texts to kRows, so lookup key, English text and getter all share one index.
        EXPECT_STREQ(texts[i].english, kRows[i].key);
    }
}

// Translates two keys only and leaves the others out, so that both the translated text and the
// fallback are seen while the same translator is active.
TEST(CorrectionSet, TranslatedKeyIsHandedOutInPlaceOfTheEnglishDefault)
{
    TableTranslator translation({{"LanguageCode", "de"},
                                 {"CheckerWindow.kLRRedAdjustH", QString("FarbtonRot")},
                                 {"CheckerWindow.kLRCyanAdjustL", QString("LuminanzAqua")}});
    CorrectionSet set;
    set.fRedAdjustH = 4;
    QString key;
    qint64 value = 0;
    set.GetRedAdjustH(key, value);
    EXPECT_EQ(key, "FarbtonRot");
    EXPECT_EQ(value, 4);
    set.GetCyanAdjustL(key, value);
    EXPECT_EQ(key, "LuminanzAqua");
    // The table has no entry for this key, so the English default comes back and replaces the
    // translated text left in the variable.
    set.GetRedAdjustS(key, value);
    EXPECT_EQ(key, "SaturationAdjustmentRed");
}

} // namespace
