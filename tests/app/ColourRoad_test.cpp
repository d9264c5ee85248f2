// The photo's colours on their way through the whole window: opened from real
// files, converted, sampled and corrected by the window's own handlers. What
// is measured must not depend on the monitor, on the profile the photo was
// saved with (as long as it holds the colours), nor on a margin around the
// chart once the grid has been fitted to it with the mouse.
#include "support/ImageFixtures.h"
#include "support/AppSandbox.h"
#include "support/WindowCorrections.h"
#include "colour/PictureConversion.h"
#include "foundation/CorrectionNames.h"
#include "platform/DisplayProfileSource.h"
#include "support/LogCapture.h"
#include "sampling/CheckerProofCanvas.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QTransform>
#include <QTest>

#include <lcms2.h>

#include <algorithm>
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
        SaveEnv(DisplayProfileSource::kOverrideVariable, QString());

        AnswerNextAlertWithOk(); // the hint about target modes
        app.Event_Open();
        ASSERT_NE(app.CheckerDialog(), nullptr);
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
        ASSERT_EQ(Window().OurCanvas()->size(), QSize(570, 395));
        PlanPatches(Window().fCheckerSquares, centres, colours);
    }

    // Where the grid puts each of `squares` (in preview coordinates), and
    // the colours they should have: the reference values, brought into the
    // smallest of the three spaces so that every photo holds them.
    template <typename Squares>
    void PlanPatches(const Squares& squares, std::vector<QPointF>& patchCentres, std::vector<cmsCIELab>& patchColours)
    {
        const QPoint canvas = Window().OurCanvas()->pos();
        const LabCoder srgb(spaces[0].bytes);
        for (const auto& square : squares) {
            patchCentres.push_back(QPointF(square->fXCenter - canvas.x(), square->fYCenter - canvas.y()));
            const LabColor reference = square->GetMeasuredLabColor(true);
            cmsCIELab lab = {reference.L, reference.a, reference.b};
            const cmsCIELab full = lab;
            for (double s = 1.0; !srgb.Holds(lab) && s > 0; s -= 0.02) {
                lab.a = full.a * s;
                lab.b = full.b * s;
            }
            patchColours.push_back(lab);
        }
    }

    void TearDown() override
    {
        app.Event_Close();
        DisplayProfileSource::SetScreensForTesting(std::nullopt);
        AppSandbox::TearDown();
    }

    CheckerWindow& Window() { return *app.CheckerDialog(); }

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
    QImage Chart(const Space& space, double scale, QRgb background, double lightnessShift = 0.0) const
    {
        const LabCoder coder(space.bytes);
        QImage photo = Filled(background);
        QPainter painter(&photo);
        const QPointF middle(285, 197.5);
        const double half = 20 * scale;
        for (size_t k = 0; k < centres.size(); ++k) {
            const QPointF c = middle + (centres[k] - middle) * scale;
            painter.fillRect(QRectF(2 * (c.x() - half), 2 * (c.y() - half), 4 * half, 4 * half),
                             QColor(coder.Encode(Exposed(colours[k], lightnessShift))));
        }
        return photo;
    }

    // A patch photographed brighter or darker by `shift` L*.
    static cmsCIELab Exposed(cmsCIELab lab, double shift)
    {
        lab.L = std::clamp(lab.L + shift, 0.0, 100.0);
        return lab;
    }

    // Fixed sensor noise: every channel of every pixel moved by up to 8
    // levels either way, the same for the same photo.
    static QImage Noisy(QImage photo)
    {
        for (int y = 0; y < photo.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x) {
                const uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
                auto moved = [](int v, uint32_t bits) { return std::clamp(v + int(bits % 17) - 8, 0, 255); };
                line[x] = qRgb(moved(qRed(line[x]), h >> 3), moved(qGreen(line[x]), h >> 11),
                               moved(qBlue(line[x]), h >> 19));
            }
        }
        return photo;
    }

    void UseChart(bool is24, bool velvra)
    {
        app.fIs24PatchVersion = is24;
        app.fIs48PatchVersion = !is24 && !velvra;
        app.fIs48MiniVersion = velvra;
    }

    QString SaveJpeg(const QString& name, const QImage& photo, const QByteArray& profile, const QByteArray& exif)
    {
        const QString path = root.filePath(name);
        ImageFixtures::JpegOptions options;
        options.quality = 100;
        options.iccProfile = profile;
        options.exif = exif;
        EXPECT_TRUE(ImageFixtures::WriteJpeg(path, photo, options));
        return path;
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
        return EveryCorrection(Window());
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
            EXPECT_EQ(Window().TagText()->text(), QStringLiteral("Tag: ") + IccProfile::OpenMemory(saved.bytes).Description());
            EXPECT_EQ(CurrentCorrections(), expected);
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ColourRoadTest, AnotherMonitorChangesWhatIsShownAndNothingThatIsMeasured)
{
    app.fLinMode = 2; // linearise the grey ramp and correct
    const QString photo =
        Save(QStringLiteral("prophoto.tif"), Chart(spaces[2], 1.0, qRgb(128, 128, 128)), spaces[2].bytes);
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
    ConvertPictureToDisplay(adjustedShown, app.fAdobeRGBProfile, w.CurrentDisplayProfile());
    EXPECT_EQ(*w.PictureToShow(), adjustedShown);
    w.PictureSwitch()->setCurrentIndex(0);

    // Opening the photo again builds no transform: both are kept.
    const int builds = PictureTransformCache::Builds();
    ASSERT_TRUE(app.DoOpenImage(photo));
    MoveToScreen(2);
    EXPECT_EQ(PictureTransformCache::Builds(), builds);
}

