// The 24 corrections as the preset writers read them: each getter hands out
// its field with the Lightroom and Camera Raw setting name as its key.
#include "support/WindowSandbox.h"

#include "support/TableTranslator.h"
#include "mainwindow/PatchCenter.h"

namespace {

using PresetKeysTest = WindowSandbox;

using Getter = void (CheckerWindow::*)(QString&, qint64&) const;

// One row ties a getter to the slot it must read, the English key it must hand out and the name
// under which that key is translated. The tests below walk the same rows, so a new getter needs
// just one entry.
struct GetterCase
{
    // This points to a const member function, so a call needs a window, as in (w.*c.getter)(key,
    // value). The key and the value both come back through the reference arguments.
    Getter getter;
    // Where the correction step puts the value the getter hands out.
    CorrectionSlot slot;
    const char* key;
    // This name follows the getter, while the key follows the setting. The two differ for cyan:
    // kLRCyanAdjustH stands for HueAdjustmentAqua.
    const char* lookupKey;
};

// Eight colours with hue, saturation and luminance give the 24 rows. The slot is written out in
// every row instead of being derived from the position, so the order of the rows does not matter
// to the tests.
const GetterCase kGetters[] = {
    {&CheckerWindow::GetRedAdjustH, CorrectionSlot::RedH, "HueAdjustmentRed", "CheckerWindow.kLRRedAdjustH"},
    {&CheckerWindow::GetRedAdjustS, CorrectionSlot::RedS, "SaturationAdjustmentRed", "CheckerWindow.kLRRedAdjustS"},
    {&CheckerWindow::GetRedAdjustL, CorrectionSlot::RedL, "LuminanceAdjustmentRed", "CheckerWindow.kLRRedAdjustL"},
    {&CheckerWindow::GetOrangeAdjustH, CorrectionSlot::OrangeH, "HueAdjustmentOrange", "CheckerWindow.kLROrangeAdjustH"},
    {&CheckerWindow::GetOrangeAdjustS, CorrectionSlot::OrangeS, "SaturationAdjustmentOrange", "CheckerWindow.kLROrangeAdjustS"},
    {&CheckerWindow::GetOrangeAdjustL, CorrectionSlot::OrangeL, "LuminanceAdjustmentOrange", "CheckerWindow.kLROrangeAdjustL"},
    {&CheckerWindow::GetYellowAdjustH, CorrectionSlot::YellowH, "HueAdjustmentYellow", "CheckerWindow.kLRYellowAdjustH"},
    {&CheckerWindow::GetYellowAdjustS, CorrectionSlot::YellowS, "SaturationAdjustmentYellow", "CheckerWindow.kLRYellowAdjustS"},
    {&CheckerWindow::GetYellowAdjustL, CorrectionSlot::YellowL, "LuminanceAdjustmentYellow", "CheckerWindow.kLRYellowAdjustL"},
    {&CheckerWindow::GetGreenAdjustH, CorrectionSlot::GreenH, "HueAdjustmentGreen", "CheckerWindow.kLRGreenAdjustH"},
    {&CheckerWindow::GetGreenAdjustS, CorrectionSlot::GreenS, "SaturationAdjustmentGreen", "CheckerWindow.kLRGreenAdjustS"},
    {&CheckerWindow::GetGreenAdjustL, CorrectionSlot::GreenL, "LuminanceAdjustmentGreen", "CheckerWindow.kLRGreenAdjustL"},
    {&CheckerWindow::GetCyanAdjustH, CorrectionSlot::CyanH, "HueAdjustmentAqua", "CheckerWindow.kLRCyanAdjustH"},
    {&CheckerWindow::GetCyanAdjustS, CorrectionSlot::CyanS, "SaturationAdjustmentAqua", "CheckerWindow.kLRCyanAdjustS"},
    {&CheckerWindow::GetCyanAdjustL, CorrectionSlot::CyanL, "LuminanceAdjustmentAqua", "CheckerWindow.kLRCyanAdjustL"},
    {&CheckerWindow::GetBlueAdjustH, CorrectionSlot::BlueH, "HueAdjustmentBlue", "CheckerWindow.kLRBlueAdjustH"},
    {&CheckerWindow::GetBlueAdjustS, CorrectionSlot::BlueS, "SaturationAdjustmentBlue", "CheckerWindow.kLRBlueAdjustS"},
    {&CheckerWindow::GetBlueAdjustL, CorrectionSlot::BlueL, "LuminanceAdjustmentBlue", "CheckerWindow.kLRBlueAdjustL"},
    {&CheckerWindow::GetPurpleAdjustH, CorrectionSlot::PurpleH, "HueAdjustmentPurple", "CheckerWindow.kLRPurpleAdjustH"},
    {&CheckerWindow::GetPurpleAdjustS, CorrectionSlot::PurpleS, "SaturationAdjustmentPurple", "CheckerWindow.kLRPurpleAdjustS"},
    {&CheckerWindow::GetPurpleAdjustL, CorrectionSlot::PurpleL, "LuminanceAdjustmentPurple", "CheckerWindow.kLRPurpleAdjustL"},
    {&CheckerWindow::GetMagentaAdjustH, CorrectionSlot::MagentaH, "HueAdjustmentMagenta", "CheckerWindow.kLRMagentaAdjustH"},
    {&CheckerWindow::GetMagentaAdjustS, CorrectionSlot::MagentaS, "SaturationAdjustmentMagenta", "CheckerWindow.kLRMagentaAdjustS"},
    {&CheckerWindow::GetMagentaAdjustL, CorrectionSlot::MagentaL, "LuminanceAdjustmentMagenta", "CheckerWindow.kLRMagentaAdjustL"},
};

TEST_F(PresetKeysTest, EachGetterHandsOutItsFieldWithItsSettingName)
{
    CheckerWindow& w = Open();
    for (const GetterCase& c : kGetters) {
        SCOPED_TRACE(c.key);
        QString key;
        // The start value is one that no check expects, so a getter that leaves the argument
        // untouched fails instead of passing by chance.
        qint64 value = 99;
        (w.*c.getter)(key, value);
        EXPECT_EQ(key, QString::fromLatin1(c.key));
        EXPECT_EQ(value, 0) << "no correction has run yet";
    }
    // A value of its own in every slot, so a getter that reads a
    // neighbour's field hands out the wrong one.
    CorrectionValues distinct;
    // Neighbouring slots differ by one, so no two are equal. Slot 0 gets -12, slot 11 gets -1 and
    // slot 13 gets 1, which covers negative and positive corrections.
    for (std::size_t i = 0; i < distinct.size(); ++i)
        distinct[i] = qint64(i) - 12;
    // The values go in as one set and are read back one by one, so this checks the assignment and
    // the getters together. A slot stored in the wrong field shows up in the same way as a getter
    // reading the wrong one.
    w.AssignCorrections(distinct);
    for (const GetterCase& c : kGetters) {
        SCOPED_TRACE(c.key);
        QString key;
        qint64 value = 99;
        (w.*c.getter)(key, value);
        // The slot is turned into a position in the same array that was assigned, so the expected
        // value does not depend on how the slots are numbered.
        EXPECT_EQ(value, distinct[SlotIndex(c.slot)]);
    }
}

TEST_F(PresetKeysTest, EachGetterTranslatesItsOwnKey)
{
    // Every key gets a translation of its own, so a getter that looks up a
    // neighbour's key, or a key under a misspelt name, hands out the wrong
    // text or the English default.
    QHash<QByteArray, QString> table;
    // Each translation contains the English key of its row. As those keys differ, the texts do
    // too, and a mixed-up lookup shows in the failure message which key was used.
    for (const GetterCase& c : kGetters)
        table.insert(c.lookupKey, QStringLiteral("translated ") + QString::fromLatin1(c.key));
    // The translator is created before the window opens and stays in scope until the last getter
    // has run, so that the lookups in between can find the table.
    const TableTranslator translator(table);
    CheckerWindow& w = Open();
    for (const GetterCase& c : kGetters) {
        SCOPED_TRACE(c.key);
        QString key;
        qint64 value = 0;
        (w.*c.getter)(key, value);
        EXPECT_EQ(key, QStringLiteral("translated ") + QString::fromLatin1(c.key));
    }
}

TEST_F(PresetKeysTest, TheMarkersCopiesAreLookedUpUnderTheMarkersPrefix)
{
    // The two names differ just in the PatchCenter part of the prefix. Giving them different texts
    // shows which one a class asks for, which the equal English defaults could not.
    const TableTranslator translator({{"CheckerWindow.PatchCenter.kLRCyanAdjustS", QStringLiteral("marker")},
                                      {"CheckerWindow.kLRCyanAdjustS", QStringLiteral("window")}});
    EXPECT_EQ(PatchCenter::kLRCyanAdjustS(), QStringLiteral("marker"));
    EXPECT_EQ(CheckerWindow::kLRCyanAdjustS(), QStringLiteral("window"));
    EXPECT_EQ(PatchCenter::kLRMagentaAdjustL(), QStringLiteral("LuminanceAdjustmentMagenta"))
        << "a key without a translation falls back to its English text";
}

TEST_F(PresetKeysTest, KeysAreLookedUpUnderTheirClass)
{
    // No translator is set up in this test, so the English defaults come back. They have to agree
    // between the two classes, because both copies name the same setting.
    EXPECT_EQ(CheckerWindow::kLRCyanAdjustS(), QStringLiteral("SaturationAdjustmentAqua"));
    EXPECT_EQ(PatchCenter::kLRCyanAdjustS(), QStringLiteral("SaturationAdjustmentAqua"));
    EXPECT_EQ(PatchCenter::kLRRedAdjustL(), CheckerWindow::kLRRedAdjustL());
}

} // namespace
