// The worker threads of ParallelFor and the hand-over of the first exception.
#include "export/parallel_for.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace kelvarn {

// Hands out indices through one shared atomic counter that the helpers and the calling thread all
// draw from in the same loop. The helpers are joined before the rethrow, because they use the
// locals here by reference.
void ParallelFor(size_t count, int jobs, const std::function<void(size_t)>& work,
                 const std::atomic<bool>& stop) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr first;
    std::mutex firstLock;
    auto run = [&] {
        for (;;) {
            if (stop.load() || failed.load()) return;
            const size_t i = next++;
            if (i >= count) return;
            try {
                work(i);
            } catch (...) {
                std::lock_guard<std::mutex> hold(firstLock);
                // Several threads can fail at once, so the lock lets one exception in and later
                // ones are dropped.
                if (!first) first = std::current_exception();
                failed = true;
            }
        }
    };
    // Jobs 8 with count 3 gives 3: two helpers plus the caller. A count of 0 starts no helper.
    const size_t threads = std::min<size_t>(static_cast<size_t>(std::max(jobs, 1)), count);
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) helpers.emplace_back(run);
    run();
    for (std::thread& helper : helpers) helper.join();
    if (first) std::rethrow_exception(first);
}

}  // namespace kelvarn
