#include "support/silent_resolver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

void say(int fd, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

[[noreturn]] void skip(int fd, const std::string& why) {
    say(fd, "skip:" + why + ": " + std::strerror(errno));
    _exit(0);
}

// A UDP socket on 127.a.b.c:53 that reads nothing; its address.
std::string silent_server(int fd) {
    std::random_device rd;
    for (int tries = 0; tries < 20; ++tries) {
        const std::string address = "127." + std::to_string(1 + rd() % 250) + "." + std::to_string(1 + rd() % 250) +
                                    "." + std::to_string(1 + rd() % 250);
        int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(53);
        ::inet_pton(AF_INET, address.c_str(), &a.sin_addr);
        if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return address;  // kept open
        if (s >= 0) ::close(s);
    }
    skip(fd, "no loopback address for the name server");
}

void cover(int fd, const std::string& with, const char* file) {
    if (::mount(with.c_str(), file, nullptr, MS_BIND, nullptr) != 0) skip(fd, std::string("cannot cover ") + file);
}

}  // namespace

std::string with_silent_resolver(const std::function<std::string()>& body, std::string& skipped) {
    skipped.clear();
    char dir[] = "/tmp/pw-resolver-XXXXXX";
    if (!::mkdtemp(dir)) {
        skipped = "no temporary folder";
        return {};
    }
    int answer[2];
    if (::pipe(answer) != 0) {
        skipped = "no pipe";
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(answer[0]);
        const int out = answer[1];
        if (::unshare(CLONE_NEWNS) != 0) skip(out, "no mount namespace");
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) skip(out, "mounts not private");
        const std::string server = silent_server(out);
        const std::string resolv = std::string(dir) + "/resolv.conf", hosts = std::string(dir) + "/nsswitch.conf";
        std::ofstream(resolv) << "nameserver " << server << "\noptions timeout:30 attempts:5\n";
        std::ofstream(hosts) << "hosts: files dns\n";
        cover(out, resolv, "/etc/resolv.conf");
        cover(out, hosts, "/etc/nsswitch.conf");
        say(out, "ran:" + body());
        _exit(0);
    }
    ::close(answer[1]);
    std::string got;
    char block[4096];
    for (ssize_t n; (n = ::read(answer[0], block, sizeof block)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        got.append(block, static_cast<size_t>(n));
    }
    ::close(answer[0]);
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (got.rfind("ran:", 0) == 0) return got.substr(4);
    skipped = got.rfind("skip:", 0) == 0 ? got.substr(5) : "the child gave no answer";
    return {};
}
