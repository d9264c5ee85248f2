// The check window from request to answer, with the network, the clock and
// the browser replaced.
#include "UpdateSandbox.h"

#include "dialogs/AlertDialog.h"
#include "foundation/Exceptions.h"
#include "update/SoftwareUpdateSTRs.h"

#include <QApplication>
#include <QTest>
#include <QProgressBar>

namespace {

// Adds nothing to UpdateSandbox; it gives these tests their suite name. In the tests that use
// RunCheck, the server's behaviour (WhileChecking) and the answers to later windows are queued
// first, because the check runs modally and the test gets control back only when it is over. What
// happened is then read from the fixture's records, such as messages, opened and sleeps.
class SoftwareUpdateCheckTest : public UpdateSandbox
{
};

TEST_F(SoftwareUpdateCheckTest, OpensBusyAndAsksTheUpdateServer)
{
    // Built directly instead of through RunCheck, so the expectations see the window as the
    // constructor leaves it. The request has already gone out by then, without ShowModal.
    SoftwareUpdateCheck check(false);
    EXPECT_TRUE(check.isVisible());
    EXPECT_TRUE(check.isModal());
    EXPECT_EQ(check.windowTitle(), QStringLiteral("Software Update"));
    EXPECT_EQ(check.size(), QSize(659, 197));
    EXPECT_FALSE(check.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(check.StaticText1()->text(), QStringLiteral("Checking for updates..."));
    EXPECT_EQ(check.StaticText1()->textFormat(), Qt::PlainText);
    EXPECT_EQ(check.ProgressBar1()->minimum(), 0);
    EXPECT_EQ(check.ProgressBar1()->maximum(), 0) << "the bar is busy without an end";
    EXPECT_EQ(check.PB_Cancel1()->text(), QStringLiteral("Cancel"));
    EXPECT_FALSE(check.PB_Cancel1()->isDefault());
    EXPECT_EQ(check.PB_Cancel1()->geometry(), QRect(542, 154, 99, 22));
    EXPECT_EQ(check.StaticText1()->geometry(), QRect(115, 26, 379, 23));
    EXPECT_EQ(check.ProgressBar1()->geometry(), QRect(115, 68, 300, 20));
    EXPECT_EQ(check.AlertCanvas()->geometry(), QRect(30, 26, 64, 87));
    EXPECT_EQ(check.StartTick(), kStartTick);

    // ASSERT ends the test here if there is no request, because the next lines dereference it.
    ASSERT_FALSE(request_.isNull());
    EXPECT_EQ(request_->fGets, 1);
    EXPECT_EQ(request_->fUrl, SoftwareUpdateCheck::kUpdateURL());
    EXPECT_TRUE(request_->fUrl.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(request_->fUrl.endsWith(QStringLiteral("/users/qv_updates/KorvelTarnix.xml")));
    check.Close();
}

TEST_F(SoftwareUpdateCheckTest, UpToDateShowsTheUpToDateWindowOnlyForTheMenuCommand)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "at launch" : "from the menu");
        // The fixture's records pile up over both passes, so they are emptied before each run.
        messages.clear();
        shownLatest.clear();
        WhileChecking([](FakeUpdateRequest& r) { r.Reply(Reply("1.6")); });
        // At launch no window is expected, so no answer is queued for one; shownLatest staying
        // empty confirms that none came up.
        if (!automatic)
            AnswerUpToDateWindow();
        RunCheck(automatic);
        EXPECT_FALSE(wasVisibleAfterRun);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(shownLatest, automatic ? QString() : QStringLiteral("Latest Version: 1.6"));
        if (!automatic) {
            EXPECT_EQ(shownDescription, SoftwareUpdateSTRs::IDS_SU_UpToDate1());
        }
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(PrefsFilePath()));
}

