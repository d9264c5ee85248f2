/*
 * Checks the queue of scripted answers that take the user's place while a modal dialog runs. A
 * test pushes callbacks and starts a run with Exec, which takes the oldest callback and hands it
 * the visible dialog; the callback ends the run by hiding or accepting that dialog. The queue
 * outlives a single test, so the fixture clears it before and after.
 */
#include "dialogs/ModalAnswers.h"

#include "support/UserInput.h"

#include <QDialog>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace {

class ModalAnswersTest : public ::testing::Test
{
protected:
    void SetUp() override { ModalAnswers::Clear(); }
    void TearDown() override { ModalAnswers::Clear(); }
};

TEST_F(ModalAnswersTest, AnswersRunInsideTheRunInTheOrderTheyWereQueued)
{
    std::vector<int> order;
    std::vector<bool> visibleWhenAnswered;
    for (int i = 1; i <= 2; ++i) {
        ModalAnswers::Push([&order, &visibleWhenAnswered, i](QDialog* d) {
            order.push_back(i);
            visibleWhenAnswered.push_back(d->isVisible());
            // Hiding the dialog is what ends its run; otherwise only the watchdog would.
            d->hide();
        });
    }
    EXPECT_EQ(ModalAnswers::Pending(), 2);
    UserInput::Watchdog watchdog;
    QDialog first;
    ModalAnswers::Exec(&first);
    EXPECT_EQ(ModalAnswers::Pending(), 1);
    QDialog second;
    ModalAnswers::Exec(&second);
    EXPECT_EQ(ModalAnswers::Pending(), 0);
    EXPECT_FALSE(watchdog.Fired());
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(visibleWhenAnswered, (std::vector<bool>{true, true}));
}

TEST_F(ModalAnswersTest, AnAnswerWorksTheDialogThroughItsOwnHandlers)
{
    QDialog dialog;
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    // click() emits clicked, which is connected to accept(), so the Accepted result comes from the
    // dialog's own wiring.
    ModalAnswers::Push([](QDialog* d) { d->findChild<QPushButton*>()->click(); });
    UserInput::Watchdog watchdog;
    EXPECT_EQ(ModalAnswers::Exec(&dialog), int(QDialog::Accepted));
    EXPECT_FALSE(watchdog.Fired());
}

TEST_F(ModalAnswersTest, NoRunStartsWhileTheApplicationIsQuitting)
{
    // Captured by reference below, so flipping this local later changes the outcome without
    // setting another test.
    bool quitting = true;
    ModalAnswers::SetQuittingTest([&quitting] { return quitting; });
    int answered = 0;
    ModalAnswers::Push([&answered](QDialog* d) {
        ++answered;
        d->hide();
    });
    UserInput::Watchdog watchdog;
    QDialog dialog;
    EXPECT_FALSE(ModalAnswers::ExecUnlessQuitting(&dialog));
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(ModalAnswers::Pending(), 1) << "the answer waits for a run that does start";
    // Exec itself, the road of the dialogs a quit does not concern, still runs.
    EXPECT_EQ(ModalAnswers::Exec(&dialog), int(QDialog::Rejected));
    EXPECT_EQ(answered, 1);

    quitting = false;
    ModalAnswers::Push([&answered](QDialog* d) {
        ++answered;
        d->hide();
    });
    EXPECT_TRUE(ModalAnswers::ExecUnlessQuitting(&dialog));
    EXPECT_EQ(answered, 2);
    EXPECT_FALSE(watchdog.Fired());
    // The stored test refers to the local variable quitting, so it is taken out before that
    // variable goes out of scope.
    ModalAnswers::SetQuittingTest(nullptr);
}

TEST_F(ModalAnswersTest, ClearDropsEveryQueuedAnswer)
{
    ModalAnswers::Push([](QDialog*) {});
    ModalAnswers::Push([](QDialog*) {});
    ModalAnswers::Clear();
    EXPECT_EQ(ModalAnswers::Pending(), 0);
}

} // namespace
