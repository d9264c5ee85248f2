/*
 * Checks the modal window that asks for one line of text and offers a default. A test builds the
 * window, queues an answer that works the field and the buttons, and runs ShowModal; afterwards
 * DidCancel and Reply tell how the run ended. The field holds at most 64 characters counted as
 * code points, while QString sizes and cursor positions count UTF-16 units, so the emoji cases
 * keep the two apart. Other tests fix the layout, the keys that must not push a button, and the
 * place over the parent.
 */
#include "dialogs/ModalAnswers.h"
#include "dialogs/TextPromptWindowModal.h"

#include "support/FakeAppServices.h"
#include "support/UserInput.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <optional>

using UserInput::PressKey;
using UserInput::Type;

namespace {

class TextPromptWindowModalTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override
    {
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        // No test here expects the window to call on the application services, so anything
        // recorded counts as a failure.
        EXPECT_TRUE(fServices.handled.empty());
        ModalAnswers::Clear();
    }

    // Runs the window with one queued answer; false when the watchdog had to end it.
    static bool RunAnswered(TextPromptWindowModal& window,
                            std::function<void(TextPromptWindowModal*)> answer)
    {
        // Created before the run so that a window which the answer fails to close cannot block the
        // test for good.
        UserInput::Watchdog watchdog;
        // The answer is captured by value, so the queued callback owns its copy. What the answer
        // itself captures by reference has to live until ShowModal returns.
        ModalAnswers::Push(
            [answer](QDialog* d) { answer(qobject_cast<TextPromptWindowModal*>(d)); });
        window.ShowModal();
        // Both parts are needed: a window hidden by the watchdog is invisible too, yet its run did
        // not end through the answer.
        return !watchdog.Fired() && !window.isVisible();
    }

    // Focus in the field with its text emptied, as a user selecting all would.
    static void EmptyTheField(TextPromptWindowModal* window)
    {
        // Keys are sent to the window and taken by its focused control, so the field needs the
        // focus first.
        window->ProfileNameText()->setFocus();
        window->ProfileNameText()->selectAll();
        PressKey(window, Qt::Key_Delete);
    }

    FakeAppServices fServices;
};