TEST_F(SoftwareUpdateCheckTest, AnOlderServerVersionSaysTheApplicationIsNewer)
{
    // Installed: beta 4 of 1.6.
    app.SetVersionData(1, 6, 0, 2, 4);
    // Versions compare number by number from the left against 1.6.0.2.4. 1.5.9 loses at the second
    // number and 0.9 at the first. 1.6.0.1.9 ties on three and loses at the fourth, 1 against 2,
    // so its larger last number no longer counts.
    for (const QByteArray& version : {QByteArray("1.5.9"), QByteArray("0.9"), QByteArray("1.6.0.1.9")}) {
        SCOPED_TRACE(version.constData());
        WhileChecking([version](FakeUpdateRequest& r) { r.Reply(Reply(version)); });
        AnswerUpToDateWindow();
        RunCheck(false);
        EXPECT_EQ(shownDescription, SoftwareUpdateSTRs::IDS_SU_NewerVersion());
    }
}

TEST_F(SoftwareUpdateCheckTest, ANewerVersionIsOfferedInBothModes)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "at launch" : "from the menu");
        opened.clear();
        // The address arrives percent-encoded and the reason holds a carriage return as a
        // character reference. Both must be decoded: the page opened has plain punctuation, and
        // the reason shows a line feed.
        WhileChecking([](FakeUpdateRequest& r) {
            r.Reply(Reply("1.7.0.2.5", "https%3A%2F%2Fexample.com%2Fget%3Fv%3D1.7", "Better&#13;colours"));
        });
        AnswerNewerVersionWindow(true);
        RunCheck(automatic);
        // 1.7.0.2.5 is shown as 1.7b5: the zero third number is dropped, stage 2 becomes b, and 5
        // follows as the number within that stage.
        EXPECT_EQ(shownLatest, QStringLiteral("Latest Version: 1.7b5"));
        EXPECT_EQ(shownReason, QStringLiteral("Better\ncolours"));
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.front(), QUrl(QStringLiteral("https://example.com/get?v=1.7")));
    }
    // OK opens the page and writes nothing.
    EXPECT_FALSE(QFile::exists(PrefsFilePath()));
    EXPECT_TRUE(app.fCheckForUpdates);
}

