/*
 * Runs a SoftwareUpdateCheck against scripted answers and records what it does. SetUp installs
 * hooks for the request, the clock, the browser and plain messages, and these write into the
 * fixture's members. A test first queues WhileChecking, then an answer for the result window it
 * expects, and then calls RunCheck, whose modal runs use up the queue. Afterwards it compares the
 * recorded ticks, texts, links and quit counts. The hooks are global and refer to the fixture, so
 * TearDown takes them out again.
 */
#pragma once

// An application object in a sandbox for the update check: the preferences
// folder in a temporary place, version 1.6 (final release), beeps counted, and
// the network request, the clock, the browser and every message box replaced
// by the test's own.

#include "app/KorvelTarnixApp.h"
#include "preferences/OldPreferences.h"
#include "dialogs/ModalAnswers.h"
#include "platform/PlainMessageBox.h"
#include "update/SoftwareUpdateAvailable.h"
#include "update/SoftwareUpdateCheck.h"
#include "update/SoftwareUpdateCurrent.h"
#include "update/UpdateRequest.h"
#include "support/BeepCountingApp.h"
#include "support/Recorders.h"
#include "support/StoredPreferences.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <optional>

// Stands in for the network: records the request, and the test decides
// when and how it is answered.
class FakeUpdateRequest : public UpdateRequest
{
public:
    using UpdateRequest::UpdateRequest;

    // Sends nothing back: the check stays waiting until the test calls Reply or Fail.
    void Get(const QString& url) override
    {
        fUrl = url;
        ++fGets;
    }
    void Abort() override { fAborted = true; }

    // Answers with the address of the last Get, so it belongs after one. The status can be changed
    // to play a server error that still delivers a page.
    void Reply(const QByteArray& content, int status = 200) { emit PageReceived(fUrl, status, content); }
    void Fail(int code) { emit Error(code); }

    QString fUrl;
    int fGets = 0;
    bool fAborted = false;
};

class UpdateSandbox : public ::testing::Test
{
protected:
    // Start of the fake clock, in sixtieths of a second; tests measure delays from here.
    static constexpr qint32 kStartTick = 1000;

    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        app.fAppName = QStringLiteral("KorvelTarnix");
        app.fPreferencesFolder = root.filePath(QStringLiteral("Preferences"));
        ASSERT_TRUE(QDir().mkpath(app.fPreferencesFolder));
        app.SetVersionData(1, 6, 0, 3, 0);
        app.SetQuitRequest([this] { ++quits; });

