// The main workflow from end to end: open a chart photo, and Save Calibration
// writes a preset into the editor's folder.
#include "support/AppSandbox.h"
#include "dialogs/FileChooser.h"
#include "dialogs/TextPromptWindowModal.h"
#include "dialogs/YesOrNoDialog.h"
#include "support/FileSizeLimit.h"
#include "support/Files.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <map>

namespace {

// Gives each test a started application and a photo to open. The tests queue their answers first
// and then start a save, because the dialogs appear while that call is still running.
class WorkflowTest : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        StartUp();

        // A photo of a chart: coloured patches on a dark card.
        photo = root.filePath(QStringLiteral("chart.png"));
        QImage picture(1200, 800, QImage::Format_RGB32);
        picture.fill(qRgb(30, 30, 30));
        // Patches of 120 by 110 pixels are set 142 and 122 apart, which leaves dark gaps of 22 and
        // 12 between them. The last one ends at 1154 by 760, inside the 1200 by 800 picture, and
        // all colour values stay within 0 to 255.
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 8; ++column)
                for (int y = 0; y < 110; ++y)
                    for (int x = 0; x < 120; ++x)
                        picture.setPixel(40 + column * 142 + x, 40 + row * 122 + y,
                                         qRgb(40 + column * 25, 60 + row * 30, 200 - column * 20));
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its photo.
        ASSERT_TRUE(picture.save(photo));
    }

    // Queues the answer to the name prompt, so it must be called before the save starts. The name
    // is captured by copy because the handler runs later. If another dialog turns up, the
    // assertion leaves the handler before any button is pushed.
    void AnswerNextNameWith(const QString& name)
    {
        ModalAnswers::Push([name](QDialog* d) {
            auto* prompt = qobject_cast<TextPromptWindowModal*>(d);
            ASSERT_NE(prompt, nullptr);
            prompt->ProfileNameText()->setText(name);
            prompt->OKButton()->click();
        });
    }

    // A Camera Raw preset the user already has, holding "keep me".
    QString ExistingCameraRawPreset(const QString& name) const
    {
        const QString presets = DataFolder(QStringLiteral("Adobe/CameraRaw/Settings"));
        // EXPECT is used because ASSERT returns without a value and cannot be used in a function
        // that returns one.
        EXPECT_TRUE(QDir().mkpath(presets));
        const QString path = QDir(presets).filePath(name);
        TestFiles::Write(path, "keep me");
        return path;
    }

    // Only builds the path below the sandbox's data folder and creates nothing. An empty argument
    // gives the data folder itself.
    QString DataFolder(const QString& relative) const
    {
        return root.filePath(QStringLiteral("data/") + relative);
    }

    QString photo;
};

TEST_F(WorkflowTest, ALightroomPresetLandsInTheEditorsFolder)
{
    // With the folder already in place, the save has nothing to ask but the name.
    const QString presets = DataFolder(QStringLiteral("Adobe/Lightroom/Develop Presets/User Presets"));
    ASSERT_TRUE(QDir().mkpath(presets));
    ASSERT_TRUE(app.DoOpenImage(photo));
    EXPECT_TRUE(messages.isEmpty());

    AnswerNextNameWith(QStringLiteral("Studio \"Flash\""));
    // Goes through the button and not DoSavePreset, so the connection between the two is covered
    // as well.
    app.CheckerDialog()->SaveCalibrationButton()->click();

    // The file name keeps the quotes as typed; only the text inside the preset escapes them.
    QFile preset(QDir(presets).filePath(QStringLiteral("Studio \"Flash\".lrtemplate")));
    ASSERT_TRUE(preset.open(QIODevice::ReadOnly)) << "the preset was not written";
    const QString text = QString::fromUtf8(preset.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("HueAdjustmentRed")));
    EXPECT_TRUE(text.contains(QStringLiteral("LuminanceAdjustmentMagenta")));
    EXPECT_TRUE(text.contains(QStringLiteral("Studio \\\"Flash\\\""))) << "the name's quotes must be escaped";
    // The remembered name is the one typed, without the extension.
    EXPECT_EQ(app.fPresetFileName, QStringLiteral("Studio \"Flash\""));
    EXPECT_EQ(app.CheckerDialog()->PageTitle()->text(), QStringLiteral("Process Complete"));
}