TEST_F(SoftwareUpdateCheckTest, TheAnswerToTheNewerVersionWindow)
{
    // The page opens only for OK without "never again"; in the other three cases the preferences
    // are written instead. Later checks stay on unless "never again" was chosen, whichever button
    // closed the window.
    const struct
    {
        const char* name;
        bool ok;
        bool never;
        bool opens;
        bool writes;
        bool checkAfterwards;
    } cases[] = {
        {"OK", true, false, true, false, true},
        {"Cancel", false, false, false, true, true},
        {"OK, never again", true, true, false, true, false},
        {"Cancel, never again", false, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the preceding case would make a missing write look like a success, so
        // each case starts without one.
        QFile::remove(PrefsFilePath());
        opened.clear();
        app.fCheckForUpdates = true;
        // This flag and fCheckAfter are set to known values to show that the answer leaves them
        // alone; only fCheckForUpdates may change.
        app.fCheckForUpgrades = true;
        app.fCheckAfter = QStringLiteral("20240101");
        WhileChecking([](FakeUpdateRequest& r) { r.Reply(Reply("2.0")); });
        AnswerNewerVersionWindow(c.ok, c.never);
        RunCheck(false);

        EXPECT_EQ(opened.size(), c.opens ? 1 : 0);
        EXPECT_EQ(app.fCheckForUpdates, c.checkAfterwards);
        EXPECT_TRUE(app.fCheckForUpgrades);
        EXPECT_EQ(app.fCheckAfter, QStringLiteral("20240101"));
        const std::optional<PreferenceProperties> stored = StoredPreferences();
        ASSERT_EQ(stored.has_value(), c.writes);
        if (stored) {
            EXPECT_EQ(stored->fCheckForUpdates, c.checkAfterwards);
        }
    }
}

TEST_F(SoftwareUpdateCheckTest, ClosingTheNewerVersionWindowOtherwiseDoesNothing)
{
    WhileChecking([](FakeUpdateRequest& r) { r.Reply(Reply("2.0")); });
    // Closes the window without pushing either button. Unlike Cancel, which writes the
    // preferences, this leaves no file.
    ModalAnswers::Push([](QDialog* d) { d->close(); });
    RunCheck(false);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(QFile::exists(PrefsFilePath()));
    EXPECT_TRUE(app.fCheckForUpdates);
}

// Without a browser the OK of the newer-version window would do nothing
// visible: the address is shown instead, where it can be copied.
TEST_F(SoftwareUpdateCheckTest, ADownloadPageNoBrowserOpensIsNamedInAMessage)
{
    // Returning false reports that nothing could show the page. The address is still recorded,
    // which proves the opener was tried before the message appeared.
    app.SetUrlOpener([this](const QUrl& url) {
        opened.append(url);
        return false;
    });
    WhileChecking([](FakeUpdateRequest& r) { r.Reply(Reply("2.0", "https%3A%2F%2Fexample.com%2Fget%3Fv%3D2")); });
    AnswerNewerVersionWindow(true);
    QStringList alerts;
    Qt::TextInteractionFlags selectable;
    // Queued after the answer to the newer-version window, since the message comes second. The
    // handler copies the text and flags out while the dialog exists, so they can be checked after
    // RunCheck.
    ModalAnswers::Push([&alerts, &selectable](QDialog* d) {
        auto* alert = qobject_cast<AlertDialog*>(d);
        // A failing ASSERT here leaves only this lambda, not the test; the count of alerts checked
        // after RunCheck catches that case.
        ASSERT_NE(alert, nullptr) << "expected the message";
        alerts << alert->AlertText()->text();
        selectable = alert->AlertText()->textInteractionFlags();
        EXPECT_EQ(alert->AlertText()->textFormat(), Qt::PlainText);
        alert->OKButton()->click();
    });
    RunCheck(false);
    ASSERT_EQ(opened.size(), 1) << "the desktop was asked first";
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].toStdString(),
              "No web browser could be started to show the download page. You will find it at:\n"
              "https://example.com/get?v=2");
    EXPECT_TRUE(selectable.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFile::exists(PrefsFilePath())) << "OK still writes nothing";
}

TEST_F(SoftwareUpdateCheckTest, OnlyAWebPageFromTheReplyIsOpened)
{
    // Among these are a file address, a script address and a bare path without a scheme, some
    // percent-encoded so that the test covers the decoded form. OK is pushed each time, and the
    // refusal is one beep.
    for (const QByteArray& url : {QByteArray("file%3A%2F%2F%2Fetc%2Fpasswd"), QByteArray("javascript:alert(1)"),
                                  QByteArray(""), QByteArray("%2Fusr%2Fbin%2Fxterm")}) {
        SCOPED_TRACE(url.constData());
        app.fBeeps = 0;
        WhileChecking([url](FakeUpdateRequest& r) { r.Reply(Reply("2.0", url)); });
        AnswerNewerVersionWindow(true);
        RunCheck(false);
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_EQ(app.fBeeps, 1);
    }
}

