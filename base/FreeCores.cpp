#include "base/FreeCores.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sched.h>
#include <thread>

int OtherRunnableThreads(std::string_view loadavg)
{
    // The fourth field: runnable/all.
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loadavg.find(' ', at);
        if (at == std::string_view::npos)
            return -1;
        ++at;
    }
    int runnable = 0;
    const char* const end = loadavg.data() + loadavg.size();
    const auto [next, error] = std::from_chars(loadavg.data() + at, end, runnable);
    if (error != std::errc() || next == end || *next != '/' || runnable < 1)
        return -1;
    return runnable - 1;
}

namespace {

// The text of /proc/loadavg, or nothing when it cannot be read.
struct LoadText {
    char text[128];
    std::size_t length = 0;
    std::string_view View() const { return {text, length}; }
};

LoadText ReadLoadavg()
{
    LoadText load;
    if (std::FILE* file = std::fopen("/proc/loadavg", "re")) {
        load.length = std::fread(load.text, 1, sizeof load.text, file);
        std::fclose(file);
    }
    return load;
}

}  // namespace

int OtherRunnableThreads()
{
    // One look also counts kernel threads woken for a moment (often by what
    // the caller itself just did, queued behind it): the fewest of a few
    // looks, the processor offered to them in between.
    constexpr int kLooks = 4;
    int fewest = -1;
    for (int look = 0; look < kLooks && fewest != 0; ++look) {
        if (look > 0)
            sched_yield();
        const int others = OtherRunnableThreads(ReadLoadavg().View());
        if (others < 0)
            return 0;
        fewest = fewest < 0 ? others : std::min(fewest, others);
    }
    return std::max(fewest, 0);
}

int OnlineProcessors() { return std::max(int(std::thread::hardware_concurrency()), 1); }

int FreeCores()
{
    const int online = OnlineProcessors();
    return std::clamp(online - OtherRunnableThreads(), 1, online);
}

bool ProcessorsTaken(std::string_view loadavg, int online)
{
    double minute = 0;
    const auto [next, error] =
        std::from_chars(loadavg.data(), loadavg.data() + loadavg.size(), minute);
    const int others = OtherRunnableThreads(loadavg);
    if (error != std::errc() || next == loadavg.data() + loadavg.size() || *next != ' ' ||
        others < 0)
        return false;
    online = std::max(online, 1);
    return others >= online && minute >= online;
}

bool ProcessorsTaken(int online) { return ProcessorsTaken(ReadLoadavg().View(), online); }
