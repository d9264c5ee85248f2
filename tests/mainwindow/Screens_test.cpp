// The start and finish screens and the information column beside the
// preview.
#include "support/WindowSandbox.h"

#include "foundation/Globals.h"

namespace {

using ScreensTest = WindowSandbox;

// What the photo opening does before it shows the start screen.
void PlaceColumn(CheckerWindow& w)
{
    // The top is the save button's bottom edge plus a gap of 8, and the left is the marker's right
    // edge. Both are read from the live widgets, so the tests that expect 573 and 769 rest on a
    // bottom edge of 565 and a marker that ends at 769.
    w.MoveTestControlsTo(w.SaveCalibrationButton()->y() + w.SaveCalibrationButton()->height() + 8,
                         w.RightEdgeMarker()->x() + w.RightEdgeMarker()->width(), true);
}

// Fills the three application fields that the finish screen turns into text. Nothing is written to
// disk, and the call has to come before DoFinishScreen(), which reads them.
void SavedAs(MainWindowServices& app, const QString& file, const QString& name, qint64 presetType)
{
    app.fPresetFile = file;
    app.fPresetFileName = name;
    app.fPresetType = presetType;
}

TEST_F(ScreensTest, TheColumnLinesUpWithThePreviewsRightEdge)
{
    CheckerWindow& w = Open();
    PlaceColumn(w);
    // With stacking on, the four readouts start at the given top and follow in steps of 26: 573,
    // 599, 625, 651. The texts beside the check boxes stand 24 to the right of their boxes (769 +
    // 24 = 793), and the picture switch is indented by 8 (777).
    const struct
    {
        QWidget* control;
        QPoint pos;
    } cases[] = {
        {w.RGBColorText(), {769, 573}},   {w.LabColorText(), {769, 599}},   {w.HSLColorText(), {769, 625}},
        {w.PositionText(), {769, 651}},   {w.TagText(), {769, 272}},        {w.LinearizeBox(), {769, 712}},
        {w.LinearizeText(), {793, 712}},  {w.ColorThingsBox(), {769, 730}}, {w.ColorThingsText(), {793, 730}},
        {w.ShowCentersBox(), {769, 1031}}, {w.ShowCentersText(), {793, 1031}},
        {w.PatchCentersPopup(), {769, 1056}}, {w.InstructionsText1(), {769, 188}},
        {w.LoadLabsButton(), {769, 402}}, {w.LabFileText(), {769, 434}},   {w.PictureSwitch(), {777, 898}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.control->pos(), c.pos) << c.control->objectName().toStdString();

    // Again with the same arguments: nothing moves.
    PlaceColumn(w);
    // Positions that were added to the current ones, not worked out afresh, would drift on this
    // second pass.
    for (const auto& c : cases)
        EXPECT_EQ(c.control->pos(), c.pos) << c.control->objectName().toStdString();
}

TEST_F(ScreensTest, WithoutStackingOnlyLeftEdgesChange)
{
    CheckerWindow& w = Open();
    // With the last argument false, the top of 10 shows up in none of these positions; only the
    // left edge of 300 is taken over. The switch keeps its indent of 8, giving 308. Unstacked, the
    // position readout stands above the RGB one (173 against 197), while stacking puts it last.
    w.MoveTestControlsTo(10, 300, false);
    EXPECT_EQ(w.RGBColorText()->pos(), QPoint(300, 197));
    EXPECT_EQ(w.PositionText()->pos(), QPoint(300, 173));
    EXPECT_EQ(w.PictureSwitch()->pos(), QPoint(308, 898));
}

TEST_F(ScreensTest, ATallerReadoutPushesTheOnesBelowDown)
{
    CheckerWindow& w = Open();
    // Each readout starts 6 below the bottom of the one before it, so the heights count. The Lab
    // text at 126 is now 35 high, which puts the HSL text at 126 + 35 + 6 = 167, and the position
    // text follows at the usual step of 26, at 193.
    w.LabColorText()->resize(w.LabColorText()->width(), 35);
    w.MoveTestControlsTo(100, 769, true);
    EXPECT_EQ(w.RGBColorText()->y(), 100);
    EXPECT_EQ(w.LabColorText()->y(), 126);
    EXPECT_EQ(w.HSLColorText()->y(), 167);
    EXPECT_EQ(w.PositionText()->y(), 193);
}

TEST_F(ScreensTest, TheFirstStartScreenShiftsTheOutputColumnOnce)
{
    CheckerWindow& w = Open();
    PlaceColumn(w);
    w.DoStartScreen();
    // The preset texts keep the same offset of 24 from their buttons as the check box texts do,
    // while the mode popup stands 60 to the right of its label and one pixel lower.
    const struct
    {
        QWidget* control;
        QPoint pos;
    } cases[] = {
        {w.ModeText(), {769, 419}},          {w.ModePopup(), {829, 420}},
        {w.LRPresetButton(), {769, 459}},    {w.LRPresetText(), {793, 459}},
        {w.ACRPresetButton(), {769, 484}},   {w.ACRPresetText(), {793, 484}},
        {w.PhocusPresetButton(), {769, 509}}, {w.PhocusPresetText(), {793, 509}},
        {w.SaveCalibrationButton(), {769, 545}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.control->pos(), c.pos) << c.control->objectName().toStdString();
        // isHidden() asks about the widget's own state, so it gives a useful answer even when the
        // window around it has not been put on screen; isVisible() would need every parent to be
        // shown as well.
        EXPECT_FALSE(c.control->isHidden()) << c.control->objectName().toStdString();
    }
    // Reports that the output column has been shifted. The same two calls follow again below, and
    // the table must still hold, so the shift must not be added a second time.
    EXPECT_TRUE(w.ControlsMoved());

    // A second photo, or a return from the finish screen, moves nothing more.
    PlaceColumn(w);
    w.DoStartScreen();
    for (const auto& c : cases)
        EXPECT_EQ(c.control->pos(), c.pos) << c.control->objectName().toStdString();
}

TEST_F(ScreensTest, TheStartScreenShowsThePreviewGroupAndTicksTheMarkers)
{
    CheckerWindow& w = Open();
    PlaceColumn(w);
    w.DoStartScreen();
    // The box and the field describe the same thing, so the start screen has to bring both to true
    // together.
    EXPECT_TRUE(w.ShowCentersBox()->isChecked());
    EXPECT_TRUE(w.fGridShown);
    // The element type is spelled out so that pointers to different widget classes can stand in
    // one list, each converted to its QWidget base.
    for (QWidget* shown : std::initializer_list<QWidget*>{w.OurCanvas(), w.InstructionsText1(), w.HandleTop(),
                                                          w.HandleLeft(), w.HandleRight(), w.HandleBottom(),
                                                          w.PathText2()})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    for (QWidget* hidden : std::initializer_list<QWidget*>{w.CheckMarkCanvas(), w.CalibrationSavedText2(),
                                                           w.CalibrationSavedText3(), w.BuildAnotherButton()})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_EQ(w.PageTitle()->text(), QStringLiteral("Camera Utility"));
    EXPECT_EQ(w.PrintTargetTexta()->text(), QStringLiteral("Use the Camera Utility to Calibrate Your Camera"));
}

TEST_F(ScreensTest, ATickedMarkerBoxIsLeftAlone)
{
    CheckerWindow& w = Open();
    PlaceColumn(w);
    // The box is ticked before the field is cleared. In the other order, anything the tick does to
    // fGridShown would hide what the start screen does.
    w.SetShowCentersBoxValue(true);
    // Hiding the markers behind the box's back shows whether its handler runs again.
    w.fGridShown = false;
    w.DoStartScreen();
    EXPECT_FALSE(w.fGridShown);
}

TEST_F(ScreensTest, TheFinishScreenNamesTheCalibrationAndWhereItWent)
{
    CheckerWindow& w = Open();
    PlaceColumn(w);
    w.DoStartScreen();
    // Nothing creates this file or its folder. The finish screen works from the fields alone, so
    // the test covers its words and layout, not the saving.
    const QString file = root.filePath(QStringLiteral("Presets/My Camera.lrtemplate"));
    SavedAs(app, file, QStringLiteral("My Camera"), 0);
    w.DoFinishScreen();

    EXPECT_EQ(w.PageTitle()->text(), QStringLiteral("Process Complete"));
    EXPECT_EQ(w.PrintTargetTexta()->text(), QStringLiteral("Your calibration has been created and saved."));
    // The name is in quotes, an empty line separates it from the path, and the path keeps its
    // slashes and is not turned into the colon form.
    EXPECT_EQ(w.CalibrationSavedText2()->text(), QStringLiteral("Your calibration \"My Camera\" has been saved to\n\n") + file)
        << "the path as a shell or file manager takes it";
    EXPECT_EQ(w.CalibrationSavedText3()->text(),
              QStringLiteral("After you quit KorvelTarnix, you must relaunch Lightroom to use your new calibration."));
    EXPECT_EQ(w.CheckMarkCanvas()->pos(), QPoint(194, 186));
    EXPECT_EQ(w.CalibrationSavedText2()->pos(), QPoint(311, 201));
    EXPECT_EQ(w.CalibrationSavedText3()->pos(), QPoint(190, 311));
    for (QWidget* shown : std::initializer_list<QWidget*>{w.CheckMarkCanvas(), w.CalibrationSavedText2(),
                                                          w.CalibrationSavedText3(), w.BuildAnotherButton()})
        EXPECT_FALSE(shown->isHidden()) << shown->objectName().toStdString();
    // These are the controls of the start screen, including the whole output column; one left out
    // of the finish screen's hiding would stay on top of the finish texts.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             w.OurCanvas(), w.InstructionsText1(), w.ModeText(), w.ModePopup(), w.LRPresetButton(),
             w.LRPresetText(), w.ACRPresetButton(), w.ACRPresetText(), w.PhocusPresetButton(),
             w.PhocusPresetText(), w.SaveCalibrationButton(), w.HandleTop(), w.HandleLeft(), w.HandleRight(),
             w.HandleBottom(), w.PathText2()})
        EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
    EXPECT_FALSE(w.ShowCentersBox()->isChecked());
    EXPECT_FALSE(w.fGridShown);
}

