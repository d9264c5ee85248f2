// The main window's opening: the drop prompt and title for each chart, the
// output and mode from the preferences, the chart records and their
// markers, the working-space profiles.
#include "support/WindowSandbox.h"

#include "mainwindow/PatchCenter.h"

#include <set>

namespace {

using OpeningTest = WindowSandbox;

// This is the part of the prompt that does not depend on the chart. The expected text adds three
// line breaks and the variant line to it.
const QString kPromptLines = QStringLiteral(
    "Use Lightroom: \"Edit in KorvelTarnix\u2122\";\n\nthe File:Open command;\n\nor use Drag-and-Drop\n\n"
    "to import a KorvelTarnix\u2122 target photo into this Preview area.");

TEST_F(OpeningTest, TheDropPromptAndTheTitleNameTheChartInUse)
{
    const struct
    {
        bool is24;
        bool is48;
        const char* variantLine;
        const char* titleEnd;
    } cases[] = {
        {true, false, "(24 Patch KorvelTarnix)", " (24)"},
        {false, true, "(48 Patch KorvelTarnix)", " (48)"},
        {false, false, "(48 Patch Korvel Tarnix Velvra)", " (Velvra 48)"},
        // The 24-patch flag wins when a damaged setting holds both.
        {true, true, "(24 Patch KorvelTarnix)", " (24)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variantLine);
        app.fIs24PatchVersion = c.is24;
        app.fIs48PatchVersion = c.is48;
        // The third flag is derived from the other two, so it is set just in the case where both
        // are clear. With both set it stays off, and the expected texts are those of the 24-patch
        // chart.
        app.fIs48MiniVersion = !c.is24 && !c.is48;
        CheckerWindow& w = Open();
        EXPECT_EQ(w.PathText()->text(), kPromptLines + QStringLiteral("\n\n\n") + QString::fromUtf8(c.variantLine));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("KorvelTarnix 1.6") + QString::fromUtf8(c.titleEnd));
        // Rebuilding the title gives the same text.
        w.DoUpdateTitle();
        // A rebuild has to start from the bare program name. If it appended to the current title
        // instead, the suffix would show twice, as in " (24) (24)".
        w.DoMovedEvent();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("KorvelTarnix 1.6") + QString::fromUtf8(c.titleEnd));
    }
}

TEST_F(OpeningTest, TheInstructionsAreReformatted)
{
    CheckerWindow& w = Open();
    // The comparison covers the whole text, including the bullet signs and the blank line between
    // the items, so a changed line break fails the test as well as a changed word.
    EXPECT_EQ(w.InstructionsText1()->text(),
              QStringLiteral("\u2022 Your Target image has been loaded.\n\n"
                             "\u2022 The Target samples should be near the center of each patch.\n\n"
                             "\u2022 To align: click and drag markers."));
}

