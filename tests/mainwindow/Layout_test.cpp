// The main window as it stands after its opening: every control under its
// name, in its place, with its text, font size, visibility and enabled state.
#include "WindowSandbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

namespace {

enum class Shown { Yes, Off, Hidden };

struct ControlCase
{
    const char* name;
    const char* kind; // the Qt class it must be (or derive from)
    int left, top, width, height;
    Shown shown;
    bool enabled;
    const char* text; // nullptr: checked elsewhere
    int fontPixels;   // 0: the platform's size for the kind
};

// The design layout, with what the opening changes already applied: the
// magnifier group's label and popup hidden, the instructions and the two
// controls of the reference file stacked right of the window (no test
// controls). Texts are the English defaults.
const ControlCase kControls[] = {
    {"OurCanvas", "CheckerProofCanvas", 182, 180, 570, 422, Shown::Yes, true, nullptr, 0},
    {"PathText", "QLabel", 233, 292, 495, 274, Shown::Yes, true, nullptr, 16},
    {"PrintTargetTexta", "QLabel", 182, 130, 659, 28, Shown::Yes, true,
     "Use the Camera Utility to Calibrate Your Camera", 16},
    {"PageTitle", "QLabel", 44, 69, 436, 36, Shown::Yes, true, "Camera Utility", 30},
    {"QuitButton", "QPushButton", 862, 642, 117, 24, Shown::Yes, true, "Quit", 0},
    {"RGBColorText", "QLabel", 825, 197, 154, 20, Shown::Hidden, true, "rgbcolor", 12},
    {"PositionText", "QLabel", 825, 173, 127, 20, Shown::Hidden, true, "pos", 12},
    {"PopupBevelButton", "QToolButton", 853, 736, 13, 12, Shown::Off, true, ".", 12},
    {"TagText", "QLabel", 825, 272, 139, 16, Shown::Hidden, true, "tag", 10},
    {"AverageText", "QLabel", 21, 593, 139, 20, Shown::Hidden, true, "avgcolor", 12},
    {"CursorCanvas", "MagnifierCanvas", 1038, 976, 100, 100, Shown::Hidden, true, nullptr, 0},
    {"SampleSizePopup", "QComboBox", 21, 565, 88, 20, Shown::Hidden, true, "1x1|3x3|5x5|7x7|9x9|11x11|13x13", 12},
    {"SampleSizeText", "QLabel", 21, 540, 127, 20, Shown::Hidden, true, "Magnifier grid:", 12},
    {"ShowAvgBox", "QCheckBox", 1021, 815, 139, 20, Shown::Hidden, false, "Show Average", 12},
    {"ShowCentersBox", "QCheckBox", 607, 1031, 20, 20, Shown::Hidden, false, "", 12},
    {"ShowCentersText", "QLabel", 628, 1031, 139, 20, Shown::Hidden, true, "Show Patch Centers as:", 12},
    {"LabColorText", "QLabel", 825, 220, 163, 20, Shown::Hidden, true, "labcolor", 12},
    {"LoadLabsButton", "QPushButton", 1021, 402, 182, 20, Shown::Hidden, true, "Load Measurements...", 12},
    {"LabFileText", "QLabel", 1021, 434, 171, 38, Shown::Hidden, true, "File", 10},
    {"PictureSwitch", "QTabBar", 1021, 898, 117, 26, Shown::Hidden, true, "Original|Linearized", 11},
    {"LinearizeText", "QLabel", 1038, 712, 119, 20, Shown::Hidden, true, "Linearize", 12},
    {"LinearizeBox", "QCheckBox", 1014, 712, 20, 20, Shown::Hidden, true, "", 12},
    {"ColorThingsText", "QLabel", 1038, 730, 119, 20, Shown::Hidden, true, "Color Things", 12},
    {"ColorThingsBox", "QCheckBox", 1014, 730, 20, 20, Shown::Hidden, true, "", 12},
    {"HSLColorText", "QLabel", 825, 242, 163, 20, Shown::Hidden, true, "hslcolor", 12},
    {"PatchCentersPopup", "QComboBox", 607, 1056, 187, 20, Shown::Hidden, false,
     "Averaged Photo|Raw Measured|Stretched Measured", 11},
    {"InstructionsText1", "QLabel", 1021, 188, 192, 210, Shown::Hidden, true, nullptr, 13},
    {"CheckMarkCanvas", "PictureCanvas", 194, 776, 96, 94, Shown::Off, true, nullptr, 0},
    {"CalibrationSavedText2", "QLabel", 311, 791, 639, 98, Shown::Off, true,
     "Your calibration \"{calibrationname}\" has been saved to:{pathname}", 14},
    {"CalibrationSavedText3", "QLabel", 190, 901, 761, 106, Shown::Off, true,
     "After you quit KorvelTarnix, you must relaunch {appName} to use your new calibration.", 16},
    {"SaveCalibrationButton", "QPushButton", 1004, 545, 199, 20, Shown::Hidden, true, "Save Calibration", 12},
    {"ACRPresetText", "QLabel", 1028, 484, 150, 20, Shown::Hidden, true, "Save To ACR", 12},
    {"ACRPresetButton", "QRadioButton", 1004, 484, 16, 20, Shown::Hidden, true, "", 11},
    {"LRPresetText", "QLabel", 1028, 459, 164, 20, Shown::Hidden, true, "Save To Lightroom", 12},
    {"LRPresetButton", "QRadioButton", 1004, 459, 16, 20, Shown::Hidden, true, "", 11},
    {"ModePopup", "QComboBox", 1064, 420, 128, 20, Shown::Off, true, "Saturation|Colorimetric|Portrait", 12},
    {"ModeText", "QLabel", 1004, 419, 57, 20, Shown::Off, true, "Mode:", 12},
    {"HandleTop", "PictureCanvas", 447, 170, 33, 8, Shown::Hidden, true, nullptr, 0},
    {"HandleBottom", "PictureCanvas", 447, 606, 33, 8, Shown::Hidden, true, nullptr, 0},
    {"HandleLeft", "PictureCanvas", 169, 366, 8, 33, Shown::Hidden, true, nullptr, 0},
    {"HandleRight", "PictureCanvas", 755, 366, 8, 33, Shown::Hidden, true, nullptr, 0},
    {"PathText2", "QLabel", 182, 686, 682, 32, Shown::Off, true, "Path", 12},
    {"PhocusPresetText", "QLabel", 1028, 509, 150, 20, Shown::Hidden, true, "Save To Phocus", 12},
    {"PhocusPresetButton", "QRadioButton", 1004, 509, 16, 20, Shown::Hidden, true, "", 11},
    {"RightEdgeMarker", "RectangleControl", 755, 736, 14, 24, Shown::Hidden, true, nullptr, 0},
    {"LeftEdgeMarker", "RectangleControl", 180, 730, 28, 24, Shown::Hidden, true, nullptr, 0},
    {"TopEdgeMarker", "RectangleControl", -43, 178, 28, 24, Shown::Hidden, true, nullptr, 0},
    {"BottomEdgeMarker", "RectangleControl", -43, 615, 28, 24, Shown::Hidden, true, nullptr, 0},
    {"InteractiveHelpBox", "QCheckBox", 688, 81, 26, 20, Shown::Hidden, true, "", 12},
    {"InteractiveHelpText", "QLabel", 712, 81, 129, 20, Shown::Hidden, true, "Interactive Help", 12},
    {"HelpButton", "QPushButton", 875, 81, 100, 24, Shown::Yes, true, "Help", 0},
    {"BuildAnotherButton", "QPushButton", 182, 642, 240, 24, Shown::Hidden, true, "Build Another Calibration", 0},
    {"BrannowayLogoCanvas", "PictureCanvas", 806, 18, 150, 25, Shown::Yes, true, nullptr, 0},
    {"KorvelTarnixLogoCanvas", "PictureCanvas", 16, 11, 246, 36, Shown::Yes, true, nullptr, 0},
};

QString TextOf(QWidget* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    QStringList rows;
    if (auto* popup = qobject_cast<QComboBox*>(control)) {
        for (int i = 0; i < popup->count(); ++i)
            rows << popup->itemText(i);
    } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        for (int i = 0; i < tabs->count(); ++i)
            rows << tabs->tabText(i);
    }
    return rows.join(QLatin1Char('|'));
}

