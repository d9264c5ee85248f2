#include "foundation/OpenDocumentTimer.h"

#include "foundation/AppServices.h"
#include "foundation/Exceptions.h"
#include "foundation/Guarded.h"

#include <algorithm>
#include <climits>

OpenDocumentTimer::OpenDocumentTimer(QObject* parent)
    : QObject(parent)
{
    fMyModuleNumber = 291;
    RunGuarded(fMyModuleNumber, 1, [&] {
        fDefaultPeriod = 250;
        fTimer.setSingleShot(true);
        connect(&fTimer, &QTimer::timeout, this, &OpenDocumentTimer::Event_Action);
        Init();
        Stop();
    });
}

void OpenDocumentTimer::Init()
{
    RunGuarded(fMyModuleNumber, 2, [&] { Stop(); });
}

void OpenDocumentTimer::Start()
{
    RunGuarded(fMyModuleNumber, 3, [&] { Arm(fDefaultPeriod); });
}

void OpenDocumentTimer::Start(qint64 periodMs)
{
    // Shares location 4 with Stop: the published error codes stay as they are.
    RunGuarded(fMyModuleNumber, 4, [&] { Arm(periodMs); });
}

void OpenDocumentTimer::Stop()
{
    RunGuarded(fMyModuleNumber, 4, [&] {
        fIsRunning = false;
        fTimer.stop();
    });
}

void OpenDocumentTimer::Arm(qint64 periodMs)
{
    // QTimer takes an int and refuses negative intervals.
    fTimer.start(int(std::clamp<qint64>(periodMs, 0, INT_MAX)));
    // Set only once the timer is armed, so a failed start leaves it as it was.
    fIsRunning = true;
}

void OpenDocumentTimer::Event_Action()
{
    fIsRunning = false;
    AppServices* app = appServices();
    if (!app)
        throw NilObjectException("no application object");
    if (app->OpenDocumentsCount() == 1) {
        // A count that runs ahead of the list gives the empty path, which
        // opens nothing, rather than a read past the list's end.
        app->DoOpenImage(app->OpenDocuments().value(0));
    } else {
        app->DoBeep();
    }
}
