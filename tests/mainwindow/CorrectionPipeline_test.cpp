// The main window's correction run: the pipeline over sampling, reference
// values, tone linearisation and corrections, and the correction step itself
// over the window's chart records.
#include "support/WindowSandbox.h"

#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "platform/PlainMessageBox.h"

#include <QCheckBox>
#include <QComboBox>

#include <map>
#include <vector>

namespace {

class CorrectionPipelineTest : public WindowSandbox
{
protected:
    void SetUp() override
    {
        WindowSandbox::SetUp();
        SetPlainMessageHandler([this](const QString& text) { plainMessages.push_back(text); });
        checker = std::make_unique<CheckerWindow>(app);
        app.window = checker.get();
        app.fSatMode = 1;    // Colorimetric: every saturation correction 5
        app.fPresetType = 0; // Lightroom: Lab L* is the lightness measure
    }

    void TearDown() override
    {
        SetPlainMessageHandler(nullptr);
        app.window = nullptr;
        checker.reset();
        WindowSandbox::TearDown();
    }

    CheckerWindow& Window() { return *checker; }

    // A reference file of 48 identical patches at L* 50.
    void WriteMeasurements()
    {
        const QString path = root.filePath(QStringLiteral("measurements.txt"));
        QByteArray text;
        for (int i = 0; i < 48; ++i)
            text += "50,0,0\n";
        WriteFile(path, text);
        app.fMeasurementFilePath = Globals::AbsolutePathRS(path);
    }

    // Photo L* of every record, as a sampling would have left it.
    void SetPhotoLightness(float L)
    {
        for (auto& square : Window().fCheckerSquares)
            square->fPhotoLabColor.L = L;
        for (auto& square : Window().fCheckerSquares24)
            square->fPhotoLabColor.L = L;
    }

    // Every record's reference at L* 50 (raw) and 30 (normalised), HSL equal
    // to the photo's so that only the lightness differs.
    void SetReferences()
    {
        auto set = [](CheckerSquare& square) {
            square.fRawMeasuredLabColor = LabColor(50.0f, 0.0f, 0.0f);
            square.fMeasuredLabColor = LabColor(30.0f, 0.0f, 0.0f);
            square.fRawMeasuredHSLColor = square.fPhotoHSLColor;
            square.fMeasuredHSLColor = square.fPhotoHSLColor;
        };
        for (auto& square : Window().fCheckerSquares)
            set(*square);
        for (auto& square : Window().fCheckerSquares24)
            set(*square);
    }

    void SetEveryCorrection(qint64 value)
    {
        CorrectionValues values;
        values.fill(value);
        Window().AssignCorrections(values);
    }

    void SelectEntry(int entry)
    {
        const QSignalBlocker blocker(Window().PatchCentersPopup());
        Window().PatchCentersPopup()->setCurrentIndex(entry);
    }

    void ExpectEveryCorrection(qint64 expected)
    {
        EXPECT_EQ(EveryCorrection(Window()), std::vector<qint64>(24, expected));
    }

    QStringList plainMessages;
    // A window whose pipeline does the whole work.
    std::unique_ptr<CheckerWindow> checker;
};

TEST_F(CorrectionPipelineTest, PhotoAveragesCannotBeCorrectedAndLeaveAZeroSet)
{
    SetEveryCorrection(7);
    SelectEntry(0);
    EXPECT_FALSE(Window().DoColorThingsToImage(true));
    ASSERT_EQ(plainMessages.size(), 1);
    EXPECT_EQ(plainMessages[0], QStringLiteral("Can't do color things from image patch centers; select either raw "
                                               "measured or stretched measured."));
    ExpectEveryCorrection(0);
}

TEST_F(CorrectionPipelineTest, TheMarkerEntryPicksRawOrNormalisedReferences)
{
    // Photo L* 40 against raw 50 (10 darker) or normalised 30 (10 lighter).
    SetPhotoLightness(40.0f);
    SetReferences();
    struct Case
    {
        int entry;
        qint64 redL;
    };
    for (const Case& c : {Case{1, 10}, Case{2, -10}}) {
        SCOPED_TRACE(c.entry);
        SelectEntry(c.entry);
        EXPECT_FALSE(Window().DoColorThingsToImage(true));
        EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetRedAdjustL), c.redL);
        EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetRedAdjustS), 5);
    }
    EXPECT_TRUE(plainMessages.isEmpty());
}

