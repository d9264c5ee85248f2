#pragma once

#include <functional>

class QDialog;

// The seam through which tests answer modal dialogs, so that whole flows run
// headless.
//
// Every modal run of the application goes through ModalAnswers::Exec (the
// dialogs' ShowModal calls it). When an answer is queued, Exec takes the
// oldest one and runs it on the dialog from a zero-delay timer, that is inside
// the dialog's own modal loop, after the dialog has been shown. The answer
// works the dialog through its real controls (clicks a button, ticks a box,
// types into a field, sends a key), so the dialog's own handlers run, and the
// run ends the way it would for a user. An answer that leaves the dialog open
// leaves it running; it must end the run itself (or the dialog's own timer
// must), or the modal run waits for a user.
//
// One queue serves all dialogs, first in, first out, in the order the dialogs
// are run: a flow that shows the splash and then a message box queues one
// answer for each (an answer that does nothing lets the splash close by its
// timer). With nothing queued, a run waits for the user as usual, which is
// what the application does outside tests.
//
//     ModalAnswers::Push([](QDialog* d) {
//         qobject_cast<AlertDialog*>(d)->OKButton()->click();
//     });
//     app.DoAlert("Done", false, false);
//     EXPECT_EQ(ModalAnswers::Pending(), 0);
class ModalAnswers
{
public:
    using Answer = std::function<void(QDialog*)>;

    // Queues an answer for the next modal run that has none yet.
    static void Push(Answer answer);
    // How many queued answers no run has taken yet.
    static int Pending();
    // Drops every queued answer.
    static void Clear();

    // Runs the dialog modally (QDialog::exec), first arming the oldest queued
    // answer, if any, to run inside that run. Returns exec()'s result.
    static int Exec(QDialog* dialog);

    // The windows a quit must not leave behind run through this: a run
    // started after the quit was asked for would not be ended by it, so none
    // starts while the application (the registered WindowServices) is
    // quitting. False when the dialog did not run.
    static bool ExecUnlessQuitting(QDialog* dialog);
    // For tests: asks `isQuitting` instead of the application; nullptr asks
    // the application again.
    static void SetQuittingTest(std::function<bool()> isQuitting);

    // For test processes: a run that had no answer queued and is still on
    // screen after `milliseconds` is handed to `handler` (which reports it and
    // ends the run), so a flow that shows an unexpected dialog fails with the
    // dialog's name instead of waiting for a user. Dialogs that end their own
    // run sooner (the splash window's timer) are left alone. An empty handler
    // turns this off; the application never sets one.
    static void SetUnansweredRunHandler(int milliseconds, Answer handler);
};
