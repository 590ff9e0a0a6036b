#include "platform/child_runs.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/platform.h"
#include "platform/port_reason.h"
#include "platform/stop_signals.h"

namespace {

void write_all(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        text.remove_prefix(static_cast<size_t>(n));
    }
}

// The platform of a child: the parent's, but its output goes into the
// pipes and its end ends the child.
struct child_io : platform_io {
    platform_io& parent;
    int out, err;
    child_io(platform_io& p, int o, int e) : parent(p), out(o), err(e) {}
    int read_key() override { return parent.read_key(); }
    int read_text_key() override { return parent.read_text_key(); }
    void discard_typeahead() override { parent.discard_typeahead(); }
    void present() override { parent.present(); }
    bool stop_requested() override { return parent.stop_requested(); }
    void check_interrupt() override { parent.check_interrupt(); }
    void sleep_seconds(int seconds) override { parent.sleep_seconds(seconds); }
    bool pause_seconds(int seconds) override { return parent.pause_seconds(seconds); }
    uint64_t clock_ms() override { return parent.clock_ms(); }
    void bell() override {}
    uint64_t free_memory() override { return parent.free_memory(); }
    bool has_colour() override { return parent.has_colour(); }
    void write_stdout(std::string_view text) override { write_all(out, text); }
    void write_stderr(std::string_view text) override { write_all(err, text); }
    [[noreturn]] void end_process(int status) override {
        std::fflush(nullptr);
        ::_exit(status);
    }
};

[[noreturn]] void run_child(int i, const std::function<void(int)>& body, int out, int err) {
    // Whatever writes to the standard streams reaches the parent as well.
    ::dup2(out, STDOUT_FILENO);
    ::dup2(err, STDERR_FILENO);
    child_io io(platform(), STDOUT_FILENO, STDERR_FILENO);
    set_platform(&io);
    try {
        body(i);
    } catch (...) {
        io.end_process(1);
    }
    io.end_process(0);
}

struct running {
    pid_t pid = -1;
    int out = -1, err = -1;
};

}  // namespace

std::vector<child_result> run_in_children(int count, const std::function<void(int)>& body) {
    std::vector<child_result> results(static_cast<size_t>(count));
    std::vector<running> children(static_cast<size_t>(count));
    std::fflush(nullptr);
    for (int i = 0; i < count; ++i) {
        int out[2], err[2];
        if (::pipe2(out, O_CLOEXEC) != 0) {
            results[static_cast<size_t>(i)] = {1, "", "printwarden: cannot start: " + system_reason(errno) + "\n"};
            continue;
        }
        if (::pipe2(err, O_CLOEXEC) != 0) {
            results[static_cast<size_t>(i)] = {1, "", "printwarden: cannot start: " + system_reason(errno) + "\n"};
            ::close(out[0]);
            ::close(out[1]);
            continue;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            // The other children's pipes are not this one's.
            for (const running& c : children) {
                if (c.out >= 0) ::close(c.out);
                if (c.err >= 0) ::close(c.err);
            }
            ::close(out[0]);
            ::close(err[0]);
            run_child(i, body, out[1], err[1]);
        }
        ::close(out[1]);
        ::close(err[1]);
        if (pid < 0) {
            results[static_cast<size_t>(i)] = {1, "", "printwarden: cannot start: " + system_reason(errno) + "\n"};
            ::close(out[0]);
            ::close(err[0]);
            continue;
        }
        children[static_cast<size_t>(i)] = {pid, out[0], err[0]};
    }
    // Every pipe is read until it ends, so that no child waits on a full one.
    // A stop signal this process takes is each child's too.
    bool signal_passed_on = false;
    for (;;) {
        if (stop_signal() && !signal_passed_on) {
            for (const running& c : children)
                if (c.pid > 0) ::kill(c.pid, stop_signal());
            signal_passed_on = true;
        }
        std::vector<pollfd> fds;
        std::vector<std::string*> into;
        std::vector<int*> which;
        for (size_t i = 0; i < children.size(); ++i) {
            for (int* fd : {&children[i].out, &children[i].err}) {
                if (*fd < 0) continue;
                fds.push_back({*fd, POLLIN, 0});
                into.push_back(fd == &children[i].out ? &results[i].out : &results[i].err);
                which.push_back(fd);
            }
        }
        if (fds.empty()) break;
        if (::poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) continue;
            for (int* fd : which) {
                ::close(*fd);
                *fd = -1;
            }
            break;
        }
        for (size_t k = 0; k < fds.size(); ++k) {
            if (!fds[k].revents) continue;
            char buf[65536];
            const ssize_t n = ::read(fds[k].fd, buf, sizeof buf);
            if (n > 0) {
                into[k]->append(buf, static_cast<size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(*which[k]);
                *which[k] = -1;
            }
        }
    }
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].pid < 0) continue;
        int status = 0;
        while (::waitpid(children[i].pid, &status, 0) < 0 && errno == EINTR) {
        }
        results[i].status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return results;
}
