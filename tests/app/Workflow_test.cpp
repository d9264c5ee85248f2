// The main workflow from end to end: open a chart photo, and Save Calibration
// writes a preset into the editor's folder.
#include "AppSandbox.h"
#include "dialogs/TextPromptWindowModal.h"
#include "dialogs/YesOrNoDialog.h"

#include <QLineEdit>

namespace {

class WorkflowTest : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        AnswerNextAlertWithOk(); // the hint about target modes
        app.Event_Open();
        ASSERT_NE(app.fCheckerDialog, nullptr);
        messages.clear();

        // A photo of a chart: coloured patches on a dark card.
        photo = root.filePath(QStringLiteral("chart.png"));
        QImage picture(1200, 800, QImage::Format_RGB32);
        picture.fill(qRgb(30, 30, 30));
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 8; ++column)
                for (int y = 0; y < 110; ++y)
                    for (int x = 0; x < 120; ++x)
                        picture.setPixel(40 + column * 142 + x, 40 + row * 122 + y,
                                         qRgb(40 + column * 25, 60 + row * 30, 200 - column * 20));
        ASSERT_TRUE(picture.save(photo));
    }

    void AnswerNextNameWith(const QString& name)
    {
        ModalAnswers::Push([name](QDialog* d) {
            auto* prompt = qobject_cast<TextPromptWindowModal*>(d);
            ASSERT_NE(prompt, nullptr);
            prompt->ProfileNameText()->setText(name);
            prompt->OKButton()->click();
        });
    }

    QString dataFolder(const QString& relative) const
    {
        return root.filePath(QStringLiteral("data/") + relative);
    }

    QString photo;
};

TEST_F(WorkflowTest, ALightroomPresetLandsInTheEditorsFolder)
{
    const QString presets = dataFolder(QStringLiteral("Adobe/Lightroom/Develop Presets/User Presets"));
    ASSERT_TRUE(QDir().mkpath(presets));
    ASSERT_TRUE(app.DoOpenImage(photo));
    EXPECT_TRUE(messages.isEmpty());

    AnswerNextNameWith(QStringLiteral("Studio \"Flash\""));
    app.fCheckerDialog->SaveCalibrationButton()->click();

    QFile preset(QDir(presets).filePath(QStringLiteral("Studio \"Flash\".lrtemplate")));
    ASSERT_TRUE(preset.open(QIODevice::ReadOnly)) << "the preset was not written";
    const QString text = QString::fromUtf8(preset.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("HueAdjustmentRed")));
    EXPECT_TRUE(text.contains(QStringLiteral("LuminanceAdjustmentMagenta")));
    EXPECT_TRUE(text.contains(QStringLiteral("Studio \\\"Flash\\\""))) << "the name's quotes must be escaped";
    EXPECT_EQ(app.fPresetFileName, QStringLiteral("Studio \"Flash\""));
    EXPECT_EQ(app.fCheckerDialog->PageTitle()->text(), QStringLiteral("Process Complete"));
}

TEST_F(WorkflowTest, AMissingLightroomFolderIsReportedAndNothingIsWritten)
{
    ASSERT_TRUE(app.DoOpenImage(photo));
    AnswerNextAlertWithOk();
    EXPECT_FALSE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Folder \"")));
    EXPECT_TRUE(messages[0].endsWith(QStringLiteral("<Store presets with catalog> is unchecked.")));
    EXPECT_FALSE(QFileInfo::exists(dataFolder(QStringLiteral("Adobe"))));
}

TEST_F(WorkflowTest, APhocusFolderIsCreatedOnRequestAndThePresetWritten)
{
    // Only the last folder is made; the ones above it are Phocus's own.
    ASSERT_TRUE(QDir().mkpath(dataFolder(QStringLiteral("Phocus/Settings/User defined"))));
    app.fPresetType = 2;
    ASSERT_TRUE(app.DoOpenImage(photo));
    ModalAnswers::Push([](QDialog* d) {
        auto* question = qobject_cast<YesOrNoDialog*>(d);
        ASSERT_NE(question, nullptr);
        question->OKButton()->click(); // "Yes"
    });
    AnswerNextNameWith(QStringLiteral("Daylight"));
    EXPECT_TRUE(app.DoSavePreset());
    const QString folder = dataFolder(QStringLiteral("Phocus/Settings/User defined/Color Corrections"));
    EXPECT_TRUE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Daylight.xml"))));
}

TEST_F(WorkflowTest, ReplacingAnExistingPresetAsksFirst)
{
    const QString presets = dataFolder(QStringLiteral("Adobe/CameraRaw/Settings"));
    ASSERT_TRUE(QDir().mkpath(presets));
    const QString existing = QDir(presets).filePath(QStringLiteral("Tungsten.xmp"));
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep me");
    }
    app.fPresetType = 1;
    ASSERT_TRUE(app.DoOpenImage(photo));

    AnswerNextNameWith(QStringLiteral("Tungsten"));
    ModalAnswers::Push([this](QDialog* d) {
        auto* alert = qobject_cast<AlertDialog*>(d);
        ASSERT_NE(alert, nullptr);
        messages.push_back(alert->AlertText()->text());
        alert->CancelButton()->click();
    });
    EXPECT_FALSE(app.DoSavePreset());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("A file named \"Tungsten\" already exists")));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("keep me"));
}

} // namespace