TEST_F(WorkflowTest, TheFirstSaveOnANewAccountMakesTheDefaultFolder)
{
    // The kind decides both the folder and the extension, so each case expects its own pair.
    const struct
    {
        qint64 kind;
        const char* folder;
        const char* file;
    } cases[] = {
        {0, "Adobe/Lightroom/Develop Presets/User Presets", "First.lrtemplate"},
        {1, "Adobe/CameraRaw/Settings", "First.xmp"},
        {2, "Phocus/Settings/User defined/Color Corrections", "First.xml"},
    };
    ASSERT_TRUE(app.DoOpenImage(photo));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Clears what the round before has made, so each kind starts with no folder at all.
        QDir(DataFolder({})).removeRecursively();
        app.fPresetType = c.kind;
        // Only a name is queued: a default folder that is missing must be made without asking.
        AnswerNextNameWith(QStringLiteral("First"));
        EXPECT_TRUE(app.DoSavePreset()); // no question, no message
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(QFileInfo(QDir(DataFolder(QString::fromUtf8(c.folder))).filePath(QString::fromUtf8(c.file)))
                        .isFile());
    }
}

TEST_F(WorkflowTest, AMissingFolderTheUserChoseIsReportedAndNothingIsWritten)
{
    const QString chosen = root.filePath(QStringLiteral("external/Presets"));
    // Unlike a missing default folder, one that was chosen by the user is not made silently.
    app.fLRFilePath = Globals::AbsolutePathRS(chosen);
    ASSERT_TRUE(app.DoOpenImage(photo));
    // No name is queued, because the save has to stop at the missing folder before it asks for
    // one.
    AnswerNextAlertWithOk();
    EXPECT_FALSE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Folder \"")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("<Store presets with catalog> is unchecked.")));
    // Checks the topmost missing folder, so not even a part of the path may have been created.
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("external"))));
}

TEST_F(WorkflowTest, APhocusFolderIsCreatedOnRequestAndThePresetWritten)
{
    // A folder the user chose, with nothing of its path left: "Yes" makes
    // all of it.
    const QString folder = root.filePath(QStringLiteral("external/Phocus/Color Corrections"));
    app.fPhocusFilePath = Globals::AbsolutePathRS(folder);
    app.fPresetType = 2;
    ASSERT_TRUE(app.DoOpenImage(photo));
    // Queued ahead of the name because the folder question comes first. The handler stores the
    // question's text itself, so that it can be checked after the save.
    ModalAnswers::Push([this](QDialog* d) {
        auto* question = qobject_cast<YesOrNoDialog*>(d);
        ASSERT_NE(question, nullptr);
        messages.push_back(question->PromptText()->text());
        question->OKButton()->click(); // "Yes"
    });
    AnswerNextNameWith(QStringLiteral("Daylight"));
    EXPECT_TRUE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("Would you like to create the user presets folder at this location?")));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Daylight.xml"))));
}

TEST_F(WorkflowTest, ReplacingAnExistingPresetAsksFirst)
{
    const QString existing = ExistingCameraRawPreset(QStringLiteral("Tungsten.xmp"));
    app.fPresetType = 1;
    ASSERT_TRUE(app.DoOpenImage(photo));

    // Typed without an extension, yet it must collide with Tungsten.xmp, so the extension has to
    // be added before the check for an existing file.
    AnswerNextNameWith(QStringLiteral("Tungsten"));
    // This answer declines the replacement: the save returns false and the old bytes stay.
    AnswerNextAlert(messages, true);
    EXPECT_FALSE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("A file named \"Tungsten\" already exists")));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

TEST_F(WorkflowTest, ANameThatIsOnlyTheExtensionIsRefusedWithAMessage)
{
    const QString presets = DataFolder(QStringLiteral("Adobe/CameraRaw/Settings"));
    ASSERT_TRUE(QDir().mkpath(presets));
    app.fPresetType = 1;
    ASSERT_TRUE(app.DoOpenImage(photo));
    // Without its extension this name is empty, so nothing would be left to call the preset.
    AnswerNextNameWith(QStringLiteral(".xmp"));
    AnswerNextAlertWithOk();
    EXPECT_FALSE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("\".xmp\" cannot be used as the name of a preset. Please choose another name."));
    EXPECT_TRUE(QDir(presets).entryList(QDir::Files).isEmpty());
}

