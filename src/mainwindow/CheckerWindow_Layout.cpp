// The main window's frame and its controls in their fixed layout.
#include "mainwindow/CheckerWindow.h"

#include "dialogs/KeyboardFocus.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Tarnix11StringsToTranslate.h"
#include "foundation/TarnixStringsToTranslate.h"
#include "mainwindow/MarkerClip.h"
#include "mainwindow/PatchCenter.h"
#include "mainwindow/WindowPictures.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

const QColor kWindowBackColor(0x2F, 0x2E, 0x2F);

// Sets the control's name and its design rectangle (content-area coordinates,
// or the parent's for a control inside another).
template <class Control>
Control* Place(Control* control, const char* name, int left, int top, int width, int height)
{
    // Returning the control in its own type lets a creation line place it and assign it to its
    // member in one step.
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// Font sizes of the layout are Mac points, that is pixels at 72 dpi; 0 keeps the
// platform's size for the kind of control.
void SetFontSize(QWidget* control, int pixels)
{
    // Qt rejects a pixel size of zero or less with a warning, so this return is what makes 0
    // usable as the value for the platform's size; the quit button passes it.
    if (pixels <= 0)
        return;
    QFont font = control->font();
    font.setPixelSize(pixels);
    control->setFont(font);
}

// The colour of a control's own words (a label's text, a check box's
// caption, a button's caption); the style keeps its colours for the rest,
// such as the dot of a radio button.
void SetTextColor(QWidget* control, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = control->palette();
    // Without a colour group, setColor writes the role for the active, inactive and disabled
    // states alike. A label disabled later, as fLinearizeText is by ShowCentersBox_Action,
    // therefore keeps white as its text colour in the palette.
    palette.setColor(role, colour);
    control->setPalette(palette);
}

// A label of the window: white plain text on the window's own background,
// from the top of its rectangle; not selectable.
template <class Label>
Label* StyleLabel(Label* label, const QString& text, int fontPixels, bool multiline = false,
                  Qt::Alignment horizontal = Qt::AlignLeft)
{
    // Qt's default text format detects markup by itself; the plain format keeps angle brackets in
    // a string as ordinary characters.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(horizontal | Qt::AlignTop);
    label->setWordWrap(multiline);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setFocusPolicy(Qt::NoFocus);
    SetFontSize(label, fontPixels);
    SetTextColor(label, QPalette::WindowText, Qt::white);
    return label;
}

QPushButton* StyleButton(QPushButton* button, const QString& caption, int fontPixels)
{
    button->setText(caption);
    button->setAutoDefault(false);
    button->setDefault(false);
    SetFontSize(button, fontPixels);
    return button;
}

// Row order is part of the contract: the handlers and the correction code work with currentIndex,
// not with the text, so a row inserted or moved here changes what the index means there.
QComboBox* StylePopup(QComboBox* popup, const QStringList& rows, int fontPixels)
{
    popup->addItems(rows);
    popup->setCurrentIndex(0);
    SetFontSize(popup, fontPixels);
    return popup;
}

// Serves check boxes and radio buttons, whose captions both use the WindowText colour. Several
// callers pass an empty caption because a separate CaptionLabel beside the control carries the
// words.
template <class Button>
Button* StyleCheck(Button* button, const QString& caption, int fontPixels)
{
    button->setText(caption);
    SetFontSize(button, fontPixels);
    SetTextColor(button, QPalette::WindowText, Qt::white);
    return button;
}

PictureCanvas* StyleCanvas(PictureCanvas* canvas, const QImage& picture)
{
    canvas->SetBackdrop(picture);
    return canvas;
}

} // namespace

