/*
 * Drives an application object through its error exit, its alerts, its text prompt and its About
 * box with nobody at the screen. A call that shows a dialog returns only once that dialog is
 * closed, so a test first queues an answer, then makes the call, and afterwards reads the returned
 * value, the texts collected and the flags left in the object. Answers not used by the end of a
 * test count as a failure. The quit request is a counter, so an error that quits leaves the test
 * program running.
 */
#include "app/KorvelTarnixApp.h"
#include "dialogs/AlertDialog.h"
#include "dialogs/ModalAnswers.h"
#include "dialogs/SplashScreen.h"
#include "dialogs/TextPromptWindowModal.h"
#include "foundation/ButtonPushTimer.h"
#include "foundation/Exceptions.h"
#include "support/UserInput.h"
#include "support/Recorders.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An application object whose quit request is only counted, and whose
// message boxes are answered with OK while their texts are collected.
class ErrorExitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.SetQuitRequest([this] { ++quitRequests; });
        app.fAppName = QStringLiteral("KorvelTarnix");
    }
    void TearDown() override
    {
        // An answer left over means that a dialog the test expected never appeared. Clearing the
        // queue keeps it from answering a dialog of the next test.
        EXPECT_EQ(ModalAnswers::Pending(), 0);
        ModalAnswers::Clear();
    }

    void AnswerNextAlertWithOk() { AnswerNextAlert(shownMessages); }

    KorvelTarnixApp app;
    int quitRequests = 0;
    QStringList shownMessages;
};

TEST_F(ErrorExitTest, ShowsTheNamedExceptionWithItsCodeAndQuits)
{
    AnswerNextAlertWithOk();
    // Module 14 and location 3 are each padded to three digits, which gives [014:003] in the text.
    app.HandleExceptionByCode(NilObjectException(), 14, 3, true);
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_EQ(shownMessages[0],
              QStringLiteral("Unexpected error NilObjectException has occurred at code location [014:003]. "
                             "KorvelTarnix will now quit. Please report this error, and relaunch KorvelTarnix."));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_TRUE(app.fQuitting);
    EXPECT_EQ(app.ExitStatus(), 1);
}

TEST_F(ErrorExitTest, UnhandledExceptionsUseLocationZero)
{
    // This handler is given no location, so the module number comes from the application object
    // and the second part is 000.
    app.fMyModuleNumber = 1;
    AnswerNextAlertWithOk();
    EXPECT_TRUE(app.Event_UnhandledException(OutOfBoundsException()));
    ASSERT_EQ(shownMessages.size(), 1);
    EXPECT_TRUE(shownMessages[0].contains(QStringLiteral("OutOfBoundsException has occurred at code location [001:000]")));
    EXPECT_EQ(quitRequests, 1);
}

// The steps share one application object and their order counts: the first error starts the
// quitting that keeps the second one silent. No answer is queued, since no box may appear.
TEST_F(ErrorExitTest, QuietAndLateErrorsShowNothingButStillQuit)
{
    app.HandleExceptionByCode(EndException(), 1, 1, true);
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(app.ExitStatus(), 0) << "the end-of-program exception is a way of quitting";

    // Once quitting, a second error shows nothing and asks to quit again,
    // and the run has failed.
    app.HandleExceptionByCode(NilObjectException(), 1, 5, true);
    EXPECT_TRUE(shownMessages.isEmpty());
    EXPECT_EQ(quitRequests, 2);
    EXPECT_EQ(app.ExitStatus(), 1);
    // A later orderly quit leaves the failure standing.
    app.DoQuit();
    EXPECT_EQ(app.ExitStatus(), 1);
}

TEST_F(ErrorExitTest, WithoutQuitTheApplicationGoesOn)
{
    AnswerNextAlertWithOk();
    // The last argument is what decides about quitting; the message is shown either way.
    app.HandleExceptionByCode(KeychainException(), 2, 1, false);
    ASSERT_EQ(shownMessages.size(), 1);
    // The name shown is spelled with a capital C, unlike the C++ type, so it cannot be derived
    // from the type's name.
    EXPECT_TRUE(shownMessages[0].contains(QStringLiteral("KeyChainException")));
    EXPECT_EQ(quitRequests, 0);
    EXPECT_FALSE(app.fQuitting);
}

