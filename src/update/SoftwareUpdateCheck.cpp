#include "update/SoftwareUpdateCheck.h"

#include "dialogs/ModalAnswers.h"
#include "foundation/CheckerStrings.h"
#include "foundation/Exceptions.h"
#include "foundation/Globals.h"
#include "foundation/TextReplace.h"
#include "foundation/WindowServices.h"
#include "platform/PlainMessageBox.h"
#include "update/DownloadAddress.h"
#include "update/SoftwareUpdateAvailable.h"
#include "update/SoftwareUpdateSTRs.h"
#include "update/UpdateReply.h"
#include "update/UpdateRequest.h"
#include "update/UpdateWindowLook.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QUrl>

namespace {

// More than this many ticks (sixtieths of a second) pass between the request
// and the result, however fast the server answers.
constexpr quint32 kMinimumTicks = 120;
constexpr int kSleepMilliseconds = 250;

// The update description is fetched over TLS: a reply that anyone on the way
// could rewrite would decide which download page the user is sent to.
constexpr char kUpdateServerHost[] = "updates.brannoway.com";
constexpr char kUpdatePath[] = "/users/qv_updates/KorvelTarnix.xml";

struct Seams
{
    std::function<UpdateRequest*(QObject*)> makeRequest;
    std::function<qint32()> ticks;
    std::function<void(int)> sleep;
};

UpdateRequest* MakeNetworkRequest(QObject* parent)
{
    return new NetworkUpdateRequest(parent);
}

void SleepMainThread(int milliseconds)
{
    QThread::msleep(ulong(milliseconds));
}

Seams& seams()
{
    static Seams s{MakeNetworkRequest, Globals::TickCount, SleepMainThread};
    return s;
}

// Exceptions must not unwind through Qt's signal delivery: a stray one goes
// to the application's exit for exceptions nobody caught.
template <class Work>
void DispatchGuarded(Work&& work)
{
    try {
        work();
    } catch (const std::exception& e) {
        if (WindowServices* application = windowServices())
            application->Event_UnhandledException(e);
    } catch (...) {
        if (WindowServices* application = windowServices())
            application->Event_UnhandledException(RuntimeException("unknown"));
    }
}

} // namespace

QString SoftwareUpdateCheck::kUpdateURL()
{
    return QStringLiteral("https://") + QLatin1String(kUpdateServerHost) + QLatin1String(kUpdatePath);
}

void SoftwareUpdateCheck::SetRequestMaker(std::function<UpdateRequest*(QObject*)> maker)
{
    seams().makeRequest = maker ? std::move(maker) : std::function<UpdateRequest*(QObject*)>(MakeNetworkRequest);
}

void SoftwareUpdateCheck::SetClock(std::function<qint32()> ticks, std::function<void(int)> sleep)
{
    seams().ticks = ticks ? std::move(ticks) : std::function<qint32()>(Globals::TickCount);
    seams().sleep = sleep ? std::move(sleep) : std::function<void(int)>(SleepMainThread);
}

SoftwareUpdateCheck::SoftwareUpdateCheck(bool automaticCheck)
{
    this->automaticCheck = automaticCheck;
    setWindowTitle(UpdateWindowLook::WindowTitle());
    Layout();
    CreateControls();
    show();
    Event_Open();
}

SoftwareUpdateCheck::~SoftwareUpdateCheck()
{
    DropRequest();
}

void SoftwareUpdateCheck::Layout()
{
    MakeWindow(QSize(659, 197));
}

void SoftwareUpdateCheck::CreateControls()
{
    _CreateControls0();
}

void SoftwareUpdateCheck::_CreateControls0()
{
    fProgressBar1 = new QProgressBar(this);
    fProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    fProgressBar1->setRange(0, 100);
    fProgressBar1->setValue(0);
    fProgressBar1->setTextVisible(false);
    fProgressBar1->setGeometry(115, 68, 300, 20);

    fRequest = seams().makeRequest(this);
    if (!fRequest)
        throw NilObjectException("no update request");
    fRequest->setObjectName(QStringLiteral("hp"));
    connect(fRequest, &UpdateRequest::PageReceived, this,
            [this](const QString& url, int status, const QByteArray& content) {
                DispatchGuarded([&] { hp_PageReceived(url, status, content); });
            });
    connect(fRequest, &UpdateRequest::Error, this,
            [this](int code) { DispatchGuarded([&] { hp_Error(code); }); });

    fAlertCanvas = MakeAlertCanvas();

    fStaticText1 = new QLabel(this);
    UpdateWindowLook::MakeLabel(fStaticText1, QStringLiteral("StaticText1"), 13, false, true);
    fStaticText1->setText(SoftwareUpdateSTRs::IDS_SU_Checking());
    fStaticText1->setGeometry(115, 26, 379, 23);

    fCancel = new QPushButton(this);
    UpdateWindowLook::MakeButton(fCancel, QStringLiteral("PB_Cancel1"), CheckerStrings::kCancel(), 13);
    fCancel->setGeometry(542, 154, 99, 22);
    connect(fCancel, &QPushButton::clicked, this, &SoftwareUpdateCheck::PB_Cancel1_Action);
}