TEST_F(ScreensTest, TheRelaunchNoteNamesTheEditorOfTheOutput)
{
    const struct
    {
        qint64 presetType;
        const char* editor;
    } cases[] = {{0, "Lightroom"}, {1, "Camera RAW"}, {2, "Phocus"}};
    // Open() destroys the window of the turn before, so the reference has to be fetched anew each
    // time. The finish screen is reached here without a start screen first; the preset type alone
    // picks the editor's name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editor);
        CheckerWindow& w = Open();
        SavedAs(app, root.filePath(QStringLiteral("p")), QStringLiteral("p"), c.presetType);
        w.DoFinishScreen();
        EXPECT_EQ(w.CalibrationSavedText3()->text(), QStringLiteral("After you quit KorvelTarnix, you must relaunch ") +
                                                         QString::fromLatin1(c.editor) +
                                                         QStringLiteral(" to use your new calibration."));
    }
}

TEST_F(ScreensTest, FinishStartFinishKeepsThePlaces)
{
    CheckerWindow& w = Open();
    PlaceColumn(w);
    SavedAs(app, root.filePath(QStringLiteral("p")), QStringLiteral("p"), 0);
    w.DoStartScreen();
    w.DoFinishScreen();
    w.DoStartScreen();
    w.DoFinishScreen();
    // The same places as after a single finish screen, so a round trip through the start screen
    // adds no offset.
    EXPECT_EQ(w.CheckMarkCanvas()->pos(), QPoint(194, 186));
    EXPECT_EQ(w.CalibrationSavedText2()->pos(), QPoint(311, 201));
    EXPECT_EQ(w.CalibrationSavedText3()->pos(), QPoint(190, 311));
}

// The top handle stands for all four: its state decides whether the group is shown or hidden. Code
// that changes one handle alone leaves the group out of step, as HandleLeft() shows in both halves
// here.
TEST_F(ScreensTest, HandlesFollowTheTopHandle)
{
    CheckerWindow& w = Open();
    // The top handle shown alone: the start screen takes the four as shown.
    w.HandleTop()->show();
    w.DoStartScreen();
    EXPECT_TRUE(w.HandleLeft()->isHidden());
    // The top handle hidden alone: the finish screen takes the four as hidden.
    w.HandleLeft()->show();
    w.HandleTop()->hide();
    SavedAs(app, root.filePath(QStringLiteral("p")), QStringLiteral("p"), 0);
    w.DoFinishScreen();
    EXPECT_FALSE(w.HandleLeft()->isHidden());
}

} // namespace