TEST_F(TextPromptWindowModalTest, ALongDefaultIsOfferedAsItsFirst64Characters)
{
    // Exactly the limit; the cases around it go one character over, or reach it with characters of
    // two UTF-16 units.
    const QString sixtyFour = QString(64, QLatin1Char('n'));
    struct Case
    {
        const char* name;
        QString offered;
        QString shown;
    };
    // In the case of 70, the 60 letters leave room for four of the ten that follow, hence "bcde".
    // The 65 emoji take 130 UTF-16 units and are cut to 64 emoji, 128 units; a cut at 64 units
    // would leave only 32 of them.
    const Case cases[] = {
        {"empty", QString(), QString()},
        {"short", QStringLiteral("My preset"), QStringLiteral("My preset")},
        {"exactly 64", sixtyFour, sixtyFour},
        {"65", sixtyFour + QLatin1Char('x'), sixtyFour},
        {"70", QString(60, QLatin1Char('a')) + QStringLiteral("bcdefghijk"),
         QString(60, QLatin1Char('a')) + QStringLiteral("bcde")},
        {"blanks kept", QStringLiteral("  two  "), QStringLiteral("  two  ")},
        // Characters are counted, not UTF-16 units: a character outside the
        // Basic Multilingual Plane counts once.
        {"63 letters and an emoji", QString(63, QLatin1Char('a')) + QStringLiteral("\U0001F3A8"),
         QString(63, QLatin1Char('a')) + QStringLiteral("\U0001F3A8")},
        {"65 emoji", QStringLiteral("\U0001F3A8").repeated(65), QStringLiteral("\U0001F3A8").repeated(64)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPromptWindowModal window(QStringLiteral("Name:"), c.offered);
        EXPECT_EQ(window.ProfileNameText()->text(), c.shown);
    }
}

TEST_F(TextPromptWindowModalTest, TheUserCannotTypeA65thCharacter)
{
    TextPromptWindowModal window(QStringLiteral("Name:"), QString(64, QLatin1Char('n')));
    window.ProfileNameText()->setFocus();
    // Moves the cursor to the end without selecting. Were the text selected, the typed letter
    // would replace it instead of meeting the limit.
    window.ProfileNameText()->end(false);
    Type(&window, QStringLiteral("x"));
    EXPECT_EQ(window.ProfileNameText()->text(), QString(64, QLatin1Char('n')));
}

// The limit counts characters (code points): 40 emoji leave room for 24
// more characters. Where a character no longer fits whole, the field takes
// none of it rather than half of it, wherever the cursor stands and however
// it arrives.
TEST_F(TextPromptWindowModalTest, TheLimitCountsCharactersAndNeverKeepsHalfOfOne)
{
    // One character but two UTF-16 units, a high surrogate followed by a low one.
    const QString paint = QStringLiteral("\U0001F3A8");
    const QString letters63 = QString(63, QLatin1Char('a'));
    const QString emoji40 = paint.repeated(40);
    struct Case
    {
        const char* name;
        QString start;
        // Counted in UTF-16 units, as QLineEdit does: 80 is the end of 40 emoji, and 10 in such a
        // text stands after the fifth.
        int cursor;
        QString input;
        bool typed; // one key press; otherwise inserted as a paste
        QString expected;
    };
    // The cut paste starts from 62 letters: "b" makes 63, the emoji makes 64, and "c" no longer
    // fits. In a full field the input is dropped and the existing text stays, even with the cursor
    // in the middle.
    const Case cases[] = {
        {"an emoji typed as the 64th character", letters63, 63, paint, true, letters63 + paint},
        {"an emoji typed when full", letters63 + QLatin1Char('a'), 10, paint, true, letters63 + QLatin1Char('a')},
        {"letters after 40 emoji", emoji40, 80, QString(30, QLatin1Char('b')), false,
         emoji40 + QString(24, QLatin1Char('b'))},
        {"a paste cut after the emoji that fits", QString(62, QLatin1Char('a')), 62,
         QStringLiteral("b") + paint + QStringLiteral("c"), false, QString(62, QLatin1Char('a')) + QStringLiteral("b") + paint},
        {"a paste in the middle of a full field", emoji40 + QString(24, QLatin1Char('a')), 10,
         QStringLiteral("xy"), false, emoji40 + QString(24, QLatin1Char('a'))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPromptWindowModal window(QStringLiteral("Name:"), c.start);
        QLineEdit* field = window.ProfileNameText();
        // The start text must fit the limit unchanged, or the cursor position and the expected
        // text would refer to something else.
        ASSERT_EQ(field->text(), c.start);
        field->setFocus();
        field->setCursorPosition(c.cursor);
        // The key press carries the whole emoji as its text, so both surrogates arrive in one
        // event; insert() takes the road of a paste, where only part of the input may fit.
        if (c.typed)
            PressKey(&window, Qt::Key_unknown, Qt::NoModifier, c.input);
        else
            field->insert(c.input);
        EXPECT_EQ(field->text(), c.expected);
        // Looks for half characters on its own account: a high surrogate needs a low one right
        // after it, and a low one needs a high one right before it.
        for (qsizetype i = 0; i < field->text().size(); ++i) {
            const QChar ch = field->text().at(i);
            if (ch.isHighSurrogate()) {
                EXPECT_TRUE(i + 1 < field->text().size() && field->text().at(i + 1).isLowSurrogate()) << i;
            }
            if (ch.isLowSurrogate()) {
                EXPECT_TRUE(i > 0 && field->text().at(i - 1).isHighSurrogate()) << i;
            }
        }
    }
}

TEST_F(TextPromptWindowModalTest, TheLimitComesBackWhenTheTextChanges)
{
    TextPromptWindowModal window(QStringLiteral("Name:"), QString());
    // A length set from outside lasts only until the next change of the text, which puts the
    // window's own limit back.
    window.ProfileNameText()->setMaxLength(10);
    window.ProfileNameText()->setText(QStringLiteral("abc"));
    EXPECT_EQ(window.ProfileNameText()->maxLength(), TextPromptWindowModal::kMaxFieldLength);
}

TEST_F(TextPromptWindowModalTest, RepliesAreTheFieldAsItStoodAtOk)
{
    struct Case
    {
        const char* name;
        QString offered;
        // An empty string is not the same as nullopt: it empties the field and types nothing, so
        // OK must return an empty reply and not the default.
        std::optional<QString> typed; // nullopt: leave the default
        bool pressCancel;
        bool didCancel;
        QString reply;
    };
    // Cancel gives an empty reply whatever the field holds, so only DidCancel tells it from OK on
    // an empty field.
    const Case cases[] = {
        {"default kept", QStringLiteral("Preset 1"), std::nullopt, false, false,
         QStringLiteral("Preset 1")},
        {"empty field", QStringLiteral("Preset 1"), QString(), false, false, QString()},
        {"blanks kept", QString(), QStringLiteral("  My name  "), false, false,
         QStringLiteral("  My name  ")},
        {"cancel after typing", QStringLiteral("Preset 1"), QStringLiteral("Other"), true, true,
         QString()},
        {"cancel with the default", QStringLiteral("Preset 1"), std::nullopt, true, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPromptWindowModal window(QStringLiteral("Name of the preset:"), c.offered);
        ASSERT_TRUE(RunAnswered(window, [&c](TextPromptWindowModal* w) {
            // Asks whether a value is present, not whether the text is empty.
            if (c.typed) {
                EmptyTheField(w);
                Type(w, *c.typed);
            }
            (c.pressCancel ? w->CancelButton() : w->OKButton())->click();
        }));
        EXPECT_EQ(window.DidCancel(), c.didCancel);
        EXPECT_EQ(window.Reply(), c.reply);
        EXPECT_TRUE(window.close());
    }
}

TEST_F(TextPromptWindowModalTest, ReturnEnterAndEscapeInTheFieldPushNoButton)
{
    struct Case
    {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Enter", Qt::Key_Enter, Qt::KeypadModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextPromptWindowModal window(QStringLiteral("Name:"), QStringLiteral("abc"));
        // Remains empty if the answer does not run, which the check against true then reports.
        std::optional<bool> openAfterKey;
        ASSERT_TRUE(RunAnswered(window, [&](TextPromptWindowModal* w) {
            w->ProfileNameText()->setFocus();
            PressKey(w, c.key, c.modifiers);
            openAfterKey = w->isVisible();
            // Ends the run and shows that the key left the text alone: the reply is still "abc".
            w->OKButton()->click();
        }));
        EXPECT_EQ(openAfterKey, true);
        EXPECT_FALSE(window.DidCancel());
        EXPECT_EQ(window.Reply(), QStringLiteral("abc"));
    }
}

TEST_F(TextPromptWindowModalTest, AWindowManagerCloseCountsAsCancel)
{
    TextPromptWindowModal window(QStringLiteral("Name:"), QStringLiteral("abc"));
    // close() stands for a close request from outside, with neither button pushed.
    ASSERT_TRUE(RunAnswered(window, [](TextPromptWindowModal* w) { w->close(); }));
    EXPECT_TRUE(window.DidCancel());
    EXPECT_TRUE(window.Reply().isEmpty());
}

TEST_F(TextPromptWindowModalTest, BuiltItShowsThePromptAsPassedAndNoTitle)
{
    // Markup, braces and a number sign all have to reach the label untouched; the plain text
    // format keeps the tags visible instead of making the name bold.
    const QString prompt = QStringLiteral("<b>{appname}</b> name #1:");
    TextPromptWindowModal window(prompt, QStringLiteral("x"));
    EXPECT_TRUE(window.isVisible());
    // Before a run the window reports neither a cancel nor a reply, even though a default is on
    // offer.
    EXPECT_FALSE(window.DidCancel());
    EXPECT_TRUE(window.Reply().isEmpty());
    EXPECT_EQ(window.PromptText()->text(), prompt);
    EXPECT_EQ(window.PromptText()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(window.windowTitle().isEmpty());
    EXPECT_EQ(window.size(), QSize(527, 153));
    EXPECT_TRUE(window.isModal());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(TextPromptWindowModalTest, ControlsStandWhereTheyBelongCancelLeftOfOk)
{
    TextPromptWindowModal window(QStringLiteral("Name:"), QString());
    QStringList names;
    // children() lists widgets in the order they were added to the window, so this fixes the order
    // of creation: OK comes before Cancel although it stands to the right of it.
    for (QObject* child : window.children())
        if (child->isWidgetType() && !child->objectName().isEmpty()) // not the focus ring
            names << child->objectName();
    EXPECT_EQ(names, (QStringList{"IconCanvas", "PromptText", "ProfileNameText", "OKButton",
                                  "CancelButton"}));
    EXPECT_EQ(window.IconCanvas()->geometry(), QRect(30, 26, 64, 87));
    EXPECT_EQ(window.PromptText()->geometry(), QRect(123, 26, 375, 28));
    EXPECT_EQ(window.ProfileNameText()->geometry(), QRect(123, 67, 375, 22));
    EXPECT_EQ(window.OKButton()->geometry(), QRect(345, 111, 99, 22));
    // Cancel ends at x 316, 29 pixels before OK begins at 345.
    EXPECT_EQ(window.CancelButton()->geometry(), QRect(217, 111, 99, 22));
    EXPECT_EQ(window.OKButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.CancelButton()->text(), QStringLiteral("Cancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the field
    // would then push one of them.
    for (QPushButton* button : {window.OKButton(), window.CancelButton()}) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    EXPECT_FALSE(window.ProfileNameText()->hasFrame());
    EXPECT_EQ(window.ProfileNameText()->palette().color(QPalette::Text), QColor(0xDC, 0xDC, 0xDC));
    EXPECT_EQ(window.ProfileNameText()->palette().color(QPalette::Base), QColor(0x3E, 0x3E, 0x3E));
}

TEST_F(TextPromptWindowModalTest, ItOpensCentredOverItsParentWindow)
{
    QWidget parent;
    parent.setGeometry(40, 60, 700, 500);
    // Shown first, so that the parent has its place on the screen when the window is centred over
    // it.
    parent.show();
    TextPromptWindowModal window(QStringLiteral("Name:"), QString(), &parent);
    // Placed before the window manager adds its frame, so the frame may
    // shift it by its own width.
    const int slack = 1 + (window.frameGeometry().width() - window.width());
    EXPECT_NEAR(window.frameGeometry().center().x(), parent.frameGeometry().center().x(), slack);
    EXPECT_NEAR(window.frameGeometry().center().y(), parent.frameGeometry().center().y(), slack);
    // Having a parent must not turn it into a child widget drawn inside that parent.
    EXPECT_TRUE(window.isWindow());
}

} // namespace