TEST_F(ColourRoadTest, ANewToneCurveMakesOnlyTheAdjustedPictureAgainForTheMonitor)
{
    app.fLinMode = 2; // linearise the grey ramp and correct
    const QString photo =
        Save(QStringLiteral("prophoto.tif"), Chart(spaces[2], 1.0, qRgb(128, 128, 128)), spaces[2].bytes);
    ASSERT_TRUE(app.DoOpenImage(photo));
    CheckerWindow& w = Window();
    auto converted = [&](QImage picture) {
        EXPECT_EQ(ConvertPictureToDisplay(picture, app.fAdobeRGBProfile, w.CurrentDisplayProfile()),
                  PictureConversionResult::Converted);
        return picture;
    };
    // The opening made the shown preview in the pass that converted the
    // photo: the same pixels as converting the measured picture on its own.
    ASSERT_NE(w.PictureToShow(), nullptr);
    EXPECT_EQ(*w.PictureToShow(), converted(*w.PictureToDraw()));
    const qint64 shownPreview = w.PictureToShow()->cacheKey();

    for (const bool linearise : {false, true}) {
        SCOPED_TRACE(linearise);
        w.DoLinearizeImage(linearise);
        EXPECT_EQ(w.PictureToShow()->cacheKey(), shownPreview) << "the preview was converted again";
        w.PictureSwitch()->setCurrentIndex(1);
        ASSERT_TRUE(w.IsAdjustedPicture());
        EXPECT_EQ(*w.PictureToShow(), converted(*w.PictureToDraw()));
        w.PictureSwitch()->setCurrentIndex(0);
    }
}