TEST_F(WorkflowTest, AQuitWhileTheReplaceQuestionIsOpenWritesNothing)
{
    const QString existing = ExistingCameraRawPreset(QStringLiteral("Tungsten.xmp"));
    app.fPresetType = 1;
    ASSERT_TRUE(app.DoOpenImage(photo));

    AnswerNextNameWith(QStringLiteral("Tungsten"));
    // The application is told to quit while the question is open; the box
    // then goes away with no button pressed, which reads as "go on".
    ModalAnswers::Push([this](QDialog* d) {
        // The quit has to come before the box is hidden, because the save carries on as soon as
        // the box is gone. It must then notice the quit and not take the missing answer as leave
        // to overwrite the file.
        app.DoQuit();
        d->hide();
    });
    EXPECT_FALSE(app.DoSavePreset());
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

TEST_F(WorkflowTest, TheTargetExportsOfferNumberedNamesAndWriteWhereChosen)
{
    ASSERT_TRUE(app.DoOpenImage(photo));
    const QString tiff = root.filePath(QStringLiteral("preview.tif"));
    FileChooser::SetNextSaveFile(tiff);
    app.DoSave();
    // Despite its name, the field holds the suggested file name here: the photo's base name, a
    // count and the new extension, so chart.png gives "chart 1.tif".
    EXPECT_EQ(FileChooser::LastSaveFileRequest().initialFolder, QStringLiteral("chart 1.tif"));
    QFile written(tiff);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // A TIFF file starts with one of these two marks, depending on its byte order. The length is
    // given explicitly because the mark contains a zero byte, which would otherwise cut the
    // literal short.
    const QByteArray header = written.read(4);
    EXPECT_TRUE(header == QByteArray("II*\0", 4) || header == QByteArray("MM\0*", 4));
    // The save before this one succeeded, so an unchanged "1" shows that success does not raise
    // this count either.
    FileChooser::SetNextSaveFile(QString()); // cancelled
    app.DoSave();
    EXPECT_EQ(FileChooser::LastSaveFileRequest().initialFolder, QStringLiteral("chart 1.tif"))
        << "the picture count never moves";

    const QString listing = root.filePath(QStringLiteral("values.txt"));
    // The listing has a count that moves only after a successful write. The requests below offer 1
    // after the cancel, 2 once a file has been written, and 2 again after the failed write.
    FileChooser::SetNextSaveFile(QString()); // cancelled: the count stays
    app.DoSaveRGBs();
    EXPECT_EQ(FileChooser::LastSaveFileRequest().initialFolder, QStringLiteral("RGB-Lab values 1.txt"));
    FileChooser::SetNextSaveFile(listing);
    app.DoSaveRGBs();
    EXPECT_EQ(FileChooser::LastSaveFileRequest().initialFolder, QStringLiteral("RGB-Lab values 1.txt"));
    QFile text(listing);
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(text.readAll()).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("**** RGB Colors ****"));
    EXPECT_EQ(lines.count(QStringLiteral("**** Lab Colors ****")), 1);
    // Six rows in the RGB part and six in the Lab part make 12. The pattern is anchored at both
    // ends, so a row heading must stand alone on its line.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Row [1-6]:$"))).size(), 12);

    // A listing that cannot be written is reported; the count stays.
    FileChooser::SetNextSaveFile(root.filePath(QStringLiteral("no such folder/values.txt")));
    AnswerNextAlertWithOk();
    app.DoSaveRGBs();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The listing could not be saved as \"")));
    EXPECT_EQ(FileChooser::LastSaveFileRequest().initialFolder, QStringLiteral("RGB-Lab values 2.txt"));
    FileChooser::SetNextSaveFile(QString());
    app.DoSaveRGBs();
    EXPECT_EQ(FileChooser::LastSaveFileRequest().initialFolder, QStringLiteral("RGB-Lab values 2.txt"));
    // The chooser's state is shared by the whole program, so it is cleared here to keep it from
    // reaching the next test.
    FileChooser::Clear();
}

} // namespace

