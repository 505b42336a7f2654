#pragma once
// How many processors a job could have to itself right now: work split
// among threads that must keep pace with each other is only worth it when
// the threads run side by side.
#include <string_view>

// The online processors less the threads already running or waiting for
// one, the caller's own thread not counted (at least 1). The online count
// alone when the kernel does not say how many threads are runnable.
int FreeCores();

// The same from the text of /proc/loadavg ("0.42 0.30 0.25 3/118 4242":
// 3 runnable, the reader among them) and the online processors.
int FreeCores(std::string_view loadavg, int online);
