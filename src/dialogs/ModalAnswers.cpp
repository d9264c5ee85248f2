#include "dialogs/ModalAnswers.h"

#include "foundation/WindowServices.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <deque>

namespace {

std::deque<ModalAnswers::Answer>& Queue()
{
    static std::deque<ModalAnswers::Answer> answers;
    return answers;
}

struct UnansweredRuns
{
    int milliseconds = 0;
    ModalAnswers::Answer handler;
};

UnansweredRuns& Unanswered()
{
    static UnansweredRuns runs;
    return runs;
}

std::function<bool()>& QuittingTest()
{
    static std::function<bool()> test;
    return test;
}

} // namespace

void ModalAnswers::SetQuittingTest(std::function<bool()> isQuitting)
{
    QuittingTest() = std::move(isQuitting);
}

bool ModalAnswers::ExecUnlessQuitting(QDialog* dialog)
{
    // The application object answers unless a test put its own question in place.
    const WindowServices* application = windowServices();
    const bool quitting = QuittingTest() ? QuittingTest()() : application && application->Quitting();
    if (quitting)
        return false;
    Exec(dialog);
    return true;
}

void ModalAnswers::SetUnansweredRunHandler(int milliseconds, Answer handler)
{
    Unanswered() = {milliseconds, std::move(handler)};
}

void ModalAnswers::Push(Answer answer)
{
    Queue().push_back(std::move(answer));
}

int ModalAnswers::Pending()
{
    return int(Queue().size());
}

void ModalAnswers::Clear()
{
    Queue().clear();
}

int ModalAnswers::Exec(QDialog* dialog)
{
    if (!Queue().empty()) {
        Answer answer = std::move(Queue().front());
        Queue().pop_front();
        // Posted before exec() starts, so it is delivered by the dialog's own
        // modal loop, once the dialog is on screen. The dialog as context
        // drops the answer if the dialog is gone by then.
        QPointer<QDialog> target(dialog);
        QTimer::singleShot(0, dialog, [target, answer = std::move(answer)]() {
            if (target)
                answer(target.data());
        });
    } else if (Unanswered().handler) {
        // The timer belongs to this run: a later run of the same dialog
        // starts its own wait.
        auto* timer = new QTimer(dialog);
        timer->setSingleShot(true);
        QPointer<QDialog> target(dialog);
        QObject::connect(timer, &QTimer::timeout, dialog, [target, handler = Unanswered().handler] {
            if (target && target->isVisible())
                handler(target.data());
        });
        timer->start(Unanswered().milliseconds);
        const int result = dialog->exec();
        delete timer;
        return result;
    }
    return dialog->exec();
}
