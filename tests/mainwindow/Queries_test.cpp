// The main window's small queries: the photo's name, the magnifier switch,
// the picture to draw, and the switches of all markers.
#include "support/WindowSandbox.h"

#include "dialogs/FileChooser.h"
#include "foundation/Exceptions.h"

namespace {

using QueriesTest = WindowSandbox;

TEST_F(QueriesTest, ThePreviewNameLosesAThreeOrFourLetterExtension)
{
    // Just the last extension goes, so my.chart.tif keeps its first dot. Two or five letters after
    // the dot are too few or too many, and the name stays whole. The very short .ab is an
    // exception: it comes out empty, while target.ab is kept.
    const struct
    {
        const char* name;
        const char* expected;
    } cases[] = {
        {"target.jpg", "target"},   {"target.jpeg", "target"}, {"target.TIF", "target"},
        {"target.tiff", "target"},  {"my.chart.tif", "my.chart"}, {".jpg", ""},
        {"target.ab", "target.ab"}, {"target.heics", "target.heics"}, {"target", "target"},
        {"", ""},                   {".ab", ""},               {"ab", "ab"},
        {"f\u00e9te.jpg", "f\u00e9te"},
    };
    CheckerWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The names are UTF-8 in the source, where the accented letter takes two bytes. After the
        // conversion it is one character, so the length is counted in characters.
        w.fPrintPreviewPictureName = QString::fromUtf8(c.name);
        EXPECT_EQ(w.GetPreviewPictureName(), QString::fromUtf8(c.expected));
    }
}

TEST_F(QueriesTest, ShowMagnifierLeavesTheGridSizeWhileTheKeyIsHeld)
{
    const struct
    {
        bool show;
        bool keyHeld;
        // Hiding the magnifier takes the size controls away just when the key is up. While it is
        // held they stay, and the sampler still goes.
        bool sizeControlsShown; // starting from all four shown
        bool samplerShown;
    } cases[] = {
        {false, true, true, false},
        {false, false, false, false},
        {true, true, true, true},
        {true, false, true, true},
    };
    CheckerWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.show << c.keyHeld);
        // Releasing the key and then showing the magnifier gives every case the same start,
        // whatever the one before left behind. The key is pressed after that, so the start itself
        // is not affected by it.
        w.Event_KeyUp(QStringLiteral("a"));
        w.ShowMagnifier(true);
        if (c.keyHeld)
            w.Event_KeyDown(QStringLiteral("a"));
        ASSERT_EQ(w.MagnifierKeyDown(), c.keyHeld);
        w.ShowMagnifier(c.show);
        EXPECT_EQ(w.IsShowingMagnifier(), c.show);
        // The second call checks that asking does not change the answer.
        EXPECT_EQ(w.IsShowingMagnifier(), c.show);
        // isHidden reports the widget's own state, whereas isVisible would also depend on whether
        // its parents are on screen.
        EXPECT_EQ(!w.SampleSizeText()->isHidden(), c.sizeControlsShown);
        EXPECT_EQ(!w.SampleSizePopup()->isHidden(), c.sizeControlsShown);
        EXPECT_EQ(!w.CursorCanvas()->isHidden(), c.samplerShown);
        EXPECT_EQ(!w.AverageText()->isHidden(), c.samplerShown);
    }
}

TEST_F(QueriesTest, PictureToDrawFollowsTheDisplayChoice)
{
    CheckerWindow& w = Open();
    EXPECT_EQ(w.PictureToDraw(), nullptr);
    EXPECT_FALSE(w.HasPreviewPicture());
    w.fPrintPreviewPicture = Photo();
    EXPECT_TRUE(w.HasPreviewPicture());
    EXPECT_EQ(w.PictureToDraw(), &w.fPrintPreviewPicture);
    w.PictureSwitch()->setCurrentIndex(1);
    // The choice is followed strictly: with no adjusted picture the result is null, even though a
    // preview picture is there to fall back on. Callers have to handle null.
    EXPECT_EQ(w.PictureToDraw(), nullptr) << "no adjusted picture yet";
    w.fAdjustedPicture = Photo(10, 10);
    EXPECT_EQ(w.PictureToDraw(), &w.fAdjustedPicture);
}

