#include "app/DrawingThreads.h"

#include "platform/Logging.h"
#include "platform/SpareThreads.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

namespace {
// How long the tasks are given to show they run. A thread started is
// running within microseconds; one the system refused never will.
constexpr int kStartWaitMs = 5000;
} // namespace

int ReserveDrawingThreads(QThreadPool& pool, int wanted)
{
    // Held by the tasks as well: a task whose thread was refused keeps it
    // for as long as the pool keeps the task.
    struct Gate
    {
        QSemaphore running;
        QSemaphore release;
    };
    const auto gate = std::make_shared<Gate>();
    pool.setExpiryTimeout(-1);
    pool.setMaxThreadCount(std::max(wanted, 1));
    int asked = 0;
    // Each task holds its thread until all have started, so that the pool
    // starts a new thread for each one instead of handing it to an idle one.
    // A thread the pool cannot start loses its task without a word, so the
    // room for it is looked at first.
    while (asked < wanted && SpareThreads(1) == 1) {
        pool.start([gate] {
            gate->running.release();
            gate->release.acquire();
        });
        ++asked;
    }
    int running = 0;
    if (gate->running.tryAcquire(asked, kStartWaitMs))
        running = asked;
    else
        running = gate->running.available();
    gate->release.release(asked);
    // A thread that was refused after all still counts as busy in the pool;
    // counting it here as well keeps the pool from starting another.
    pool.setMaxThreadCount(std::max(asked, 1));
    if (running < wanted)
        qCWarning(lcLaunch) << "the system allowed" << running << "of" << wanted << "threads for drawing";
    return running;
}
