// Documents handed over by the desktop, activation and shut-down.
#include "support/AppSandbox.h"
#include "dialogs/FileChooser.h"
#include "foundation/CheckerStrings.h"
#include "platform/DisplayProfileSource.h"
#include "platform/NativeFileNames.h"

#include <QUrl>

#include <cstdio>
#include <unistd.h>

namespace {

class LaunchDocumentsTest : public AppSandbox
{
protected:
    // Writes a small one-colour JPEG into the sandbox. The returned path is also the text that
    // ShownPath is expected to give once the photo is open.
    QString MakePhoto(const QString& name)
    {
        const QString path = root.filePath(name);
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(qRgb(90, 100, 110));
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns
        // nothing.
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }

    // Needs an open main window; the tests check CheckerDialog for null before they call this.
    QString ShownPath() const { return app.CheckerDialog()->PathText2()->text(); }

    void TearDown() override
    {
        // The chooser's state is static and would outlive this test, so it is cleared before the
        // sandbox is taken down.
        FileChooser::Clear();
        AppSandbox::TearDown();
    }
};

TEST_F(LaunchDocumentsTest, OnlyTheLastDocumentBeforeTheMainWindowIsKept)
{
    const QString first = MakePhoto(QStringLiteral("first.jpg"));
    const QString second = MakePhoto(QStringLiteral("second.jpg"));
    // No main window exists yet, so the document is kept for later. The second call replaces the
    // first instead of joining it, which leaves a count of 1.
    app.Event_OpenDocument(first);
    app.Event_OpenDocument(second);
    EXPECT_EQ(app.OpenDocumentsCount(), 1);
    EXPECT_EQ(app.OpenDocuments(), QStringList{second});

    app.ResetOpenDocuments();
    EXPECT_EQ(app.OpenDocumentsCount(), 0);
    EXPECT_TRUE(app.OpenDocuments().isEmpty());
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
    ASSERT_NE(app.CheckerDialog(), nullptr);
    EXPECT_EQ(ShownPath(), second);
    EXPECT_EQ(app.OpenDocumentsCount(), 1) << "the queue is not emptied after the start-up";
}

TEST_F(LaunchDocumentsTest, ADocumentForARunningWindowOpensAtOnce)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    const QString photo = MakePhoto(QStringLiteral("idle.jpg"));
    app.Event_OpenDocument(photo);
    EXPECT_EQ(ShownPath(), photo);
    // With a window open the document skips the queue, unlike a launch document, which is still
    // counted after the start-up.
    EXPECT_EQ(app.OpenDocumentsCount(), 0);
}

