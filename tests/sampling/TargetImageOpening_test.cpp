/*
 * Opens real photo files through DoOpenImage on a fake window and checks what the opening leaves
 * in the window's fields, controls and preferences folder. A good photo is fitted and placed, its
 * profile is set out on disk for the conversion, the adjusted picture is made from the converted
 * one, the shown pictures are built and the first sampling runs. A file that cannot be read ends
 * in an alert, and an exception in the error exit. The fake host keeps counts and lists of the
 * calls it gets, and they grow from one opening to the next, so a test that opens several photos
 * clears them or looks at the last entry.
 */
#include "FakePreviewHost.h"
#include "support/ImageFixtures.h"
#include "foundation/Globals.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImageFixtures;

namespace {

// Every test gets a new host and two new temporary folders. The photos are kept apart from the
// preferences, so a check for the tag profile file cannot be misled by a photo.
class TargetImageOpeningTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(prefs.isValid());
        // This must be set before the first opening, which writes the tag profile into this
        // folder.
        host.services.fPreferencesFolder = prefs.path();
    }
    QString Path(const QString& name) const { return files.filePath(name); }
    QString TagProfileFile() const { return QDir(prefs.path()).filePath(QStringLiteral("Tag Profile")); }

    QTemporaryDir files;
    QTemporaryDir prefs;
    // Declared last, so the host is destroyed before the folders it points to are removed.
    FakePreviewHost host;
};

} // namespace

TEST_F(TargetImageOpeningTest, WidePhotoIsFittedPlacedAndSampled)
{
    ASSERT_TRUE(WriteJpeg(Path("wide.jpg"), Uniform(1200, 800, qRgb(120, 120, 120))));
    host.fGridOffsetX = 7;
    host.fGridOffsetY = -3;
    // Set to a value the opening must replace, so the 0 expected below cannot be just the starting
    // value.
    host.fFlipped48Code = 1;
    ASSERT_TRUE(host.DoOpenImage(Path("wide.jpg"), true));

    // 1200 x 800 scales by 570 / 1200 = 0.475, which gives 570 x 380.
    EXPECT_EQ(host.fPrintPreviewPicture.size(), QSize(570, 380));
    EXPECT_EQ(host.fPrintPreviewPictureName, QStringLiteral("wide.jpg"));
    EXPECT_EQ(host.controls.fOurCanvas->geometry(), QRect(180, 206, 570, 380));
    EXPECT_EQ(host.controls.fHandleLeft->pos(), QPoint(170, 379));
    EXPECT_EQ(host.controls.fHandleRight->pos(), QPoint(752, 379));
    EXPECT_EQ(host.controls.fHandleTop->pos(), QPoint(448, 196));
    EXPECT_EQ(host.controls.fHandleBottom->pos(), QPoint(448, 588));
    EXPECT_FALSE(host.controls.fHandleTop->isHidden());
    EXPECT_FALSE(host.controls.fHandleBottom->isHidden());
    EXPECT_EQ(host.controls.fPathText2->geometry().topLeft(), QPoint(180, 637));
    EXPECT_EQ(host.controls.fPathText2->width(), 575);
    EXPECT_EQ(host.controls.fPathText2->text(), Path("wide.jpg"));
    EXPECT_TRUE(host.controls.fPathText->isHidden());
    EXPECT_FALSE(host.controls.fPathText2->isHidden());
    EXPECT_TRUE(host.fIsWide);
    EXPECT_FALSE(host.fIsTall);
    EXPECT_EQ(host.fGridFrameWidth, 570);
    EXPECT_EQ(host.fGridFrameHeight, 380);
    // Offsets stay; the orientation is decided afresh.
    EXPECT_EQ(host.fGridOffsetX, 7);
    EXPECT_EQ(host.fGridOffsetY, -3);
    EXPECT_EQ(host.fFlipped48Code, 0); // a uniform photo: neither end is lighter
    EXPECT_EQ(host.controls.fTagText->text(), QStringLiteral("Untagged"));
    EXPECT_TRUE(host.controls.fTagText->isHidden());
    EXPECT_TRUE(host.controls.fPictureSwitch->isHidden());
    EXPECT_TRUE(host.showCentersBox);
    EXPECT_EQ(host.startScreens, 1);
    EXPECT_EQ(host.pipelineRuns, 1);
    EXPECT_EQ(host.testControlsTop, 545 + 20 + 8);
    EXPECT_EQ(host.testControlsLeft, 755 + 14);
    EXPECT_TRUE(host.testControlsStacked);
    // The conversion step runs for an untagged photo too; it is just handed an empty profile.
    ASSERT_EQ(host.conversionProfiles.size(), 1u);
    EXPECT_TRUE(host.conversionProfiles[0].isEmpty());
    EXPECT_EQ(host.fAdjustedPicture, host.fPrintPreviewPicture);
    EXPECT_TRUE(host.alerts.empty());
    EXPECT_FALSE(QFileInfo::exists(TagProfileFile()));
}