void CheckerWindow::Layout()
{
    // CreateControls takes fContent as the parent of its controls, so this function has to run
    // first. setCentralWidget then hands the area to the main window, which deletes it.
    fContent = new ContentArea(this);
    fContent->setObjectName(QStringLiteral("ContentArea"));
    fContent->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(fContent);

    fContent->SetBackColor(kWindowBackColor);
    fContent->SetBackdrop(WindowPictures::KorvelTarnixbackgroundempty());
    if (QMenuBar* bar = fServices.MainMenuBar())
        setMenuBar(bar);

    // Fixed size: the content area at the design size, with the menu bar
    // above it; no maximise button.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // CustomizeWindowHint turns off the default title-bar hints, so only those listed here apply.
    // Qt hides a visible window when its flags change, which is why this belongs before the window
    // is shown.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("???"));
    KeyboardFocus::Install(this);
    // The size has to be settled before the centring below, which reads width and height. On an
    // available area of 1920 by 1040 at the origin the centre is (959, 519), so a window of 1000
    // by 800 moves to (459, 119).
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.center() - QPoint(width() / 2, height() / 2));
    }
}

void CheckerWindow::CreateControls()
{
    // Creation order has effects: Qt stacks later siblings above earlier ones and takes the same
    // order as the first tab order. Hidden and parked controls are created too, because other
    // members use them without a null test; DoEverythingToImage, for one, sets fLinearizeBox.
    QWidget* area = fContent;
    const QColor black(0, 0, 0);

    // 1-5: the preview, its drop prompt and the headings.
    fOurCanvas = Place(new CheckerProofCanvas(area), "OurCanvas", 182, 180, 570, 422);
    fOurCanvas->SetBackdrop(WindowPictures::BackgroundImageTemplate());
    // The canvas needs no keyboard focus for the magnifier key, since eventFilter takes key events
    // at the focus widget or at the window itself.
    fOurCanvas->setFocusPolicy(Qt::NoFocus);
    fMarkerClip = new MarkerClip(fOurCanvas, this);
    // The prompt lies inside the preview; its design place is given in the
    // window's coordinates.
    fPathText = Place(new QLabel(fOurCanvas), "PathText", 233 - 182, 292 - 180, 495, 274);
    // Subtracting the canvas origin puts the prompt at (51, 112). With its 495 by 274 pixels it
    // ends at (546, 386), inside the canvas of 570 by 422. The subtracted numbers repeat the
    // canvas's left and top, so they have to change with them.
    StyleLabel(fPathText, TarnixStringsToTranslate::kDragAndDropString(), 16, true, Qt::AlignHCenter);
    // The preview beneath takes the pointer and the drops.
    fPathText->setAttribute(Qt::WA_TransparentForMouseEvents);
    fPrintTargetTexta = Place(new QLabel(area), "PrintTargetTexta", 182, 130, 659, 28);
    StyleLabel(fPrintTargetTexta, TarnixStringsToTranslate::kUseCameraUtility(), 16);
    fPageTitle = Place(new QLabel(area), "PageTitle", 44, 69, 436, 36);
    StyleLabel(fPageTitle, TarnixStringsToTranslate::kCameraUtility(), 30);
    fQuitButton = Place(new QPushButton(area), "QuitButton", 862, 642, 117, 24);
    StyleButton(fQuitButton, CheckerStrings::kQuit(), 0);

    // 6-13: readouts, the bevel button and the magnifier.
    fRGBColorText = Place(new QLabel(area), "RGBColorText", 825, 197, 154, 20);
    // The explicit hide matters: Qt shows children along with their window unless they were hidden
    // by a call of their own. The style functions return the control so that this call can be
    // chained.
    StyleLabel(fRGBColorText, QStringLiteral("rgbcolor"), 12)->hide();
    fPositionText = Place(new QLabel(area), "PositionText", 825, 173, 127, 20);
    StyleLabel(fPositionText, QStringLiteral("pos"), 12)->hide();
    fPopupBevelButton = Place(new QToolButton(area), "PopupBevelButton", 853, 736, 13, 12);
    fPopupBevelButton->setText(QStringLiteral("."));
    SetFontSize(fPopupBevelButton, 12);
    SetTextColor(fPopupBevelButton, QPalette::ButtonText, black);
    fPopupBevelButton->setFocusPolicy(Qt::NoFocus);
    // InstantPopup opens the menu on the press itself, so the button needs no clicked connection.
    // setMenu does not take ownership; the button deletes the menu as its parent.
    fPopupBevelButton->setPopupMode(QToolButton::InstantPopup);
    fPopupBevelButton->setMenu(new QMenu(fPopupBevelButton));
    fTagText = Place(new ElidedLabel(area), "TagText", 825, 272, 139, 16);
    StyleLabel(fTagText, QStringLiteral("tag"), 10, true)->hide();
    fAverageText = Place(new QLabel(area), "AverageText", 21, 593, 139, 20);
    StyleLabel(fAverageText, QStringLiteral("avgcolor"), 12)->hide();
    fCursorCanvas = Place(new MagnifierCanvas(area), "CursorCanvas", 1038, 976, 100, 100);
    fCursorCanvas->setFocusPolicy(Qt::NoFocus);
    fCursorCanvas->hide();
    fSampleSizePopup = Place(new QComboBox(area), "SampleSizePopup", 21, 565, 88, 20);
    StylePopup(fSampleSizePopup,
               {QStringLiteral("1x1"), QStringLiteral("3x3"), QStringLiteral("5x5"), QStringLiteral("7x7"),
                QStringLiteral("9x9"), QStringLiteral("11x11"), QStringLiteral("13x13")},
               12);
    fSampleSizeText = Place(new QLabel(area), "SampleSizeText", 21, 540, 127, 20);
    StyleLabel(fSampleSizeText, QStringLiteral("Magnifier grid:"), 12);

    // 14-17: test switches and the design member of the marker array.
    fShowAvgBox = Place(new QCheckBox(area), "ShowAvgBox", 1021, 815, 139, 20);
    StyleCheck(fShowAvgBox, QStringLiteral("Show Average"), 12)->hide();
    fShowAvgBox->setEnabled(false);
    // Even while hidden, the box holds state: Event_KeyDown and Event_KeyUp read it to decide
    // whether the markers are taken away for the magnifier and brought back afterwards.
    fShowCentersBox = Place(new QCheckBox(area), "ShowCentersBox", 607, 1031, 20, 20);
    StyleCheck(fShowCentersBox, QString(), 12)->hide();
    fShowCentersBox->setEnabled(false);
    fShowCentersText = Place(new CaptionLabel(area), "ShowCentersText", 628, 1031, 139, 20);
    StyleLabel(fShowCentersText, QStringLiteral("Show Patch Centers as:"), 12)->hide();
    fPatchCenterMembers.push_back(new ::PatchCenter(0, area));
    fPatchCenterMembers.back()->SetShownColour(fMarkerColours);
    fMarkerClip->Track(fPatchCenterMembers.back());

    // 18-28: more readouts and test controls, and the instructions.
    fLabColorText = Place(new QLabel(area), "LabColorText", 825, 220, 163, 20);
    StyleLabel(fLabColorText, QStringLiteral("labcolor"), 12)->hide();
    fLoadLabsButton = Place(new QPushButton(area), "LoadLabsButton", 1021, 657, 182, 20);
    StyleButton(fLoadLabsButton, QStringLiteral("Load Measurements..."), 12)->hide();
    fLabFileText = Place(new ElidedLabel(area), "LabFileText", 1021, 81, 171, 38);
    StyleLabel(fLabFileText, QStringLiteral("File"), 10, true)->hide();
    fPictureSwitch = Place(new QTabBar(area), "PictureSwitch", 1021, 898, 117, 26);
    // The first tab added to an empty bar becomes current and emits currentChanged. BindHandlers
    // can connect that signal only once the bar exists, so PictureSwitch_Change doesn't run for
    // it. The tab number, 0 for Original and 1 for Linearized, ends up in fPictureDisplayType.
    fPictureSwitch->addTab(QStringLiteral("Original"));
    fPictureSwitch->addTab(QStringLiteral("Linearized"));
    fPictureSwitch->setCurrentIndex(0);
    fPictureSwitch->setExpanding(false);
    fPictureSwitch->setDrawBase(false);
    SetFontSize(fPictureSwitch, 11);
    fPictureSwitch->hide();
    fLinearizeText = Place(new CaptionLabel(area), "LinearizeText", 1038, 712, 119, 20);
    StyleLabel(fLinearizeText, QStringLiteral("Linearize"), 12)->hide();
    fLinearizeBox = Place(new QCheckBox(area), "LinearizeBox", 1014, 712, 20, 20);
    StyleCheck(fLinearizeBox, QString(), 12)->hide();
    fColorThingsText = Place(new CaptionLabel(area), "ColorThingsText", 1038, 730, 119, 20);
    StyleLabel(fColorThingsText, QStringLiteral("Color Things"), 12)->hide();
    fColorThingsBox = Place(new QCheckBox(area), "ColorThingsBox", 1014, 730, 20, 20);
    StyleCheck(fColorThingsBox, QString(), 12)->hide();
    fHSLColorText = Place(new QLabel(area), "HSLColorText", 825, 242, 163, 20);
    StyleLabel(fHSLColorText, QStringLiteral("hslcolor"), 12)->hide();
    // The first two rows match kAveragedPhoto, 0, and kRawMeasured, 1, in the correction code.
    // DoColorThingsToImage refuses row 0, uses raw values for row 1 and takes row 2 as not raw.
    fPatchCentersPopup = Place(new QComboBox(area), "PatchCentersPopup", 607, 1056, 187, 20);
    StylePopup(fPatchCentersPopup,
               {QStringLiteral("Averaged Photo"), QStringLiteral("Raw Measured"),
                QStringLiteral("Stretched Measured")},
               11)
        ->hide();
    // Disabling bars only the user; code can still set the row, as the correction pipeline does.
    // ShowCentersBox_Action enables the popup.
    fPatchCentersPopup->setEnabled(false);
    fInstructionsText1 = Place(new QLabel(area), "InstructionsText1", 999, 173, 192, 210);
    StyleLabel(fInstructionsText1, TarnixStringsToTranslate::kPrompt1String(), 13, true)->hide();

    // 29-31: the finish screen, parked below the window.
    fCheckMarkCanvas = Place(new PictureCanvas(area), "CheckMarkCanvas", 194, 776, 96, 94);
    StyleCanvas(fCheckMarkCanvas, WindowPictures::CheckMark());
    fCalibrationSavedText2 = Place(new ElidedLabel(area), "CalibrationSavedText2", 311, 791, 639, 98);
    StyleLabel(fCalibrationSavedText2, TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedTexta(), 14, true);
    fCalibrationSavedText3 = Place(new QLabel(area), "CalibrationSavedText3", 190, 901, 761, 106);
    StyleLabel(fCalibrationSavedText3, TarnixStringsToTranslate::kYourCalibrationHasBeenCreatedTextb(), 16, true);

    // 32-38: the output column, parked right of the window.
    fSaveCalibrationButton = Place(new QPushButton(area), "SaveCalibrationButton", 1004, 545, 199, 20);
    StyleButton(fSaveCalibrationButton, TarnixStringsToTranslate::kSaveToFile(), 12)->hide();
    fACRPresetText = Place(new CaptionLabel(area), "ACRPresetText", 1028, 484, 150, 20);
    StyleLabel(fACRPresetText, TarnixStringsToTranslate::kACRPreset(), 12)->hide();
    // The three output radio buttons share one parent, so Qt keeps them mutually exclusive by
    // itself. One with a different parent would fall out of that group.
    fACRPresetButton = Place(new QRadioButton(area), "ACRPresetButton", 1004, 484, 16, 20);
    StyleCheck(fACRPresetButton, QString(), 11)->hide();
    fLRPresetText = Place(new CaptionLabel(area), "LRPresetText", 1028, 459, 164, 20);
    StyleLabel(fLRPresetText, TarnixStringsToTranslate::kLightroomPreset(), 12)->hide();
    fLRPresetButton = Place(new QRadioButton(area), "LRPresetButton", 1004, 459, 16, 20);
    StyleCheck(fLRPresetButton, QString(), 11)->hide();
    // The row becomes fSatMode and goes from there into ComputeCorrections, so these entries have
    // to keep their order. The popup and its caption are not hidden here; their place right of the
    // window alone keeps them unseen.
    fModePopup = Place(new QComboBox(area), "ModePopup", 1064, 420, 128, 20);
    StylePopup(fModePopup,
               {TarnixStringsToTranslate::kSaturation(), TarnixStringsToTranslate::kColorimetric(),
                TarnixStringsToTranslate::kPortrait()},
               12);
    fModeText = Place(new QLabel(area), "ModeText", 1004, 419, 57, 20);
    StyleLabel(fModeText, TarnixStringsToTranslate::kMode(), 12);

    // 39-43: the grid handles and the path of the open photo.
    fHandleTop = Place(new PictureCanvas(area), "HandleTop", 447, 170, 33, 8);
    StyleCanvas(fHandleTop, WindowPictures::HandleTopWithTransp())->hide();
    fHandleBottom = Place(new PictureCanvas(area), "HandleBottom", 447, 606, 33, 8);
    StyleCanvas(fHandleBottom, WindowPictures::HandleBottomWithTransp())->hide();
    fHandleLeft = Place(new PictureCanvas(area), "HandleLeft", 169, 366, 8, 33);
    StyleCanvas(fHandleLeft, WindowPictures::HandleLeftWithTransp())->hide();
    fHandleRight = Place(new PictureCanvas(area), "HandleRight", 755, 366, 8, 33);
    StyleCanvas(fHandleRight, WindowPictures::HandleRightWithTransp())->hide();
    fPathText2 = Place(new ElidedLabel(area), "PathText2", 182, 686, 682, 32);
    StyleLabel(fPathText2, QStringLiteral("Path"), 12, true, Qt::AlignHCenter);

    // 44-45: the third output.
    fPhocusPresetText = Place(new CaptionLabel(area), "PhocusPresetText", 1028, 509, 150, 20);
    StyleLabel(fPhocusPresetText, Tarnix11StringsToTranslate::kPhocusPreset(), 12)->hide();
    fPhocusPresetButton = Place(new QRadioButton(area), "PhocusPresetButton", 1004, 509, 16, 20);
    StyleCheck(fPhocusPresetButton, QString(), 11)->hide();

    // 46-49: the limits of the preview area; only their places are read.
    fRightEdgeMarker = Place(new RectangleControl(area), "RightEdgeMarker", 755, 736, 14, 24);
    fRightEdgeMarker->hide();
    fLeftEdgeMarker = Place(new RectangleControl(area), "LeftEdgeMarker", 180, 730, 28, 24);
    fLeftEdgeMarker->hide();
    fTopEdgeMarker = Place(new RectangleControl(area), "TopEdgeMarker", -43, 178, 28, 24);
    fTopEdgeMarker->hide();
    fBottomEdgeMarker = Place(new RectangleControl(area), "BottomEdgeMarker", -43, 615, 28, 24);
    fBottomEdgeMarker->hide();

    // 50-55: interactive help, the buttons every screen keeps, the logos.
    fInteractiveHelpBox = Place(new QCheckBox(area), "InteractiveHelpBox", 688, 81, 26, 20);
    StyleCheck(fInteractiveHelpBox, QString(), 12)->hide();
    fInteractiveHelpText = Place(new CaptionLabel(area), "InteractiveHelpText", 712, 81, 129, 20);
    StyleLabel(fInteractiveHelpText, QStringLiteral("Interactive Help"), 12)->hide();
    fHelpButton = Place(new QPushButton(area), "HelpButton", 875, 81, 100, 24);
    StyleButton(fHelpButton, CheckerStrings::kHelp(), 0);
    fBuildAnotherButton = Place(new QPushButton(area), "BuildAnotherButton", 182, 642, 240, 24);
    StyleButton(fBuildAnotherButton, TarnixStringsToTranslate::kBuildAnotherCalibration(), 0)->hide();
    fBrannowayLogoCanvas = Place(new PictureCanvas(area), "BrannowayLogoCanvas", 806, 18, 150, 25);
    StyleCanvas(fBrannowayLogoCanvas, WindowPictures::Brannoway_logo());
    fKorvelTarnixLogoCanvas = Place(new PictureCanvas(area), "KorvelTarnixLogoCanvas", 16, 11, 246, 36);
    StyleCanvas(fKorvelTarnixLogoCanvas, WindowPictures::KorvelTarnixLogo());
}

