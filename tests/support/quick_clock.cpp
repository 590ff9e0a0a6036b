// Loaded into the program of a terminal scenario (LD_PRELOAD): its waits of
// whole seconds pass PW_CLOCK_SPEED times as fast, so that a scenario waits
// a part of the program's 9 or 10 seconds and still sees all of the wait,
// and so does its clock of the 30-second rule (CLOCK_MONOTONIC). Shorter
// naps (the terminal library's) are left as they are.
#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

namespace {

long speed() {
    const char* s = std::getenv("PW_CLOCK_SPEED");
    long n = s ? std::atol(s) : 1;
    return n > 1 ? n : 1;
}

constexpr long long NS = 1000000000LL;

}  // namespace

extern "C" int nanosleep(const struct timespec* want, struct timespec* left) {
    using sleep_fn = int (*)(const struct timespec*, struct timespec*);
    static const sleep_fn real = reinterpret_cast<sleep_fn>(dlsym(RTLD_NEXT, "nanosleep"));
    const long n = speed();
    if (n == 1 || !want || want->tv_sec < 1) return real(want, left);
    const long long ns = (want->tv_sec * NS + want->tv_nsec) / n;
    struct timespec quick {
        static_cast<time_t>(ns / NS), static_cast<long>(ns % NS)
    };
    struct timespec rest {
        0, 0
    };
    const int r = real(&quick, &rest);
    if (r != 0 && errno == EINTR && left) {
        // What is left, on the program's clock.
        const long long back = (rest.tv_sec * NS + rest.tv_nsec) * n;
        *left = {static_cast<time_t>(back / NS), static_cast<long>(back % NS)};
    }
    return r;
}

extern "C" int clock_gettime(clockid_t id, struct timespec* t) {
    using clock_fn = int (*)(clockid_t, struct timespec*);
    static const clock_fn real = reinterpret_cast<clock_fn>(dlsym(RTLD_NEXT, "clock_gettime"));
    const int r = real(id, t);
    const long n = speed();
    if (r != 0 || n == 1 || id != CLOCK_MONOTONIC) return r;
    // From the first look on, time goes n times as fast.
    static long long start = -1;
    const long long now = t->tv_sec * NS + t->tv_nsec;
    if (start < 0) start = now;
    const long long quick = start + (now - start) * n;
    *t = {static_cast<time_t>(quick / NS), static_cast<long>(quick % NS)};
    return 0;
}

// The waits of the command line's actions are sleep()s; glibc's sleep does
// not pass through nanosleep above.
extern "C" unsigned sleep(unsigned seconds) {
    struct timespec want {
        static_cast<time_t>(seconds), 0
    };
    struct timespec left {
        0, 0
    };
    if (nanosleep(&want, &left) == 0) return 0;
    return static_cast<unsigned>(left.tv_sec + (left.tv_nsec > 0 ? 1 : 0));
}
