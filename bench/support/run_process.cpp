#include "bench/support/run_process.h"

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

std::vector<char*> c_args(const std::vector<std::string>& argv) {
    std::vector<char*> v;
    for (const std::string& a : argv) v.push_back(const_cast<char*>(a.c_str()));
    v.push_back(nullptr);
    return v;
}

bool exited_cleanly(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

extern char** environ;

double run_timed(const std::vector<std::string>& argv, const std::string& stdout_path) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const char* out = stdout_path.empty() ? "/dev/null" : stdout_path.c_str();
    posix_spawn_file_actions_addopen(&actions, 1, out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args = c_args(argv);
    auto start = clock_type::now();
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    bool ok = exited_cleanly(pid);
    double s = seconds_since(start);
    return ok ? s : -1;
}

pty_run run_in_pty(const std::vector<std::string>& argv, const std::string& dir, const std::string& marker,
                   const std::string& term) {
    pty_run result;
    struct winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    std::vector<char*> args = c_args(argv);
    auto start = clock_type::now();
    int master = -1;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid < 0) return result;
    if (pid == 0) {
        setenv("TERM", term.c_str(), 1);
        if (chdir(dir.c_str()) != 0) _exit(127);
        execvp(args[0], args.data());
        _exit(127);
    }
    std::string tail;  // enough of the output to find a marker across reads
    char buf[65536];
    bool seen = false;
    for (;;) {
        ssize_t n = read(master, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // EIO once the process has gone
        result.bytes += static_cast<uint64_t>(n);
        if (marker.empty()) continue;
        tail.append(buf, static_cast<size_t>(n));
        if (tail.find(marker) != std::string::npos) {
            seen = true;
            break;
        }
        if (tail.size() > marker.size()) tail.erase(0, tail.size() - marker.size());
    }
    double s = seconds_since(start);
    if (seen) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    if (marker.empty()) result.seconds = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
    else result.seconds = seen ? s : -1;
    return result;
}

std::string own_folder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, static_cast<size_t>(n));
    return p.substr(0, p.find_last_of('/'));
}
