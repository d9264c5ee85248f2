/*
 * Pins down the alert window: its layout and texts, what its buttons, keys and label do, and which
 * answer it reports. Tests of the layout look at a dialog that is built but not run. Tests of the
 * answers queue a function in ModalAnswers and call ShowModal, which runs that function on the
 * open dialog; DidCancel and DontShow are read after it returns. The queue is shared by all tests,
 * so the fixture empties it around each one. The last test compares the alert's text with a plain
 * QLabel by counting rows of ink.
 */
#include "dialogs/AlertDialog.h"
#include "dialogs/YesOrNoDialog.h"
#include "dialogs/ModalAnswers.h"
#include "foundation/InterfacePictures.h"

#include "support/UserInput.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using UserInput::Click;
using UserInput::PressKey;

namespace {

class AlertDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override
    {
        // An answer still queued means that a dialog the test expected never ran. It is reported
        // here and then dropped, so that it cannot answer a dialog of the next test.
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
    }

    // Runs the dialog with one queued answer; false when the run had to be
    // ended by the watchdog.
    static bool RunAnswered(AlertDialog& dialog, std::function<void(AlertDialog*)> answer)
    {
        // Stands guard for as long as the run lasts, so a dialog that its answer fails to close
        // ends as a failed test instead of hanging.
        UserInput::Watchdog watchdog;
        ModalAnswers::Push([answer](QDialog* d) { answer(qobject_cast<AlertDialog*>(d)); });
        dialog.ShowModal();
        // Both are checked: the run ended by itself, and the window has gone from the screen.
        return !watchdog.Fired() && !dialog.isVisible();
    }
};

TEST_F(AlertDialogTest, WithoutCancelOnlyOkStandsAtTheBottomRight)
{
    AlertDialog dialog(QStringLiteral("Hello"), false);
    // The constructor already shows the window; ShowModal is not needed for that.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.size(), QSize(540, 230));
    EXPECT_TRUE(dialog.windowTitle().isEmpty());
    EXPECT_TRUE(dialog.OKButton()->isVisible());
    // In the 540 by 230 window this leaves 540 - (413 + 99) = 28 pixels at the right and 230 -
    // (183 + 22) = 25 below.
    EXPECT_EQ(dialog.OKButton()->geometry(), QRect(413, 183, 99, 22));
    EXPECT_EQ(dialog.OKButton()->text(), QStringLiteral("OK"));
    EXPECT_TRUE(dialog.OKButton()->isDefault());
    EXPECT_FALSE(dialog.CancelButton()->isVisible());
    EXPECT_FALSE(dialog.DontShowBox()->isVisible());
    EXPECT_FALSE(dialog.DontShowText()->isVisible());
    EXPECT_EQ(dialog.AlertText()->text(), QStringLiteral("Hello"));
    EXPECT_FALSE(dialog.DidCancel());
    EXPECT_FALSE(dialog.DontShow());
}

TEST_F(AlertDialogTest, WithCancelCancelStandsLeftOfOkOnTheSameLine)
{
    AlertDialog dialog(QStringLiteral("Replace it?"), true);
    ASSERT_TRUE(dialog.CancelButton()->isVisible());
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Cancel"));
    // Cancel ends at 290 + 99 = 389, which leaves 24 pixels before OK at 413.
    EXPECT_EQ(dialog.CancelButton()->geometry(), QRect(290, 183, 99, 22));
    EXPECT_LT(dialog.CancelButton()->geometry().right(), dialog.OKButton()->geometry().left());
    EXPECT_EQ(dialog.CancelButton()->y(), dialog.OKButton()->y());
    EXPECT_FALSE(dialog.CancelButton()->isDefault());
}

TEST_F(AlertDialogTest, ControlsAreCreatedInTabOrderUnderTheirNames)
{
    AlertDialog dialog(QStringLiteral("x"), true, true);
    QStringList names;
    for (QObject* child : dialog.children())
        if (child->isWidgetType() && !child->objectName().isEmpty()) // not the focus ring
            names << child->objectName();
    // The whole list is compared, so a new named control, or a changed order, has to be entered
    // here as well.
    EXPECT_EQ(names, (QStringList{"AlertCanvas", "AlertText", "OKButton", "CancelButton",
                                  "DontShowBox", "DontShowText"}));
    // Qt turns autoDefault on for push buttons in a dialog, and the one with the focus would then
    // take Return from OK.
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
}