TEST_F(CorrectionPipelineTest, PhocusOutputMeasuresHslLightness)
{
    SetPhotoLightness(40.0f);
    SetReferences();
    SelectEntry(1);
    app.fPresetType = 2;
    Window().DoColorThingsToImage(true);
    EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetRedAdjustL), 0) << "HSL lightness is equal, only Lab L* differs";
    app.fPresetType = 1;
    Window().DoColorThingsToImage(true);
    EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetRedAdjustL), 10);
}

TEST_F(CorrectionPipelineTest, AMissingRecordThrowsAndLeavesNoOldCorrections)
{
    SetEveryCorrection(7);
    SelectEntry(1);
    Window().fCheckerSquares[29].reset();
    EXPECT_THROW(Window().DoColorThingsToImage(true), OutOfBoundsException);
    ExpectEveryCorrection(0);
}

TEST_F(CorrectionPipelineTest, LinearisationWithoutAPreviewChangesNothing)
{
    EXPECT_FALSE(Window().DoLinearizeImage(true));
    EXPECT_FALSE(Window().fLinearized);
    EXPECT_FALSE(Window().DoLinearizeImage(false));
    EXPECT_FALSE(Window().fLinearized);
}

TEST_F(CorrectionPipelineTest, AMissingGreyRecordStopsTheLinearisationWithAnError)
{
    Window().fPrintPreviewPicture = Photo();
    Window().fAdjustedPicture = Photo();
    Window().fCheckerSquares[44].reset();
    EXPECT_THROW(Window().DoLinearizeImage(true), OutOfBoundsException);
    EXPECT_FALSE(Window().fLinearized);
}

TEST_F(CorrectionPipelineTest, TheLinearisationPreferenceChoosesTheSteps)
{
    WriteMeasurements();
    struct Case
    {
        qint64 linMode;
        bool linearised;
        bool corrected;
    };
    const Case cases[] = {{1, false, true}, {0, true, false}, {2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.linMode);
        app.fLinMode = c.linMode;
        SetPhotoLightness(40.0f); // no photo open: the records keep these
        SetEveryCorrection(7);
        Window().DoEverythingToImage();
        EXPECT_EQ(Window().PatchCentersPopup()->currentIndex(), 1);
        EXPECT_EQ(Window().LinearizeBox()->isChecked(), c.linearised);
        EXPECT_EQ(Window().ColorThingsBox()->isChecked(), c.corrected);
        // 10 L* darker than the file's 50: 10 for the regular ranges; the
        // orange estimate damps -10 to -2.5, truncated -2.
        EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetRedAdjustL), c.corrected ? 10 : 7);
        EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetOrangeAdjustL), c.corrected ? 2 : 7);
        EXPECT_EQ(CorrectionOf(Window(), &CheckerWindow::GetBlueAdjustS), c.corrected ? 5 : 7);
    }
    EXPECT_TRUE(plainMessages.isEmpty());
}

