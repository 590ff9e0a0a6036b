#include "bench/support/run_process.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/ptrace.h>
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

int rss_scopes = 0;

int reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return status;
}

// The peak resident set of a live process, from /proc.
long vm_hwm_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long kb = 0;
    while (status >> key)
        if (key == "VmHWM:" && status >> kb) return kb;
    return 0;
}

// Follows a process that asked to be traced from its exec to its end; at
// its exit (memory still in place) reads its peak. Signals it gets on the
// way are passed on.
int reap_traced(pid_t pid, long& peak_rss_kb) {
    int status = reap(pid);  // stopped at the exec
    if (status < 0 || !WIFSTOPPED(status)) return status;
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, pid, nullptr, nullptr);
    for (;;) {
        status = reap(pid);
        if (status < 0 || !WIFSTOPPED(status)) return status;
        long deliver = 0;
        if (status >> 8 == (SIGTRAP | PTRACE_EVENT_EXIT << 8)) peak_rss_kb = vm_hwm_kb(pid);
        else if (WSTOPSIG(status) != SIGTRAP) deliver = WSTOPSIG(status);
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(deliver));
    }
}

// fork, the input and output in place, traced, exec: for the runs that
// measure.
pid_t start_traced(char* const* args, const process_output& out, int in_fd = -1) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int fd = out.fd >= 0 ? out.fd
                         : open(out.path.empty() ? "/dev/null" : out.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || (in_fd >= 0 && dup2(in_fd, 0) < 0)) _exit(127);
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(127);
    execvp(args[0], args);
    _exit(127);
}

}  // namespace

extern char** environ;

namespace {

// posix_spawn with standard input from `in_fd` (when not -1) and the
// output in place. 0 or the error number.
int spawn(pid_t& pid, char* const* args, const process_output& out, int in_fd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (in_fd >= 0) posix_spawn_file_actions_adddup2(&actions, in_fd, 0);
    if (out.fd >= 0) posix_spawn_file_actions_adddup2(&actions, out.fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, out.path.empty() ? "/dev/null" : out.path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

std::string ended_badly(const std::string& name, int status) {
    return name + " ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
}

bool ended_well(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace

peak_rss_scope::peak_rss_scope() { ++rss_scopes; }
peak_rss_scope::~peak_rss_scope() { --rss_scopes; }

process_run run_timed(const std::vector<std::string>& argv, const process_output& out) {
    process_run result;
    std::vector<char*> args = c_args(argv);
    auto start = clock_type::now();
    pid_t pid;
    int status;
    if (rss_scopes > 0) {
        pid = start_traced(args.data(), out);
        if (pid < 0) {
            result.error = argv[0] + ": cannot fork";
            return result;
        }
        status = reap_traced(pid, result.peak_rss_kb);
    } else {
        if (int rc = spawn(pid, args.data(), out); rc != 0) {
            result.error = argv[0] + ": " + std::strerror(rc);
            return result;
        }
        status = reap(pid);
    }
    double s = seconds_since(start);
    if (ended_well(status)) result.seconds = s;
    else result.error = ended_badly(argv[0], status);
    return result;
}

process_run run_piped(const std::vector<std::string>& from, const std::vector<std::string>& to,
                      const process_output& out) {
    process_run result;
    std::vector<char*> from_args = c_args(from), to_args = c_args(to);
    auto start = clock_type::now();
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        result.error = "no pipe";
        return result;
    }
    pid_t writer = -1, reader = -1;
    int rc = spawn(writer, from_args.data(), {"", ends[1]});
    if (rc == 0 && rss_scopes > 0) {
        reader = start_traced(to_args.data(), out, ends[0]);
        if (reader < 0) rc = EAGAIN;
    } else if (rc == 0) {
        rc = spawn(reader, to_args.data(), out, ends[0]);
    }
    // Only the two processes hold the pipe now, so that the reader sees
    // its end when the writer ends.
    close(ends[0]);
    close(ends[1]);
    // The reader first: a traced one waits at its exec for reap_traced,
    // and the writer for it.
    int to_status = -1;
    if (reader > 0) to_status = rss_scopes > 0 ? reap_traced(reader, result.peak_rss_kb) : reap(reader);
    int from_status = writer > 0 ? reap(writer) : -1;
    double s = seconds_since(start);
    if (rc != 0) result.error = from[0] + " | " + to[0] + ": " + std::strerror(rc);
    else if (!ended_well(from_status)) result.error = ended_badly(from[0], from_status);
    else if (!ended_well(to_status)) result.error = ended_badly(to[0], to_status);
    else result.seconds = s;
    return result;
}

pty_run run_in_pty(const std::vector<std::string>& argv, const std::string& dir, const std::string& marker,
                   const std::string& term) {
    pty_run result;
    struct winsize size {};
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
    if (seen && rss_scopes > 0) result.peak_rss_kb = vm_hwm_kb(pid);
    if (seen) kill(pid, SIGKILL);
    int status = reap(pid);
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
