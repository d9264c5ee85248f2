#pragma once

#include "update/UpdateRequest.h"
#include "update/UpdateWindow.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
struct UpdateDocument;
class UpdateRecord;


// The check for a newer version: a small modal window ("Checking for
// updates...", a busy bar, Cancel) that asks the update server for its
// update description as soon as it is built, and acts on the reply.
//
// automaticCheck true is the check at launch: it stays silent unless a newer
// version is published or the reply cannot be read. false is the Software
// Update command: every outcome is shown. A reply is acted on no sooner than
// two seconds after the request, so the window never just flashes.
//
// The window ends its own modal run: it hides itself once the reply or the
// error has been dealt with, and Cancel closes it (dropping the request).
//
// Use (the application object):
//     auto check = std::make_unique<SoftwareUpdateCheck>(automatic);  // sends the request
//     check->ShowModal();                                             // until it ends itself
//     check->Close();
//     check.reset();
class SoftwareUpdateCheck : public UpdateWindow
{
    Q_OBJECT

public:
    explicit SoftwareUpdateCheck(bool automaticCheck);
    ~SoftwareUpdateCheck() override;

    // Runs the window modally until the check has ended. Returns at once when
    // it has already ended or the application is quitting.
    void ShowModal();
    // Closes the window and drops a request still under way: no reply or
    // error of it is handled afterwards. Closing twice does nothing more.
    void Close();

    // The tick count (sixtieths of a second) taken just before the request.
    qint64 StartTick() const { return mStartChecking; }

    // The address of the update description, on the update server, over HTTPS.
    static QString kUpdateURL();

    // --- Seams for tests ---------------------------------------------------
    // Makes the request object (a NetworkUpdateRequest unless set).
    static void SetRequestMaker(std::function<UpdateRequest*(QObject* parent)> maker);
    // The clock of the two-second wait: Globals::TickCount and a sleep of the
    // main thread unless set.
    static void SetClock(std::function<qint32()> ticks, std::function<void(int milliseconds)> sleep);

    // --- The controls, in the order they are created --------------------------
    QProgressBar* ProgressBar1() const { return fProgressBar1; }
    UpdateRequest* hp() const { return fRequest; }
    QLabel* AlertCanvas() const { return fAlertCanvas; }
    QLabel* StaticText1() const { return fStaticText1; }
    QPushButton* PB_Cancel1() const { return fCancel; }

    // --- Reading the reply and acting on it -----------------------------------
    // True and the record filled when the document's root has a child of that
    // name; otherwise says so in a message and gives false, record untouched.
    bool ReadRecord(const UpdateDocument& document, const QString& name, UpdateRecord& record);
    static QString Find(const UpdateRecord& record, const QString& key, bool decode);
    // Against the running application's version; `build` is not used.
    bool CheckVersion(const QString& version, const QString& build, bool& newer);
    static QString XMLVersionToString(const QString& version);
    // Shows the up-to-date window; `newer` says the installed version is ahead.
    void CurrentIsLatest(const QString& version, const QString& build, bool newer);
    // Shows the newer-version window and acts on its answer: OK opens the
    // download page, Cancel rewrites the preferences; with the never-again box
    // ticked either turns the check at launch off.
    void AskUpgrade(const QString& version, const QString& build, const QString& reason, const QString& url);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    void hp_PageReceived(const QString& url, int httpStatus, const QByteArray& content);
    void hp_Error(int code);
    void PB_Cancel1_Action();
    void Event_Open();
    void Event_Activate() {}

    // The part of the reply handler whose exceptions it reports itself.
    void ActOnReply(const QString& url, const QByteArray& content);
    // Blocks until more than 120 ticks have passed since the request.
    void WaitForTwoSeconds();
    // Hides the window: the check is over and its modal run ends.
    void EndCheck();
    void DropRequest();
    void OpenDownloadPage(const QString& url);

    bool automaticCheck = false;
    qint64 mStartChecking = 0;
    // The check is over (answered, failed or closed); nothing more is handled.
    bool fEnded = false;

    QProgressBar* fProgressBar1 = nullptr;
    QPointer<UpdateRequest> fRequest;
    QLabel* fAlertCanvas = nullptr;
    QLabel* fStaticText1 = nullptr;
    QPushButton* fCancel = nullptr;
};