TEST_F(AlertDialogTest, TheBoxAndItsLabelShowWithTheThreeArgumentForm)
{
    // In this form the second argument is the box's first state and the third offers Cancel. With
    // both false the box still shows: choosing the form is what brings it up.
    AlertDialog dialog(QStringLiteral("Hint"), false, false);
    EXPECT_TRUE(dialog.DontShowBox()->isVisible());
    EXPECT_TRUE(dialog.DontShowText()->isVisible());
    EXPECT_EQ(dialog.DontShowText()->text(), QStringLiteral("Don't show this again"));
    EXPECT_EQ(dialog.DontShowBox()->geometry(), QRect(14, 183, 20, 20));
    EXPECT_EQ(dialog.DontShowText()->geometry(), QRect(38, 185, 236, 20));
    EXPECT_FALSE(dialog.CancelButton()->isVisible());
    EXPECT_TRUE(dialog.OKButton()->isDefault());
}

TEST_F(AlertDialogTest, TheCanvasShowsTheLozenge)
{
    AlertDialog dialog(QStringLiteral("x"), false);
    EXPECT_EQ(dialog.AlertCanvas()->geometry(), QRect(30, 26, 64, 87));
    EXPECT_EQ(dialog.AlertCanvas()->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(dialog.AlertCanvas()->pixmap().size(), QSize(64, 87));
    const QImage lozenge = TarnixLozenge();
    EXPECT_EQ(lozenge.size(), QSize(64, 87));
    EXPECT_EQ(lozenge.format(), QImage::Format_RGB32);
    // Equal cache keys mean that both calls return the same shared picture, not one built anew
    // each time.
    EXPECT_EQ(TarnixLozenge().cacheKey(), lozenge.cacheKey());
}

// Every row is one run: the label is clicked labelClicks times, then a button is pressed. An odd
// number of clicks turns the box's first state round and an even one keeps it, whichever button
// follows. In the last row the box starts ticked, one click unticks it, and Cancel gives didCancel
// true and dontShow false.
TEST_F(AlertDialogTest, AnswersAndTheBoxAreIndependent)
{
    enum class Form { TwoArguments, WithBox };
    enum class Press { OK, Cancel };
    struct Case
    {
        const char* name;
        Form form;
        bool withCancel;
        bool boxInitially;
        int labelClicks;
        Press press;
        bool didCancel;
        bool dontShow;
    };
    const Case cases[] = {
        {"plain OK", Form::TwoArguments, false, false, 0, Press::OK, false, false},
        {"plain Cancel", Form::TwoArguments, true, false, 0, Press::Cancel, true, false},
        {"plain OK with Cancel offered", Form::TwoArguments, true, false, 0, Press::OK, false, false},
        {"box ticked by label, OK", Form::WithBox, false, false, 1, Press::OK, false, true},
        {"box ticked and unticked, OK", Form::WithBox, false, false, 2, Press::OK, false, false},
        {"box ticked, Cancel", Form::WithBox, true, false, 1, Press::Cancel, true, true},
        {"box left unticked, Cancel", Form::WithBox, true, false, 0, Press::Cancel, true, false},
        {"box ticked from the start, OK", Form::WithBox, false, true, 0, Press::OK, false, true},
        {"box ticked from the start, unticked, Cancel", Form::WithBox, true, true, 1, Press::Cancel,
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The second argument changes its meaning between the two forms: Cancel in the short one,
        // the box's state in the long one. A swap would compile unnoticed, as both are bool.
        std::unique_ptr<AlertDialog> dialog =
            c.form == Form::TwoArguments
                ? std::make_unique<AlertDialog>(QStringLiteral("Message"), c.withCancel)
                : std::make_unique<AlertDialog>(QStringLiteral("Message"), c.boxInitially,
                                                c.withCancel);
        // The label is clicked before the button, because the button ends the run.
        ASSERT_TRUE(RunAnswered(*dialog, [&c](AlertDialog* d) {
            for (int i = 0; i < c.labelClicks; ++i)
                Click(d->DontShowText());
            (c.press == Press::OK ? d->OKButton() : d->CancelButton())->click();
        }));
        EXPECT_EQ(dialog->DidCancel(), c.didCancel);
        EXPECT_EQ(dialog->DontShow(), c.dontShow);
    }
}

TEST_F(AlertDialogTest, ClicksOnTheLabelToggleTheBox)
{
    AlertDialog dialog(QStringLiteral("Hint"), false, false);
    Click(dialog.DontShowText());
    EXPECT_TRUE(dialog.DontShowBox()->isChecked());
    Click(dialog.DontShowText());
    EXPECT_FALSE(dialog.DontShowBox()->isChecked());
    // Each press counts, also the second one of a quick double click.
    UserInput::DoubleClick(dialog.DontShowText());
    // The box was unticked before the double click, so two presses bring it back to unticked;
    // counting one of them would leave it ticked.
    EXPECT_FALSE(dialog.DontShowBox()->isChecked());
}

// The right button opens a context menu and the middle one pastes; neither
// ticks the box, on the box or on its label.
TEST_F(AlertDialogTest, OnlyTheLeftButtonOnTheLabelTogglesTheBox)
{
    AlertDialog alert(QStringLiteral("Hint"), false, false);
    YesOrNoDialog question(false);
    // Two dialog classes have such a label, and one loop holds both to the same rule.
    const struct
    {
        const char* name;
        QLabel* label;
        QCheckBox* box;
    } labels[] = {
        {"alert", alert.DontShowText(), alert.DontShowBox()},
        {"question", question.DontShowText(), question.DontShowBox()},
    };
    for (const auto& l : labels) {
        SCOPED_TRACE(l.name);
        for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
            Click(l.label, QPoint(5, 5), button);
            // The click and the double click make three presses together. Being odd, they would
            // leave a box that wrongly reacts ticked, instead of cancelling each other out.
            UserInput::DoubleClick(l.label, QPoint(5, 5), button);
            EXPECT_FALSE(l.box->isChecked()) << button;
        }
        // The left button then shows that this label does react, so the checks above did not pass
        // on a dead one.
        Click(l.label);
        EXPECT_TRUE(l.box->isChecked());
    }
}

TEST_F(AlertDialogTest, TheBoxTickedFromTheStartIsTheAnswerBeforeTheRun)
{
    AlertDialog dialog(QStringLiteral("Hint"), true, false);
    EXPECT_TRUE(dialog.DontShowBox()->isChecked());
    // Read without a run: DontShow follows the box from the start, not from the moment a button is
    // pressed.
    EXPECT_TRUE(dialog.DontShow());
}

TEST_F(AlertDialogTest, ReturnAndEnterPressOk)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // Qt reports the Enter key of the number pad as a key of its own, with the keypad modifier.
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cancel is offered so that DidCancel can tell the two buttons apart.
        AlertDialog dialog(QStringLiteral("Sure?"), true);
        ASSERT_TRUE(RunAnswered(dialog, [&c](AlertDialog* d) { PressKey(d, c.key, c.modifiers); }));
        EXPECT_FALSE(dialog.DidCancel());
    }
}