TEST_F(SoftwareUpdateCheckTest, TheResultComesNoSoonerThanTwoSecondsAfterTheRequest)
{
    // 60 ticks make a second, so a sleep of 250 ms is worth 15. The wait must pass 120 ticks, not
    // just reach them: a reply at once needs 9 sleeps (135), as 8 give exactly 120. After 60 ticks
    // 5 sleeps are needed, and after 10 ticks 8 (130). The last two rows start just below the
    // signed and the unsigned wrap, where comparing raw tick values would go wrong.
    const struct
    {
        const char* name;
        qint32 startTick;
        quint32 replyAfter;
        int expectedSleeps;
    } cases[] = {
        {"at once", kStartTick, 0, 9},
        {"after one second", kStartTick, 60, 5},
        {"exactly two seconds", kStartTick, 120, 1},
        {"after three seconds", kStartTick, 180, 0},
        {"across the wrap of the tick count", qint32(0x7FFFFFF0), 10, 8},
        {"across the 32-bit wrap", qint32(-5), 10, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ticks = c.startTick;
        sleeps.clear();
        resultShownAtTick.reset();
        WhileChecking([this, c](FakeUpdateRequest& r) {
            // Added as unsigned, because signed overflow is undefined while unsigned arithmetic
            // wraps. From -5, 10 ticks lead to 5.
            ticks = qint32(quint32(ticks) + c.replyAfter);
            r.Reply(Reply("2.0"));
        });
        AnswerNewerVersionWindow(false);
        RunCheck(true);
        ASSERT_TRUE(resultShownAtTick.has_value());
        // The unsigned difference gives the true elapsed time even when the count wrapped in
        // between.
        EXPECT_GT(quint32(*resultShownAtTick) - quint32(c.startTick), 120u);
        EXPECT_EQ(sleeps.size(), c.expectedSleeps);
        for (int ms : sleeps)
            EXPECT_EQ(ms, 250);
    }
}

TEST_F(SoftwareUpdateCheckTest, AFailedRequestIsReportedOnlyForTheMenuCommand)
{
    WhileChecking([](FakeUpdateRequest& r) { r.Fail(-7); });
    RunCheck(false);
    EXPECT_FALSE(wasVisibleAfterRun);
    EXPECT_EQ(app.fBeeps, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), QStringLiteral("There was a problem retrieving information about the latest release. "
                                               "Please try again later (-7)."));
    // The check window has already gone when the message comes up, so the two never stand on
    // screen together.
    EXPECT_EQ(checkVisibleAtMessage, QList<bool>{false});

    messages.clear();
    WhileChecking([](FakeUpdateRequest& r) { r.Fail(3); });
    RunCheck(true);
    EXPECT_FALSE(wasVisibleAfterRun);
    // Still the one beep of the menu run: the counter was not reset, so the run at launch added
    // none.
    EXPECT_EQ(app.fBeeps, 1);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SoftwareUpdateCheckTest, AReplyThatIsNotXmlIsReportedInBothModes)
{
    for (const bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "at launch" : "from the menu");
        messages.clear();
        checkVisibleAtMessage.clear();
        // The html element is never closed, so the body is not well-formed XML and reading it
        // fails.
        WhileChecking([](FakeUpdateRequest& r) { r.Reply("<html><body>Not Found</body>", 404); });
        RunCheck(automatic);
        EXPECT_FALSE(wasVisibleAfterRun);
        ASSERT_EQ(messages.size(), 1);
        const QString& text = messages.front();
        // Only the start and the end of the message are compared; the parser's own words in
        // between are left open.
        EXPECT_TRUE(text.startsWith(QStringLiteral(
            "SoftwareUpdateCheck.PageReceived.XmlException - there was an issue with the XML file. ")))
            << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(") ") + SoftwareUpdateCheck::kUpdateURL() + QLatin1Char(' ')))
            << text.toStdString();
        EXPECT_EQ(checkVisibleAtMessage, QList<bool>{false});
        EXPECT_TRUE(sleeps.isEmpty()) << "a reply that cannot be read is reported at once";
    }
}