using LayoutTest = WindowSandbox;

TEST_F(LayoutTest, EveryControlStandsWhereTheDesignPutsIt)
{
    CheckerWindow& w = Open();
    QWidget* area = w.Content();
    const QRect visibleArea(0, 0, CheckerWindow::kContentWidth, CheckerWindow::kContentHeight);
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* control = area->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(control->inherits(c.kind)) << control->metaObject()->className();
        const QRect inArea(control->mapTo(area, QPoint(0, 0)), control->size());
        EXPECT_EQ(inArea, QRect(c.left, c.top, c.width, c.height));
        switch (c.shown) {
        case Shown::Yes:
            EXPECT_FALSE(control->isHidden());
            EXPECT_TRUE(visibleArea.contains(inArea));
            break;
        case Shown::Off:
            EXPECT_FALSE(control->isHidden());
            EXPECT_FALSE(visibleArea.intersects(inArea));
            break;
        case Shown::Hidden:
            EXPECT_TRUE(control->isHidden());
            break;
        }
        EXPECT_EQ(control->isEnabled(), c.enabled);
        if (c.text) {
            EXPECT_EQ(TextOf(control), QString::fromUtf8(c.text));
        }
        if (c.fontPixels > 0) {
            EXPECT_EQ(control->font().pixelSize(), c.fontPixels);
        }
    }
}