TEST_F(ColourRoadTest, AnUntaggedPhotoIsReadAsItsExifDataSays)
{
    QLoggingCategory::setFilterRules(QStringLiteral("korveltarnix.colour.info=true"));
    LogCapture log;
    const QImage srgbPixels = Chart(spaces[0], 1.0, qRgb(128, 128, 128));
    const QImage adobePixels = Chart(spaces[1], 1.0, qRgb(128, 128, 128));
    auto exif = [](std::optional<uint16_t> colourSpace, const QByteArray& index) {
        ImageFixtures::ExifFields fields;
        fields.colourSpace = colourSpace;
        fields.interoperabilityIndex = index;
        return ImageFixtures::ExifBlock(fields);
    };
    auto corrections = [this](const QString& path) {
        EXPECT_TRUE(app.DoOpenImage(path));
        return CurrentCorrections();
    };

    const Corrections taggedSRGB = corrections(SaveJpeg(QStringLiteral("tagged-srgb.jpg"), srgbPixels, spaces[0].bytes, {}));
    const Corrections taggedAdobe = corrections(SaveJpeg(QStringLiteral("tagged-adobe.jpg"), adobePixels, spaces[1].bytes, {}));
    // Both hold the same colours.
    EXPECT_EQ(taggedSRGB, taggedAdobe);

    // Exif sRGB: measured exactly as the photo tagged sRGB.
    EXPECT_EQ(corrections(SaveJpeg(QStringLiteral("exif-srgb.jpg"), srgbPixels, {}, exif(1, {}))), taggedSRGB);
    EXPECT_EQ(Window().TagText()->text(), QStringLiteral("Untagged"));
    // Read as Adobe RGB, the same pixels would give other corrections.
    EXPECT_NE(corrections(SaveJpeg(QStringLiteral("srgb-no-exif.jpg"), srgbPixels, {}, {})), taggedSRGB);
    // Exif "R03", no Exif, and an Exif colour space that names no space:
    // Adobe RGB.
    EXPECT_EQ(corrections(SaveJpeg(QStringLiteral("exif-r03.jpg"), adobePixels, {}, exif(0xFFFF, "R03"))), taggedAdobe);
    EXPECT_EQ(corrections(SaveJpeg(QStringLiteral("no-exif.jpg"), adobePixels, {}, {})), taggedAdobe);
    EXPECT_EQ(corrections(SaveJpeg(QStringLiteral("exif-uncalibrated.jpg"), adobePixels, {}, exif(0xFFFF, {}))), taggedAdobe);
    // An embedded profile wins over the Exif tag that contradicts it.
    EXPECT_EQ(corrections(SaveJpeg(QStringLiteral("adobe-profile-exif-srgb.jpg"), adobePixels, spaces[1].bytes, exif(1, {}))),
              taggedAdobe);
    // A damaged Exif block says nothing: the photo opens as an untagged one.
    QByteArray damaged = exif(1, {});
    damaged.chop(10);
    EXPECT_EQ(corrections(SaveJpeg(QStringLiteral("damaged-exif.jpg"), adobePixels, {}, damaged)), taggedAdobe);

    // A TIFF's Exif directory is read the same way.
    const Corrections taggedSRGBTiff = corrections(Save(QStringLiteral("tagged-srgb.tif"), srgbPixels, spaces[0].bytes));
    ImageFixtures::TiffOptions options;
    options.exifColourSpace = 1;
    const QString exifTiff = root.filePath(QStringLiteral("exif-srgb.tif"));
    ASSERT_TRUE(ImageFixtures::WriteTiff(exifTiff, srgbPixels, options));
    EXPECT_EQ(corrections(exifTiff), taggedSRGBTiff);

    // The log says which space was taken and why.
    QStringList lines;
    for (const LogCapture::Message& m : log.In(QStringLiteral("korveltarnix.colour")))
        lines << m.text;
    const QString all = lines.join(QLatin1Char('\n'));
    EXPECT_TRUE(all.contains(QStringLiteral("exif-srgb.jpg carries no ICC profile - read as sRGB: Exif ColorSpace 1")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("exif-r03.jpg carries no ICC profile - read as Adobe RGB (1998): Exif "
                                            "ColorSpace uncalibrated with interoperability index R03")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("no-exif.jpg carries no ICC profile - read as Adobe RGB (1998): no Exif")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("adobe-profile-exif-srgb.jpg measured from its embedded profile")))
        << all.toStdString();
    QLoggingCategory::setFilterRules(QString());
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(ColourRoadTest, ACameraPhotoIsTurnedAsItsExifOrientationSays)
{
    const QImage upright = Chart(spaces[1], 1.0, qRgb(128, 128, 128));
    auto exifOrientation = [](uint16_t orientation) {
        ImageFixtures::ExifFields fields;
        fields.orientation = orientation;
        return ImageFixtures::ExifBlock(fields);
    };
    ASSERT_TRUE(app.DoOpenImage(SaveJpeg(QStringLiteral("upright.jpg"), upright, {}, exifOrientation(1))));
    const Corrections expected = CurrentCorrections();
    EXPECT_EQ(Window().fFlipped48Code, 1);

    // The camera stores the rows as the sensor read them; the tag says how
    // to turn them for showing.
    struct Case
    {
        uint16_t orientation;
        qreal storedTurn; // degrees clockwise from upright to stored
    };
    for (const Case& c : {Case{3, 180}, Case{6, -90}, Case{8, 90}}) {
        SCOPED_TRACE(c.orientation);
        const QImage stored = upright.transformed(QTransform().rotate(c.storedTurn));
        ASSERT_TRUE(app.DoOpenImage(
            SaveJpeg(QStringLiteral("turned%1.jpg").arg(c.orientation), stored, {}, exifOrientation(c.orientation))));
        CheckerWindow& w = Window();
        EXPECT_EQ(w.OurCanvas()->size(), QSize(570, 395));
        EXPECT_TRUE(w.fIsWide);
        EXPECT_EQ(w.fFlipped48Code, 1);
        EXPECT_EQ(CurrentCorrections(), expected);
    }
}

TEST_F(ColourRoadTest, MarkersArePaintedInThePreviewsColours)
{
    // A tagged sRGB photo on a ProPhoto monitor: the preview is converted
    // for the monitor, and so is every marker's colour.
    MoveToScreen(2);
    ASSERT_TRUE(app.DoOpenImage(Save(QStringLiteral("srgb-markers.tif"), Chart(spaces[0], 1.0, qRgb(128, 128, 128)), spaces[0].bytes)));
    CheckerWindow& w = Window();
    w.SetPatchCentersPopupListIndex(0); // "Averaged Photo": markers filled with the samples
    const QImage* shown = w.PictureToShow();
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown, w.PictureToDraw());
    const QPoint canvas = w.OurCanvas()->pos();
    int apart = 0;
    for (const auto& square : w.fCheckerSquares) {
        SCOPED_TRACE(square->fIndex);
        PatchRectangle* marker = square->fRectangle.data();
        ASSERT_NE(marker, nullptr);
        const QRgb painted = marker->grab().toImage().pixel(marker->width() / 2, marker->height() / 2);
        const QRgb under = shown->pixel(int(square->fXCenter - canvas.x()), int(square->fYCenter - canvas.y()));
        EXPECT_NEAR(qRed(painted), qRed(under), 2);
        EXPECT_NEAR(qGreen(painted), qGreen(under), 2);
        EXPECT_NEAR(qBlue(painted), qBlue(under), 2);
        const QRgb measured = marker->FillColor();
        if (std::abs(qRed(measured) - qRed(under)) + std::abs(qGreen(measured) - qGreen(under)) +
                std::abs(qBlue(measured) - qBlue(under)) > 6)
            ++apart;
    }
    // The measured colours themselves stand apart from the preview.
    EXPECT_GT(apart, 24);

    // An untagged photo is shown as it is, and so are its markers.
    ASSERT_TRUE(app.DoOpenImage(Save(QStringLiteral("untagged-markers.tif"), Chart(spaces[1], 1.0, qRgb(128, 128, 128)), {})));
    w.SetPatchCentersPopupListIndex(0);
    const CheckerSquare& first = *w.fCheckerSquares[0];
    EXPECT_EQ(first.fRectangle->PaintedFillColor(), first.fRectangle->FillColor());
}