TEST_F(AlertDialogTest, EscapeLeavesTheWindowOpen)
{
    AlertDialog dialog(QStringLiteral("Sure?"), true);
    // Stays empty if the answer never runs, and an empty optional differs from both true and
    // false, so the comparison below fails then too.
    std::optional<bool> openAfterEscape;
    ASSERT_TRUE(RunAnswered(dialog, [&](AlertDialog* d) {
        // A plain QDialog is rejected by Escape, which would hide the window here.
        PressKey(d, Qt::Key_Escape);
        openAfterEscape = d->isVisible();
        // The window is still open, so something has to end the run before the watchdog does.
        d->OKButton()->click();
    }));
    EXPECT_EQ(openAfterEscape, true);
    EXPECT_FALSE(dialog.DidCancel());
}

TEST_F(AlertDialogTest, AWindowManagerCloseNeverCountsAsOk)
{
    {
        SCOPED_TRACE("Cancel offered: the close is Cancel");
        AlertDialog dialog(QStringLiteral("Replace?"), true);
        // With Cancel on offer a close has a meaning, so it ends the run by itself and no button
        // is pressed.
        ASSERT_TRUE(RunAnswered(dialog, [](AlertDialog* d) { d->close(); }));
        EXPECT_TRUE(dialog.DidCancel());
    }
    {
        SCOPED_TRACE("OK only: the close is refused");
        AlertDialog dialog(QStringLiteral("Note"), false);
        std::optional<bool> openAfterClose;
        ASSERT_TRUE(RunAnswered(dialog, [&](AlertDialog* d) {
            // Without Cancel there is no answer a close could stand for, so the window stays until
            // OK is pressed.
            d->close();
            openAfterClose = d->isVisible();
            d->OKButton()->click();
        }));
        EXPECT_EQ(openAfterClose, true);
    }
}

TEST_F(AlertDialogTest, AClosedAnsweredWindowStaysClosed)
{
    AlertDialog dialog(QStringLiteral("Note"), true);
    ASSERT_TRUE(RunAnswered(dialog, [](AlertDialog* d) { d->OKButton()->click(); }));
    // close() returns true when the close is accepted. Coming after the answer, it must neither be
    // refused nor turn the OK already given into Cancel.
    EXPECT_TRUE(dialog.close());
    EXPECT_FALSE(dialog.DidCancel());
}

TEST_F(AlertDialogTest, AnEmptyMessageLeavesTheTextBlank)
{
    AlertDialog dialog(QString(), false);
    EXPECT_TRUE(dialog.AlertText()->text().isEmpty());
    // OK still ends the run when there is nothing to read.
    ASSERT_TRUE(RunAnswered(dialog, [](AlertDialog* d) { d->OKButton()->click(); }));
}