namespace {

// A photo whose patches are the reference colours themselves: every patch
// centre of the preview is painted with its own reference colour, so the
// photo and the references agree and only the mode's saturation bias is
// left over.
class AgreeingPhotoTest : public WorkflowTest
{
protected:
    // Needs an opened photo, as the preview is null before that, and must run before
    // DoEverythingToImage for the painted colours to count. A failed assertion leaves only this
    // helper; the test itself goes on with the failure recorded.
    void PaintReferencesIntoPreview()
    {
        CheckerWindow& window = *app.CheckerDialog();
        // A reference, so the painting changes the window's own picture and not a copy.
        QImage& preview = window.fPrintPreviewPicture;
        ASSERT_FALSE(preview.isNull());
        // The squares' centres are given in window coordinates and the picture starts at the
        // canvas corner, so the canvas position is subtracted.
        const QPoint canvas = window.OurCanvas()->pos();
        for (const auto& square : window.fCheckerSquares) {
            QRgb colour = qRgb(0, 0, 0);
            ASSERT_TRUE(app.DoMatchLabToRGB(square->GetMeasuredLabColor(true), colour));
            const int cx = int(square->fXCenter) - canvas.x();
            const int cy = int(square->fYCenter) - canvas.y();
            // Paints 21 by 21 pixels around the centre instead of a single one, so that
            // neighbouring pixels agree too. Pixels beyond the edge of the preview are skipped.
            for (int y = cy - 10; y <= cy + 10; ++y)
                for (int x = cx - 10; x <= cx + 10; ++x)
                    if (preview.valid(x, y))
                        preview.setPixel(x, y, colour);
        }
    }

    // Collects the corrections under the names that their getters report, such as
    // "HueAdjustmentRed", so the tests can look them up by range.
    std::map<QString, qint64> Corrections() const
    {
        using Getter = void (CheckerWindow::*)(QString&, qint64&) const;
        // The KT_CORRECTIONS list expands to one member pointer per entry, so a correction added
        // to that list is read here without further change.
        const Getter getters[] = {
#define KT_TEST_GETTER(Range, Letter, English) &CheckerWindow::Get##Range##Adjust##Letter,
            KT_CORRECTIONS(KT_TEST_GETTER)
#undef KT_TEST_GETTER
        };
        std::map<QString, qint64> values;
        for (Getter getter : getters) {
            QString key;
            qint64 value = 0;
            (app.CheckerDialog()->*getter)(key, value);
            values[key] = value;
        }
        return values;
    }
};

TEST_F(AgreeingPhotoTest, OnlyTheModesSaturationBiasRemains)
{
    ASSERT_TRUE(app.DoOpenImage(photo));
    PaintReferencesIntoPreview();
    const QStringList ranges = {QStringLiteral("Red"),  QStringLiteral("Orange"), QStringLiteral("Yellow"),
                                QStringLiteral("Green"), QStringLiteral("Aqua"),  QStringLiteral("Blue"),
                                QStringLiteral("Purple"), QStringLiteral("Magenta")};
    // The saturation left over per mode, worked by hand from the rules: the
    // bias is added to a zero difference, its sign flipped, anything beyond
    // 15 halved (17 gives 16) and the result bounded to 20 (Blue: 10).
    const struct
    {
        // In mode 2 no value passes 15, so nothing is halved and the numbers are just the bias
        // with its sign flipped: a bias of 11 for Red gives -11, and -5 for Green gives 5. In mode
        // 0 the result 16 passes Blue's limit and becomes 10.
        qint64 mode;
        std::map<QString, qint64> saturation;
    } cases[] = {
        {0, {{"Red", 16}, {"Orange", 16}, {"Yellow", 16}, {"Green", 16}, {"Aqua", 16}, {"Blue", 10}, {"Purple", 16}, {"Magenta", 16}}},
        {1, {{"Red", 5}, {"Orange", 5}, {"Yellow", 5}, {"Green", 5}, {"Aqua", 5}, {"Blue", 5}, {"Purple", 5}, {"Magenta", 5}}},
        {2, {{"Red", -11}, {"Orange", -6}, {"Yellow", -1}, {"Green", 5}, {"Aqua", 5}, {"Blue", 5}, {"Purple", 5}, {"Magenta", 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        app.fSatMode = c.mode;
        // The kind of preset must make no difference to the corrections, so all three are held
        // against the same row of the table.
        for (qint64 output : {0, 1, 2}) {
            SCOPED_TRACE(output);
            app.fPresetType = output;
            // Called after both fields are set, so that the corrections read next belong to this
            // pair of mode and kind.
            app.CheckerDialog()->DoEverythingToImage();
            const std::map<QString, qint64> values = Corrections();
            for (const QString& range : ranges) {
                // at() throws for a name that is missing, so a correction that was never reported
                // cannot pass as 0.
                EXPECT_EQ(values.at(QStringLiteral("HueAdjustment") + range), 0) << range.toStdString();
                EXPECT_EQ(values.at(QStringLiteral("LuminanceAdjustment") + range), 0) << range.toStdString();
                EXPECT_EQ(values.at(QStringLiteral("SaturationAdjustment") + range), c.saturation.at(range))
                    << range.toStdString();
            }
        }
    }
}

TEST_F(AgreeingPhotoTest, EachKindOfPresetCarriesThePredictedValues)
{
    const QString lightroom = DataFolder(QStringLiteral("Adobe/Lightroom/Develop Presets/User Presets"));
    const QString cameraRaw = DataFolder(QStringLiteral("Adobe/CameraRaw/Settings"));
    const QString phocus = DataFolder(QStringLiteral("Phocus/Settings/User defined/Color Corrections"));
    for (const QString& folder : {lightroom, cameraRaw, phocus})
        ASSERT_TRUE(QDir().mkpath(folder));
    app.fSatMode = 1; // Colorimetric: every saturation 5
    ASSERT_TRUE(app.DoOpenImage(photo));
    PaintReferencesIntoPreview();

    // The corrections are worked out anew for each kind before it is saved. The name can stay the
    // same because each kind has its own folder and extension, so no question about replacing
    // comes up.
    app.fPresetType = 0;
    app.CheckerDialog()->DoEverythingToImage();
    AnswerNextNameWith(QStringLiteral("Agree"));
    ASSERT_TRUE(app.DoSavePreset());
    app.fPresetType = 1;
    app.CheckerDialog()->DoEverythingToImage();
    AnswerNextNameWith(QStringLiteral("Agree"));
    ASSERT_TRUE(app.DoSavePreset());
    app.fPresetType = 2;
    app.CheckerDialog()->DoEverythingToImage();
    AnswerNextNameWith(QStringLiteral("Agree"));
    ASSERT_TRUE(app.DoSavePreset());

    auto read = [](const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return QString::fromUtf8(file.readAll());
    };
    const QString lr = read(QDir(lightroom).filePath(QStringLiteral("Agree.lrtemplate")));
    // The comma belongs to the match: without it, a value such as 50 would pass as well.
    EXPECT_TRUE(lr.contains(QStringLiteral("SaturationAdjustmentBlue = 5,")));
    EXPECT_TRUE(lr.contains(QStringLiteral("HueAdjustmentRed = 0,")));
    EXPECT_TRUE(lr.contains(QStringLiteral("LuminanceAdjustmentAqua = 0,")));
    const QString xmp = read(QDir(cameraRaw).filePath(QStringLiteral("Agree.xmp")));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<crs:SaturationAdjustmentMagenta>5</crs:SaturationAdjustmentMagenta>")));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<crs:HueAdjustmentGreen>0</crs:HueAdjustmentGreen>")));
    EXPECT_TRUE(QFileInfo::exists(QDir(phocus).filePath(QStringLiteral("Agree.xml"))));
}

} // namespace