TEST_F(TargetImageOpeningTest, TallAndSquarePhotos)
{
    struct Case
    {
        QSize photo;
        QRect canvas;
        bool wide;
    };
    // 400 x 600 is limited by the height: 422 / 600 x 400 = 281.3, cut to 281. The last photo is
    // 536 x 356, and 356 x 570 / 536 = 378.6 is cut to 378. Only the tall photo keeps to the top
    // at 178; the others are centred down the area. A square photo counts as wide.
    const Case cases[] = {
        {{400, 600}, {327, 178, 281, 422}, false},
        {{300, 300}, {180, 185, 422, 422}, true},
        {{4288 / 8, 2848 / 8}, {180, 207, 570, 378}, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The name uses n before it is raised and the messages below print it after, so a failure
        // marked 1 belongs to shape0.tif.
        const QString path = Path(QStringLiteral("shape%1.tif").arg(n++));
        ASSERT_TRUE(WriteTiff(path, Uniform(c.photo.width(), c.photo.height(), qRgb(1, 2, 3))));
        ASSERT_TRUE(host.DoOpenImage(path, false));
        EXPECT_EQ(host.controls.fOurCanvas->geometry(), c.canvas) << n;
        EXPECT_EQ(host.fIsWide, c.wide) << n;
        // The sampling replaced the opening's photo scale with the grid's.
        EXPECT_NEAR(host.fXScaleFactor, c.canvas.width() / 900.0, 1e-12) << n;
        // For the last case this is 378 / 624, about 0.606, and the factor across is 570 / 900,
        // about 0.633.
        EXPECT_NEAR(host.fYScaleFactor, c.canvas.height() / 624.0, 1e-12) << n;
    }
}

TEST_F(TargetImageOpeningTest, ChartVariantComesFromThePreference)
{
    ASSERT_TRUE(WriteTiff(Path("a.tif"), Uniform(60, 40, qRgb(9, 9, 9))));
    host.services.fIs24PatchVersion = true;
    ASSERT_TRUE(host.DoOpenImage(Path("a.tif"), true));
    EXPECT_TRUE(host.fIs24Patches);
    // The two flags are set at different moments: fIs24Patches before the file is read, this one
    // only once the photo has opened. A photo that fails to open therefore leaves them different.
    EXPECT_TRUE(host.fUse24Patches);
    EXPECT_EQ(host.fFlipped24Code, 0); // a uniform photo: undecided
    EXPECT_EQ(host.fFlipped48Code, 0);
}

TEST_F(TargetImageOpeningTest, TaggedPhotoWritesTheTagProfileOnlyWhileOpening)
{
    // A stale file of that name goes first.
    {
        QFile stale(TagProfileFile());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("old");
    }
    JpegOptions options;
    options.iccProfile = SRGBProfileBytes();
    ASSERT_TRUE(WriteJpeg(Path("tagged.jpg"), Uniform(120, 80, qRgb(200, 10, 10)), options));
    QByteArray written;
    // The profile file exists only during the opening, so its contents have to be read from inside
    // the conversion. The fill gives the picture a colour the photo does not have, so the later
    // checks can tell a converted picture from an unconverted one.
    host.convert = [this, &written](QImage& picture) {
        QFile file(TagProfileFile());
        if (file.open(QIODevice::ReadOnly))
            written = file.readAll();
        picture.fill(qRgb(1, 1, 1));
    };
    // With this setting on, the tag text and the picture switch are shown after a tagged photo
    // opens. The wide photo test leaves the setting alone and finds both hidden.
    host.services.fShowTestControls = true;
    ASSERT_TRUE(host.DoOpenImage(Path("tagged.jpg"), true));
    EXPECT_TRUE(host.tagProfileExistedAtConversion);
    EXPECT_EQ(written, options.iccProfile);
    EXPECT_FALSE(QFileInfo::exists(TagProfileFile()));
    // The path is kept although the file is gone by now, so a path in this field does not mean
    // that there is a file to read. The profile's bytes stay in fTagProfileDataString.
    EXPECT_EQ(host.fTagProfile, TagProfileFile());
    EXPECT_EQ(host.fTagProfileDataString, options.iccProfile);
    // Stops the test here if no profile was opened, as the next check asks it for its description.
    ASSERT_FALSE(host.fProfileMBS.IsNull());
    EXPECT_EQ(host.controls.fTagText->text(), QStringLiteral("Tag: ") + host.fProfileMBS.Description());
    // "Tag: " is itself 5 characters long, so more than 5 means that the description is not empty.
    EXPECT_TRUE(host.controls.fTagText->text().size() > 5);
    EXPECT_FALSE(host.controls.fTagText->isHidden());
    EXPECT_FALSE(host.controls.fPictureSwitch->isHidden());
    ASSERT_EQ(host.conversionProfiles.size(), 1u);
    EXPECT_EQ(host.conversionProfiles[0], options.iccProfile);
    // The converted preview is the one kept, and its copy is the adjusted picture.
    EXPECT_EQ(host.fPrintPreviewPicture.pixel(10, 10), qRgb(1, 1, 1));
    EXPECT_EQ(host.fAdjustedPicture.pixel(10, 10), qRgb(1, 1, 1));
    // The shown pictures are made once both pictures are final, before the
    // first sampling.
    EXPECT_EQ(host.shownPictureBuilds, 1);
    EXPECT_EQ(host.adjustedAtShownBuild.pixel(10, 10), qRgb(1, 1, 1));
    EXPECT_EQ(host.pipelineRunsAtShownBuild, 0);
}

TEST_F(TargetImageOpeningTest, ATaggedJpegsConversionIsPreparedWhileItDecodes)
{
    struct Case
    {
        const char* name;
        JpegKind kind;
        QByteArray profile;
        bool prepared;
    };
    const Case cases[] = {
        {"tagged colour", JpegKind::Rgb, SRGBProfileBytes(), true},
        {"untagged colour", JpegKind::Rgb, {}, false},
        // A grey photo's profile does not convert its RGB picture.
        {"tagged grey", JpegKind::Grey, GreyProfileBytes(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One host serves all three cases, so both lists are emptied first; otherwise the profile
        // prepared for the first case would still be there in the two that expect none.
        host.preparedProfiles.clear();
        host.conversionProfiles.clear();
        JpegOptions options;
        options.kind = c.kind;
        options.iccProfile = c.profile;
        ASSERT_TRUE(WriteJpeg(Path("photo.jpg"), Uniform(1200, 800, qRgb(90, 90, 90)), options));
        ASSERT_TRUE(host.DoOpenImage(Path("photo.jpg"), true));
        if (!c.prepared) {
            EXPECT_TRUE(host.preparedProfiles.empty());
            // The remaining checks are about a prepared conversion, which these cases must not
            // have.
            continue;
        }
        // Preparing early must not change the outcome: the profile is prepared once, away from the
        // opening's own thread, and the conversion afterwards gets those same bytes.
        ASSERT_EQ(host.preparedProfiles.size(), 1u);
        EXPECT_EQ(host.preparedProfiles[0], c.profile);
        EXPECT_TRUE(host.preparedOnAnotherThread);
        EXPECT_TRUE(host.preparedBeforeConversion);
        ASSERT_EQ(host.conversionProfiles.size(), 1u);
        EXPECT_EQ(host.conversionProfiles[0], c.profile);
    }
}

TEST_F(TargetImageOpeningTest, GreyPhotoProfileIsShownButNotUsedForConversion)
{
    JpegOptions options;
    options.kind = JpegKind::Grey;
    options.iccProfile = GreyProfileBytes();
    ASSERT_TRUE(WriteJpeg(Path("grey.jpg"), Uniform(120, 80, qRgb(50, 50, 50)), options));
    ASSERT_TRUE(host.DoOpenImage(Path("grey.jpg"), true));
    ASSERT_EQ(host.conversionProfiles.size(), 1u);
    // The conversion gets an empty profile while the window keeps the photo's own bytes and shows
    // them as its tag. The two must not be taken from one another.
    EXPECT_TRUE(host.conversionProfiles[0].isEmpty());
    EXPECT_EQ(host.fTagProfileDataString, options.iccProfile);
    EXPECT_TRUE(host.controls.fTagText->text().startsWith(QStringLiteral("Tag: ")));
}

TEST_F(TargetImageOpeningTest, UnusableProfileBytesShowUntagged)
{
    TiffOptions options;
    // 200 equal bytes do not form a profile. The photo must still open, with the bad tag counted
    // as no tag.
    options.iccProfile = QByteArray(200, 'x');
    ASSERT_TRUE(WriteTiff(Path("badprofile.tif"), Uniform(30, 20, qRgb(5, 5, 5)), options));
    ASSERT_TRUE(host.DoOpenImage(Path("badprofile.tif"), true));
    EXPECT_TRUE(host.fProfileMBS.IsNull());
    EXPECT_EQ(host.controls.fTagText->text(), QStringLiteral("Untagged"));
    EXPECT_FALSE(QFileInfo::exists(TagProfileFile()));
}

TEST_F(TargetImageOpeningTest, OtherPictureAfterATaggedOneIsUntagged)
{
    JpegOptions options;
    options.iccProfile = SRGBProfileBytes();
    ASSERT_TRUE(WriteJpeg(Path("tagged.jpg"), Uniform(60, 40, qRgb(200, 10, 10)), options));
    ASSERT_TRUE(Uniform(60, 40, qRgb(20, 200, 10)).save(Path("plain.png")));
    // The order matters: the tagged photo fills the tag fields, and the second opening has to
    // empty them again.
    ASSERT_TRUE(host.DoOpenImage(Path("tagged.jpg"), true));
    ASSERT_TRUE(host.DoOpenImage(Path("plain.png"), true));
    EXPECT_EQ(host.controls.fTagText->text(), QStringLiteral("Untagged"));
    EXPECT_TRUE(host.fTagProfileDataString.isEmpty());
    EXPECT_TRUE(host.fProfileMBS.IsNull());
    // Two openings have left two entries here, and the last one belongs to the plain photo.
    EXPECT_TRUE(host.conversionProfiles.back().isEmpty());
}

TEST_F(TargetImageOpeningTest, LinearisedWindowMapsTheAdjustedPicture)
{
    host.fLinearized = true;
    ASSERT_TRUE(WriteTiff(Path("lin.tif"), Uniform(60, 40, qRgb(10, 20, 30))));
    ASSERT_TRUE(host.DoOpenImage(Path("lin.tif"), true));
    // The mapping turns these values v into 255 - v, so 10, 20, 30 become 245, 235, 225. The
    // preview checked next keeps the photo's own colours, so the mapping must work on a copy.
    EXPECT_EQ(host.fAdjustedPicture.pixel(5, 5), qRgb(245, 235, 225));
    EXPECT_EQ(host.fPrintPreviewPicture.pixel(5, 5), qRgb(10, 20, 30));
}

TEST_F(TargetImageOpeningTest, AFileThatGivesNoPictureLeavesTheWindowAsItWas)
{
    ASSERT_TRUE(WriteTiff(Path("first.tif"), Uniform(600, 400, qRgb(70, 80, 90))));
    // A good photo comes first, so there is a filled window whose contents the failed openings
    // could spoil.
    ASSERT_TRUE(host.DoOpenImage(Path("first.tif"), true));
    const QImage preview = host.fPrintPreviewPicture;
    const QRect canvas = host.controls.fOurCanvas->geometry();
    const QString name = host.fPrintPreviewPictureName;
    const QString pathLabel = host.controls.fPathText2->text();
    const qint64 frameWidth = host.fGridFrameWidth;
    const qint64 flipped = host.fFlipped48Code;
    const QRgb sampled = host.CheckerSquareAt(10).fPhotoRGBColor;
    const int runs = host.pipelineRuns;
    // The preview is 570 wide, so 333 is a value this opening did not set. If a failed opening
    // worked out the frame afresh, even for the same photo, the mark would be lost.
    host.fGridFrameWidth = 333;

    const QByteArray good = ImageFixtures::JpegBytes(Uniform(300, 200, qRgb(1, 1, 1)));
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // The files fail at different points: a real JPEG that stops halfway, text under either
    // extension, and a header that declares 400 million pixels, which would take 1.6 GB at 4 bytes
    // each.
    const Case cases[] = {
        {"cut.jpg", good.left(good.size() / 2)},
        {"words.jpg", QByteArray("hello")},
        {"huge.jpg", ImageFixtures::JpegHeaderDeclaring(20000, 20000)},
        {"words.tif", QByteArray("hello")},
    };
    for (const Case& c : cases) {
        QFile file(Path(QString::fromLatin1(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        // Closing writes the bytes out before DoOpenImage reads the file by its name.
        file.close();
        host.services.fIs24PatchVersion = true;
        // Emptied for each file, so the count of 1 below means one alert for this file.
        host.alerts.clear();
        host.alertFlags.clear();
        EXPECT_FALSE(host.DoOpenImage(file.fileName(), true)) << c.name;
        ASSERT_EQ(host.alerts.size(), 1u) << c.name;
        EXPECT_EQ(host.alerts[0], QStringLiteral("Couldn't open the image!"));
        EXPECT_FALSE(host.alertFlags[0]);
        EXPECT_EQ(host.fPrintPreviewPicture, preview);
        EXPECT_EQ(host.controls.fOurCanvas->geometry(), canvas);
        EXPECT_EQ(host.fPrintPreviewPictureName, name);
        EXPECT_EQ(host.controls.fPathText2->text(), pathLabel);
        EXPECT_EQ(host.fGridFrameWidth, 333);
        EXPECT_EQ(host.fFlipped48Code, flipped);
        EXPECT_EQ(host.CheckerSquareAt(10).fPhotoRGBColor, sampled);
        EXPECT_EQ(host.pipelineRuns, runs);
        // Taken from the preference before the file was read.
        EXPECT_TRUE(host.fIs24Patches);
        // Set only by an opening that succeeds, so it still holds the value from first.tif.
        EXPECT_FALSE(host.fUse24Patches);
    }
    (void)frameWidth;
}

TEST_F(TargetImageOpeningTest, NoFileGivesFalseAndChangesNothing)
{
    // Turned on so that the check of fIs24Patches means something: without a file the opening
    // returns before it takes over the preference, unlike with a file that cannot be read. There
    // is no alert either.
    host.services.fIs24PatchVersion = true;
    EXPECT_FALSE(host.DoOpenImage(QString(), true));
    EXPECT_FALSE(host.fIs24Patches);
    EXPECT_TRUE(host.alerts.empty());
}

TEST_F(TargetImageOpeningTest, AnExceptionGoesToTheErrorExitAtLocation29)
{
    ASSERT_TRUE(WriteTiff(Path("ok.tif"), Uniform(60, 40, qRgb(10, 20, 30))));
    // The photo itself is good, so the failure comes from the window's work and not from the
    // reader. The exception must not leave DoOpenImage: the caller sees false, and the code goes
    // to the error exit.
    host.throwAtStartScreen = true;
    EXPECT_FALSE(host.DoOpenImage(Path("ok.tif"), true));
    ASSERT_EQ(host.errorCodes.size(), 1u);
    EXPECT_EQ(host.errorCodes[0], 29); // module 0, location 29
    EXPECT_TRUE(host.errorQuit);
}

TEST_F(TargetImageOpeningTest, TagProfilePaths)
{
    EXPECT_EQ(Sampling::TagProfilePath(host), TagProfileFile());
    // The folder's path is joined to the name with nothing between them, so it must already end in
    // the colon that the next check looks for.
    EXPECT_EQ(Sampling::TagProfileAbsolutePath(host), Globals::AbsolutePathRS(prefs.path()) + QStringLiteral("Tag Profile"));
    EXPECT_TRUE(Sampling::TagProfileAbsolutePath(host).endsWith(QStringLiteral(":Tag Profile")));
}
