/* Preloaded to play a busy machine: every second sleep of 1 to 10 ms lasts 60 ms, as a main loop's short sleep
   does when other processes hold the cores. A test that waits on real time must still pass under it (the
   "stalled" runs); one that counts real-time events or bounds elapsed time tightly fails here every run instead
   of once in a while on CI.
   std::this_thread::sleep_for and SDL_Delay reach nanosleep, whose glibc body calls clock_nanosleep internally,
   out of reach of an interposed one, so both entry points are taken. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdatomic.h>
#include <stddef.h>
#include <string.h>
#include <time.h>

enum
{
    SHORTEST_NS = 1000000,   /* 1 ms */
    LONGEST_NS = 10000000,   /* 10 ms */
    STALLED_NS = 60000000,   /* 60 ms */
};

typedef int (*NanosleepFn)(const struct timespec*, struct timespec*);
typedef int (*ClockNanosleepFn)(clockid_t, int, const struct timespec*, struct timespec*);

static atomic_uint shortSleeps;

static long long toNs(const struct timespec* t)
{
    return (long long)t->tv_sec * 1000000000LL + t->tv_nsec;
}

/* Counts the short sleeps of every thread together; true for every second one. */
static int stalls(long long ns)
{
    if (ns < SHORTEST_NS || ns > LONGEST_NS)
        return 0;
    return atomic_fetch_add(&shortSleeps, 1u) % 2u == 1u;
}

static const struct timespec stalled = {0, STALLED_NS};

/* The next definition of a symbol, past this library (ISO C has no cast from an object to a function pointer). */
static void next(const char* name, void* fn, size_t size)
{
    void* found = dlsym(RTLD_NEXT, name);
    memcpy(fn, &found, size);
}

int nanosleep(const struct timespec* request, struct timespec* remaining)
{
    static _Atomic(NanosleepFn) found;
    NanosleepFn real = atomic_load(&found);
    if (real == NULL)
    {
        next("nanosleep", &real, sizeof real);
        atomic_store(&found, real);
    }
    if (request != NULL && request->tv_nsec >= 0 && request->tv_nsec < 1000000000L && stalls(toNs(request)))
        request = &stalled;
    return real(request, remaining);
}

int clock_nanosleep(clockid_t clock, int flags, const struct timespec* request, struct timespec* remaining)
{
    static _Atomic(ClockNanosleepFn) found;
    ClockNanosleepFn real = atomic_load(&found);
    if (real == NULL)
    {
        next("clock_nanosleep", &real, sizeof real);
        atomic_store(&found, real);
    }
    if (request == NULL || request->tv_nsec < 0 || request->tv_nsec >= 1000000000L)
        return real(clock, flags, request, remaining);
    long long ns = toNs(request);
    if (flags & TIMER_ABSTIME)
    {
        struct timespec now;
        if (clock_gettime(clock, &now) != 0)
            return real(clock, flags, request, remaining);
        ns -= toNs(&now);
    }
    if (!stalls(ns))
        return real(clock, flags, request, remaining);
    /* A sleep to a due time becomes 60 ms from now, as a late wake-up would; such a caller reads no remainder. */
    if (flags & TIMER_ABSTIME)
        return real(clock, flags & ~TIMER_ABSTIME, &stalled, NULL);
    return real(clock, flags, &stalled, remaining);
}
