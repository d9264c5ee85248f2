// The main window as it stands after its opening: every control under its
// name, with its text, font size, visibility and enabled state, and the
// arrangement the design gives the controls.
#include "support/WindowSandbox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// Yes means wholly inside the visible area, Off means wholly outside it. A control that straddles
// the edge fits neither, so it fails whichever of the two its row names. For Hidden the place is
// not checked.
enum class Shown { Yes, Off, Hidden };

struct ControlCase
{
    // The object name under which the control is looked up in the content area.
    const char* name;
    const char* kind; // the Qt class it must be (or derive from)
    Shown shown;
    bool enabled;
    const char* text; // nullptr: checked elsewhere
    int fontPixels;   // 0: the platform's size for the kind
};

// The design's controls as the opening leaves them: the magnifier group's
// label and popup hidden, the instructions and the two controls of the
// reference file stacked right of the window (no test controls). "Off"
// controls are shown but stand outside the visible area. Texts are the
// English defaults.
const ControlCase kControls[] = {
    {"OurCanvas", "CheckerProofCanvas", Shown::Yes, true, nullptr, 0},
    {"PathText", "QLabel", Shown::Yes, true, nullptr, 16},
    {"PrintTargetTexta", "QLabel", Shown::Yes, true,
     "Use the Camera Utility to Calibrate Your Camera", 16},
    {"PageTitle", "QLabel", Shown::Yes, true, "Camera Utility", 30},
    {"QuitButton", "QPushButton", Shown::Yes, true, "Quit", 0},
    {"RGBColorText", "QLabel", Shown::Hidden, true, "rgbcolor", 12},
    {"PositionText", "QLabel", Shown::Hidden, true, "pos", 12},
    {"PopupBevelButton", "QToolButton", Shown::Off, true, ".", 12},
    {"TagText", "QLabel", Shown::Hidden, true, "tag", 10},
    {"AverageText", "QLabel", Shown::Hidden, true, "avgcolor", 12},
    {"CursorCanvas", "MagnifierCanvas", Shown::Hidden, true, nullptr, 0},
    {"SampleSizePopup", "QComboBox", Shown::Hidden, true, "1x1|3x3|5x5|7x7|9x9|11x11|13x13", 12},
    {"SampleSizeText", "QLabel", Shown::Hidden, true, "Magnifier grid:", 12},
    {"ShowAvgBox", "QCheckBox", Shown::Hidden, false, "Show Average", 12},
    {"ShowCentersBox", "QCheckBox", Shown::Hidden, false, "", 12},
    {"ShowCentersText", "QLabel", Shown::Hidden, true, "Show Patch Centers as:", 12},
    {"LabColorText", "QLabel", Shown::Hidden, true, "labcolor", 12},
    {"LoadLabsButton", "QPushButton", Shown::Hidden, true, "Load Measurements...", 12},
    {"LabFileText", "QLabel", Shown::Hidden, true, "File", 10},
    {"PictureSwitch", "QTabBar", Shown::Hidden, true, "Original|Linearized", 11},
    {"LinearizeText", "QLabel", Shown::Hidden, true, "Linearize", 12},
    {"LinearizeBox", "QCheckBox", Shown::Hidden, true, "", 12},
    {"ColorThingsText", "QLabel", Shown::Hidden, true, "Color Things", 12},
    {"ColorThingsBox", "QCheckBox", Shown::Hidden, true, "", 12},
    {"HSLColorText", "QLabel", Shown::Hidden, true, "hslcolor", 12},
    {"PatchCentersPopup", "QComboBox", Shown::Hidden, false,
     "Averaged Photo|Raw Measured|Stretched Measured", 11},
    {"InstructionsText1", "QLabel", Shown::Hidden, true, nullptr, 13},
    {"CheckMarkCanvas", "PictureCanvas", Shown::Off, true, nullptr, 0},
    {"CalibrationSavedText2", "QLabel", Shown::Off, true,
     "Your calibration \"{calibrationname}\" has been saved to:{pathname}", 14},
    {"CalibrationSavedText3", "QLabel", Shown::Off, true,
     "After you quit KorvelTarnix, you must relaunch {appName} to use your new calibration.", 16},
    {"SaveCalibrationButton", "QPushButton", Shown::Hidden, true, "Save Calibration", 12},
    {"ACRPresetText", "QLabel", Shown::Hidden, true, "Save To ACR", 12},
    {"ACRPresetButton", "QRadioButton", Shown::Hidden, true, "", 11},
    {"LRPresetText", "QLabel", Shown::Hidden, true, "Save To Lightroom", 12},
    {"LRPresetButton", "QRadioButton", Shown::Hidden, true, "", 11},
    {"ModePopup", "QComboBox", Shown::Off, true, "Saturation|Colorimetric|Portrait", 12},
    {"ModeText", "QLabel", Shown::Off, true, "Mode:", 12},
    {"HandleTop", "PictureCanvas", Shown::Hidden, true, nullptr, 0},
    {"HandleBottom", "PictureCanvas", Shown::Hidden, true, nullptr, 0},
    {"HandleLeft", "PictureCanvas", Shown::Hidden, true, nullptr, 0},
    {"HandleRight", "PictureCanvas", Shown::Hidden, true, nullptr, 0},
    {"PathText2", "QLabel", Shown::Off, true, "Path", 12},
    {"PhocusPresetText", "QLabel", Shown::Hidden, true, "Save To Phocus", 12},
    {"PhocusPresetButton", "QRadioButton", Shown::Hidden, true, "", 11},
    {"RightEdgeMarker", "RectangleControl", Shown::Hidden, true, nullptr, 0},
    {"LeftEdgeMarker", "RectangleControl", Shown::Hidden, true, nullptr, 0},
    {"TopEdgeMarker", "RectangleControl", Shown::Hidden, true, nullptr, 0},
    {"BottomEdgeMarker", "RectangleControl", Shown::Hidden, true, nullptr, 0},
    {"InteractiveHelpBox", "QCheckBox", Shown::Hidden, true, "", 12},
    {"InteractiveHelpText", "QLabel", Shown::Hidden, true, "Interactive Help", 12},
    {"HelpButton", "QPushButton", Shown::Yes, true, "Help", 0},
    {"BuildAnotherButton", "QPushButton", Shown::Hidden, true, "Build Another Calibration", 0},
    {"BrannowayLogoCanvas", "PictureCanvas", Shown::Yes, true, nullptr, 0},
    {"KorvelTarnixLogoCanvas", "PictureCanvas", Shown::Yes, true, nullptr, 0},
};

