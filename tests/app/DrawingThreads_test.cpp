// Qt's painting splits large fills among the global pool's threads and waits
// for them; a pool thread the system refuses would never run its part. After
// the reservation the pool needs no new thread, whatever the system allows.
#include "app/DrawingThreads.h"
#include "support/NoNewThreads.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Runs `count` short tasks in the pool at once; false when they have not all
// run within the time (a task whose thread never started).
bool AllTasksRun(QThreadPool& pool, int count)
{
    const auto done = std::make_shared<QSemaphore>();
    for (int i = 0; i < count; ++i)
        pool.start([done] {
            QThread::msleep(5);
            done->release();
        });
    return done->tryAcquire(count, 10000);
}

TEST(DrawingThreads, AfterTheReservationThePoolNeedsNoNewThread)
{
    QThreadPool pool;
    ASSERT_EQ(ReserveDrawingThreads(pool, 3), 3);
    NoNewThreads alone;
    if (!alone.IsActive())
        GTEST_SKIP() << "no pids control group can be made here (needs root and the cgroup v1 pids hierarchy)";
    // More tasks than threads, from a thread that can start no other: the
    // reserved threads take them all, also after the usual idle time.
    EXPECT_TRUE(AllTasksRun(pool, 12));
    EXPECT_EQ(pool.maxThreadCount(), 3);
    EXPECT_EQ(pool.expiryTimeout(), -1);
}

TEST(DrawingThreads, WithoutRoomNoThreadIsReservedAndNothingWaits)
{
    QThreadPool pool;
    NoNewThreads alone;
    if (!alone.IsActive())
        GTEST_SKIP() << "no pids control group can be made here (needs root and the cgroup v1 pids hierarchy)";
    EXPECT_EQ(ReserveDrawingThreads(pool, 4), 0);
}

} // namespace
