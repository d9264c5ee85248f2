// Documents handed over by the desktop, activation and shut-down.
#include "AppSandbox.h"
#include "dialogs/FileChooser.h"
#include "platform/DisplayProfileSource.h"

#include <QUrl>

namespace {

class LaunchDocumentsTest : public AppSandbox
{
protected:
    QString MakePhoto(const QString& name)
    {
        const QString path = root.filePath(name);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(qRgb(90, 100, 110));
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }

    QString ShownPath() const { return app.fCheckerDialog->PathText2()->text(); }

    void TearDown() override
    {
        FileChooser::Clear();
        AppSandbox::TearDown();
    }
};

TEST_F(LaunchDocumentsTest, OnlyTheLastDocumentBeforeTheMainWindowIsKept)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"));
    const QString second = MakePhoto(QStringLiteral("second.jpg"));
    app.Event_OpenDocument(first);
    app.Event_OpenDocument(second);
    EXPECT_EQ(app.fOpenDocumentsCount, 1);
    EXPECT_EQ(app.fOpenDocuments, QStringList{second});

    app.ResetOpenDocuments();
    EXPECT_EQ(app.fOpenDocumentsCount, 0);
    EXPECT_TRUE(app.fOpenDocuments.isEmpty());
}

TEST_F(LaunchDocumentsTest, PhotosOnTheCommandLineOpenAfterTheFirstPipelineRun)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"));
    const QString second = MakePhoto(QStringLiteral("second.jpg"));
    // Two photos named at launch: like two handed over during the splash
    // window, only the second one opens.
    app.SetLaunchDocuments({first, second});
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.fCheckerDialog, nullptr);
    EXPECT_EQ(ShownPath(), second);
    EXPECT_EQ(app.fOpenDocumentsCount, 1) << "the queue is not emptied after the start-up";
}

TEST_F(LaunchDocumentsTest, ADocumentForARunningWindowOpensAtOnce)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.fCheckerDialog, nullptr);
    const QString photo = MakePhoto(QStringLiteral("idle.jpg"));
    app.Event_OpenDocument(photo);
    EXPECT_EQ(ShownPath(), photo);
    EXPECT_EQ(app.fOpenDocumentsCount, 0);
}

TEST_F(LaunchDocumentsTest, ADocumentDuringAnOpenDialogIsDropped)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.fCheckerDialog, nullptr);
    const QString before = ShownPath();
    app.fIsDoingOpenDialog = true;
    app.Event_OpenDocument(MakePhoto(QStringLiteral("dropped.jpg")));
    app.fIsDoingOpenDialog = false;
    EXPECT_EQ(ShownPath(), before);
    EXPECT_EQ(app.fOpenDocumentsCount, 0);
}

TEST_F(LaunchDocumentsTest, OpeningNothingAnswersFalseQuietly)
{
    EXPECT_FALSE(app.DoOpenImage(QString()));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(LaunchDocumentsTest, ActivationWithoutAMainWindowRefreshesTheDisplayProfile)
{
    app.Event_Activate(); // no main window yet: must not reach for one
    EXPECT_EQ(quitRequests, 0);
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.fCheckerDialog, nullptr);
    messages.clear(); // the hint about target modes
    app.Event_Activate();
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LaunchDocumentsTest, ClosingReleasesEverythingOnceAndWritesNothing)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.fCheckerDialog, nullptr);
    auto snapshot = [this] {
        QStringList files;
        for (const QFileInfo& info : QDir(prefsFolder()).entryInfoList(QDir::Files))
            files << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                         + info.lastModified().toString(Qt::ISODateWithMs);
        return files;
    };
    const QStringList before = snapshot();
    ASSERT_FALSE(before.isEmpty());

    QPointer<CheckerWindow> window = app.fCheckerDialog.get();
    std::weak_ptr<CCurveMan> curves = app.fCurveMan;
    EXPECT_FALSE(app.Event_CancelClose());
    app.Event_Close();
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(curves.expired());
    app.Event_Close(); // a second close finds nothing to release
    EXPECT_EQ(snapshot(), before);
}

TEST(LaunchDocumentArguments, BecomeAbsolutePaths)
{
    const QString here = QDir::currentPath();
    struct Case
    {
        QStringList arguments;
        QStringList paths;
    };
    const Case cases[] = {
        {{QStringLiteral("/photos/chart.jpg")}, {QStringLiteral("/photos/chart.jpg")}},
        {{QStringLiteral("chart.tif")}, {here + QStringLiteral("/chart.tif")}},
        {{QStringLiteral("file:///photos/My%20Chart.jpg")}, {QStringLiteral("/photos/My Chart.jpg")}},
        {{QStringLiteral("file://elsewhere/photos/chart.jpg")}, {}},
        {{QString(), QStringLiteral("/a/../b.jpg")}, {QStringLiteral("/b.jpg")}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(KorvelTarnixApp::LaunchDocumentsFromArguments(c.arguments), c.paths);
    }
}

} // namespace
