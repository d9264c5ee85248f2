// The photo's colours on their way through the whole window: opened from real
// files, converted, sampled and corrected by the window's own handlers. What
// is measured must not depend on the monitor, on the profile the photo was
// saved with (as long as it holds the colours), nor on a margin around the
// chart once the grid has been fitted to it with the mouse.
#include "ImageFixtures.h"
#include "app/AppSandbox.h"
#include "colour/PictureConversion.h"
#include "foundation/CorrectionNames.h"
#include "platform/DisplayProfileSource.h"
#include "sampling/CheckerProofCanvas.h"

#include <QPainter>
#include <QTest>

#include <lcms2.h>

#include <array>

namespace {

using Corrections = std::vector<qint64>;

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString DefsFile(const char* name)
{
    return QDir(QStringLiteral(KT_BUILD_SUPPORT_DIR "/Resources/Defs")).filePath(QString::fromUtf8(name));
}

// The three RGB spaces a photo is saved in and a monitor may have, as the
// build made their profiles.
struct Space
{
    const char* name;
    QByteArray bytes;
};

std::vector<Space> Spaces()
{
    return {{"sRGB", FileBytes(DefsFile("sRGB IEC61966-2.1.icc"))},
            {"Adobe RGB", FileBytes(DefsFile("Adobe RGB (1998).icc"))},
            {"ProPhoto", FileBytes(DefsFile("ProPhotoRGB.icc"))}};
}

// Lab (D50) to 8-bit RGB of a space and back, by lcms2 in double precision.
class LabCoder
{
public:
    explicit LabCoder(const QByteArray& rgbProfile)
    {
        cmsHPROFILE lab = cmsCreateLab2Profile(nullptr);
        cmsHPROFILE rgb = cmsOpenProfileFromMem(rgbProfile.constData(), cmsUInt32Number(rgbProfile.size()));
        fToRgb = cmsCreateTransform(lab, TYPE_Lab_DBL, rgb, TYPE_RGB_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        fToLab = cmsCreateTransform(rgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC, 0);
        cmsCloseProfile(lab);
        cmsCloseProfile(rgb);
    }
    ~LabCoder()
    {
        cmsDeleteTransform(fToRgb);
        cmsDeleteTransform(fToLab);
    }
    LabCoder(const LabCoder&) = delete;
    LabCoder& operator=(const LabCoder&) = delete;

    QRgb Encode(const cmsCIELab& lab) const
    {
        double rgb[3] = {};
        cmsDoTransform(fToRgb, &lab, rgb, 1);
        auto level = [](double v) { return int(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
        return qRgb(level(rgb[0]), level(rgb[1]), level(rgb[2]));
    }
    // Whether the space holds the colour: it comes back from its RGB, clipped
    // to the space's range, within a small difference.
    bool Holds(const cmsCIELab& lab) const
    {
        double rgb[3] = {};
        cmsDoTransform(fToRgb, &lab, rgb, 1);
        for (double& v : rgb)
            v = std::clamp(v, 0.0, 1.0);
        cmsCIELab back = {};
        cmsDoTransform(fToLab, rgb, &back, 1);
        return cmsDeltaE(&lab, &back) < 0.5;
    }

private:
    cmsHTRANSFORM fToRgb = nullptr;
    cmsHTRANSFORM fToLab = nullptr;
};

class ColourRoadTest : public AppSandbox
{
protected:
    // Three monitors side by side: sRGB, Adobe RGB, ProPhoto.
    static constexpr int kScreenWidth = 1600;

    void SetUp() override
    {
        AppSandbox::SetUp();
        spaces = Spaces();
        std::vector<DisplayProfileSource::Screen> screens;
        for (size_t i = 0; i < spaces.size(); ++i)
            screens.push_back({QRect(int(i) * kScreenWidth, 0, kScreenWidth, 1200), spaces[i].bytes});
        DisplayProfileSource::SetScreensForTesting(screens);
        saveEnv(DisplayProfileSource::kOverrideVariable, QString());

        AnswerNextAlertWithOk(); // the hint about target modes
        app.Event_Open();
        ASSERT_NE(app.fCheckerDialog, nullptr);
        messages.clear();
        app.fIs24PatchVersion = false;
        app.fIs48PatchVersion = true;
        app.fIs48MiniVersion = false;
        MoveToScreen(0);

        // Where the grid that covers the whole preview puts each patch, and
        // the colours the chart should have: the reference values, brought
        // into the smallest of the three spaces so that every photo holds
        // them.
        const QString blank = root.filePath(QStringLiteral("blank.tif"));
        ASSERT_TRUE(ImageFixtures::WriteTiff(blank, Filled(qRgb(128, 128, 128))));
        ASSERT_TRUE(app.DoOpenImage(blank));
        const QPoint canvas = Window().OurCanvas()->pos();
        ASSERT_EQ(Window().OurCanvas()->size(), QSize(570, 395));
        const LabCoder srgb(spaces[0].bytes);
        for (const auto& square : Window().fCheckerSquares) {
            centres.push_back(QPointF(square->fXCenter - canvas.x(), square->fYCenter - canvas.y()));
            const LabColor reference = square->GetMeasuredLabColor(true);
            cmsCIELab lab = {reference.L, reference.a, reference.b};
            const cmsCIELab full = lab;
            for (double s = 1.0; !srgb.Holds(lab) && s > 0; s -= 0.02) {
                lab.a = full.a * s;
                lab.b = full.b * s;
            }
            colours.push_back(lab);
        }
    }

    void TearDown() override
    {
        app.fCheckerDialog.reset();
        DisplayProfileSource::SetScreensForTesting(std::nullopt);
        AppSandbox::TearDown();
    }

    CheckerWindow& Window() { return *app.fCheckerDialog; }

    void MoveToScreen(int screen)
    {
        Window().move(screen * kScreenWidth + 100, 50);
        QCoreApplication::processEvents();
        // The offscreen platform may report the move later or not at all;
        // the handler is what a move runs.
        Window().Event_Moved();
    }

    // A photo twice the preview's size (1140 x 790 gives a 570 x 395 preview).
    static QImage Filled(QRgb colour)
    {
        QImage photo(1140, 790, QImage::Format_RGB32);
        photo.fill(colour);
        return photo;
    }

    // The chart in the colours of `space`, its patches at the centres of the
    // whole-preview grid, shrunk by `scale` into the middle of the photo
    // (preview coordinates are half the photo's), on a background.
    QImage Chart(const Space& space, double scale, QRgb background) const
    {
        const LabCoder coder(space.bytes);
        QImage photo = Filled(background);
        QPainter painter(&photo);
        const QPointF middle(285, 197.5);
        const double half = 20 * scale;
        for (size_t k = 0; k < centres.size(); ++k) {
            const QPointF c = middle + (centres[k] - middle) * scale;
            painter.fillRect(QRectF(2 * (c.x() - half), 2 * (c.y() - half), 4 * half, 4 * half),
                             QColor(coder.Encode(colours[k])));
        }
        return photo;
    }

    QString Save(const QString& name, const QImage& photo, const QByteArray& profile)
    {
        const QString path = root.filePath(name);
        ImageFixtures::TiffOptions options;
        options.iccProfile = profile;
        EXPECT_TRUE(ImageFixtures::WriteTiff(path, photo, options));
        return path;
    }

    Corrections CurrentCorrections()
    {
        Corrections values;
#define KT_COLLECT_CORRECTION(Range, Letter, English) values.push_back(Window().f##Range##Adjust##Letter);
        KT_CORRECTIONS(KT_COLLECT_CORRECTION)
#undef KT_COLLECT_CORRECTION
        return values;
    }

    std::vector<Space> spaces;
    std::vector<QPointF> centres;
    std::vector<cmsCIELab> colours;
};

TEST_F(ColourRoadTest, TheCorrectionsDependNeitherOnTheMonitorNorOnTheSavedProfile)
{
    ASSERT_TRUE(app.DoOpenImage(Save(QStringLiteral("untagged.tif"), Chart(spaces[1], 1.0, qRgb(128, 128, 128)), {})));
    const Corrections expected = CurrentCorrections();
    ASSERT_EQ(expected.size(), 24u);
    EXPECT_NE(expected, Corrections(24, 0)) << "the mode's bias alone leaves some corrections";

    for (const Space& saved : spaces) {
        const QString photo =
            Save(QStringLiteral("%1.tif").arg(QString::fromLatin1(saved.name)), Chart(saved, 1.0, qRgb(128, 128, 128)),
                 saved.bytes);
        for (int screen = 0; screen < int(spaces.size()); ++screen) {
            SCOPED_TRACE(testing::Message() << "saved in " << saved.name << ", shown on " << spaces[size_t(screen)].name);
            MoveToScreen(screen);
            ASSERT_TRUE(app.DoOpenImage(photo));
            EXPECT_EQ(Window().TagText()->text(), QStringLiteral("Tag: ") + IccProfile::openMemory(saved.bytes).description());
            EXPECT_EQ(CurrentCorrections(), expected);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ColourRoadTest, AnotherMonitorChangesWhatIsShownAndNothingThatIsMeasured)
{
    app.fLinMode = 2; // linearise the grey ramp and correct
    const QString photo = Save(QStringLiteral("prophoto.tif"), Chart(spaces[2], 1.0, qRgb(128, 128, 128)), spaces[2].bytes);
    ASSERT_TRUE(app.DoOpenImage(photo));
    CheckerWindow& w = Window();
    const Corrections corrections = CurrentCorrections();
    const QImage sampled = *w.PictureToDraw();
    const QPoint patch = centres[13].toPoint(); // a saturated magenta
    std::vector<QRgb> shown;
    for (int screen : {0, 1, 2, 0}) {
        SCOPED_TRACE(screen);
        MoveToScreen(screen);
        ASSERT_NE(w.PictureToShow(), nullptr);
        shown.push_back(w.PictureToShow()->pixel(patch));
        EXPECT_EQ(*w.PictureToDraw(), sampled);
        w.DoEverythingToImage();
        EXPECT_EQ(CurrentCorrections(), corrections);
    }
    // On the sRGB monitor the shown picture is the measured one converted;
    // on the Adobe RGB monitor, which is the working space, it is the same.
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_NE(shown[1], shown[2]);
    EXPECT_EQ(shown[3], shown[0]);
    // Moving over the same monitor converts nothing again.
    const qint64 shownKey = w.PictureToShow()->cacheKey();
    w.move(700, 300);
    w.Event_Moved();
    EXPECT_EQ(w.PictureToShow()->cacheKey(), shownKey);
    MoveToScreen(1);
    EXPECT_EQ(*w.PictureToShow(), sampled);

    // The picture the grey-ramp linearisation adjusted is measured and shown
    // the same way.
    MoveToScreen(0);
    w.PictureSwitch()->setCurrentIndex(1);
    ASSERT_TRUE(w.IsAdjustedPicture());
    ASSERT_TRUE(w.fLinearized);
    QImage adjustedShown = *w.PictureToDraw();
    EXPECT_NE(adjustedShown, sampled);
    convertPictureToDisplay(adjustedShown, app.fAdobeRGBProfile, w.fDisplayProfile);
    EXPECT_EQ(*w.PictureToShow(), adjustedShown);
    w.PictureSwitch()->setCurrentIndex(0);

    // Opening the photo again builds no transform: both are kept.
    const int builds = PictureTransformCache::Builds();
    ASSERT_TRUE(app.DoOpenImage(photo));
    MoveToScreen(2);
    EXPECT_EQ(PictureTransformCache::Builds(), builds);
}

TEST_F(ColourRoadTest, AChartWithAMarginFittedWithTheMouseGivesTheCorrectionsOfAFullFrame)
{
    const Space& adobe = spaces[1];
    ASSERT_TRUE(app.DoOpenImage(Save(QStringLiteral("full.tif"), Chart(adobe, 1.0, qRgb(128, 128, 128)), {})));
    const Corrections expected = CurrentCorrections();
    EXPECT_EQ(Window().fFlipped48Code, 1);

    const QImage margin = Chart(adobe, 0.6, qRgb(22, 22, 22));
    for (const bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated" : "upright");
        const QImage photo = rotated ? margin.mirrored(true, true) : margin;
        ASSERT_TRUE(app.DoOpenImage(Save(QStringLiteral("margin%1.tif").arg(rotated), photo, {})));
        CheckerWindow& w = Window();
        // Unfitted, the grid's two ends lie on the dark margin.
        EXPECT_EQ(w.fFlipped48Code, 0);

        // The chart fills the middle 0.6 of the 570 x 395 canvas: drag the
        // top-left corner band in by the margin, then the bottom-right one.
        CheckerProofCanvas* canvas = w.OurCanvas();
        auto drag = [canvas](QPoint from, QPoint to) {
            QTest::mouseMove(canvas, from);
            QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(canvas, (from + to) / 2);
            QTest::mouseMove(canvas, to);
            QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
        };
        drag(QPoint(10, 10), QPoint(10 + 114, 10 + 79));
        drag(QPoint(560, 385), QPoint(560 - 114, 385 - 79));
        EXPECT_EQ(w.fGridOffsetX, 114);
        EXPECT_EQ(w.fGridOffsetY, 79);
        EXPECT_EQ(w.fGridFrameWidth, 342);
        EXPECT_EQ(w.fGridFrameHeight, 237);

        EXPECT_EQ(w.fFlipped48Code, rotated ? 2 : 1);
        EXPECT_EQ(CurrentCorrections(), expected);

        // Back to the whole frame for the next photo.
        w.fGridOffsetX = 0;
        w.fGridOffsetY = 0;
    }
}

} // namespace