TEST_F(ColourRoadTest, AChartWithAMarginFittedWithTheMouseGivesTheCorrectionsOfAFullFrame)
{
    const Space& adobe = spaces[1];
    // In a fair exposure and 15 L* darker, where the chart's first and last
    // patches come within a few levels of each other.
    for (const double shift : {0.0, -15.0}) {
        SCOPED_TRACE(testing::Message() << shift << " L*");
        ASSERT_TRUE(app.DoOpenImage(
            Save(QStringLiteral("full%1.tif").arg(shift), Chart(adobe, 1.0, qRgb(128, 128, 128), shift), {})));
        const Corrections expected = CurrentCorrections();
        EXPECT_EQ(Window().fFlipped48Code, 1);

        const QImage margin = Chart(adobe, 0.6, qRgb(22, 22, 22), shift);
        for (const bool rotated : {false, true}) {
            SCOPED_TRACE(rotated ? "rotated" : "upright");
            const QImage photo = rotated ? margin.mirrored(true, true) : margin;
            ASSERT_TRUE(app.DoOpenImage(Save(QStringLiteral("margin%1-%2.tif").arg(rotated).arg(shift), photo, {})));
            CheckerWindow& w = Window();
            // Unfitted, the grid lies half on the margin and fits the chart
            // neither way; its two ends lie on the even margin.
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

            // A grid put on the margin alone, in the top-left corner, is on
            // no chart: the decision made on the chart stands.
            w.fGridOffsetX = 0;
            w.fGridOffsetY = 0;
            w.fGridFrameWidth = 100;
            w.fGridFrameHeight = 70;
            w.DoEverythingToImage();
            EXPECT_EQ(w.fFlipped48Code, rotated ? 2 : 1);

            // Back to the whole frame for the next photo.
            w.fGridOffsetX = 0;
            w.fGridOffsetY = 0;
        }
    }
}

} // namespace

// --- The chart's orientation -------------------------------------------------

namespace {

struct ChartVariant
{
    const char* name;
    bool is24;
    bool velvra;
    QSize photo; // a landscape photo gives the 24-patch chart's wide layout
};

// Where the grid over the whole preview of a photo of the variant's size puts
// each patch (preview coordinates), and the patches' reference colours.
struct ChartPlan
{
    QSize photo;
    QSize preview;
    std::vector<QPointF> centres;
    std::vector<cmsCIELab> colours;
};

} // namespace

class ChartOrientationTest : public ColourRoadTest
{
protected:
    ChartPlan Plan(const ChartVariant& v)
    {
        UseChart(v.is24, v.velvra);
        ChartPlan plan;
        plan.photo = v.photo;
        QImage blank(v.photo, QImage::Format_RGB32);
        blank.fill(qRgb(128, 128, 128));
        const QString path = root.filePath(QStringLiteral("blank-%1.tif").arg(QString::fromLatin1(v.name)));
        EXPECT_TRUE(ImageFixtures::WriteTiff(path, blank));
        EXPECT_TRUE(app.DoOpenImage(path));
        CheckerWindow& w = Window();
        plan.preview = w.OurCanvas()->size();
        PlanPatches(v.is24 ? w.fCheckerSquares24 : w.fCheckerSquares, plan.centres, plan.colours);
        return plan;
    }

    // The chart on a mid-grey background, in Adobe RGB values, exposed
    // `shift` L* brighter or darker.
    QImage Photo(const ChartPlan& plan, double shift) const
    {
        const LabCoder coder(spaces[1].bytes);
        QImage photo(plan.photo, QImage::Format_RGB32);
        photo.fill(qRgb(128, 128, 128));
        QPainter painter(&photo);
        const double fx = double(plan.photo.width()) / plan.preview.width();
        const double fy = double(plan.photo.height()) / plan.preview.height();
        const double half = 18;
        for (size_t k = 0; k < plan.centres.size(); ++k) {
            const QPointF c = plan.centres[k];
            painter.fillRect(QRectF(fx * (c.x() - half), fy * (c.y() - half), fx * 2 * half, fy * 2 * half),
                             QColor(coder.Encode(Exposed(plan.colours[k], shift))));
        }
        return photo;
    }

    qint64 Code(const ChartVariant& v) { return v.is24 ? Window().fFlipped24Code : Window().fFlipped48Code; }
};

