// Opening the averaging window: its look, the two file lists and the ways out
// that write nothing.
#include "AveragingSandbox.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>

namespace {

using namespace PresetLineAveraging;

class AverageDialogTest : public AveragingSandbox
{
};

TEST_F(AverageDialogTest, OpensOnThePresetsOfItsKind)
{
    const struct
    {
        qint64 kind;
        const char* title;
    } cases[] = {
        {kLightroom, "Combine Lightroom Presets"},
        {kCameraRaw, "Combine ACR Presets"},
        {kPhocus, "Combine Phocus Presets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        WritePreset(c.kind, QStringLiteral("Alpha"), 1);
        WritePreset(c.kind, QStringLiteral("Beta"), 2);
        auto window = Open(c.kind);
        EXPECT_EQ(window->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isModal());
        EXPECT_FALSE(window->DidCancel());
        EXPECT_EQ(window->Extension(), ExtensionOf(c.kind));
        EXPECT_EQ(window->Folder1(), Folder(c.kind));

        const QStringList rows{QStringLiteral("Alpha"), QStringLiteral("Beta")};
        EXPECT_EQ(Rows(window->File1Popup()), rows);
        EXPECT_EQ(Rows(window->File2Popup()), rows);
        EXPECT_EQ(window->File1Popup()->currentIndex(), 0);
        // The popups start on different rows, 0 and 1, so the first choice is Alpha with Beta
        // rather than one preset with itself. The stored indexes below must agree with what the
        // popups show.
        EXPECT_EQ(window->File2Popup()->currentIndex(), 1);
        EXPECT_EQ(window->File1Index(), 0);
        EXPECT_EQ(window->File2Index(), 1);
        EXPECT_EQ(window->NumFile1DataFiles(), 2);
        EXPECT_EQ(window->NumFile2DataFiles(), 2);
        ASSERT_EQ(window->File1List().size(), 2u);
        EXPECT_EQ(window->File1List()[1].fFolderItem.absoluteFilePath(), PathIn(c.kind, "Beta" + ExtensionOf(c.kind)));

        EXPECT_TRUE(window->OKButton()->isEnabled());
        EXPECT_TRUE(window->File1Popup()->isEnabled());
        EXPECT_TRUE(window->File2Popup()->isEnabled());
        EXPECT_TRUE(window->CancelButton()->isEnabled());
    }
    EXPECT_EQ(app.fBeeps, 0);
}

TEST_F(AverageDialogTest, ControlsStandWhereTheLayoutPutsThem)
{
    auto window = Open(kLightroom);
    EXPECT_EQ(window->size(), QSize(528, 266));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window cannot be resized";
    EXPECT_FALSE(window->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    // The rows follow the order in which the window creates its controls, not their places:
    // OKButton at the bottom comes before File1Popup. The loop below compares by index, so a new
    // control needs its row at the matching place.
    const struct
    {
        QWidget* control;
        const char* name;
        QRect geometry;
    } controls[] = {
        {window->AlertCanvas(), "AlertCanvas", {35, 31, 64, 87}},
        {window->File1Text(), "File1Text", {130, 35, 369, 41}},
        {window->OKButton(), "OKButton", {349, 216, 99, 22}},
        {window->CancelButton(), "CancelButton", {226, 216, 99, 22}},
        {window->File1Popup(), "File1Popup", {130, 79, 369, 20}},
        {window->File2Text(), "File2Text", {130, 116, 369, 41}},
        {window->File2Popup(), "File2Popup", {130, 161, 369, 20}},
    };
    // Only direct children are taken, which leaves out the widgets a popup makes for itself.
    // Unnamed children are removed next, since one of them would shift every later index against
    // the table.
    QList<QWidget*> created = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    created.removeIf([](QWidget* w) { return w->objectName().isEmpty(); });
    ASSERT_EQ(created.size(), std::size(controls));
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        SCOPED_TRACE(controls[i].name);
        EXPECT_EQ(created[qsizetype(i)], controls[i].control) << "creation order";
        EXPECT_EQ(controls[i].control->objectName(), QString::fromLatin1(controls[i].name));
        EXPECT_EQ(controls[i].control->geometry(), controls[i].geometry);
    }

    EXPECT_EQ(window->File1Text()->text(),
              QStringLiteral("Please select the first file to average from the popup below:"));
    EXPECT_EQ(window->File2Text()->text(),
              QStringLiteral("Please select the second file to average from the popup below:"));
    EXPECT_EQ(window->File1Text()->textFormat(), Qt::PlainText);
    EXPECT_FALSE(window->File2Text()->isEnabled());
    EXPECT_EQ(window->OKButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(window->CancelButton()->text(), QStringLiteral("Cancel"));
    // Qt makes a push button in a dialog auto-default unless told otherwise. Both flags must be
    // off for Qt's own dialog keys to leave these two buttons alone.
    for (QPushButton* button : {window->OKButton(), window->CancelButton()}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_FALSE(window->AlertCanvas()->pixmap().isNull());
}

TEST_F(AverageDialogTest, ListsOnlyFilesOfTheKindsExtensionAndLength)
{
    WritePreset(kLightroom, QStringLiteral("Good"), 1);
    // The extension is matched without regard to case, and a name that starts with a dot is listed
    // too, though on Linux QDir leaves such files out unless asked for them.
    WriteFile(PathIn(kLightroom, "Shouting.LRTEMPLATE"), PresetFixtures::Preset(kLightroom, 2));
    WriteFile(PathIn(kLightroom, ".hidden.lrtemplate"), PresetFixtures::Preset(kLightroom, 3));
    // One line too many, as a preset with another tone curve has.
    WriteFile(PathIn(kLightroom, "Long.lrtemplate"), PresetFixtures::Preset(kLightroom, 4) + "\n");
    WriteFile(PathIn(kLightroom, "Short.lrtemplate"),
              PresetFixtures::Joined(PresetFixtures::Lines(PresetFixtures::Preset(kLightroom, 4)).mid(1)));
    WriteFile(PathIn(kLightroom, "Empty.lrtemplate"), QByteArray());
    // The extension is the only thing wrong with these two: the first has another one, and the
    // second is the bare word with no dot before it.
    WriteFile(PathIn(kLightroom, "Other.xmp"), PresetFixtures::Preset(kLightroom, 5));
    WriteFile(PathIn(kLightroom, "lrtemplate"), PresetFixtures::Preset(kLightroom, 5));
    ASSERT_TRUE(QDir().mkpath(PathIn(kLightroom, "Folder.lrtemplate")));
    // The right number of lines, but far larger than any preset.
    QList<QByteArray> huge = PresetFixtures::Lines(PresetFixtures::Preset(kLightroom, 6));
    // The blanks go on the end of the first line, so the line count stays right and only a limit
    // on size can keep the file out.
    huge[0] += QByteArray(1024 * 1024, ' ');
    WriteFile(PathIn(kLightroom, "Huge.lrtemplate"), PresetFixtures::Joined(huge));

    auto window = Open(kLightroom);
    const QStringList rows{QStringLiteral(".hidden"), QStringLiteral("Good"), QStringLiteral("Shouting")};
    EXPECT_EQ(Rows(window->File1Popup()), rows);
    EXPECT_EQ(Rows(window->File2Popup()), rows);
    EXPECT_TRUE(window->OKButton()->isEnabled());
}

TEST_F(AverageDialogTest, EachRowsRecordHoldsTheFileTheRowNames)
{
    // The rows are sorted without regard to case, so a record list kept in
    // another order, or one left over from an earlier fill, would pair a row
    // with another preset's file.
    WritePreset(kLightroom, QStringLiteral("beta"), 1);
    WritePreset(kLightroom, QStringLiteral("Alpha"), 2);
    WritePreset(kLightroom, QStringLiteral("Gamma"), 3);
    auto window = Open(kLightroom);
    // A failed ASSERT_EQ returns from the lambda alone. It keeps the loop from indexing past a
    // short list, but the test goes on after the call.
    const auto expectRowsMatchRecords = [&](QComboBox* popup, const std::vector<XMPPopupItem>& list) {
        ASSERT_EQ(qsizetype(list.size()), popup->count());
        for (int row = 0; row < popup->count(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(list[std::size_t(row)].fFolderItem.absoluteFilePath(),
                      PathIn(kLightroom, popup->itemText(row) + ExtensionOf(kLightroom)));
        }
    };
    // By character code the order would be Alpha, Gamma, beta, as capitals sort before small
    // letters; without regard to case, beta comes second.
    EXPECT_EQ(Rows(window->File1Popup()),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("Gamma")}));
    expectRowsMatchRecords(window->File1Popup(), window->File1List());
    expectRowsMatchRecords(window->File2Popup(), window->File2List());

    // A new fill replaces every record.
    ASSERT_TRUE(QFile::remove(PathIn(kLightroom, QStringLiteral("Alpha") + ExtensionOf(kLightroom))));
    // The call is handed stale values on purpose: five empty records and a choice of row 3. With
    // Alpha gone two files remain, so the list must shrink from 5 to 2, the count rise from 0 to 2
    // and the index go back to 0.
    std::vector<XMPPopupItem> list(5);
    qint64 count = 0;
    qint64 index = 3;
    EXPECT_EQ(window->DoBuildFilesPopup(ExtensionOf(kLightroom), Folder(kLightroom),
                                        PresetLineAveraging::LineCount(kLightroom), window->File1Popup(), list,
                                        count, index),
              2);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(Rows(window->File1Popup()), (QStringList{QStringLiteral("beta"), QStringLiteral("Gamma")}));
    // The popup was filled together with the local list, so it is matched against that one and not
    // against File1List.
    expectRowsMatchRecords(window->File1Popup(), list);
}

TEST_F(AverageDialogTest, AnUpperCaseExtensionIsAdmittedAndCutFromTheRow)
{
    WriteFile(PathIn(kCameraRaw, "Old.XMP"), PresetFixtures::Preset(kCameraRaw, 1));
    WriteFile(PathIn(kCameraRaw, "New.xmp"), PresetFixtures::Preset(kCameraRaw, 2));
    auto window = Open(kCameraRaw);
    EXPECT_EQ(Rows(window->File1Popup()), (QStringList{QStringLiteral("New"), QStringLiteral("Old")}));
}

// An average needs two files, so a single preset is shown but leaves OK and both popups off, just
// as none does. The placeholder row is not a file: NumFile1DataFiles stays 0 while the popup has
// one row.
TEST_F(AverageDialogTest, FewerThanTwoPresetsLeaveOnlyCancel)
{
    const struct
    {
        int presets;
        QStringList rows;
    } cases[] = {
        {0, {QStringLiteral("-- No Data Files --")}},
        {1, {QStringLiteral("Only")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presets << " presets");
        // Each round starts from a folder emptied of the round before. It is made again because a
        // missing folder beeps, and this test expects no beep at all.
        QDir(Folder(kPhocus)).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(Folder(kPhocus)));
        // The folder is not empty even in the round without presets: a file that is no preset must
        // be neither listed nor counted.
        WriteFile(PathIn(kPhocus, "NotAPreset.xml"), "<plist/>\n");
        if (c.presets == 1)
            WritePreset(kPhocus, QStringLiteral("Only"), 1);

        auto window = Open(kPhocus);
        EXPECT_EQ(Rows(window->File1Popup()), c.rows);
        EXPECT_EQ(Rows(window->File2Popup()), c.rows);
        EXPECT_EQ(window->NumFile1DataFiles(), c.presets);
        EXPECT_FALSE(window->OKButton()->isEnabled());
        EXPECT_FALSE(window->File1Popup()->isEnabled());
        EXPECT_FALSE(window->File2Popup()->isEnabled());
        EXPECT_TRUE(window->CancelButton()->isEnabled());
        EXPECT_TRUE(window->isVisible());
    }
    EXPECT_EQ(app.fBeeps, 0) << "an empty folder is no error";
}

TEST_F(AverageDialogTest, AMissingFolderBeepsAndLeavesOnlyCancel)
{
    const QString missing[] = {
        Globals::AbsolutePathRS(root.filePath(QStringLiteral("nowhere"))) + QStringLiteral(":"),
        QString(),
        QStringLiteral("not a colon path"),
        // A file where the folder should be.
        Globals::AbsolutePathRS(root.filePath(QStringLiteral("plain.txt"))),
    };
    WriteFile(root.filePath(QStringLiteral("plain.txt")), "x\n");
    int beeps = 0;
    for (const QString& path : missing) {
        SCOPED_TRACE(path.toStdString());
        app.fACRFilePath = path;
        auto window = Open(kCameraRaw);
        // app outlives the loop's windows, so the counter adds up: the first window must leave it
        // at 1 and the fourth at 4, one beep each.
        EXPECT_EQ(app.fBeeps, ++beeps);
        EXPECT_EQ(Rows(window->File1Popup()), QStringList{QStringLiteral("????")});
        EXPECT_EQ(Rows(window->File2Popup()), QStringList{QStringLiteral("????")});
        EXPECT_FALSE(window->OKButton()->isEnabled());
        EXPECT_FALSE(window->File1Popup()->isEnabled());
        EXPECT_FALSE(window->File2Popup()->isEnabled());
        EXPECT_TRUE(window->CancelButton()->isEnabled());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Combine ACR Presets"));
    }
}

TEST_F(AverageDialogTest, ChoosingRowsChangesTheChoices)
{
    for (const char* name : {"A", "B", "C"})
        WritePreset(kLightroom, QString::fromLatin1(name), 1);
    auto window = Open(kLightroom);
    ChooseRow(window->File1Popup(), 2);
    ChooseRow(window->File2Popup(), 2);
    EXPECT_EQ(window->File1Index(), 2);
    EXPECT_EQ(window->File2Index(), 2) << "both may name the same file";
    // Moving the second choice from 2 to 0 must leave the first at 2: the popups list the same
    // files but keep separate choices.
    ChooseRow(window->File2Popup(), 0);
    EXPECT_EQ(window->File2Index(), 0);
    EXPECT_EQ(window->File1Index(), 2);
}

TEST_F(AverageDialogTest, CancelEscapeAndACloseWriteNothing)
{
    WritePreset(kLightroom, QStringLiteral("A"), 1);
    WritePreset(kLightroom, QStringLiteral("B"), 2);
    const QStringList before = FilesIn(kLightroom);

    {
        auto window = Open(kLightroom);
        window->CancelButton()->click();
        EXPECT_TRUE(window->DidCancel());
        EXPECT_FALSE(window->isVisible());
    }
    {
        // The window has no cancel button for Escape to push.
        auto window = Open(kLightroom);
        QTest::keyClick(window.get(), Qt::Key_Escape);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->DidCancel());
        // A close forced by the window manager is Cancel.
        QCloseEvent close;
        // sendEvent hands the event straight to the window's close handler. QWidget::close, which
        // hides a window once the event is accepted, is not involved, so the handler itself has to
        // hide the window and record the cancel.
        QCoreApplication::sendEvent(window.get(), &close);
        EXPECT_TRUE(window->DidCancel());
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_EQ(FilesIn(kLightroom), before);
}

TEST_F(AverageDialogTest, TheModalRunEndsWhenAButtonHidesTheWindow)
{
    WritePreset(kCameraRaw, QStringLiteral("A"), 1);
    WritePreset(kCameraRaw, QStringLiteral("B"), 2);
    auto window = Open(kCameraRaw);
    // The answer is queued first because ShowModal returns only when the run is over; the click in
    // it hides the window and so ends the run.
    ModalAnswers::Push([](QDialog* d) { qobject_cast<AverageDialog*>(d)->CancelButton()->click(); });
    window->ShowModal();
    EXPECT_TRUE(window->DidCancel());
    window->close();
    // Closing empties the popups.
    EXPECT_EQ(window->File1Popup()->count(), 0);
    // Clearing a QComboBox moves its current row to -1 and signals the change; the stored choice
    // must not follow it and so stays at 0.
    EXPECT_EQ(window->File1Index(), 0) << "emptying the popups chooses nothing";
}

// The two presets are there so that only the unknown kind can keep OK off. A missing folder of a
// known kind still gets its title, but an unknown kind leaves the title empty.
TEST_F(AverageDialogTest, AKindOutsideTheThreeLeavesOnlyCancel)
{
    WritePreset(kLightroom, QStringLiteral("A"), 1);
    WritePreset(kLightroom, QStringLiteral("B"), 2);
    auto window = Open(3);
    EXPECT_EQ(app.fBeeps, 1);
    EXPECT_TRUE(window->windowTitle().isEmpty());
    EXPECT_FALSE(window->OKButton()->isEnabled());
    EXPECT_EQ(Rows(window->File1Popup()), QStringList{QStringLiteral("????")});
}

TEST_F(AverageDialogTest, NoModalRunOnceTheApplicationIsQuitting)
{
    // A queued answer stands for the user: a run that starts takes it and
    // cancels. Once the quit is under way no run may start, so the answer
    // stays queued and the window reports no choice.
    auto window = Open(kLightroom);
    bool ran = false;
    ModalAnswers::Push([&ran](QDialog* d) {
        ran = true;
        qobject_cast<AverageDialog*>(d)->CancelButton()->click();
    });
    // Set only after Open, so the window itself opens as usual and only the modal run is refused.
    app.fQuitting = true;
    window->ShowModal();
    EXPECT_FALSE(ran);
    EXPECT_EQ(ModalAnswers::Pending(), 1);
    EXPECT_FALSE(window->DidCancel());
    app.fQuitting = false;
    // Nothing new is pushed: this run takes the answer left over from the refused one, which
    // brings Pending from 1 to 0.
    window->ShowModal();
    EXPECT_TRUE(ran) << "the same window runs once the application is not quitting";
    EXPECT_EQ(ModalAnswers::Pending(), 0);
    EXPECT_TRUE(window->DidCancel());
}

} // namespace