// Brings labels, buttons, popups and tab bars to one string, so that the table can state them
// alike. Rows are joined with a bar, as in "Original|Linearized"; a control of another kind gives
// an empty string.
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

// Gives a control's rectangle in content coordinates, also for one nested inside another control,
// such as PathText in the canvas; geometry() would be relative to the direct parent only.
QRect RectInArea(CheckerWindow& w, const char* name)
{
    QWidget* control = w.Content()->findChild<QWidget*>(QString::fromLatin1(name));
    if (!control) {
        // ADD_FAILURE is used because the fatal ASSERT macros can only stand in functions that
        // return nothing. The caller goes on with an empty rectangle, and the test is marked as
        // failed all the same.
        ADD_FAILURE() << "no control " << name;
        return {};
    }
    return QRect(control->mapTo(w.Content(), QPoint(0, 0)), control->size());
}

TEST_F(LayoutTest, EveryControlIsThereWithItsKindStateAndText)
{
    CheckerWindow& w = Open();
    QWidget* area = w.Content();
    const QRect visibleArea(0, 0, CheckerWindow::kContentWidth, CheckerWindow::kContentHeight);
    for (const ControlCase& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* control = area->findChild<QWidget*>(QString::fromLatin1(c.name));
        // Fatal, since the lines below use the pointer; the first missing control ends the whole
        // table.
        ASSERT_NE(control, nullptr);
        // Goes by the class name and accepts derived classes, so a caption of a QLabel subclass
        // passes as "QLabel". The message names the class actually found.
        EXPECT_TRUE(control->inherits(c.kind)) << control->metaObject()->className();
        const QRect inArea(control->mapTo(area, QPoint(0, 0)), control->size());
        // A control without any size intersects nothing and would pass as Off, so the size is
        // checked first.
        EXPECT_FALSE(inArea.isEmpty());
        switch (c.shown) {
        case Shown::Yes:
            EXPECT_FALSE(control->isHidden());
            EXPECT_TRUE(visibleArea.contains(inArea));
            break;
        case Shown::Off:
            // isHidden stays false here: such a control is out of sight by its position alone and
            // appears as soon as it is moved in.
            EXPECT_FALSE(control->isHidden());
            EXPECT_FALSE(visibleArea.intersects(inArea));
            break;
        case Shown::Hidden:
            EXPECT_TRUE(control->isHidden());
            break;
        }
        EXPECT_EQ(control->isEnabled(), c.enabled);
        // A null text skips the check, whereas an empty one demands that the control has no text,
        // as for the boxes whose caption is a separate label.
        if (c.text) {
            EXPECT_EQ(TextOf(control), QString::fromUtf8(c.text));
        }
        // pixelSize gives -1 for a font set in points, so this also proves that the size was set
        // in pixels.
        if (c.fontPixels > 0) {
            EXPECT_EQ(control->font().pixelSize(), c.fontPixels);
        }
    }
}

