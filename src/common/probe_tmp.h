/*
 * Prints a label, the monotonic clock in milliseconds (wrapping every 100 seconds) and the
 * process's minor page faults to standard error.
 */
#pragma once
#include <sys/resource.h>
#include <time.h>
#include <cstdio>
inline void probe(const char *what) {
    rusage u; getrusage(RUSAGE_SELF, &u); timespec t; clock_gettime(CLOCK_MONOTONIC, &t);
    double now = (t.tv_sec % 100) * 1e3 + t.tv_nsec / 1e6; double first = 0;
    std::fprintf(stderr, "%-28s %7.3f ms faults %ld\n", what, now - first, u.ru_minflt);
}
