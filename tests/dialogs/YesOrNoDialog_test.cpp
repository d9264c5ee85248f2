/*
 * Checks the yes/no dialog's texts, geometry, button roles, key handling and the don't-show state
 * that it keeps apart from the answer. Tests that need an answer go through the fixture's Ask,
 * which queues a callback in ModalAnswers, runs GetResponse and returns an optional, so a run that
 * had to be ended looks different from both yes and no. The queue outlives a single test: SetUp
 * empties it, and TearDown fails a test that leaves an answer unused. The remaining tests read the
 * widgets straight after construction, without a modal run.
 */
#include "dialogs/ModalAnswers.h"
#include "dialogs/YesOrNoDialog.h"
#include "foundation/Globals.h"
#include "foundation/Tarnix111StringsToTranslate.h"

#include "support/UserInput.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using UserInput::Click;
using UserInput::PressKey;

namespace {

class YesOrNoDialogTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override
    {
        // Must come before Clear, which would hide an answer that was queued but not consumed.
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
    }

    // Asks with one queued answer; nullopt when the watchdog had to end the run.
    static std::optional<bool> Ask(YesOrNoDialog& dialog, std::function<void(YesOrNoDialog*)> answer)
    {
        UserInput::Watchdog watchdog;
        // The answer has to be queued first, because GetResponse does not return until the dialog
        // is closed. The lambda holds its own copy of the callable, so it does not depend on the
        // parameter's lifetime.
        ModalAnswers::Push([answer](QDialog* d) { answer(qobject_cast<YesOrNoDialog*>(d)); });
        const bool response = dialog.GetResponse();
        // A run ended by the watchdog could return false, just like a plain No. Mapping it to
        // nullopt makes it unequal to either expected optional.
        if (watchdog.Fired() || dialog.isVisible())
            return std::nullopt;
        return response;
    }
};

TEST_F(YesOrNoDialogTest, BuiltWithoutArgumentsItAsksQuestionMarksWithOkAndCancel)
{
    YesOrNoDialog dialog;
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.size(), QSize(540, 180));
    EXPECT_EQ(dialog.PromptText()->text(), QStringLiteral("????"));
    EXPECT_EQ(dialog.OKButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("Cancel"));
    // OK and the prompt share a right edge: 414 + 99 = 513 and 120 + 393 = 513.
    EXPECT_EQ(dialog.OKButton()->geometry(), QRect(414, 139, 99, 22));
    EXPECT_EQ(dialog.CancelButton()->geometry(), QRect(291, 139, 99, 22));
    EXPECT_EQ(dialog.PromptText()->geometry(), QRect(120, 25, 393, 100));
    EXPECT_EQ(dialog.AlertCanvas()->geometry(), QRect(30, 26, 64, 87));
    // A child of a hidden window is also reported as not visible, so this means something only
    // because the dialog itself was found visible above.
    EXPECT_FALSE(dialog.DontShowBox()->isVisible());
    EXPECT_FALSE(dialog.DontShowText()->isVisible());
    EXPECT_FALSE(dialog.DontShow());
}