TEST_F(LayoutTest, TheControlsOnScreenAfterTheOpeningDoNotOverlap)
{
    CheckerWindow& w = Open();
    const QRect visibleArea(0, 0, CheckerWindow::kContentWidth, CheckerWindow::kContentHeight);
    std::vector<std::pair<QString, QRect>> onScreen;
    // Only direct children are compared. PathText lies inside the canvas on purpose and would
    // count as an overlap in a full search.
    for (QWidget* control : w.Content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect inArea = control->geometry();
        if (!control->isHidden() && visibleArea.intersects(inArea))
            onScreen.emplace_back(control->objectName(), inArea);
    }
    // Keeps the pair check from passing on an almost empty list. The table has eight controls
    // marked Yes; without PathText, which is the canvas's child, seven remain.
    EXPECT_GE(onScreen.size(), 7u);
    // Starting j after i visits each pair once and never compares a control with itself: seven
    // controls make 21 pairs.
    for (std::size_t i = 0; i < onScreen.size(); ++i)
        for (std::size_t j = i + 1; j < onScreen.size(); ++j)
            EXPECT_FALSE(onScreen[i].second.intersects(onScreen[j].second))
                << onScreen[i].first.toStdString() << " and " << onScreen[j].first.toStdString();
}

TEST_F(LayoutTest, EachBoxStandsJustLeftOfItsLabelOnOneRow)
{
    CheckerWindow& w = Open();
    const std::pair<const char*, const char*> pairs[] = {
        {"ShowCentersBox", "ShowCentersText"}, {"LinearizeBox", "LinearizeText"},
        {"ColorThingsBox", "ColorThingsText"}, {"InteractiveHelpBox", "InteractiveHelpText"},
        {"LRPresetButton", "LRPresetText"},    {"ACRPresetButton", "ACRPresetText"},
        {"PhocusPresetButton", "PhocusPresetText"},
    };
    for (const auto& [boxName, labelName] : pairs) {
        SCOPED_TRACE(boxName);
        const QRect box = RectInArea(w, boxName);
        const QRect label = RectInArea(w, labelName);
        // Box and label may differ by up to two pixels, as their heights and text baselines need
        // not match.
        EXPECT_LE(std::abs(box.top() - label.top()), 2);
        EXPECT_LT(box.left(), label.left());
        // QRect::right() is the last pixel inside, hence the + 1. A box at 100 with width 20 has
        // right() 119, so a label at 130 is 120 to 130, a gap of 10, and passes.
        EXPECT_LE(label.left() - (box.right() + 1), 12) << "the label belongs to the box beside it";
    }
}

