#include "platform/name_lookup.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/port_reason.h"

namespace {

constexpr size_t ANSWER_LIMIT = 1 << 16;

// The answer through the pipe: the resolver's result and errno, then for
// each address its family, type, protocol, length and bytes, as ints of
// this machine (both ends are this program).
void put_int(std::string& out, int32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

bool take_int(const std::string& in, size_t& at, int32_t& v) {
    if (in.size() - at < sizeof v) return false;
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return true;
}

addrinfo stream_hints(int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags;
    return hints;
}

void add_addresses(const addrinfo* list, std::vector<host_address>& found) {
    for (const addrinfo* a = list; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        host_address h;
        h.family = a->ai_family;
        h.socktype = a->ai_socktype;
        h.protocol = a->ai_protocol;
        h.length = a->ai_addrlen;
        std::memcpy(&h.address, a->ai_addr, a->ai_addrlen);
        found.push_back(h);
    }
}

std::string resolver_reason(int code, int err) {
    return code == EAI_SYSTEM ? system_reason(err) : std::string("Unknown host: ") + gai_strerror(code);
}

[[noreturn]] void answer_in_child(int out, const std::string& host, const std::string& service) {
    // Nothing of the program's own runs here: no handler, no terminal.
    for (int sig = 1; sig < NSIG; ++sig) std::signal(sig, SIG_DFL);
    addrinfo hints = stream_hints(0);
    addrinfo* list = nullptr;
    const int code = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    std::string answer;
    put_int(answer, code);
    put_int(answer, errno);
    for (const addrinfo* a = code == 0 ? list : nullptr; a; a = a->ai_next) {
        if (a->ai_addrlen > sizeof(sockaddr_storage)) continue;
        put_int(answer, a->ai_family);
        put_int(answer, a->ai_socktype);
        put_int(answer, a->ai_protocol);
        put_int(answer, static_cast<int32_t>(a->ai_addrlen));
        answer.append(reinterpret_cast<const char*>(a->ai_addr), a->ai_addrlen);
    }
    for (size_t done = 0; done < answer.size();) {
        const ssize_t n = ::write(out, answer.data() + done, answer.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    _exit(0);
}

bool read_answer(const std::string& answer, std::vector<host_address>& found, std::string& reason) {
    size_t at = 0;
    int32_t code = 0, err = 0;
    if (!take_int(answer, at, code) || !take_int(answer, at, err)) {
        reason = system_reason(EIO);
        return false;
    }
    if (code != 0) {
        reason = resolver_reason(code, err);
        return false;
    }
    int32_t family, socktype, protocol, length;
    while (take_int(answer, at, family) && take_int(answer, at, socktype) && take_int(answer, at, protocol) &&
           take_int(answer, at, length)) {
        if (length < 0 || static_cast<size_t>(length) > sizeof(sockaddr_storage) ||
            answer.size() - at < static_cast<size_t>(length))
            break;
        host_address h;
        h.family = family;
        h.socktype = socktype;
        h.protocol = protocol;
        h.length = static_cast<socklen_t>(length);
        std::memcpy(&h.address, answer.data() + at, static_cast<size_t>(length));
        at += static_cast<size_t>(length);
        found.push_back(h);
    }
    if (found.empty()) reason = resolver_reason(EAI_NONAME, 0);
    return !found.empty();
}

}  // namespace

bool look_up_host(const std::string& host, int port, std::vector<host_address>& found, std::string& reason) {
    found.clear();
    const std::string service = std::to_string(port);
    addrinfo hints = stream_hints(AI_NUMERICHOST);
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) == 0) {
        add_addresses(list, found);
        freeaddrinfo(list);
        return !found.empty();
    }
    int pipe_ends[2];
    if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
        reason = system_reason(errno);
        return false;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_ends[0]);
        answer_in_child(pipe_ends[1], host, service);
    }
    ::close(pipe_ends[1]);
    if (child < 0) {
        reason = system_reason(errno);
        ::close(pipe_ends[0]);
        return false;
    }
    ::fcntl(pipe_ends[0], F_SETFL, O_NONBLOCK);
    std::string answer;
    int waited = 1;
    for (;;) {
        char block[4096];
        const ssize_t n = ::read(pipe_ends[0], block, sizeof block);
        if (n > 0 && answer.size() < ANSWER_LIMIT) answer.append(block, static_cast<size_t>(n));
        if (n > 0) continue;
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) break;
        short revents = 0;
        waited = wait_for_handle(pipe_ends[0], POLLIN, revents);
        if (waited <= 0) break;
    }
    ::close(pipe_ends[0]);
    // A resolver still asking is not waited for.
    if (waited <= 0) ::kill(child, SIGKILL);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    if (waited < 0) {
        reason = "Stopped";
        return false;
    }
    if (waited == 0) {
        reason = "No answer from the name server for " + host;
        return false;
    }
    return read_answer(answer, found, reason);
}