TEST_F(YesOrNoDialogTest, OnlyTheLeftButtonIsTheCancelButtonAndNoneIsDefault)
{
    YesOrNoDialog dialog;
    EXPECT_TRUE(Globals::IsCancelButton(dialog.CancelButton()));
    EXPECT_FALSE(Globals::IsCancelButton(dialog.OKButton()));
    // QDialog clicks its default button on Return, so both flags must be off for the key to do
    // nothing.
    for (QPushButton* button : {dialog.OKButton(), dialog.CancelButton()}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
}

TEST_F(YesOrNoDialogTest, ControlsAreCreatedInTabOrderUnderTheirNames)
{
    YesOrNoDialog dialog(false);
    // children() lists objects in the order they were added, and Qt's initial focus chain follows
    // creation order too, so these names stand for the tab order.
    QStringList names;
    for (QObject* child : dialog.children())
        if (child->isWidgetType() && !child->objectName().isEmpty()) // not the focus ring
            names << child->objectName();
    EXPECT_EQ(names, (QStringList{"OKButton", "CancelButton", "PromptText", "AlertCanvas",
                                  "DontShowBox", "DontShowText"}));
}

TEST_F(YesOrNoDialogTest, TheRightButtonAnswersYesTheLeftButtonAndEscapeNo)
{
    struct Case
    {
        const char* name;
        std::function<void(YesOrNoDialog*)> answer;
        bool response;
    };
    const Case cases[] = {
        {"right button", [](YesOrNoDialog* d) { d->OKButton()->click(); }, true},
        {"left button", [](YesOrNoDialog* d) { d->CancelButton()->click(); }, false},
        {"Escape", [](YesOrNoDialog* d) { PressKey(d, Qt::Key_Escape); }, false},
        {"window manager close", [](YesOrNoDialog* d) { d->close(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        YesOrNoDialog dialog;
        EXPECT_EQ(Ask(dialog, c.answer), std::optional<bool>(c.response));
    }
}

TEST_F(YesOrNoDialogTest, ReturnAndEnterLeaveTheWindowOpen)
{
    YesOrNoDialog dialog;
    // Starts empty, so a callback that did not run fails the last check instead of passing as
    // false.
    std::optional<bool> openAfterKeys;
    EXPECT_EQ(Ask(dialog,
                  [&](YesOrNoDialog* d) {
                      PressKey(d, Qt::Key_Return);
                      PressKey(d, Qt::Key_Enter, Qt::KeypadModifier);
                      openAfterKeys = d->isVisible();
                      // Ends the run; the keys before it are expected not to.
                      d->OKButton()->click();
                  }),
              std::optional<bool>(true));
    EXPECT_EQ(openAfterKeys, true);
}

TEST_F(YesOrNoDialogTest, SetNoYesButtonsPutsNoLeftAndYesRight)
{
    YesOrNoDialog dialog;
    dialog.SetPrompt(Tarnix111StringsToTranslate::kCreateUserPresetFolderPrompt());
    dialog.SetNoYesButtons(Tarnix111StringsToTranslate::kNo(), Tarnix111StringsToTranslate::kYes());
    EXPECT_EQ(dialog.CancelButton()->text(), QStringLiteral("No"));
    EXPECT_EQ(dialog.OKButton()->text(), QStringLiteral("Yes"));
    EXPECT_LT(dialog.CancelButton()->x(), dialog.OKButton()->x());
    EXPECT_EQ(dialog.PromptText()->text(),
              QStringLiteral("Would you like to create the user presets folder at this location?"));
    EXPECT_EQ(Ask(dialog, [](YesOrNoDialog* d) { d->OKButton()->click(); }), std::optional<bool>(true));
}

TEST_F(YesOrNoDialogTest, ThePromptIsShownAsPassed)
{
    YesOrNoDialog dialog;
    // Mixes tags, a brace placeholder, an ampersand and a number mark, so a substitution would
    // change the text. A label returns its source string even when it renders rich text, hence the
    // separate check of the format.
    const QString question = QStringLiteral("<i>{appname}</i> & #1?");
    dialog.SetPrompt(question);
    EXPECT_EQ(dialog.PromptText()->text(), question);
    EXPECT_EQ(dialog.PromptText()->textFormat(), Qt::PlainText);
}

TEST_F(YesOrNoDialogTest, TheBoxRecordsItsStateIndependentOfTheAnswer)
{
    enum class Form { NoBox, WithBox };
    struct Case
    {
        const char* name;
        Form form;
        bool boxInitially;
        int labelClicks;
        bool yes;
        bool dontShow;
    };
    const Case cases[] = {
        {"no box, yes", Form::NoBox, false, 0, true, false},
        {"no box, no", Form::NoBox, false, 0, false, false},
        {"box ticked by label, no", Form::WithBox, false, 1, false, true},
        {"box ticked by label, yes", Form::WithBox, false, 1, true, true},
        {"box ticked twice, yes", Form::WithBox, false, 2, true, false},
        {"box ticked from the start, no", Form::WithBox, true, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The constructor chooses the form: no argument hides the box, a bool shows it in that
        // state. boxInitially is therefore read only for WithBox.
        auto dialog = c.form == Form::NoBox ? std::make_unique<YesOrNoDialog>()
                                            : std::make_unique<YesOrNoDialog>(c.boxInitially);
        // Checked before Ask, since the children of a closed dialog no longer count as visible.
        EXPECT_EQ(dialog->DontShowBox()->isVisible(), c.form == Form::WithBox);
        EXPECT_EQ(dialog->DontShowText()->isVisible(), c.form == Form::WithBox);
        EXPECT_EQ(Ask(*dialog,
                      [&c](YesOrNoDialog* d) {
                          for (int i = 0; i < c.labelClicks; ++i)
                              Click(d->DontShowText());
                          (c.yes ? d->OKButton() : d->CancelButton())->click();
                      }),
                  std::optional<bool>(c.yes));
        // Read after the dialog has closed, so the state must outlast the run. Two label clicks go
        // off, on, off and give false.
        EXPECT_EQ(dialog->DontShow(), c.dontShow);
    }
}

TEST_F(YesOrNoDialogTest, EveryPressOnTheLabelTogglesTheBoxAlsoInADoubleClick)
{
    YesOrNoDialog dialog(false);
    // Qt delivers the second press of a double click as a separate event type, and it must toggle
    // too: off, on, off. The single click after it then ticks the box.
    UserInput::DoubleClick(dialog.DontShowText());
    EXPECT_FALSE(dialog.DontShowBox()->isChecked());
    Click(dialog.DontShowText());
    EXPECT_TRUE(dialog.DontShowBox()->isChecked());
}

TEST_F(YesOrNoDialogTest, TheBoxAndItsLabelStandAtTheBottomLeft)
{
    YesOrNoDialog dialog(true);
    EXPECT_TRUE(dialog.DontShowBox()->isChecked());
    EXPECT_TRUE(dialog.DontShow());
    EXPECT_EQ(dialog.DontShowBox()->geometry(), QRect(12, 139, 18, 20));
    // The label ends at 40 + 239 = 279, short of the left button at 291.
    EXPECT_EQ(dialog.DontShowText()->geometry(), QRect(40, 141, 239, 20));
    EXPECT_EQ(dialog.DontShowText()->text(), QStringLiteral("Don't show this again"));
}

TEST_F(YesOrNoDialogTest, AskingTwiceGivesTheLatestAnswer)
{
    YesOrNoDialog dialog;
    EXPECT_EQ(Ask(dialog, [](YesOrNoDialog* d) { d->OKButton()->click(); }), std::optional<bool>(true));
    // The second answer differs from the first, so a result left over from the earlier run would
    // show.
    EXPECT_EQ(Ask(dialog, [](YesOrNoDialog* d) { d->CancelButton()->click(); }),
              std::optional<bool>(false));
}

} // namespace
