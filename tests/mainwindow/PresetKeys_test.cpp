// The 24 corrections as the preset writers read them: each getter hands out
// its field with the Lightroom and Camera Raw setting name as its key.
#include "WindowSandbox.h"

#include "mainwindow/PatchCenter.h"

namespace {

using PresetKeysTest = WindowSandbox;

using Getter = void (CheckerWindow::*)(QString&, qint64&) const;

struct GetterCase
{
    Getter getter;
    qint64 CheckerWindow::*field;
    const char* key;
};

const GetterCase kGetters[] = {
    {&CheckerWindow::GetRedAdjustH, &CheckerWindow::fRedAdjustH, "HueAdjustmentRed"},
    {&CheckerWindow::GetRedAdjustS, &CheckerWindow::fRedAdjustS, "SaturationAdjustmentRed"},
    {&CheckerWindow::GetRedAdjustL, &CheckerWindow::fRedAdjustL, "LuminanceAdjustmentRed"},
    {&CheckerWindow::GetOrangeAdjustH, &CheckerWindow::fOrangeAdjustH, "HueAdjustmentOrange"},
    {&CheckerWindow::GetOrangeAdjustS, &CheckerWindow::fOrangeAdjustS, "SaturationAdjustmentOrange"},
    {&CheckerWindow::GetOrangeAdjustL, &CheckerWindow::fOrangeAdjustL, "LuminanceAdjustmentOrange"},
    {&CheckerWindow::GetYellowAdjustH, &CheckerWindow::fYellowAdjustH, "HueAdjustmentYellow"},
    {&CheckerWindow::GetYellowAdjustS, &CheckerWindow::fYellowAdjustS, "SaturationAdjustmentYellow"},
    {&CheckerWindow::GetYellowAdjustL, &CheckerWindow::fYellowAdjustL, "LuminanceAdjustmentYellow"},
    {&CheckerWindow::GetGreenAdjustH, &CheckerWindow::fGreenAdjustH, "HueAdjustmentGreen"},
    {&CheckerWindow::GetGreenAdjustS, &CheckerWindow::fGreenAdjustS, "SaturationAdjustmentGreen"},
    {&CheckerWindow::GetGreenAdjustL, &CheckerWindow::fGreenAdjustL, "LuminanceAdjustmentGreen"},
    {&CheckerWindow::GetCyanAdjustH, &CheckerWindow::fCyanAdjustH, "HueAdjustmentAqua"},
    {&CheckerWindow::GetCyanAdjustS, &CheckerWindow::fCyanAdjustS, "SaturationAdjustmentAqua"},
    {&CheckerWindow::GetCyanAdjustL, &CheckerWindow::fCyanAdjustL, "LuminanceAdjustmentAqua"},
    {&CheckerWindow::GetBlueAdjustH, &CheckerWindow::fBlueAdjustH, "HueAdjustmentBlue"},
    {&CheckerWindow::GetBlueAdjustS, &CheckerWindow::fBlueAdjustS, "SaturationAdjustmentBlue"},
    {&CheckerWindow::GetBlueAdjustL, &CheckerWindow::fBlueAdjustL, "LuminanceAdjustmentBlue"},
    {&CheckerWindow::GetPurpleAdjustH, &CheckerWindow::fPurpleAdjustH, "HueAdjustmentPurple"},
    {&CheckerWindow::GetPurpleAdjustS, &CheckerWindow::fPurpleAdjustS, "SaturationAdjustmentPurple"},
    {&CheckerWindow::GetPurpleAdjustL, &CheckerWindow::fPurpleAdjustL, "LuminanceAdjustmentPurple"},
    {&CheckerWindow::GetMagentaAdjustH, &CheckerWindow::fMagentaAdjustH, "HueAdjustmentMagenta"},
    {&CheckerWindow::GetMagentaAdjustS, &CheckerWindow::fMagentaAdjustS, "SaturationAdjustmentMagenta"},
    {&CheckerWindow::GetMagentaAdjustL, &CheckerWindow::fMagentaAdjustL, "LuminanceAdjustmentMagenta"},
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

TEST_F(PresetKeysTest, KeysAreLookedUpUnderTheirClass)
{
    EXPECT_EQ(CheckerWindow::kLRCyanAdjustS(), QStringLiteral("SaturationAdjustmentAqua"));
    EXPECT_EQ(PatchCenter::kLRCyanAdjustS(), QStringLiteral("SaturationAdjustmentAqua"));
    EXPECT_EQ(PatchCenter::kLRRedAdjustL(), CheckerWindow::kLRRedAdjustL());
}

} // namespace
