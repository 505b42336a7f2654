/* timed_run CMD...: runs CMD with its output thrown away and prints "WALL CPU"
 * in seconds to microseconds: the wall time from fork to reaping, and the
 * child's user + system time. Exits with the command's status (127 when it
 * could not run). The speed table's stopwatch: /usr/bin/time reports CPU in
 * hundredths, which is all of a small JPEG's. */
#include <fcntl.h>
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double Seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execvp(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return 127;
    clock_gettime(CLOCK_MONOTONIC, &end);
    printf("%.6f %.6f\n",
           (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9,
           Seconds(usage.ru_utime) + Seconds(usage.ru_stime));
    return WIFEXITED(status) ? WEXITSTATUS(status) : 127;
}