TEST_F(LayoutTest, TheOutputChoicesFormOneColumnInTheirOrder)
{
    CheckerWindow& w = Open();
    // This order on screen, Lightroom first, differs from the creation order, which has
    // ACRPresetButton first and is what the focus test follows.
    const QRect lr = RectInArea(w, "LRPresetButton");
    const QRect acr = RectInArea(w, "ACRPresetButton");
    const QRect phocus = RectInArea(w, "PhocusPresetButton");
    EXPECT_EQ(lr.left(), acr.left());
    EXPECT_EQ(acr.left(), phocus.left());
    // bottom() is the last row inside the rectangle, so a button of height 20 at y = 100 ends at
    // 119 and the next may start at 120 directly below.
    EXPECT_LE(lr.bottom(), acr.top());
    EXPECT_LE(acr.bottom(), phocus.top());
    EXPECT_LT(RectInArea(w, "PhocusPresetText").bottom(), RectInArea(w, "SaveCalibrationButton").top())
        << "Save Calibration comes after the choices";
}

TEST_F(LayoutTest, TheHandlesSitOutsideTheCanvasOnItsFourSides)
{
    CheckerWindow& w = Open();
    const QRect canvas = RectInArea(w, "OurCanvas");
    const QRect top = RectInArea(w, "HandleTop");
    const QRect bottom = RectInArea(w, "HandleBottom");
    const QRect left = RectInArea(w, "HandleLeft");
    const QRect right = RectInArea(w, "HandleRight");
    // Strict comparisons on inclusive edges: a handle may touch the canvas but not share a row or
    // column of pixels with it.
    EXPECT_LT(top.bottom(), canvas.top());
    EXPECT_GT(bottom.top(), canvas.bottom());
    EXPECT_LT(left.right(), canvas.left());
    EXPECT_GT(right.left(), canvas.right());
    // The handles above and below must also stay within the canvas's width, and the loop after
    // this one asks the same of the side handles for its height.
    for (const QRect& handle : {top, bottom}) {
        EXPECT_GE(handle.left(), canvas.left());
        EXPECT_LE(handle.right(), canvas.right());
    }
    for (const QRect& handle : {left, right}) {
        EXPECT_GE(handle.top(), canvas.top());
        EXPECT_LE(handle.bottom(), canvas.bottom());
    }
    // Opposite handles face each other: the upper pair shares its x, the side pair its y.
    EXPECT_EQ(top.x(), bottom.x());
    EXPECT_EQ(left.y(), right.y());
}

TEST_F(LayoutTest, TheCanvasAndTheWindowButtonsStandAtTheirDesignPlaces)
{
    // The sampling maps photo points through the canvas's place and size, so
    // these are pinned to the design's own numbers.
    CheckerWindow& w = Open();
    // The canvas covers x from 182 to 751 and y from 180 to 601. Moving or resizing it in the
    // layout changes which photo point belongs to a pointer position.
    EXPECT_EQ(RectInArea(w, "OurCanvas"), QRect(182, 180, 570, 422));
    EXPECT_EQ(RectInArea(w, "QuitButton"), QRect(862, 642, 117, 24));
    EXPECT_EQ(RectInArea(w, "HelpButton"), QRect(875, 81, 100, 24));
}

TEST_F(LayoutTest, TheWindowHasTheDesignSizeAndCannotGrow)
{
    CheckerWindow& w = Open();
    EXPECT_EQ(w.Content()->size(), QSize(998, 676));
    EXPECT_EQ(w.centralWidget(), w.Content());
    // With this constraint the layout itself holds the window at its size hint, so the size
    // follows from the content area and a resize from outside has no effect. Equal minimum and
    // maximum sizes are the visible result.
    EXPECT_EQ(w.layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(w.isVisible());
    // The backdrop alone shows: the opening switched the background colour off.
    EXPECT_FALSE(w.Content()->BackColor().has_value());
    // The backdrop has exactly the content's size, so it covers the area without scaling or a bare
    // strip.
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
        // Picture and control are each compared with the same size, so the picture fills its
        // control one to one and is neither stretched nor cut.
        EXPECT_EQ(c.canvas->Backdrop().size(), c.size);
        EXPECT_EQ(c.canvas->size(), c.size);
    }
    EXPECT_TRUE(w.OurCanvas()->HasBackdrop());
    // The check mark, handles and logos let the window show through.
    EXPECT_TRUE(w.CheckMarkCanvas()->Backdrop().hasAlphaChannel());
    // hasAlphaChannel speaks only of the image format; a corner pixel with alpha 0 proves that the
    // transparency is really used.
    EXPECT_EQ(qAlpha(w.CheckMarkCanvas()->Backdrop().pixel(0, 0)), 0);
}