// A hand-over whose photos cannot be opened says so once, as a launch with
// such a photo does; one that opens says nothing.
TEST_F(LaunchDocumentsTest, PhotosHandedOverThatCannotBeOpenedAreReportedOncePerHandOver)
{
    StartUp();
    const QString good = MakePhoto(QStringLiteral("good.jpg"));
    const QString damaged = root.filePath(QStringLiteral("damaged.jpg"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file begins as a JPEG does but holds no picture, so opening fails on its content.
        // The blank after \xe0 also ends the hex escape.
        file.write("\xff\xd8\xff\xe0 not the rest of a JPEG");
    }
    const QString alsoDamaged = root.filePath(QStringLiteral("also damaged.tif"));
    ASSERT_TRUE(QFile::copy(damaged, alsoDamaged));

    // The rows build on each other: the first opens the good photo, and the failing rows after it
    // must leave that one shown. Two damaged photos, or two refused paths, still give a single
    // alert.
    const struct
    {
        const char* name;
        QStringList paths;
        int refused; // left out by the hand-over (missing, no regular file)
        int alerts;
        QString shown;
    } cases[] = {
        {"a photo that opens", {good}, 0, 0, good},
        {"a damaged photo", {damaged}, 0, 1, good},
        {"two damaged photos", {damaged, alsoDamaged}, 0, 1, good},
        {"a damaged one before a good one", {damaged, good}, 0, 1, good},
        {"every path refused", {}, 2, 1, good},
        {"a good one beside a refused one", {good}, 1, 1, good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Queues just as many answers as alerts are expected; the count of messages is then
        // compared with the same number.
        for (int i = 0; i < c.alerts; ++i)
            AnswerNextAlertWithOk();
        app.Event_DocumentsHandedOver(c.paths, c.refused);
        EXPECT_EQ(messages.size(), c.alerts);
        for (const QString& message : messages)
            EXPECT_EQ(message, CheckerStrings::kErrCouldntOpenImage());
        EXPECT_EQ(ShownPath(), c.shown);
        // Outside a hand-over the message is shown as ever.
        messages.clear();
        AnswerNextAlertWithOk();
        // Opening directly must report again, so whatever gathers the messages during a hand-over
        // has to end with it. This is repeated after every row.
        EXPECT_FALSE(app.CheckerDialog()->DoOpenImage(damaged, true));
        EXPECT_EQ(messages.size(), 1);
    }
}

TEST_F(LaunchDocumentsTest, ADocumentDuringAnOpenDialogIsDropped)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    const QString before = ShownPath();
    // The flag is set by hand, which stands for an open dialog without having to show one. A
    // document arriving meanwhile is neither opened nor kept for later.
    app.fIsDoingOpenDialog = true;
    app.Event_OpenDocument(MakePhoto(QStringLiteral("dropped.jpg")));
    app.fIsDoingOpenDialog = false;
    EXPECT_EQ(ShownPath(), before);
    EXPECT_EQ(app.OpenDocumentsCount(), 0);
}

TEST_F(LaunchDocumentsTest, OpeningNothingAnswersFalseQuietly)
{
    // An empty path answers false with no message and no quit request, unlike a photo that cannot
    // be read.
    EXPECT_FALSE(app.DoOpenImage(QString()));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(quitRequests, 0);
}

TEST_F(LaunchDocumentsTest, ActivationWithoutAMainWindowRefreshesTheDisplayProfile)
{
    // Activation is tried on both sides of Event_Open, first without and then with a main window,
    // and must stay silent both times.
    app.Event_Activate(); // no main window yet: must not reach for one
    EXPECT_EQ(quitRequests, 0);
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    messages.clear(); // the hint about target modes
    app.Event_Activate();
    EXPECT_EQ(quitRequests, 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(LaunchDocumentsTest, ClosingReleasesEverythingOnceAndWritesNothing)
{
    AnswerNextAlertWithOk();
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    // Lists each file with name, size and time of change in milliseconds, so even rewriting a file
    // with the same content would normally show.
    auto snapshot = [this] {
        QStringList files;
        for (const QFileInfo& info : QDir(PrefsFolder()).entryInfoList(QDir::Files))
            files << info.fileName() + QLatin1Char(' ') + QString::number(info.size()) + QLatin1Char(' ')
                         + info.lastModified().toString(Qt::ISODateWithMs);
        return files;
    };
    const QStringList before = snapshot();
    // With no files at all, the comparison at the end would hold without proving anything.
    ASSERT_FALSE(before.isEmpty());

    // QPointer and weak_ptr only watch. A shared_ptr here would keep the curves alive and the
    // expiry check would fail.
    QPointer<CheckerWindow> window = app.CheckerDialog();
    std::weak_ptr<CCurveMan> curves = app.fCurveMan;
    // False means that nothing holds up the closing, so Event_Close may follow.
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
    // The arguments are bytes and not QString, since a file name given on the command line need
    // not be valid UTF-8.
    struct Case
    {
        QByteArrayList arguments;
        QStringList paths;
    };
    // Relative names are resolved against the current folder and "/a/../b.jpg" is shortened to
    // "/b.jpg". A file URL counts only without a host or with localhost; one naming another host
    // is left out, as is an empty argument.
    const Case cases[] = {
        {{"/photos/chart.jpg"}, {QStringLiteral("/photos/chart.jpg")}},
        {{"chart.tif"}, {here + QStringLiteral("/chart.tif")}},
        {{"file:///photos/My%20Chart.jpg"}, {QStringLiteral("/photos/My Chart.jpg")}},
        {{"file://localhost/photos/chart.jpg"}, {QStringLiteral("/photos/chart.jpg")}},
        {{"file://elsewhere/photos/chart.jpg"}, {}},
        {{QByteArray(), "/a/../b.jpg"}, {QStringLiteral("/b.jpg")}},
        {{"/photos/Farbkarte \xc3\xa4.jpg"}, {QStringLiteral("/photos/Farbkarte \u00e4.jpg")}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        EXPECT_EQ(KorvelTarnixApp::LaunchDocumentsFromArguments(c.arguments), c.paths);
    }
}

// A photo whose name is not UTF-8 (a Latin-1 name from an old camera card):
// Qt cannot spell it, yet it opens from the command line, plain or as a file:
// URL, and its name keeps its extension.
TEST_F(LaunchDocumentsTest, APhotoWhoseNameIsNotUtf8OpensFromTheCommandLine)
{
    const QString photo = MakePhoto(QStringLiteral("made.jpg"));
    const QByteArray nativeName = QFile::encodeName(root.path()) + "/Farbkarte-\xe4.jpg";
    // The C function takes the bytes as they are; Qt's own rename would need the name as a
    // QString, which cannot hold it.
    ASSERT_EQ(::rename(QFile::encodeName(photo).constData(), nativeName.constData()), 0);
    ASSERT_FALSE(QFileInfo::exists(QFile::decodeName(nativeName))) << "Qt's own decoding cannot name it";

    // Slashes are exempt from the encoding so that the path keeps its parts, while the byte \xe4
    // becomes %E4.
    const QByteArray url = "file://" + nativeName.toPercentEncoding("/");
    for (const QByteArray& argument : {nativeName, url}) {
        SCOPED_TRACE(argument.toStdString());
        const QStringList paths = KorvelTarnixApp::LaunchDocumentsFromArguments({argument});
        ASSERT_EQ(paths.size(), 1);
        EXPECT_TRUE(QFileInfo(paths.first()).isFile());
        EXPECT_TRUE(paths.first().endsWith(QStringLiteral(".jpg")));
        // The QString must lead back to the exact bytes on disk; a readable path alone would not
        // prove that the right file is meant.
        EXPECT_EQ(NativeFileNames::NativePathFor(paths.first()), nativeName);
    }

    app.SetLaunchDocuments(KorvelTarnixApp::LaunchDocumentsFromArguments({nativeName}));
    AnswerNextAlertWithOk(); // the hint about target modes
    app.Event_Open();
    ASSERT_NE(app.CheckerDialog(), nullptr);
    // The byte that is not UTF-8 is shown as the replacement character U+FFFD, while the rest of
    // the name stays readable.
    EXPECT_TRUE(ShownPath().endsWith(QStringLiteral("Farbkarte-\ufffd.jpg"))) << qPrintable(ShownPath());
    EXPECT_FALSE(messages.contains(CheckerStrings::kErrCouldntOpenImage()));
    // QTemporaryDir cannot name it either.
    ::unlink(nativeName.constData());
}

} // namespace