namespace {

TEST_F(WorkflowTest, AFailedWriteNamesTheFileAndReportsNoSuccess)
{
    const QString presets = DataFolder(QStringLiteral("Adobe/Lightroom/Develop Presets/User Presets"));
    // Something that is not a file already holds the name.
    ASSERT_TRUE(QDir().mkpath(QDir(presets).filePath(QStringLiteral("Blocked.lrtemplate"))));
    ASSERT_TRUE(app.DoOpenImage(photo));
    // The answers are taken in this order: the name, the question about replacing, then the
    // failure message. The question comes up although the name is held by a folder and not by a
    // file.
    AnswerNextNameWith(QStringLiteral("Blocked"));
    AnswerNextAlertWithOk(); // replace it?
    AnswerNextAlertWithOk(); // it could not be written
    EXPECT_FALSE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].startsWith(QStringLiteral("The preset could not be saved as \"")));
    EXPECT_TRUE(messages[1].contains(QStringLiteral("User Presets/Blocked.lrtemplate\"")));
    // Agreeing to the replacement must not remove the folder that was in the way.
    EXPECT_TRUE(QFileInfo(QDir(presets).filePath(QStringLiteral("Blocked.lrtemplate"))).isDir());
}

// A preset is small enough to sit in the write buffer until the file is
// committed: the disk fills up at that last moment, not in write().
TEST_F(WorkflowTest, AFullDiskKeepsThePresetBeingReplaced)
{
    const QString presets = DataFolder(QStringLiteral("Adobe/Lightroom/Develop Presets/User Presets"));
    ASSERT_TRUE(QDir().mkpath(presets));
    const QString existing = QDir(presets).filePath(QStringLiteral("MyCal.lrtemplate"));
    // The old preset is 1909 bytes long: 6 at the start, 1900 in the middle and 3 at the end. It
    // is written before the limit of 1024 applies, and a partly overwritten file would show up in
    // the comparison.
    const QByteArray old = "s = {\n" + QByteArray(1900, 'x') + "\n}\n";
    {
        // The block closes the file, so its bytes are on disk before the save begins.
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(old), old.size());
    }
    ASSERT_TRUE(app.DoOpenImage(photo));
    AnswerNextNameWith(QStringLiteral("MyCal"));
    AnswerNextAlertWithOk(); // replace it
    AnswerNextAlertWithOk(); // it could not be written
    bool saved = true;
    {
        // The limit lasts only for this block, so the checks afterwards run without it.
        FileSizeLimit limit(1024);
        if (!limit.IsActive())
            GTEST_SKIP() << "cannot limit the file size";
        saved = app.DoSavePreset();
    }
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("User Presets/MyCal.lrtemplate"))) << messages[1].toStdString();
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The old bytes can survive only if the new text goes elsewhere first and takes the place of
    // the file after a complete write.
    EXPECT_EQ(file.readAll(), old);
    // Hidden files are listed too, so a temporary file left behind by the failed save would be
    // noticed.
    EXPECT_EQ(QDir(presets).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("MyCal.lrtemplate")});
}

} // namespace

