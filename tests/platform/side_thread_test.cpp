#include "platform/SideThread.h"

// --- System ----------------------------------------------------------------
#include <gtest/gtest.h>

#include <optional>
#include <pthread.h>
#include <sched.h>

namespace {

/// The processors the calling thread may run on.
cpu_set_t allowedHere()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(::sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

/// Pins the calling thread to one processor for a while, then lets it go.
struct Pinned {
    cpu_set_t before = allowedHere();
    explicit Pinned(int cpu)
    {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        EXPECT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    }
    ~Pinned() { ::sched_setaffinity(0, sizeof before, &before); }
};

/// Starts a thread, waits for it, and gives where it was let run (none: it never ran).
std::optional<cpu_set_t> allowedOfAThread(bool joinTwice)
{
    std::optional<cpu_set_t> allowed;
    {
        platform::SideThread t([&] {
            cpu_set_t set;
            CPU_ZERO(&set);
            ::pthread_getaffinity_np(::pthread_self(), sizeof set, &set);
            allowed = set;
        });
        if (joinTwice) {
            t.join();
            t.join(); // the second returns at once
        }
    } // else joined here
    return allowed;
}

TEST(SideThread, RunsItsBodyAndMayThenRunWhereverItsStarterMay)
{
    // Sent away from the starter's processor to start, the thread is let
    // back onto all of the starter's own: nothing of the detour stays.
    const cpu_set_t starter = allowedHere();
    for (bool joinTwice : {true, false}) {
        const std::optional<cpu_set_t> allowed = allowedOfAThread(joinTwice);
        ASSERT_TRUE(allowed);
        EXPECT_TRUE(CPU_EQUAL(&*allowed, &starter));
    }
}

TEST(SideThread, AStarterPinnedToOneProcessorStillGetsItsThread)
{
    // Nowhere else to go (taskset -c N): the thread shares the processor.
    const Pinned pin(::sched_getcpu());
    const std::optional<cpu_set_t> allowed = allowedOfAThread(false);
    ASSERT_TRUE(allowed);
    EXPECT_EQ(CPU_COUNT(&*allowed), 1);
}

} // namespace