        // The new request belongs to the parent passed in. The fixture keeps only a QPointer,
        // which turns null when the request is deleted.
        SoftwareUpdateCheck::SetRequestMaker([this](QObject* parent) {
            auto* request = new FakeUpdateRequest(parent);
            request_ = request;
            return request;
        });
        ticks = kStartTick;
        SoftwareUpdateCheck::SetClock([this] { return ticks; },
                                      [this](int ms) {
                                          // No real time passes: the sleep is noted and the clock
                                          // moved on by ms * 60 / 1000, with fractions dropped, so
                                          // 10 ms add nothing. The sum is unsigned, so a clock
                                          // near its upper limit wraps round instead of
                                          // overflowing.
                                          sleeps.append(ms);
                                          // 250 ms are 15 ticks.
                                          ticks = qint32(quint32(ticks) + quint32(ms * 60 / 1000));
                                      });
        // Returning true tells the application that the browser opened.
        app.SetUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        SetPlainMessageHandler([this](const QString& text) {
            messages << text;
            // One entry for each message, in step with the message list; false also when no check
            // window exists any more.
            checkVisibleAtMessage.append(check_ && check_->isVisible());
        });
    }

    void TearDown() override
    {
        SoftwareUpdateCheck::SetRequestMaker({});
        SoftwareUpdateCheck::SetClock({}, {});
        SetPlainMessageHandler(nullptr);
        // Has to come before Clear, which would empty the queue and hide an answer that no window
        // asked for.
        EXPECT_EQ(ModalAnswers::Pending(), 0) << "a queued answer was never used";
        ModalAnswers::Clear();
    }

    // Runs one check as the application object does: build, run, close.
    void RunCheck(bool automatic)
    {
        auto check = std::make_unique<SoftwareUpdateCheck>(automatic);
        // Lets the message hook see the window during the run; it turns null by itself when the
        // check is destroyed at the end of this function.
        check_ = check.get();
        check->ShowModal();
        // Read before Close, which would hide the window in any case.
        wasVisibleAfterRun = check->isVisible();
        check->Close();
    }

    // The next modal run is the check window: `work` answers its request.
    template <class Work>
    void WhileChecking(Work work)
    {
        // The work is copied into the queued answer, because it runs only later, inside RunCheck.
        ModalAnswers::Push([this, work](QDialog* d) {
            ASSERT_NE(qobject_cast<SoftwareUpdateCheck*>(d), nullptr) << "expected the check window";
            ASSERT_FALSE(request_.isNull());
            work(*request_);
        });
    }

    void AnswerUpToDateWindow()
    {
        ModalAnswers::Push([this](QDialog* d) {
            auto* window = qobject_cast<SoftwareUpdateCurrent*>(d);
            ASSERT_NE(window, nullptr) << "expected the up-to-date window";
            // Together with the start tick this shows how long the check kept its window up before
            // giving the result.
            resultShownAtTick = ticks;
            shownLatest = window->mLatest()->text();
            shownDescription = window->DescriptionText()->text();
            window->PB_OK1()->click();
        });
    }

    // Presses OK or Cancel of the newer-version window, ticking the hidden
    // never-again box first when asked.
    void AnswerNewerVersionWindow(bool ok, bool tickNever = false)
    {
        ModalAnswers::Push([this, ok, tickNever](QDialog* d) {
            auto* window = qobject_cast<SoftwareUpdateAvailable*>(d);
            ASSERT_NE(window, nullptr) << "expected the newer-version window";
            resultShownAtTick = ticks;
            // The texts are read before the click, since the button ends the window.
            shownLatest = window->mLatest()->text();
            shownReason = window->mInfo()->text();
            if (tickNever)
                window->IDNEVER()->setChecked(true);
            (ok ? window->IDOK() : window->IDCANCEL())->click();
        });
    }

    // Builds the page the server would send. The parts go in as they are, so a text with special
    // characters has to be passed already escaped.
    static QByteArray Reply(const QByteArray& version, const QByteArray& url = "https://example.com/download",
                            const QByteArray& reason = "Faster sampling.")
    {
        return "<?xml version=\"1.0\"?>\n<Updates>\n  <Macintosh>\n    <Version>" + version
               + "</Version>\n    <Build>42</Build>\n    <Reason>" + reason + "</Reason>\n    <URL>" + url
               + "</URL>\n  </Macintosh>\n</Updates>\n";
    }

    QString PrefsFilePath() const
    {
        return QDir(app.fPreferencesFolder).filePath(app.fAppName + QStringLiteral(" Prefs"));
    }

    // Looks at the file on disk, to tell a setting that was stored from one changed only in the
    // application object.
    std::optional<PreferenceProperties> StoredPreferences() const
    {
        return StoredPreferencesIn(app.fPreferencesFolder, app.fAppName);
    }

    // Declared before the application, so it is destroyed after it and the preferences folder
    // outlasts its user.
    QTemporaryDir root;
    BeepCountingApp app;
    QPointer<FakeUpdateRequest> request_;
    QPointer<SoftwareUpdateCheck> check_;
    qint32 ticks = kStartTick;
    QList<int> sleeps;
    QList<QUrl> opened;
    QStringList messages;
    QList<bool> checkVisibleAtMessage;
    int quits = 0;
    bool wasVisibleAfterRun = false;
    // Without a value as long as no result window has been answered, which is different from one
    // answered at the start tick.
    std::optional<qint32> resultShownAtTick;
    QString shownLatest;
    QString shownDescription;
    QString shownReason;
};