namespace {

TEST_F(WorkflowTest, StretchUpMapsThePhotoLightnessOntoTheReferenceRange)
{
    CheckerWindow& window = *app.CheckerDialog();
    ASSERT_GT(window.fCheckerSquares.size(), 4u);
    // Sets up record 4 and the three range values, then returns its grey level. Each call sets all
    // four inputs again, so no call depends on the one before.
    const auto greyOf = [&](float L, double blackL, double stretch, double offset) {
        window.fCheckerSquares[4]->fPhotoLabColor = LabColor(L, 0.0f, 0.0f);
        app.fPhotoLabBlackL = blackL;
        app.fPhotoLabUpStretch = stretch;
        app.fPhotoLabUpOffset = offset;
        return window.DoStretchUp(4);
    };
    // The photo's range 20..70 stretched onto the reference's 0..100.
    EXPECT_NEAR(greyOf(20.0f, 20.0, 2.0, 0.0), 0.0, 1e-9) << "the photo's black becomes black";
    // The stretch is 100 / (70 - 20) = 2, so L* 70 becomes (70 - 20) * 2 = 100, which is full
    // white.
    EXPECT_NEAR(greyOf(70.0f, 20.0, 2.0, 0.0), 1.0, 1e-9) << "the photo's white becomes white";
    // A mid grey lands where an unstretched grey of the same final L* lies.
    EXPECT_DOUBLE_EQ(greyOf(45.0f, 20.0, 2.0, 0.0), greyOf(50.0f, 0.0, 1.0, 0.0));
    const double mid = greyOf(50.0f, 0.0, 1.0, 0.0);
    // Wide bounds, because the test fixes only the two ends and the order of the greys and not the
    // exact curve between them.
    EXPECT_GT(mid, 0.3);
    EXPECT_LT(mid, 0.7);
    // The grey level rises with the lightness.
    double last = -1.0;
    // Starting from -1 lets the first grey, which may be 0, count as a rise. Steps of ten are
    // exact in a float, so the loop does reach 100.
    for (float L = 0.0f; L <= 100.0f; L += 10.0f) {
        const double grey = greyOf(L, 0.0, 1.0, 0.0);
        EXPECT_GT(grey, last) << L;
        last = grey;
    }
    // Another record's colour is not read.
    window.fCheckerSquares[5]->fPhotoLabColor = LabColor(100.0f, 0.0f, 0.0f);
    EXPECT_DOUBLE_EQ(greyOf(50.0f, 0.0, 1.0, 0.0), mid);
}

} // namespace
