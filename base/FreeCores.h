#pragma once
// How busy the processors are right now: work split among threads is only
// worth it when the threads get processors of their own.
#include <string_view>

// The threads of other programs (and of the caller's own, but for the
// calling thread) running or waiting for a processor now, as the fewest of
// a few looks finds; 0 when the kernel does not say.
int OtherRunnableThreads();

// The same from the text of /proc/loadavg ("0.42 0.30 0.25 3/118 4242":
// 3 runnable, the reader among them); -1 when it is not what the kernel
// writes.
int OtherRunnableThreads(std::string_view loadavg);

// The processors this process may run on (at least 1).
int OnlineProcessors();

// The online processors less those other threads (at least 1).
int FreeCores();

// True when other work holds all `online` processors, now and for a while:
// as many other threads runnable at this moment as there are processors,
// and as many on average over the last minute (a passing kernel thread
// makes the moment look busy, a load that has just stopped the minute).
bool ProcessorsTaken(int online);

// The same from the text of /proc/loadavg and the online processors.
bool ProcessorsTaken(std::string_view loadavg, int online);