TEST_F(AlertDialogTest, TheMessageIsShownAsPassedAndNeverGrowsTheWindow)
{
    // Placeholders, numbered marks and tags have to appear literally, and 2000 letters without a
    // space would push a layout that follows its content far beyond the window.
    const QString message = QStringLiteral("{appname} failed: #1 at #2 <b>not bold</b> ") +
                            QString(2000, QLatin1Char('w'));
    AlertDialog dialog(message, false);
    EXPECT_EQ(dialog.AlertText()->text(), message);
    EXPECT_EQ(dialog.AlertText()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.AlertText()->geometry(), QRect(120, 25, 386, 100));
    EXPECT_EQ(dialog.size(), QSize(540, 230));
}

TEST_F(AlertDialogTest, TheWindowIsACentredModalWithoutTitleBarButtons)
{
    AlertDialog dialog(QStringLiteral("x"), false);
    EXPECT_TRUE(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal limits fix the size, so the user cannot resize the window.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    // Placed before the window manager adds its frame, so the frame may
    // shift it by its own width.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // One pixel covers the rounding of the centre; the rest is the width the frame adds on both
    // sides, which is 0 without a window manager.
    const int slack = 1 + (dialog.frameGeometry().width() - dialog.width());
    EXPECT_NEAR(dialog.frameGeometry().center().x(), screen.center().x(), slack);
    EXPECT_NEAR(dialog.frameGeometry().center().y(), screen.center().y(), slack);
}

TEST_F(AlertDialogTest, TextsAreGreyOnTheDarkBackground)
{
    AlertDialog dialog(QStringLiteral("x"), false, false);
    const QImage shot = dialog.grab().toImage();
    // The point (5, 5) lies clear of the controls, the nearest of which is the canvas at (30, 26),
    // so it shows the bare background.
    EXPECT_EQ(QColor(shot.pixel(5, 5)), QColor(0x2F, 0x2F, 0x2F));
    for (QLabel* label : {dialog.AlertText(), dialog.DontShowText()})
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0x9A, 0x9A, 0x9A));
    EXPECT_EQ(dialog.AlertText()->font().pixelSize(), 13);
    EXPECT_EQ(dialog.DontShowText()->font().pixelSize(), 12);
    EXPECT_EQ(dialog.OKButton()->font().pixelSize(), 13);
}

} // namespace

namespace {

// Rows of the label's picture that hold text-coloured ink, below its first line.
int InkedRowsBelowFirstLine(QLabel* label)
{
    // grab() paints the label into a picture even when it is not on screen, as with the plain
    // label below. In RGB32 every pixel reads as opaque and can be compared with the palette
    // colour directly.
    const QImage shot = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const int firstLine = QFontMetrics(label->font()).height();
    const QRgb background = label->palette().color(QPalette::Window).rgb();
    int rows = 0;
    // Starts just below the height of one text line, so the first line's descenders do not count.
    // This relies on the text starting at the top of the label.
    for (int y = firstLine + 1; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) != background) {
                ++rows;
                // One differing pixel is enough; leaving the row here counts it once.
                break;
            }
        }
    }
    return rows;
}

TEST(AlertDialogText, APathWiderThanTheBoxWrapsInsteadOfBeingCutOff)
{
    const QString path = QStringLiteral("Linux:home:photographer:.local:share:Adobe:CameraRaw:Settings:Studio.xmp");
    AlertDialog dialog(path, false);
    QLabel* text = dialog.AlertText();
    // Guards the test itself: with a smaller font the path might fit on one line, and the checks
    // below would say nothing about wrapping.
    ASSERT_GT(QFontMetrics(text->font()).horizontalAdvance(path), text->width()) << "the fixture must be too wide";
    EXPECT_EQ(text->text(), path) << "the message itself is unchanged";
    EXPECT_GT(InkedRowsBelowFirstLine(text), 0) << "the rest of the path must show on the next line";

    // What a plain label does with the same text: the path runs off its edge.
    QLabel plain;
    plain.setGeometry(text->geometry());
    plain.setFont(text->font());
    plain.setPalette(text->palette());
    // Fills the label with its palette's window colour, which is what the counting function takes
    // for background; another colour would make empty rows count as ink.
    plain.setAutoFillBackground(true);
    // Even with word wrap on, QLabel looks for places between words, and the path has no spaces.
    plain.setWordWrap(true);
    plain.setAlignment(text->alignment());
    plain.setText(path);
    // No ink here shows that the rows counted for the alert come from its own wrapping, not from
    // the font or the label's size.
    EXPECT_EQ(InkedRowsBelowFirstLine(&plain), 0);
}

} // namespace