TEST_F(QueriesTest, AllPatchesOfTheActiveSetShowAndHide)
{
    for (const bool use24 : {false, true}) {
        SCOPED_TRACE(use24);
        CheckerWindow& w = Open();
        // The flag picks the set that is shown and hidden, so it has to be set before the call.
        w.fIs24Patches = use24;
        w.ShowAllPatches();
        auto& active = use24 ? w.fCheckerSquares24 : w.fCheckerSquares;
        auto& other = use24 ? w.fCheckerSquares : w.fCheckerSquares24;
        for (auto& record : active)
            EXPECT_TRUE(record->fRectangle->Visible());
        for (auto& record : other)
            EXPECT_FALSE(record->fRectangle->Visible());
        w.HideAllPatches();
        for (auto& record : active)
            EXPECT_FALSE(record->fRectangle->Visible());
    }
}

TEST_F(QueriesTest, ChartRecordsOutsideTheSetsAreRefused)
{
    CheckerWindow& w = Open();
    EXPECT_EQ(w.CheckerSquareAt(47).GetIndex(), 47);
    EXPECT_EQ(w.CheckerSquare24At(23).GetIndex(), 23);
    // Indexes count from zero, so 47 is the last of 48 records and 48 is the first one refused.
    EXPECT_THROW(w.CheckerSquareAt(48), OutOfBoundsException);
    EXPECT_THROW(w.CheckerSquareAt(-1), OutOfBoundsException);
    EXPECT_THROW(w.CheckerSquare24At(24), OutOfBoundsException);
    EXPECT_THROW(w.SetPatchCentersPopupListIndex(3), OutOfBoundsException);
}

TEST_F(QueriesTest, SelectingAMarkerRowRunsItsHandlerEvenWhenAlreadySelected)
{
    CheckerWindow& w = Open();
    w.SetShowCentersBoxValue(true);
    // The flag is cleared so that the handler has something visible to do. A Qt list does not
    // report a change when its current row is selected again, so setting row 0 must run the
    // handler by itself.
    w.fGridShown = false;
    w.SetPatchCentersPopupListIndex(0);
    EXPECT_EQ(w.PatchCentersPopupListIndex(), 0);
    EXPECT_TRUE(w.fGridShown);
    w.SetPatchCentersPopupListIndex(1);
    EXPECT_EQ(w.PatchCentersPopupListIndex(), 1);
}

TEST_F(QueriesTest, ATextFileIsChosenWithTheOpenDialogFlagAround)
{
    CheckerWindow& w = Open();
    // The answer is set in advance, so that no real dialog has to open.
    FileChooser::SetNextOpenFile(QStringLiteral("/tmp/labs.txt"));
    EXPECT_EQ(w.ChooseTextFile(), QStringLiteral("/tmp/labs.txt"));
    EXPECT_FALSE(app.fIsDoingOpenDialog);
    // The brackets make the filter accept either case for each letter, so LABS.TXT is offered as
    // well as labs.txt.
    EXPECT_TRUE(FileChooser::LastOpenFileRequest().nameFilter.contains(QStringLiteral("[tT][xX][tT]")));
    FileChooser::Clear();
}

TEST_F(QueriesTest, APreviewWhoseProfileCannotBeUsedIsLeftAsItIs)
{
    CheckerWindow& w = Open();
    for (const QByteArray& data : {QByteArray(), QByteArray("not a profile")}) {
        QImage picture = Photo(8, 8);
        // QImage shares its pixels until one copy is written to, so this copy keeps the old
        // content even if the call changes the picture.
        const QImage before = picture;
        w.DoMakeSamplingPictureInPlace(picture, data);
        EXPECT_EQ(picture, before);
    }
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace
