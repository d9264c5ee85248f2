#include "sampling/SamplingOperations.h"

#include "foundation/CheckerStrings.h"
#include "foundation/Globals.h"
#include "platform/Logging.h"
#include "platform/SafeSave.h"
#include "sampling/CheckerProofCanvas.h"
#include "sampling/ImageLoader.h"
#include "foundation/MainWindowServices.h"
#include "sampling/PreviewHost.h"
#include "sampling/PreviewPlacement.h"
#include "sampling/PreviewState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QWidget>

namespace {

// The main window never sets a module number of its own.
constexpr qint64 kMainWindowModuleNumber = 0;
constexpr qint64 kOpenImageLocation = 29;

const QString kTagProfileName = QStringLiteral("Tag Profile");

QSize SizeOf(const QWidget* widget)
{
    return widget ? widget->size() : QSize();
}

void Place(QWidget* widget, QPoint at)
{
    if (widget)
        widget->move(at);
}

// The embedded profile written out for as long as the photo is being opened.
// A file that cannot be written is skipped (the write path logs why); the
// one before it is replaced only by a whole new one.
void WriteTagProfile(const QString& path, const QByteArray& bytes)
{
    if (!path.isEmpty())
        SafeSave::WriteFile(path, bytes);
}

// The profile the preview is converted from into the measuring space. A
// usable embedded profile always wins; a photo without one (most camera
// JPEGs) is read as its Exif data says, sRGB being converted exactly as a
// photo tagged with the sRGB profile would be. Greyscale and CMYK photos were
// opened as RGB pictures: nothing describes those, and they stay as read.
QByteArray SourceProfileOf(const LoadedImage& loaded, const IccProfile& embedded, PreviewHost& host,
                           const QString& name)
{
    if (!loaded.profileDescribesPicture) {
        qCInfo(lcColour).noquote() << name << "is not RGB data: measured as decoded";
        return {};
    }
    if (embedded && embedded.IsUsableAsRGBSpace()) {
        qCInfo(lcColour).noquote() << name << "measured from its embedded profile" << embedded.Description();
        return loaded.iccProfile;
    }
    const UntaggedSpaceChoice choice = ChooseUntaggedSpace(loaded.exif);
    const char* why = loaded.iccProfile.isEmpty() ? "carries no ICC profile" : "carries an unusable ICC profile";
    if (choice.space == UntaggedSpace::SRGB) {
        const QByteArray srgb = host.SRGBProfileData();
        if (!srgb.isEmpty()) {
            qCInfo(lcColour).noquote() << name << why << "- read as sRGB:" << choice.reason;
            return srgb;
        }
    }
    qCInfo(lcColour).noquote() << name << why << "- read as Adobe RGB (1998):" << choice.reason;
    return {};
}

bool OpenImage(PreviewState& state, PreviewHost& host, const QString& path)
{
    const PreviewControls controls = host.Controls();
    state.fIs24Patches = host.Services().fIs24PatchVersion;

    // Everything is read into locals first: a file that gives no picture
    // leaves the window exactly as it was.
    const QSize base(static_cast<int>(state.fBaseCanvasWidth), static_cast<int>(state.fBaseCanvasHeight));
    // A tagged photo's transform into the working space is built while the
    // photo decodes, so that the first photo with a profile of its own does
    // not wait for lcms2 after the decoding.
    const LoadedImage loaded =
        LoadPreviewImage(path, ImageFileKindOf(path), base, [&host](const QByteArray& icc, bool describesPicture) {
            if (describesPicture && !icc.isEmpty())
                host.PrepareSamplingConversion(icc);
        });
    if (!loaded.ok()) {
        host.Services().DoAlert(CheckerStrings::kErrCouldntOpenImage(), false, false);
        return false;
    }

    state.fPrintPreviewPictureName = QFileInfo(path).fileName();
    CheckerProofCanvas* canvas = controls.fOurCanvas;
    if (canvas)
        canvas->RemoveBackdrop();

    const QSize preview = loaded.picture.size();
    const double photoWidth = loaded.originalSize.width();
    const double photoHeight = loaded.originalSize.height();
    state.fXScaleFactor = photoWidth > 0 ? preview.width() / photoWidth : 1.0;
    state.fYScaleFactor = photoHeight > 0 ? preview.height() / photoHeight : 1.0;
    if (canvas)
        canvas->resize(preview);
    state.fFlipped24Code = 0;
    state.fFlipped48Code = 0;

    QWidget* leftEdge = controls.fLeftEdgeMarker;
    QWidget* rightEdge = controls.fRightEdgeMarker;
    QWidget* topEdge = controls.fTopEdgeMarker;
    QWidget* bottomEdge = controls.fBottomEdgeMarker;
    PreviewArea area;
    area.left = leftEdge ? leftEdge->x() : 0;
    area.right = rightEdge ? rightEdge->x() : 0;
    area.top = topEdge ? topEdge->y() : 0;
    area.bottom = bottomEdge ? bottomEdge->y() : 0;
    QLabel* pathLabel = controls.fPathText2;
    const PreviewPlacement placement =
        PlacePreview(preview, area, SizeOf(controls.fHandleLeft), SizeOf(controls.fHandleRight),
                     SizeOf(controls.fHandleTop), SizeOf(controls.fHandleBottom), pathLabel ? pathLabel->height() : 0);
    state.fIsWide = placement.isWide;
    state.fIsTall = !placement.isWide;
    if (canvas)
        canvas->move(placement.canvas.topLeft());
    state.fUse24Patches = state.fIs24Patches;

    state.fPrintPreviewPicture = loaded.picture;

    QWidget* saveButton = controls.fSaveCalibrationButton;
    const qint64 readoutsTop = saveButton ? saveButton->y() + saveButton->height() + 8 : 8;
    const qint64 readoutsLeft = rightEdge ? rightEdge->x() + rightEdge->width() : 0;
    host.MoveTestControlsTo(readoutsTop, readoutsLeft, true);

    if (controls.fHandleTop && controls.fHandleTop->isHidden()) {
        for (QWidget* handle :
             {controls.fHandleTop, controls.fHandleLeft, controls.fHandleRight, controls.fHandleBottom}) {
            if (handle)
                handle->show();
        }
    }
    Place(controls.fHandleLeft, placement.handleLeft);
    Place(controls.fHandleRight, placement.handleRight);
    Place(controls.fHandleTop, placement.handleTop);
    Place(controls.fHandleBottom, placement.handleBottom);

    state.fProfileMBS = IccProfile();
    state.fTagProfileDataString = loaded.iccProfile;
    if (!loaded.iccProfile.isEmpty()) {
        state.fProfileMBS = IccProfile::OpenMemory(loaded.iccProfile);
        state.fTagProfile = Sampling::TagProfilePath(host);
        WriteTagProfile(state.fTagProfile, loaded.iccProfile);
    }

    if (QLabel* tag = controls.fTagText) {
        tag->setVisible(host.Services().fShowTestControls);
        tag->setText(state.fProfileMBS ? QStringLiteral("Tag: ") + state.fProfileMBS.Description()
                                       : QStringLiteral("Untagged"));
    }

    if (QLabel* prompt = controls.fPathText)
        prompt->hide();
    if (pathLabel) {
        pathLabel->show();
        pathLabel->setText(Globals::ShownPathOf(path));
        pathLabel->setGeometry(placement.pathLabel.x(), placement.pathLabel.y(), placement.pathLabel.width(),
                               pathLabel->height());
    }

    const QByteArray conversionProfile =
        SourceProfileOf(loaded, state.fProfileMBS, host, state.fPrintPreviewPictureName);
    host.DoMakeSamplingPictureInPlace(state.fPrintPreviewPicture, conversionProfile);

    // The same pixels until the grey ramp is linearised: the curve writes
    // the adjusted picture's own copy when it is applied.
    state.fAdjustedPicture = state.fPrintPreviewPicture;
    if (state.fLinearized)
        host.ApplyCheckerCurvePictures(state.fPrintPreviewPicture, state.fAdjustedPicture);
    host.DoMakeShownPictures();

    if (!state.fTagProfile.isEmpty() && QFileInfo::exists(state.fTagProfile))
        QFile::remove(state.fTagProfile);

    state.fGridFrameWidth = state.fPrintPreviewPicture.width();
    state.fGridFrameHeight = state.fPrintPreviewPicture.height();

    host.DoStartScreen();
    if (QWidget* pictureSwitch = controls.fPictureSwitch)
        pictureSwitch->setVisible(host.Services().fShowTestControls);
    host.SetShowCentersBoxValue(true);
    host.DoEverythingToImage();

    if (canvas) {
        canvas->show();
        canvas->update();
    }
    return true;
}

} // namespace

namespace Sampling {

QString TagProfilePath(const PreviewHost& host)
{
    const QString folder = host.Services().fPreferencesFolder;
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(kTagProfileName);
}

QString TagProfileAbsolutePath(const PreviewHost& host)
{
    const QString folder = host.Services().fPreferencesFolder;
    if (folder.isEmpty())
        return kTagProfileName;
    return Globals::AbsolutePathRS(folder) + kTagProfileName;
}

bool DoOpenImage(PreviewState& state, PreviewHost& host, const QString& path, bool /*unused*/)
{
    if (path.isEmpty())
        return false;
    try {
        return OpenImage(state, host, path);
    } catch (const std::exception& e) {
        host.Services().HandleExceptionByCode(e, kMainWindowModuleNumber, kOpenImageLocation, true);
        return false;
    }
}

} // namespace Sampling