TEST_F(LayoutTest, TheWindowHasTheDesignSizeAndCannotGrow)
{
    CheckerWindow& w = Open();
    EXPECT_EQ(w.Content()->size(), QSize(998, 676));
    EXPECT_EQ(w.centralWidget(), w.Content());
    EXPECT_EQ(w.layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w.isVisible());
    // The backdrop alone shows: the opening switched the background colour off.
    EXPECT_FALSE(w.Content()->BackColor().has_value());
    EXPECT_EQ(w.Content()->Backdrop().size(), QSize(998, 676));
}

TEST_F(LayoutTest, PicturesHaveTheSizesOfTheirControls)
{
    CheckerWindow& w = Open();
    const struct
    {
        PictureCanvas* canvas;
        QSize size;
    } cases[] = {
        {w.CheckMarkCanvas(), {96, 94}},      {w.HandleTop(), {33, 8}},
        {w.HandleBottom(), {33, 8}},          {w.HandleLeft(), {8, 33}},
        {w.HandleRight(), {8, 33}},           {w.BrannowayLogoCanvas(), {150, 25}},
        {w.KorvelTarnixLogoCanvas(), {246, 36}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.canvas->objectName().toStdString());
        EXPECT_EQ(c.canvas->Backdrop().size(), c.size);
        EXPECT_EQ(c.canvas->size(), c.size);
    }
    EXPECT_TRUE(w.OurCanvas()->HasBackdrop());
    // The check mark, handles and logos let the window show through.
    EXPECT_TRUE(w.CheckMarkCanvas()->Backdrop().hasAlphaChannel());
    EXPECT_EQ(qAlpha(w.CheckMarkCanvas()->Backdrop().pixel(0, 0)), 0);
}

TEST_F(LayoutTest, LabelsShowPlainTextInWhite)
{
    CheckerWindow& w = Open();
    for (QLabel* label : w.Content()->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        EXPECT_TRUE(label->alignment() & Qt::AlignTop);
    }
    EXPECT_TRUE(w.PathText()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.PathText2()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.PathText()->wordWrap());
    EXPECT_TRUE(w.PathText()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w.PathText()->parentWidget(), w.OurCanvas());
}

TEST_F(LayoutTest, NoButtonIsTheDefaultOne)
{
    CheckerWindow& w = Open();
    for (QPushButton* button : w.Content()->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
    }
}

TEST_F(LayoutTest, FocusPassesAmongTheControlsInCreationOrder)
{
    CheckerWindow& w = Open();
    const QStringList expected = {
        "QuitButton",         "SampleSizePopup", "ShowAvgBox",       "ShowCentersBox",
        "LoadLabsButton",     "PictureSwitch",   "LinearizeBox",     "ColorThingsBox",
        "PatchCentersPopup",  "SaveCalibrationButton", "ACRPresetButton", "LRPresetButton",
        "ModePopup",          "PhocusPresetButton", "InteractiveHelpBox", "HelpButton",
        "BuildAnotherButton",
    };
    QStringList chain;
    QWidget* start = w.QuitButton();
    QWidget* current = start;
    do {
        if (current->focusPolicy() & Qt::TabFocus && current->parentWidget() == w.Content())
            chain << current->objectName();
        current = current->nextInFocusChain();
    } while (current != start);
    EXPECT_EQ(chain, expected);
    for (QWidget* noFocus : std::initializer_list<QWidget*>{w.OurCanvas(), w.CursorCanvas(), w.PopupBevelButton(),
                                                            w.CheckMarkCanvas(), w.PathText()})
        EXPECT_EQ(noFocus->focusPolicy(), Qt::NoFocus) << noFocus->objectName().toStdString();
}

TEST_F(LayoutTest, TheBevelButtonOffersItsRowsOutOfSight)
{
    CheckerWindow& w = Open();
    QStringList rows;
    for (QAction* action : w.PopupBevelButton()->menu()->actions())
        rows << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(rows, QStringList({"Show in Finder", "Open new image...", "-", "Get Info..."}));
    EXPECT_EQ(w.PopupBevelButton()->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

TEST_F(LayoutTest, TheMenuBarSitsAboveTheContentArea)
{
    QPointer<QMenuBar> bar = new QMenuBar;
    bar->addMenu(QStringLiteral("File"));
    CheckerWindowServices services;
    services.menuBar = [bar] { return bar.data(); };
    CheckerWindow& w = Open(services);
    EXPECT_EQ(w.menuBar(), bar.data());
    EXPECT_EQ(w.Content()->size(), QSize(998, 676));
    EXPECT_GE(w.Content()->y(), bar->height() > 0 ? 1 : 0);
    window.reset();
    ASSERT_FALSE(bar.isNull()) << "the bar is the application's, lent to the window";
    EXPECT_EQ(bar->parent(), nullptr);
    delete bar.data();
}

} // namespace
