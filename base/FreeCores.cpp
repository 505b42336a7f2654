#include "base/FreeCores.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <thread>

int FreeCores(std::string_view loadavg, int online)
{
    online = std::max(online, 1);
    // The fourth field: runnable/all.
    std::size_t at = 0;
    for (int field = 0; field < 3; ++field) {
        at = loadavg.find(' ', at);
        if (at == std::string_view::npos)
            return online;
        ++at;
    }
    int runnable = 0;
    const char* const end = loadavg.data() + loadavg.size();
    const auto [next, error] = std::from_chars(loadavg.data() + at, end, runnable);
    if (error != std::errc() || next == end || *next != '/' || runnable < 1)
        return online;
    return std::clamp(online - (runnable - 1), 1, online);
}

int FreeCores()
{
    const int online = int(std::thread::hardware_concurrency());
    char text[128];
    std::FILE* file = std::fopen("/proc/loadavg", "re");
    if (!file)
        return std::max(online, 1);
    const std::size_t length = std::fread(text, 1, sizeof text, file);
    std::fclose(file);
    return FreeCores(std::string_view(text, length), online);
}
