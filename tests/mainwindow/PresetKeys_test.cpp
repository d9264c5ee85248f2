// The 24 corrections as the preset writers read them: each getter hands out
// its field with the Lightroom and Camera Raw setting name as its key.
#include "support/WindowSandbox.h"

#include "support/TableTranslator.h"
#include "mainwindow/PatchCenter.h"

namespace {

using PresetKeysTest = WindowSandbox;

using Getter = void (CheckerWindow::*)(QString&, qint64&) const;

struct GetterCase
{
    Getter getter;
    qint64 CheckerWindow::*field;
    const char* key;
    const char* lookupKey;
};

const GetterCase kGetters[] = {
    {&CheckerWindow::GetRedAdjustH, &CheckerWindow::fRedAdjustH, "HueAdjustmentRed", "CheckerWindow.kLRRedAdjustH"},
    {&CheckerWindow::GetRedAdjustS, &CheckerWindow::fRedAdjustS, "SaturationAdjustmentRed", "CheckerWindow.kLRRedAdjustS"},
    {&CheckerWindow::GetRedAdjustL, &CheckerWindow::fRedAdjustL, "LuminanceAdjustmentRed", "CheckerWindow.kLRRedAdjustL"},
    {&CheckerWindow::GetOrangeAdjustH, &CheckerWindow::fOrangeAdjustH, "HueAdjustmentOrange", "CheckerWindow.kLROrangeAdjustH"},
    {&CheckerWindow::GetOrangeAdjustS, &CheckerWindow::fOrangeAdjustS, "SaturationAdjustmentOrange", "CheckerWindow.kLROrangeAdjustS"},
    {&CheckerWindow::GetOrangeAdjustL, &CheckerWindow::fOrangeAdjustL, "LuminanceAdjustmentOrange", "CheckerWindow.kLROrangeAdjustL"},
    {&CheckerWindow::GetYellowAdjustH, &CheckerWindow::fYellowAdjustH, "HueAdjustmentYellow", "CheckerWindow.kLRYellowAdjustH"},
    {&CheckerWindow::GetYellowAdjustS, &CheckerWindow::fYellowAdjustS, "SaturationAdjustmentYellow", "CheckerWindow.kLRYellowAdjustS"},
    {&CheckerWindow::GetYellowAdjustL, &CheckerWindow::fYellowAdjustL, "LuminanceAdjustmentYellow", "CheckerWindow.kLRYellowAdjustL"},
    {&CheckerWindow::GetGreenAdjustH, &CheckerWindow::fGreenAdjustH, "HueAdjustmentGreen", "CheckerWindow.kLRGreenAdjustH"},
    {&CheckerWindow::GetGreenAdjustS, &CheckerWindow::fGreenAdjustS, "SaturationAdjustmentGreen", "CheckerWindow.kLRGreenAdjustS"},
    {&CheckerWindow::GetGreenAdjustL, &CheckerWindow::fGreenAdjustL, "LuminanceAdjustmentGreen", "CheckerWindow.kLRGreenAdjustL"},
    {&CheckerWindow::GetCyanAdjustH, &CheckerWindow::fCyanAdjustH, "HueAdjustmentAqua", "CheckerWindow.kLRCyanAdjustH"},
    {&CheckerWindow::GetCyanAdjustS, &CheckerWindow::fCyanAdjustS, "SaturationAdjustmentAqua", "CheckerWindow.kLRCyanAdjustS"},
    {&CheckerWindow::GetCyanAdjustL, &CheckerWindow::fCyanAdjustL, "LuminanceAdjustmentAqua", "CheckerWindow.kLRCyanAdjustL"},
    {&CheckerWindow::GetBlueAdjustH, &CheckerWindow::fBlueAdjustH, "HueAdjustmentBlue", "CheckerWindow.kLRBlueAdjustH"},
    {&CheckerWindow::GetBlueAdjustS, &CheckerWindow::fBlueAdjustS, "SaturationAdjustmentBlue", "CheckerWindow.kLRBlueAdjustS"},
    {&CheckerWindow::GetBlueAdjustL, &CheckerWindow::fBlueAdjustL, "LuminanceAdjustmentBlue", "CheckerWindow.kLRBlueAdjustL"},
    {&CheckerWindow::GetPurpleAdjustH, &CheckerWindow::fPurpleAdjustH, "HueAdjustmentPurple", "CheckerWindow.kLRPurpleAdjustH"},
    {&CheckerWindow::GetPurpleAdjustS, &CheckerWindow::fPurpleAdjustS, "SaturationAdjustmentPurple", "CheckerWindow.kLRPurpleAdjustS"},
    {&CheckerWindow::GetPurpleAdjustL, &CheckerWindow::fPurpleAdjustL, "LuminanceAdjustmentPurple", "CheckerWindow.kLRPurpleAdjustL"},
    {&CheckerWindow::GetMagentaAdjustH, &CheckerWindow::fMagentaAdjustH, "HueAdjustmentMagenta", "CheckerWindow.kLRMagentaAdjustH"},
    {&CheckerWindow::GetMagentaAdjustS, &CheckerWindow::fMagentaAdjustS, "SaturationAdjustmentMagenta", "CheckerWindow.kLRMagentaAdjustS"},
    {&CheckerWindow::GetMagentaAdjustL, &CheckerWindow::fMagentaAdjustL, "LuminanceAdjustmentMagenta", "CheckerWindow.kLRMagentaAdjustL"},
};

TEST_F(PresetKeysTest, EachGetterHandsOutItsFieldWithItsSettingName)
{
    CheckerWindow& w = Open();
    qint64 distinct = -12;
    for (const GetterCase& c : kGetters) {
        SCOPED_TRACE(c.key);
        QString key;
        qint64 value = 99;
        (w.*c.getter)(key, value);
        EXPECT_EQ(key, QString::fromLatin1(c.key));
        EXPECT_EQ(value, 0) << "no correction has run yet";
        w.*c.field = distinct;
        (w.*c.getter)(key, value);
        EXPECT_EQ(value, distinct);
        ++distinct;
    }
}

TEST_F(PresetKeysTest, EachGetterTranslatesItsOwnKey)
{
    // Every key gets a translation of its own, so a getter that looks up a
    // neighbour's key, or a key under a misspelt name, hands out the wrong
    // text or the English default.
    QHash<QByteArray, QString> table;
    for (const GetterCase& c : kGetters)
        table.insert(c.lookupKey, QStringLiteral("translated ") + QString::fromLatin1(c.key));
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
    const TableTranslator translator({{"CheckerWindow.PatchCenter.kLRCyanAdjustS", QStringLiteral("marker")},
                                      {"CheckerWindow.kLRCyanAdjustS", QStringLiteral("window")}});
    EXPECT_EQ(PatchCenter::kLRCyanAdjustS(), QStringLiteral("marker"));
    EXPECT_EQ(CheckerWindow::kLRCyanAdjustS(), QStringLiteral("window"));
    EXPECT_EQ(PatchCenter::kLRMagentaAdjustL(), QStringLiteral("LuminanceAdjustmentMagenta"))
        << "a key without a translation falls back to its English text";
}

TEST_F(PresetKeysTest, KeysAreLookedUpUnderTheirClass)
{
    EXPECT_EQ(CheckerWindow::kLRCyanAdjustS(), QStringLiteral("SaturationAdjustmentAqua"));
    EXPECT_EQ(PatchCenter::kLRCyanAdjustS(), QStringLiteral("SaturationAdjustmentAqua"));
    EXPECT_EQ(PatchCenter::kLRRedAdjustL(), CheckerWindow::kLRRedAdjustL());
}

} // namespace