TEST_F(ErrorExitTest, AlertReportsCancelAndTheBoxState)
{
    // Without Cancel: only OK, result false.
    AnswerNextAlertWithOk();
    EXPECT_FALSE(app.DoAlert(QStringLiteral("Plain"), false, false));
    EXPECT_FALSE(app.UserCancel());

    // With the box, closed by Cancel: the box state is still taken.
    ASSERT_FALSE(app.DSA());
    // The box is clicked first because Cancel closes the dialog.
    ModalAnswers::Push([](QDialog* d) {
        auto* alert = qobject_cast<AlertDialog*>(d);
        alert->DontShowBox()->click();
        alert->CancelButton()->click();
    });
    EXPECT_TRUE(app.DoAlert(QStringLiteral("Hint"), true, true));
    EXPECT_TRUE(app.UserCancel());
    EXPECT_TRUE(app.DSA());

    // Without the box fDSA stays as it was.
    AnswerNextAlertWithOk();
    app.DoAlert(QStringLiteral("Again"), false, false);
    EXPECT_TRUE(app.DSA());
}

// True means cancelled. The text comes back empty both after Cancel and after OK on an empty
// field, so only the result tells the two apart.
TEST_F(ErrorExitTest, TextPromptGivesTheReplyOrNothing)
{
    QString text = QStringLiteral("Offered");
    ModalAnswers::Push([](QDialog* d) {
        auto* prompt = qobject_cast<TextPromptWindowModal*>(d);
        prompt->ProfileNameText()->setText(QStringLiteral("My Camera"));
        prompt->CancelButton()->click();
    });
    EXPECT_TRUE(app.DoTextPrompt(QStringLiteral("Name:"), text));
    // Neither the name typed nor the one offered survives Cancel.
    EXPECT_EQ(text, QString());

    text = QStringLiteral("Offered");
    ModalAnswers::Push([](QDialog* d) {
        auto* prompt = qobject_cast<TextPromptWindowModal*>(d);
        prompt->ProfileNameText()->clear();
        prompt->OKButton()->click();
    });
    EXPECT_FALSE(app.DoTextPrompt(QStringLiteral("Name:"), text));
    EXPECT_EQ(text, QString());
    // Cancel in the first prompt had set this; OK in the second must take it back.
    EXPECT_FALSE(app.UserCancel());

    // The field holds 64 characters: of the 70 offered, the first 64 come back even though nobody
    // typed anything.
    text = QString(70, QLatin1Char('x'));
    ModalAnswers::Push([](QDialog* d) { qobject_cast<TextPromptWindowModal*>(d)->OKButton()->click(); });
    EXPECT_FALSE(app.DoTextPrompt(QStringLiteral("Name:"), text));
    EXPECT_EQ(text, QString(64, QLatin1Char('x')));
}

TEST_F(ErrorExitTest, AboutShowsTheVersionForItsTimeAndAClickEndsIt)
{
    // These numbers appear below as " Version 1.6.2b3": the fourth, 2, is shown as the letter b
    // and the fifth follows it. The leading space belongs to the text.
    app.SetVersionData(1, 6, 2, 2, 3);
    struct Case
    {
        const char* name;
        bool onStartup;
        bool showUserName;
        qint64 periodMs;
    };
    const Case cases[] = {
        {"start-up", true, false, 3000},
        {"About menu", false, true, 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Seen
        {
            QString title, version;
            // The user name starts as visible, so the false expected later must have been read
            // from the dialog.
            bool initialising = false, userName = true;
            qint64 periodMs = 0;
            bool timerRunning = false;
        } seen;
        bool ran = false;
        ModalAnswers::Push([&](QDialog* d) {
            auto* splash = qobject_cast<SplashScreen*>(d);
            // A failure here leaves only the lambda. `ran` then stays false, and the check after
            // DoAbout ends the test.
            ASSERT_NE(splash, nullptr);
            ran = true;
            // Everything is copied while the splash is open, because its labels no longer count as
            // visible once it has closed.
            seen = {splash->windowTitle(), splash->AllVersionText()->text(),
                    splash->InitText()->isVisible(), splash->UserNameText()->isVisible(),
                    splash->DelayTimer() ? splash->DelayTimer()->Period() : 0,
                    splash->DelayTimer() && splash->DelayTimer()->IsActive()};
            // The click ends the splash long before its 3 or 15 seconds are over, so the period is
            // read from the timer and never waited for.
            UserInput::Click(splash, QPoint(10, 10));
        });
        app.DoAbout(c.onStartup, c.showUserName);
        ASSERT_TRUE(ran);
        EXPECT_EQ(seen.title, QStringLiteral("About KorvelTarnix"));
        EXPECT_EQ(seen.version, QStringLiteral(" Version 1.6.2b3"));
        EXPECT_EQ(seen.initialising, c.onStartup);
        // Hidden in both rows, also where DoAbout is asked to show the user name.
        EXPECT_FALSE(seen.userName);
        EXPECT_EQ(seen.periodMs, c.periodMs);
        EXPECT_TRUE(seen.timerRunning);
        EXPECT_EQ(quitRequests, 0);
    }
}

} // namespace