TEST_F(ChartOrientationTest, EveryChartIsReadTheRightWayUpAtAnyExposure)
{
    const ChartVariant variants[] = {
        {"48", false, false, {1140, 790}},
        {"Velvra 48", false, true, {1140, 790}},
        {"24 wide", true, false, {1140, 790}},
        {"24 tall", true, false, {790, 1140}},
    };
    for (const ChartVariant& v : variants) {
        const ChartPlan plan = Plan(v);
        ASSERT_EQ(plan.centres.size(), v.is24 ? 24u : 48u);
        for (const double shift : {-20.0, -15.0, -10.0, 0.0, 8.0}) {
            for (const bool noise : {false, true}) {
                SCOPED_TRACE(testing::Message() << v.name << ", " << shift << " L*" << (noise ? ", noisy" : ""));
                QImage upright = Photo(plan, shift);
                if (noise)
                    upright = Noisy(upright);
                const QString name = QStringLiteral("%1-%2-%3").arg(QString::fromLatin1(v.name)).arg(shift).arg(noise);
                ASSERT_TRUE(app.DoOpenImage(Save(name + QStringLiteral("-up.tif"), upright, {})));
                EXPECT_EQ(Code(v), 1);
                const Corrections expected = CurrentCorrections();
                ASSERT_TRUE(app.DoOpenImage(Save(name + QStringLiteral("-turned.tif"), upright.mirrored(true, true), {})));
                EXPECT_EQ(Code(v), 2);
                const Corrections turned = CurrentCorrections();
                if (!noise) {
                    EXPECT_EQ(turned, expected);
                } else {
                    // The half-turned grid samples within a pixel or two of
                    // the upright one; over noise in a dark photo a mean may
                    // come out a level apart, which moves a correction by a
                    // step or two. A chart read the wrong way up is off by
                    // up to 40.
                    for (size_t i = 0; i < expected.size(); ++i)
                        EXPECT_NEAR(double(turned[i]), double(expected[i]), 2.0) << i;
                }
            }
        }
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

namespace {

// A window that has just opened, on a ProPhoto monitor, before any photo.
class FirstPhotoTest : public AppSandbox
{
protected:
    void SetUp() override
    {
        AppSandbox::SetUp();
        proPhoto = FileBytes(DefsFile("ProPhotoRGB.icc"));
        adobe = FileBytes(DefsFile("Adobe RGB (1998).icc"));
        DisplayProfileSource::SetScreensForTesting(
            std::vector<DisplayProfileSource::Screen>{{QRect(-20000, -20000, 40000, 40000), proPhoto}});
        SaveEnv(DisplayProfileSource::kOverrideVariable, QString());
        PictureTransformCache::Clear();
    }

    void TearDown() override
    {
        app.Event_Close();
        DisplayProfileSource::SetScreensForTesting(std::nullopt);
        AppSandbox::TearDown();
    }

    QString SaveJpeg(const QString& name, const QByteArray& profile, const QByteArray& exif)
    {
        QImage photo(1140, 790, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
        const QString path = root.filePath(name);
        ImageFixtures::JpegOptions options;
        options.iccProfile = profile;
        options.exif = exif;
        EXPECT_TRUE(ImageFixtures::WriteJpeg(path, photo, options));
        return path;
    }

    QByteArray proPhoto;
    QByteArray adobe;
};

} // namespace

TEST_F(FirstPhotoTest, TheWindowBuildsTheTransformsOfAFirstPhotoWhileItWaitsForOne)
{
    StartUp();
    // Once the window is up: the transform to its monitor and the one that
    // reads an untagged sRGB photo.
    QCoreApplication::processEvents();
    EXPECT_EQ(PictureTransformCache::Builds(), 2);

    // A camera JPEG without a profile, sRGB by its Exif data, builds nothing
    // more; its preview is converted and shown with what was built.
    ImageFixtures::ExifFields srgb;
    srgb.colourSpace = 1;
    ASSERT_TRUE(app.DoOpenImage(SaveJpeg(QStringLiteral("camera.jpg"), {}, ImageFixtures::ExifBlock(srgb))));
    CheckerWindow& w = *app.CheckerDialog();
    QImage shown = w.fPrintPreviewPicture;
    ASSERT_EQ(ConvertPictureToDisplay(shown, app.fAdobeRGBProfile, w.CurrentDisplayProfile()),
              PictureConversionResult::Converted);
    EXPECT_EQ(*w.PictureToShow(), shown);
    EXPECT_NE(shown, w.fPrintPreviewPicture) << "a ProPhoto monitor shows other values";
    EXPECT_EQ(PictureTransformCache::Builds(), 2);

    // A tagged photo needs the transform from its own profile only; the
    // markers are painted through the preview's own transform, not another.
    ASSERT_TRUE(app.DoOpenImage(SaveJpeg(QStringLiteral("tagged.jpg"), adobe, {})));
    EXPECT_EQ(PictureTransformCache::Builds(), 3);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FirstPhotoTest, AWindowMovedToAnotherMonitorBeforeAPhotoBuildsForThatMonitor)
{
    std::vector<DisplayProfileSource::Screen> screens{{QRect(0, 0, 1600, 1200), proPhoto},
                                                      {QRect(1600, 0, 1600, 1200), adobe}};
    DisplayProfileSource::SetScreensForTesting(screens);
    StartUp();
    CheckerWindow& w = *app.CheckerDialog();
    w.move(100, 50);
    w.Event_Moved();
    QCoreApplication::processEvents();
    const int builds = PictureTransformCache::Builds();
    w.move(1700, 50);
    w.Event_Moved();
    QCoreApplication::processEvents();
    EXPECT_EQ(PictureTransformCache::Builds(), builds + 1) << "the working space to the second monitor";
    // A tagged photo opened there builds the one from its own profile only.
    ASSERT_TRUE(app.DoOpenImage(SaveJpeg(QStringLiteral("tagged.jpg"), proPhoto, {})));
    EXPECT_EQ(PictureTransformCache::Builds(), builds + 2);
}
