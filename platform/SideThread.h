#pragma once

// --- System ----------------------------------------------------------------
#include <functional>
#include <pthread.h>

namespace platform {

/// A thread started on another processor than the one its starter runs on,
/// wherever the starter may run on more than one. Left to itself, Linux
/// starts a new thread on its parent's processor, and the two share it
/// until the balancer moves one away, several milliseconds later: most of
/// a scan of a cached file. Once running, the thread may run anywhere its
/// starter may. Joined by join() or when it goes.
class SideThread {
public:
    /// Runs body (which must not throw) on the new thread; throws
    /// std::system_error when no thread can be had.
    explicit SideThread(std::function<void()> body);
    ~SideThread();
    SideThread(const SideThread&) = delete;
    SideThread& operator=(const SideThread&) = delete;

    /// Waits for the body to end (at most once; later calls return at once).
    void join();

private:
    pthread_t id_{};
    bool joinable_ = false;
};

} // namespace platform