TEST_F(LayoutTest, LabelsShowPlainTextInWhite)
{
    CheckerWindow& w = Open();
    for (QLabel* label : w.Content()->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        // Some labels take names and paths chosen by the user. As plain text, characters such as <
        // or & in them appear as typed and are not read as markup.
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));
        // alignment() is a set of flags, so the test masks out the vertical part and leaves the
        // horizontal one free; the two path labels below are centred.
        EXPECT_TRUE(label->alignment() & Qt::AlignTop);
    }
    EXPECT_TRUE(w.PathText()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.PathText2()->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(w.PathText()->wordWrap());
    // The label lies on the canvas. Letting the mouse through keeps the canvas in charge of the
    // pointer, also over the text.
    EXPECT_TRUE(w.PathText()->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(w.PathText()->parentWidget(), w.OurCanvas());
}

TEST_F(LayoutTest, NoButtonIsTheDefaultOne)
{
    CheckerWindow& w = Open();
    for (QPushButton* button : w.Content()->findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Either property would let the Return key press a button, so both must be off for a stray
        // Return not to quit or save.
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
    }
}

TEST_F(LayoutTest, FocusPassesAmongTheControlsInCreationOrder)
{
    CheckerWindow& w = Open();
    // The list starts with the button from which the walk below sets out. Hidden and disabled
    // controls are in it too, because the chain holds them whatever their state.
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
    // The focus chain is a ring, so the walk ends when it is back at its start; a do loop is
    // needed because the two are equal before the first step.
    do {
        // Keeps only what the Tab key can reach and what sits directly in the content area.
        // Widgets that Qt creates inside a popup or tab bar are in the ring too, but have another
        // parent.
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
    // A separator is an action as well, so it is written as "-" to have its place in the menu
    // checked along with the texts.
    for (QAction* action : w.PopupBevelButton()->menu()->actions())
        rows << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(rows, QStringList({"Show in Finder", "Open new image...", "-", "Get Info..."}));
    EXPECT_EQ(w.PopupBevelButton()->palette().color(QPalette::ButtonText), QColor(Qt::black));
}

TEST_F(LayoutTest, TheMenuBarSitsAboveTheContentArea)
{
    // Created without a parent, so that nothing but this test owns it. The QPointer will tell
    // whether the window destroyed it.
    QPointer<QMenuBar> bar = new QMenuBar;
    bar->addMenu(QStringLiteral("File"));
    WindowHooks hooks;
    hooks.menuBar = [bar] { return bar.data(); };
    CheckerWindow& w = Open(hooks);
    EXPECT_EQ(w.menuBar(), bar.data());
    EXPECT_EQ(w.Content()->size(), QSize(998, 676));
    // Where the platform draws the menu bar outside the window its height may be 0 and the content
    // may start at the top; otherwise it must start at least one pixel lower.
    EXPECT_GE(w.Content()->y(), bar->height() > 0 ? 1 : 0);
    // A QMainWindow normally deletes its menu bar along with itself, so the window has to give the
    // bar back before it goes.
    window.reset();
    ASSERT_FALSE(bar.isNull()) << "the bar is the application's, lent to the window";
    // The bar must have no parent left, neither the destroyed window nor another widget, before it
    // is deleted by hand.
    EXPECT_EQ(bar->parent(), nullptr);
    delete bar.data();
}

} // namespace