void CheckerWindow::BindHandlers()
{
    // Has to run after CreateControls, since it dereferences the controls made there. Passing this
    // as context ends the connection with the window, so the lambda is not called on a destroyed
    // window.
    connect(fQuitButton, &QPushButton::clicked, this, [this] { QuitButton_Action(); });
    // activated reports only the user's choices; a row set by code doesn't reach the handler.
    connect(fSampleSizePopup, &QComboBox::activated, this, [this] { SampleSizePopup_Change(); });
    // clicked is used rather than toggled: a setChecked from code then leaves the handler alone,
    // and a press on the caption runs it once, by its own call.
    connect(fShowCentersBox, &QCheckBox::clicked, this, [this] { ShowCentersBox_Action(); });
    fShowCentersText->SetMouseDownHandler([this](qint64 x, qint64 y) { return ShowCentersText_MouseDown(x, y); });
    connect(fLoadLabsButton, &QPushButton::clicked, this, [this] { LoadLabsButton_Action(); });
    // Nothing sets the tab from code, so every change is the user's.
    connect(fPictureSwitch, &QTabBar::currentChanged, this, [this] { PictureSwitch_Change(); });
    fLinearizeText->SetMouseDownHandler([this](qint64 x, qint64 y) { return LinearizeText_MouseDown(x, y); });
    connect(fLinearizeBox, &QCheckBox::clicked, this, [this] { LinearizeBox_Action(); });
    fColorThingsText->SetMouseDownHandler([this](qint64 x, qint64 y) { return ColorThingsText_MouseDown(x, y); });
    connect(fColorThingsBox, &QCheckBox::clicked, this, [this] { ColorThingsBox_Action(); });
    connect(fPatchCentersPopup, &QComboBox::activated, this, [this] { PatchCentersPopup_Change(); });
    connect(fSaveCalibrationButton, &QPushButton::clicked, this, [this] { SaveCalibrationButton_Action(); });
    fACRPresetText->SetMouseDownHandler([this](qint64 x, qint64 y) { return ACRPresetText_MouseDown(x, y); });
    // A radio button also emits clicked when it is already selected, so button and handler go
    // through OutputButtonClicked, which drops the repeats. The captions bypass it because their
    // own handlers test the button first.
    connect(fACRPresetButton, &QRadioButton::clicked, this,
            [this] { OutputButtonClicked(fACRPresetButton, &CheckerWindow::ACRPresetButton_Action); });
    fLRPresetText->SetMouseDownHandler([this](qint64 x, qint64 y) { return LRPresetText_MouseDown(x, y); });
    connect(fLRPresetButton, &QRadioButton::clicked, this,
            [this] { OutputButtonClicked(fLRPresetButton, &CheckerWindow::LRPresetButton_Action); });
    connect(fModePopup, &QComboBox::activated, this, [this] { ModePopup_Change(); });
    fPhocusPresetText->SetMouseDownHandler([this](qint64 x, qint64 y) { return PhocusPresetText_MouseDown(x, y); });
    connect(fPhocusPresetButton, &QRadioButton::clicked, this,
            [this] { OutputButtonClicked(fPhocusPresetButton, &CheckerWindow::PhocusPresetButton_Action); });
    connect(fInteractiveHelpBox, &QCheckBox::clicked, this, [this] { InteractiveHelpBox_Action(); });
    fInteractiveHelpText->SetMouseDownHandler(
        [this](qint64 x, qint64 y) { return InteractiveHelpText_MouseDown(x, y); });
    connect(fHelpButton, &QPushButton::clicked, this, [this] { HelpButton_Action(); });
    connect(fBuildAnotherButton, &QPushButton::clicked, this, [this] { BuildAnotherButton_Action(); });
}