void SoftwareUpdateCheck::Event_Open()
{
    mStartChecking = seams().ticks();
    // A range of 0 to 0 makes the bar busy without an end.
    fProgressBar1->setRange(0, 0);
    fRequest->Get(kUpdateURL());
}

void SoftwareUpdateCheck::ShowModal()
{
    // A check answered before its run would wait for nothing.
    if (!fEnded)
        ModalAnswers::ExecUnlessQuitting(this);
}

void SoftwareUpdateCheck::Close()
{
    close();
}

void SoftwareUpdateCheck::DropRequest()
{
    if (!fRequest)
        return;
    fRequest->disconnect(this);
    fRequest->Abort();
}

void SoftwareUpdateCheck::EndCheck()
{
    fEnded = true;
    hide();
}

void SoftwareUpdateCheck::PB_Cancel1_Action()
{
    Close();
}

void SoftwareUpdateCheck::hp_Error(int code)
{
    if (fEnded)
        return;
    EndCheck();
    if (automaticCheck)
        return;
    if (WindowServices* application = windowServices())
        application->DoBeep();
    ShowPlainMessage(ReplaceFirst(SoftwareUpdateSTRs::IDS_SU_CommError(), QStringLiteral("#1"), QString::number(code)));
}

void SoftwareUpdateCheck::hp_PageReceived(const QString& url, int, const QByteArray& content)
{
    if (fEnded)
        return;
    const auto errorNumber = [](const std::exception& e) -> qint64 {
        const auto* xml = dynamic_cast<const XmlException*>(&e);
        return xml ? xml->ErrorNumber() : 0;
    };
    try {
        try {
            ActOnReply(url, content);
        } catch (const XmlException& e) {
            EndCheck();
            ShowPlainMessage(QStringLiteral("SoftwareUpdateCheck.PageReceived.XmlException - there was an issue "
                                            "with the XML file. ")
                             + QString::fromUtf8(e.what()) + QStringLiteral(" (") + QString::number(e.ErrorNumber())
                             + QStringLiteral(") ") + url + QLatin1Char(' '));
        }
    } catch (const std::exception& e) {
        // Also what escapes from a result window.
        EndCheck();
        ShowPlainMessage(QStringLiteral("SoftwareUpdateCheck PageReceived - there was an issue parsing the XML file. ")
                         + QString::fromUtf8(e.what()) + QStringLiteral(" (") + QString::number(errorNumber(e))
                         + QStringLiteral(") ") + url + QLatin1Char(' '));
    }
}

void SoftwareUpdateCheck::ActOnReply(const QString& url, const QByteArray& content)
{
    const UpdateDocument document = ParseUpdateDocument(content);
    UpdateRecord record;
    if (!ReadRecord(document, QStringLiteral("Macintosh"), record)) {
        EndCheck();
        ShowPlainMessage(QStringLiteral("SoftwareUpdateCheck.PageReceived.ReadRecord - there was an issue parsing "
                                        "the XML file. ")
                         + url);
        return;
    }

    WaitForTwoSeconds();

    bool newer = false;
    const QString version = Find(record, QStringLiteral("Version"), false);
    const QString build = Find(record, QStringLiteral("Build"), false);
    if (CheckVersion(version, build, newer)) {
        EndCheck();
        if (!automaticCheck)
            CurrentIsLatest(version, build, newer);
        return;
    }
    EndCheck();
    AskUpgrade(version, build, Find(record, QStringLiteral("Reason"), false), Find(record, QStringLiteral("URL"), true));
}

void SoftwareUpdateCheck::WaitForTwoSeconds()
{
    // Unsigned 32-bit differences stay right when the tick count wraps.
    const quint32 start = quint32(mStartChecking);
    while (quint32(seams().ticks()) - start <= kMinimumTicks)
        seams().sleep(kSleepMilliseconds);
}

void SoftwareUpdateCheck::closeEvent(QCloseEvent* event)
{
    // Cancel, Close and a close from the window manager alike: the request
    // goes with the window.
    fEnded = true;
    DropRequest();
    UpdateWindow::closeEvent(event);
}

void SoftwareUpdateCheck::OpenDownloadPage(const QString& url)
{
    // Only a web page named by the server is opened; anything else would let
    // the reply start another program or open a local file.
    const std::optional<QUrl> address = DownloadAddress(url);
    if (!address) {
        if (WindowServices* application = windowServices())
            application->DoBeep();
        return;
    }
    WindowServices& application = CheckedWindowServices();
    if (application.OpenUrl(*address))
        return;
    // No browser answered (a bare window manager, no xdg-open handler): the
    // user gets the address to open by hand instead of nothing at all.
    application.DoAlert(ReplaceFirst(SoftwareUpdateAvailable::kErrCantOpenDownloadPage(), QStringLiteral("#1"),
                                     address->toString()),
                        false, false);
}
