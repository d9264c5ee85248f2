// The main window's life, its marker array, its preview queries and help, and
// its tracking of the monitor it stands on.
#include "mainwindow/CheckerWindow.h"

#include "colour/DisplayProfile.h"
#include "foundation/Guarded.h"
#include "foundation/WindowMovedTimer.h"
#include "mainwindow/PatchCenter.h"
#include "platform/DisplayProfileSource.h"

#include <QApplication>

namespace {
constexpr qint64 kDoHelpLocation = 21;
} // namespace

CheckerWindow::CheckerWindow(MainWindowServices& services, QWidget* parent)
    : QMainWindow(parent), fServices(services)
{
    Layout();
    CreateControls();
    BindHandlers();
    Event_Open();
    // The magnifier key works wherever the focus is in the window, so it is
    // watched before any control can take it.
    qApp->installEventFilter(this);
    // A window whose opening asked to quit is never shown.
    if (!fServices.fQuitting)
        show();
}

CheckerWindow::~CheckerWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The menu bar is the application's, lent to this window: it outlives it.
    if (QWidget* bar = menuWidget())
        bar->setParent(nullptr);
}

PatchRectangle* CheckerWindow::PatchCenter(qint64 index)
{
    for (const QPointer<::PatchCenter>& member : fPatchCenterMembers) {
        if (member && member->Index() == index)
            return member;
    }
    return nullptr;
}

// --- Preview queries and help ------------------------------------------------

void CheckerWindow::ShowMagnifier(bool show)
{
    fShowMagnifier = show;
    // While the key is held the grid-size popup stays within reach even when
    // the pointer leaves the preview.
    if (show || !fMagnifierKeyDown) {
        SampleSizeText()->setVisible(show);
        SampleSizePopup()->setVisible(show);
    }
    CursorCanvas()->setVisible(show);
    AverageText()->setVisible(show);
    if (show)
        UpdateAverageText();
}

void CheckerWindow::UpdateAverageText()
{
    // The sampler canvas lies beyond the window's visible area, so its paint,
    // which would write the label, never runs: the label is written here,
    // whenever the magnifier shows and after each sampling while it shows.
    AverageText()->setText(CursorCanvas()->AverageLabelText());
}

const QImage* CheckerWindow::PictureToShow() const
{
    const QImage* sampled = PictureToDraw();
    if (!sampled)
        return nullptr;
    const bool adjusted = fPictureDisplayType == 1;
    const ShownPicture& shown = adjusted ? fShownAdjusted : fShownPreview;
    return !shown.picture.isNull() && shown.source == sampled->cacheKey() ? &shown.picture : sampled;
}

QString CheckerWindow::GetPreviewPictureName() const
{
    const QString& name = fPrintPreviewPictureName;
    const qsizetype n = name.size();
    if (n >= 4 && name.at(n - 4) == QLatin1Char('.'))
        return name.left(n - 4);
    if (n >= 5 && name.at(n - 5) == QLatin1Char('.'))
        return name.left(n - 5);
    // A name shorter than an extension that starts with a dot is nothing but
    // an extension.
    if (n < 4 && name.startsWith(QLatin1Char('.')))
        return QString();
    return name;
}

void CheckerWindow::DoHelp(bool, qint64)
{
    RunGuarded(fMyModuleNumber, kDoHelpLocation, [this] { fServices.DisplayHelpFile(kHelpPageName); });
}

// --- Monitor, title and grid queries -----------------------------------------

void CheckerWindow::DoFindMyScreen()
{
    const QByteArray before = fDisplayProfile.ContentBytes();
    fDisplayProfile = DisplayProfileOf(DisplayProfileSource::Current(), WindowFrameOf(this));
    // Another monitor changes what is painted, never what was sampled. A
    // window dragged across one monitor moves many times over the same
    // profile: only a profile of other content converts the pictures again.
    if (fDisplayProfile.ContentBytes() == before)
        return;
    if (HasPreviewPicture()) {
        DoMakeShownPictures();
        fOurCanvas->update();
    } else {
        PrepareColourRoad(false);
    }
}

void CheckerWindow::DoMovedEvent()
{
    DoFindMyScreen();
    fServices.DoUpdateDisplayProfileDisplay(fDisplayProfile);
    DoUpdateTitle();
}

void CheckerWindow::DoUpdateTitle()
{
    const MainWindowServices& app = fServices;
    QString title = app.GetVersionString(app.fAppName, true);
    if (app.fIs24PatchVersion)
        title += QStringLiteral(" (24)");
    else if (app.fIs48PatchVersion)
        title += QStringLiteral(" (48)");
    else
        title += QStringLiteral(" (Velvra 48)");
    setWindowTitle(title);
}

void CheckerWindow::DoWindowsWindowMovedMouseUp()
{
    DoMovedEvent();
    if (fWindowMovedTimer) {
        fWindowMovedTimer->Stop();
        fWindowMovedTimer.reset();
    }
}

void CheckerWindow::HideAllPatches()
{
    auto& records = fIs24Patches ? fCheckerSquares24 : fCheckerSquares;
    for (auto& record : records) {
        if (record && record->fRectangle)
            record->fRectangle->SetVisible(false);
    }
}

void CheckerWindow::ShowAllPatches()
{
    auto& records = fIs24Patches ? fCheckerSquares24 : fCheckerSquares;
    for (auto& record : records) {
        if (record && record->fRectangle)
            record->fRectangle->SetVisible(true);
    }
}
