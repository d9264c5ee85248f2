/*
 * Holds the thread count to the number asked for where threads can start, and to zero where a
 * control group forbids a new one.
 */
#include "platform/SpareThreads.h"
#include "support/NoNewThreads.h"

#include <gtest/gtest.h>

namespace {

TEST(SpareThreads, CountsTheThreadsThatCanRunTogether)
{
    EXPECT_EQ(SpareThreads(0), 0);
    EXPECT_EQ(SpareThreads(6), 6);
}

TEST(SpareThreads, AThreadThatMayStartNoOtherFindsNoRoom)
{
    NoNewThreads alone;
    if (!alone.IsActive())
        GTEST_SKIP() << "no pids control group can be made here (needs root and the cgroup v1 pids hierarchy)";
    EXPECT_EQ(SpareThreads(4), 0);
}

} // namespace
