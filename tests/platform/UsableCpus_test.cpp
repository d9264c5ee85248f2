#include "platform/UsableCpus.h"

#include <gtest/gtest.h>

#include <thread>

#include <sched.h>

namespace {

// The count follows the affinity mask of the thread that asks, so a thread
// confined to one CPU counts one, whatever the machine has.
TEST(UsableCpus, FollowsTheAffinityMask)
{
    cpu_set_t original;
    CPU_ZERO(&original);
    ASSERT_EQ(sched_getaffinity(0, sizeof original, &original), 0);
    EXPECT_EQ(UsableCpus(), CPU_COUNT(&original));
    EXPECT_LE(UsableCpus(), static_cast<int>(std::thread::hardware_concurrency()));

    int only = 0;
    while (!CPU_ISSET(only, &original))
        ++only;
    int confined = 0;
    std::thread([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(only, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0)
            confined = UsableCpus();
    }).join();
    EXPECT_EQ(confined, 1);
    // The asking thread's own mask is untouched.
    EXPECT_EQ(UsableCpus(), CPU_COUNT(&original));
}

} // namespace
