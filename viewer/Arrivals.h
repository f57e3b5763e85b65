#pragma once

// --- System ----------------------------------------------------------------
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace viewer {

/// What a quiet job finds while it runs, waiting to be taken on the
/// viewer's thread: items in the order they came, and how far the job has
/// read.
///
/// Whenever something arrives while nothing was waiting, the wake call set
/// with onArrival runs on the working thread; the window answers it by
/// posting itself a call that takes everything waiting by then. So the
/// first item after each take is passed on at once, and while the window is
/// busy the items gather into one batch, whatever their pace.
template <class Item>
class Arrivals {
public:
    struct Batch {
        std::vector<Item> items;
        std::int64_t reached = 0; ///< bytes of file 1 the job has gone past
    };

    /// Set before the job starts; called from its working thread.
    void onArrival(std::function<void()> wake) { wake_ = std::move(wake); }

    /// Working thread: one more item, found before `reached`.
    void add(Item item, std::int64_t reached)
    {
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            first = !pending_;
            pending_ = true;
            waiting_.items.push_back(std::move(item));
            waiting_.reached = std::max(waiting_.reached, reached);
        }
        if (first && wake_)
            wake_();
    }

    /// Working thread: the job has gone past `reached` without finding more.
    void reach(std::int64_t reached)
    {
        bool first = false;
        {
            const std::lock_guard lock(mutex_);
            if (reached <= waiting_.reached)
                return;
            first = !pending_;
            pending_ = true;
            waiting_.reached = reached;
        }
        if (first && wake_)
            wake_();
    }

    /// Everything that arrived since the last take.
    Batch take()
    {
        const std::lock_guard lock(mutex_);
        Batch out;
        out.items.swap(waiting_.items);
        out.reached = waiting_.reached;
        pending_ = false;
        return out;
    }

private:
    std::function<void()> wake_;
    std::mutex mutex_;
    Batch waiting_;
    bool pending_ = false;
};

} // namespace viewer
