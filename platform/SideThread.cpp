#include "platform/SideThread.h"

// --- System ----------------------------------------------------------------
#include <memory>
#include <sched.h>
#include <system_error>
#include <utility>

namespace platform {

namespace {

/// What the new thread needs: its body, and where it may run once started.
struct Start {
    std::function<void()> body;
    cpu_set_t allowed;
    bool restrict = false;
};

void* run(void* arg)
{
    const std::unique_ptr<Start> start(static_cast<Start*>(arg));
    if (start->restrict)
        ::pthread_setaffinity_np(::pthread_self(), sizeof start->allowed, &start->allowed);
    start->body();
    return nullptr;
}

} // namespace

SideThread::SideThread(std::function<void()> body)
{
    auto start = std::make_unique<Start>();
    start->body = std::move(body);
    pthread_attr_t attr;
    if (int e = ::pthread_attr_init(&attr); e != 0)
        throw std::system_error(e, std::generic_category(), "pthread_attr_init");
    // Anywhere the starter may run but where it runs now, when that leaves
    // somewhere; an affinity the system refuses just leaves the placement
    // to it.
    const int here = ::sched_getcpu();
    if (::sched_getaffinity(0, sizeof start->allowed, &start->allowed) == 0 && here >= 0 &&
        CPU_ISSET(here, &start->allowed) && CPU_COUNT(&start->allowed) > 1) {
        cpu_set_t elsewhere = start->allowed;
        CPU_CLR(here, &elsewhere);
        start->restrict = ::pthread_attr_setaffinity_np(&attr, sizeof elsewhere, &elsewhere) == 0;
    }
    int e = ::pthread_create(&id_, &attr, run, start.get());
    if (e != 0 && start->restrict) {
        // Refused where it was sent (a cpuset that changed meanwhile): anywhere, then.
        ::pthread_attr_destroy(&attr);
        ::pthread_attr_init(&attr);
        start->restrict = false;
        e = ::pthread_create(&id_, &attr, run, start.get());
    }
    ::pthread_attr_destroy(&attr);
    if (e != 0)
        throw std::system_error(e, std::generic_category(), "pthread_create");
    start.release(); // the thread owns it now
    joinable_ = true;
}

SideThread::~SideThread()
{
    join();
}

void SideThread::join()
{
    if (joinable_)
        ::pthread_join(id_, nullptr);
    joinable_ = false;
}

} // namespace platform