TEST_F(SoftwareUpdateCheckTest, AReplyWithoutOurRecordGivesTwoMessages)
{
    // Well-formed XML, but with a Macintosh record only. ReadRecord reports first and PageReceived
    // after it, even for a check at launch.
    WhileChecking([](FakeUpdateRequest& r) {
        r.Reply("<Updates><Platforms><Macintosh><Version>9.0</Version></Macintosh></Platforms></Updates>");
    });
    RunCheck(true);
    EXPECT_EQ(messages,
              QStringList({QStringLiteral("SoftwareUpdateCheck.ReadRecord.FindChild - there was an issue parsing the "
                                          "XML file Macintosh"),
                           QStringLiteral("SoftwareUpdateCheck.PageReceived.ReadRecord - there was an issue parsing "
                                          "the XML file. ")
                               + SoftwareUpdateCheck::kUpdateURL()}));
    // The first message appears while the check window is still up, the second after it is hidden.
    // The extra parentheses keep the macro from splitting the list at its comma.
    EXPECT_EQ(checkVisibleAtMessage, (QList<bool>{true, false}));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(SoftwareUpdateCheckTest, AnExceptionWhileActingOnTheReplyIsReported)
{
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    app.SetUrlOpener([](const QUrl&) -> bool { throw RuntimeException("no browser"); });
    WhileChecking([](FakeUpdateRequest& r) { r.Reply(Reply("2.0")); });
    AnswerNewerVersionWindow(true);
    RunCheck(false);
    EXPECT_FALSE(wasVisibleAfterRun);
    EXPECT_EQ(messages, QStringList(QStringLiteral("SoftwareUpdateCheck PageReceived - there was an issue parsing "
                                                   "the XML file. no browser (0) ")
                                    + SoftwareUpdateCheck::kUpdateURL() + QLatin1Char(' ')));
    // The exception is caught within the check and turned into a message; it does not end the
    // application.
    EXPECT_EQ(quits, 0);
}

TEST_F(SoftwareUpdateCheckTest, CancelDropsTheRequest)
{
    WhileChecking([](FakeUpdateRequest& r) {
        // The request's parent is the check window, which is how the handler reaches the window
        // under test.
        auto* check = qobject_cast<SoftwareUpdateCheck*>(r.parent());
        check->PB_Cancel1()->click();
        // A reply that still comes in is not looked at.
        r.Reply(Reply("2.0"));
        // A failure after the cancel is ignored as well: no beep and no message follow.
        r.Fail(5);
        EXPECT_TRUE(r.fAborted);
    });
    RunCheck(false);
    EXPECT_FALSE(wasVisibleAfterRun);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(app.fBeeps, 0);
}

TEST_F(SoftwareUpdateCheckTest, KeysPushNoButton)
{
    WhileChecking([](FakeUpdateRequest& r) {
        auto* check = qobject_cast<SoftwareUpdateCheck*>(r.parent());
        // In a QDialog, Escape normally rejects and Return or Enter can push a button. Here the
        // window must stay up and the request keep running.
        for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(check, key);
            EXPECT_TRUE(check->isVisible()) << key;
        }
        EXPECT_FALSE(r.fAborted);
        // Ends the modal run. With the installed version and a check at launch, no further window
        // needs an answer.
        r.Reply(Reply("1.6"));
    });
    RunCheck(true);
    EXPECT_FALSE(wasVisibleAfterRun);
}

TEST_F(SoftwareUpdateCheckTest, ACheckAlreadyAnsweredOrAQuittingApplicationRunsNothing)
{
    {
        SoftwareUpdateCheck check(true);
        // The reply arrives before ShowModal, so the check is finished and hidden before it would
        // start waiting.
        request_->Reply(Reply("1.6"));
        EXPECT_FALSE(check.isVisible());
        check.ShowModal(); // returns at once: there is nothing left to wait for
        EXPECT_FALSE(check.isVisible());
        check.Close();
    }
    {
        // No reply is given here, so only the quitting flag can make ShowModal return. The request
        // is still pending then and must be aborted by the time Close is done.
        app.fQuitting = true;
        SoftwareUpdateCheck check(false);
        check.ShowModal();
        check.Close();
        EXPECT_TRUE(request_->fAborted);
        app.fQuitting = false;
    }
}

} // namespace