TEST_F(CorrectionPipelineTest, EachRangesHueAndSaturationReachItsOwnSetting)
{
    // One chart with a different hue and saturation error in every colour
    // range: a range whose values land in another range's slot, field or
    // preset key shows. Lightness and the orange patches are left true, so
    // every lightness correction is 0 and orange keeps only the style's bias.
    struct RangeError
    {
        const char* range;           // the editors' name
        std::vector<int> patches48;  // the range's patches on the 48-patch chart
        std::vector<int> patches24;  // and on the 24-patch chart
        float hueError;
        float saturationError;
    };
    const RangeError errors[] = {
        {"Red", {29, 0}, {13}, 1.0f, -1.0f},      {"Green", {37, 16}, {17}, 2.0f, -2.0f},
        {"Blue", {45, 32}, {21}, 3.0f, -3.0f},    {"Aqua", {7, 24}, {3}, 4.0f, -4.0f},
        {"Magenta", {13, 40}, {5}, 5.0f, -5.0f},  {"Yellow", {21, 8}, {9}, 6.0f, -6.0f},
        {"Purple", {30, 15}, {14, 7}, 7.0f, -7.0f},
    };
    // The photo's hue too high by d asks for a hue correction of -d; its
    // saturation too low by d for +d on top of the Colorimetric style's 5.
    const std::map<QString, qint64> expected = {
        {"HueAdjustmentRed", -1},       {"SaturationAdjustmentRed", 6},      {"LuminanceAdjustmentRed", 0},
        {"HueAdjustmentOrange", 0},     {"SaturationAdjustmentOrange", 5},   {"LuminanceAdjustmentOrange", 0},
        {"HueAdjustmentYellow", -6},    {"SaturationAdjustmentYellow", 11},  {"LuminanceAdjustmentYellow", 0},
        {"HueAdjustmentGreen", -2},     {"SaturationAdjustmentGreen", 7},    {"LuminanceAdjustmentGreen", 0},
        {"HueAdjustmentAqua", -4},      {"SaturationAdjustmentAqua", 9},     {"LuminanceAdjustmentAqua", 0},
        {"HueAdjustmentBlue", -3},      {"SaturationAdjustmentBlue", 8},     {"LuminanceAdjustmentBlue", 0},
        {"HueAdjustmentPurple", -7},    {"SaturationAdjustmentPurple", 12},  {"LuminanceAdjustmentPurple", 0},
        {"HueAdjustmentMagenta", -5},   {"SaturationAdjustmentMagenta", 10}, {"LuminanceAdjustmentMagenta", 0},
    };
    for (const bool use24Patches : {false, true}) {
        SCOPED_TRACE(use24Patches ? "24 patches" : "48 patches");
        const auto setTrue = [](CheckerSquare& square) {
            square.fPhotoLabColor = LabColor(50.0f, 0.0f, 0.0f);
            square.fRawMeasuredLabColor = square.fPhotoLabColor;
            square.fPhotoHSLColor = HSLColor(100.0f, 50.0f, 50.0f);
            square.fRawMeasuredHSLColor = square.fPhotoHSLColor;
        };
        for (auto& square : Window().fCheckerSquares)
            setTrue(*square);
        for (auto& square : Window().fCheckerSquares24)
            setTrue(*square);
        for (const RangeError& e : errors) {
            for (int patch : use24Patches ? e.patches24 : e.patches48) {
                CheckerSquare& square = use24Patches ? *Window().fCheckerSquares24[std::size_t(patch)]
                                                     : *Window().fCheckerSquares[std::size_t(patch)];
                square.fPhotoHSLColor = HSLColor(100.0f + e.hueError, 50.0f + e.saturationError, 50.0f);
            }
        }
        Window().fUse24Patches = use24Patches;
        SelectEntry(1);
        Window().DoColorThingsToImage(true);

        std::map<QString, qint64> corrections;
        using Getter = void (CheckerWindow::*)(QString&, qint64&) const;
        const Getter getters[] = {
#define KT_TEST_GETTER(Range, Letter, English) &CheckerWindow::Get##Range##Adjust##Letter,
            KT_CORRECTIONS(KT_TEST_GETTER)
#undef KT_TEST_GETTER
        };
        for (const Getter getter : getters) {
            QString key;
            qint64 value = 0;
            (Window().*getter)(key, value);
            corrections[key] = value;
        }
        EXPECT_EQ(corrections, expected);
    }
    EXPECT_TRUE(plainMessages.isEmpty());
}

} // namespace
