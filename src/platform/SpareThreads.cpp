#include "platform/SpareThreads.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

int SpareThreads(int atMost)
{
    std::mutex mutex;
    std::condition_variable counted;
    bool done = false;
    std::vector<std::thread> threads;
    // Each one stays until the count is made, so that every thread counted
    // was alive together with all the others.
    const auto wait = [&] {
        std::unique_lock lock(mutex);
        counted.wait(lock, [&] { return done; });
    };
    try {
        threads.reserve(size_t(std::max(atMost, 0)));
        while (int(threads.size()) < atMost)
            threads.emplace_back(wait);
    } catch (const std::system_error&) {
        // Refused: the count is what was started.
    }
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    counted.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    return int(threads.size());
}