TEST_F(OpeningTest, TheOutputComesFromThePreferencesAndIsWrittenBack)
{
    // The values 0, 1 and 2 select their own button and stay as they are. Anything else ends at
    // the last button, and the setting is corrected to match: 7 and -1 both become 2.
    const struct
    {
        qint64 stored;
        const char* selected;
        qint64 after;
    } cases[] = {
        {0, "LRPresetButton", 0},
        {1, "ACRPresetButton", 1},
        {2, "PhocusPresetButton", 2},
        {7, "PhocusPresetButton", 2},
        {-1, "PhocusPresetButton", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The stored preferences are dropped before each opening. Otherwise a write from the
        // previous pass could satisfy the check for written preferences further down.
        ForgetStoredPreferences();
        app.fPresetType = c.stored;
        CountingCheckerWindow& w = Open();
        // The loop visits the three buttons and compares each state with the name expected for the
        // case, so it also fails when a second button is checked.
        for (QRadioButton* b : {w.LRPresetButton(), w.ACRPresetButton(), w.PhocusPresetButton()})
            EXPECT_EQ(b->isChecked(), b->objectName() == QString::fromLatin1(c.selected)) << b->objectName().toStdString();
        EXPECT_EQ(app.fPresetType, c.after);
        // This has to hold before the stored value is read back, so a failure here ends the test
        // instead of comparing a value that was not written.
        ASSERT_TRUE(PreferencesWritten());
        EXPECT_EQ(StoredPreferences().fPresetType, c.after);
        EXPECT_EQ(w.pipelineRuns, 0) << "no photo is open";
    }
}

TEST_F(OpeningTest, TheModeComesFromThePreferencesWithoutRunningThePipeline)
{
    // An unknown mode falls back to the first row, unlike an unknown output, which falls to the
    // last button. So 9 and -3 both give row 0, and the setting is set to 0 too.
    const struct
    {
        qint64 stored;
        int row;
        qint64 after;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {9, 0, 0}, {-3, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        app.fSatMode = c.stored;
        CountingCheckerWindow& w = Open();
        EXPECT_EQ(w.ModePopup()->currentIndex(), c.row);
        EXPECT_EQ(app.fSatMode, c.after);
        // Selecting the row while the window opens must not count as a choice by the user, which
        // is why the counter has to stay at zero even for rows 1 and 2.
        EXPECT_EQ(w.pipelineRuns, 0);
    }
}

TEST_F(OpeningTest, ChartRecordsEachHaveAMarkerOfTheirOwn)
{
    CheckerWindow& w = Open();
    ASSERT_EQ(w.fCheckerSquares.size(), 48u);
    ASSERT_EQ(w.fCheckerSquares24.size(), 24u);
    // A set drops duplicates, so two records that share a marker make it smaller. The expected
    // size of 72 is 48 + 24, reached when no marker is used twice, within a list or across the
    // two.
    std::set<PatchRectangle*> markers;
    for (size_t k = 0; k < 48; ++k) {
        const CheckerSquare& record = *w.fCheckerSquares[k];
        EXPECT_EQ(record.GetIndex(), qint64(k));
        EXPECT_FALSE(record.IsBorderOrnament());
        ASSERT_NE(record.fRectangle, nullptr);
        // The record holds its marker through the base type. The cast gives null unless the object
        // really is a PatchCenter, and the null check before it keeps the two failures apart.
        EXPECT_NE(qobject_cast<PatchCenter*>(record.fRectangle.data()), nullptr);
        markers.insert(record.fRectangle.data());
    }
    for (size_t j = 0; j < 24; ++j) {
        const CheckerSquare& record = *w.fCheckerSquares24[j];
        EXPECT_EQ(record.GetIndex(), qint64(j));
        markers.insert(record.fRectangle.data());
    }
    EXPECT_EQ(markers.size(), 72u);
    // The markers start hidden and without a size. Their parent is the content widget, so Qt
    // deletes them together with it.
    for (PatchRectangle* marker : markers) {
        EXPECT_FALSE(marker->Visible());
        EXPECT_EQ(marker->geometry(), QRect(0, 0, 0, 0));
        EXPECT_EQ(marker->parentWidget(), w.Content());
    }

    // The array: the design member and the 72 markers, all with index 0.
    const auto members = w.Content()->findChildren<PatchCenter*>(QStringLiteral("PatchCenter"));
    // The search goes by object name and type through the whole widget tree below the content. It
    // finds the 72 markers of the records and one more that comes with the design.
    EXPECT_EQ(members.size(), 73);
    for (const PatchCenter* member : members)
        EXPECT_EQ(member->Index(), 0);
    // Since the members share index 0, the index alone cannot tell them apart. Asking for 0 must
    // give the design member and not a record's marker, and asking for 1 gives null.
    PatchRectangle* design = w.PatchCenter(0);
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(markers.count(design), 0u) << "the design member belongs to no record";
    EXPECT_EQ(design->geometry(), QRect(125, 625, 13, 13));
    EXPECT_FALSE(design->Visible());
    EXPECT_EQ(w.PatchCenter(1), nullptr);
}

TEST_F(OpeningTest, StateAfterTheOpening)
{
    CheckerWindow& w = Open();
    // The index counts from zero, so 2 is the third row, whose text is 5x5. Checking both catches
    // a list whose rows were reordered.
    EXPECT_EQ(w.SampleSizeIndex(), 2);
    EXPECT_EQ(w.SampleSizePopup()->currentText(), QStringLiteral("5x5"));
    EXPECT_FALSE(w.IsShowingMagnifier());
    EXPECT_FALSE(w.MagnifierKeyDown());
    EXPECT_EQ(w.PictureToDraw(), nullptr);
    EXPECT_FALSE(w.HasPreviewPicture());
    EXPECT_FALSE(w.fLinearized);
    EXPECT_EQ(w.fGridOffsetX, 0);
    EXPECT_EQ(w.fGridOffsetY, 0);
    EXPECT_EQ(w.fGridFrameWidth, 0);
    EXPECT_EQ(w.fGridFrameHeight, 0);
    EXPECT_FALSE(w.fIs24Patches);
    EXPECT_FALSE(w.fUse24Patches);
    EXPECT_FALSE(w.Has48Patches());
    EXPECT_EQ(w.fFlipped24Code, 0);
    EXPECT_EQ(w.fFlipped48Code, 0);
    EXPECT_EQ(w.fBaseCanvasWidth, 570);
    EXPECT_EQ(w.fBaseCanvasHeight, 422);
    EXPECT_FALSE(w.ControlsMoved());
    EXPECT_FALSE(app.fShowTooltips);
    // Both values are one less than the 48 records, which makes them the last valid index and not
    // a count. A loop that uses them as its end has to include them.
    EXPECT_EQ(w.GetNumGridElementsM1(), 47);
    EXPECT_EQ(w.GetNumPatchCentersM1(), 47);
    EXPECT_EQ(w.WorkingSpaceProfileFiles().adobeRGB, QDir(defsFolder).filePath(QStringLiteral("Adobe RGB (1998).icc")));
    EXPECT_EQ(w.WorkingSpaceProfileFiles().proPhotoRGB, QDir(defsFolder).filePath(QStringLiteral("ProPhotoRGB.icc")));
    EXPECT_EQ(w.WorkingSpaceProfileFiles().sRGB, QDir(defsFolder).filePath(QStringLiteral("sRGB IEC61966-2.1.icc")));
    EXPECT_EQ(w.LabIDProfileFile(), QDir(defsFolder).filePath(QStringLiteral("Lab.icc")));
    EXPECT_FALSE(w.CurrentDisplayProfile().IsNull()) << "a screen without ICC data counts as sRGB";
}

TEST_F(OpeningTest, TestControlsKeepTheirDesignPlaces)
{
    const struct
    {
        bool testControls;
        QPoint instructions, loadLabs, labFile;
    } cases[] = {
        {false, {1021, 188}, {1021, 402}, {1021, 434}},
        {true, {999, 173}, {1021, 657}, {1021, 81}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testControls);
        // The flag is set before the window opens because the positions are read straight
        // afterwards, with no other call between. In this table it moves the three controls: the
        // load button, for one, goes from y 402 to y 657.
        app.fShowTestControls = c.testControls;
        CheckerWindow& w = Open();
        EXPECT_EQ(w.InstructionsText1()->pos(), c.instructions);
        EXPECT_EQ(w.LoadLabsButton()->pos(), c.loadLabs);
        EXPECT_EQ(w.LabFileText()->pos(), c.labFile);
    }
}

TEST_F(OpeningTest, MissingRequiredProfilesAreReportedAndTheQuitRequested)
{
    const struct
    {
        std::vector<const char*> removed;
        // The messages follow the order in which the profiles are checked, not the order of
        // removal. The last case removes Lab.icc first and still expects the Adobe RGB message
        // first.
        QStringList messages;
    } cases[] = {
        {{"Adobe RGB (1998).icc"}, {"Adobe RGB (1998).icc is missing. Please reinstall the software and try again."}},
        {{"Lab.icc"}, {"Lab.icc is missing. Please reinstall the software and try again."}},
        {{"Lab.icc", "Adobe RGB (1998).icc"},
         {"Adobe RGB (1998).icc is missing. Please reinstall the software and try again.",
          "Lab.icc is missing. Please reinstall the software and try again."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.messages.join(" / ").toStdString());
        // Both files are put back in every pass, since the pass before removed at least one.
        // Without this the second case would find Adobe RGB missing as well and get two messages
        // instead of one.
        for (const char* name : {"Adobe RGB (1998).icc", "Lab.icc"})
            WriteFile(QDir(defsFolder).filePath(QString::fromUtf8(name)), "profile");
        for (const char* name : c.removed)
            ASSERT_TRUE(QFile::remove(QDir(defsFolder).filePath(QString::fromUtf8(name))));
        // The flags, the counter and the message list outlive a pass, so they are reset here.
        // Otherwise the second case would pass its flag checks on leftovers and count the quit
        // request of the first.
        app.fQuitting = false;
        app.failedQuit = false;
        quitRequests = 0;
        messages.clear();
        // One answer is lined up for each expected alert, before the opening that raises them.
        for (qsizetype i = 0; i < c.messages.size(); ++i)
            AnswerNextAlertWithOk();
        CheckerWindow& w = Open();
        EXPECT_EQ(messages, c.messages);
        // Each missing profile makes its own quit request. Two missing files give two, which shows
        // that the first one does not stop the check of the second.
        EXPECT_EQ(quitRequests, c.messages.size());
        EXPECT_TRUE(app.fQuitting);
        EXPECT_TRUE(app.failedQuit) << "the run ends as a failure";
        // The opening still completes; the window is never shown.
        EXPECT_EQ(w.fCheckerSquares.size(), 48u);
        EXPECT_EQ(w.fCheckerSquares24.size(), 24u);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(OpeningTest, OptionalProfilesMayBeMissing)
{
    ASSERT_TRUE(QFile::remove(QDir(defsFolder).filePath(QStringLiteral("ProPhotoRGB.icc"))));
    ASSERT_TRUE(QFile::remove(QDir(defsFolder).filePath(QStringLiteral("sRGB IEC61966-2.1.icc"))));
    CheckerWindow& w = Open();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(quitRequests, 0);
    // The path is filled in although the file was removed above. Code that uses it therefore
    // cannot take a filled path as proof that the file exists.
    EXPECT_EQ(w.WorkingSpaceProfileFiles().proPhotoRGB, QDir(defsFolder).filePath(QStringLiteral("ProPhotoRGB.icc")));
    EXPECT_TRUE(w.isVisible());
}

TEST_F(OpeningTest, ALinkToAProfileCounts)
{
    const QString real = root.filePath(QStringLiteral("real Lab.icc"));
    WriteFile(real, "profile");
    const QString lab = QDir(defsFolder).filePath(QStringLiteral("Lab.icc"));
    // The plain file has to go first, because QFile::link does not replace an existing file of
    // that name.
    ASSERT_TRUE(QFile::remove(lab));
    // The first argument is the existing file and the second is the link to create. The profile
    // itself then lies outside the folder and is reached through the link.
    ASSERT_TRUE(QFile::link(real, lab));
    Open();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(OpeningTest, NoWorkingSpacesFolderMeansBothProfilesAreMissing)
{
    app.fWorkingSpacesFolder.clear();
    // Two answers are needed, one for each of the two required profiles. The optional ones raise
    // no alert here either, so the count stays at two.
    AnswerNextAlertWithOk();
    AnswerNextAlertWithOk();
    CheckerWindow& w = Open();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(quitRequests, 2);
    // Without a folder no path is built. The Adobe RGB entry then tests as false, while the Lab
    // profile is reported as an empty string, so the two need different checks.
    EXPECT_FALSE(w.WorkingSpaceProfileFiles().adobeRGB);
    EXPECT_TRUE(w.LabIDProfileFile().isEmpty());
}

} // namespace
