// Work spread over a number of threads: each index handed out once, in rising order.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace kelvarn {

// Calls work(i) for i = 0 .. count - 1 on up to jobs threads (at least one; the calling
// thread is one of them) and returns when all have ended. Indices not yet started when
// stop is set are skipped. An exception thrown by work stops the handing out; the first
// one is thrown again here once every thread has ended.
void ParallelFor(size_t count, int jobs, const std::function<void(size_t)>& work,
                 const std::atomic<bool>& stop);

}  // namespace kelvarn
