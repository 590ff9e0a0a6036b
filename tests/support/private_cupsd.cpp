#include "support/private_cupsd.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "support/tcp_sink.h"

namespace fs = std::filesystem;

// One function of the client library, looked up at its first use.
template <class F>
static F cups_function(const char* name) {
    static void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<F>(dlsym(lib, name)) : nullptr;
}

void point_cups_client(const char* server) {
    static const auto set_server = cups_function<void (*)(const char*)>("cupsSetServer");
    if (set_server) set_server(server);
}

static bool command_ok(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

static std::string command_output(const std::string& command) {
    std::string out;
    if (FILE* f = popen((command + " 2>&1").c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, f)) out += buf;
        pclose(f);
    }
    return out;
}

private_cupsd::private_cupsd() {
    const char* cupsd = "/usr/sbin/cupsd";
    if (access(cupsd, X_OK) != 0) {
        unavailable = "cupsd is not installed (package cups)";
        return;
    }
    if (access("/usr/sbin/lpadmin", X_OK) != 0 && access("/usr/bin/lpadmin", X_OK) != 0) {
        unavailable = "lpadmin is not installed (package cups-client)";
        return;
    }
    const struct passwd* lp = getpwnam("lp");
    if (geteuid() != 0 || !lp) {
        unavailable = "a private cupsd needs root and the user lp";
        return;
    }
    char tmpl[] = "/tmp/pw-cupsd-XXXXXX";
    if (!mkdtemp(tmpl)) {
        unavailable = "no temporary folder";
        return;
    }
    dir = tmpl;
    port = refused_port();
    // cupsd runs as lp and writes in these.
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "ppd"}) {
        fs::create_directories(dir + "/" + sub);
        if (chown((dir + "/" + sub).c_str(), lp->pw_uid, lp->pw_gid) != 0) {
            unavailable = "cannot give the service's folders to lp";
            return;
        }
    }
    chmod(dir.c_str(), 0755);
    std::ofstream(dir + "/cupsd.conf") << "Listen 127.0.0.1:" << port << "\n"
                                       << "DefaultAuthType None\nWebInterface No\nBrowsing No\nLogLevel warn\n"
                                       << "<Location />\n  Allow all\n</Location>\n"
                                       << "<Location /admin>\n  Allow all\n</Location>\n"
                                       << "<Policy default>\n  <Limit All>\n    Allow all\n  </Limit>\n</Policy>\n";
    std::ofstream(dir + "/cups-files.conf") << "ServerRoot " << dir << "\nRequestRoot " << dir << "/spool\n"
                                            << "CacheDir " << dir << "/cache\nStateDir " << dir << "/state\n"
                                            << "TempDir " << dir << "/tmp\nErrorLog " << dir << "/log/error_log\n"
                                            << "AccessLog " << dir << "/log/access_log\nPageLog " << dir
                                            << "/log/page_log\nUser lp\nGroup lp\nSandboxing Relaxed\n";
    std::string conf = dir + "/cupsd.conf", files = dir + "/cups-files.conf";
    if (!command_ok(std::string(cupsd) + " -t -c " + conf + " -s " + files)) {
        unavailable = "cupsd refused the test configuration";
        return;
    }
    pid = fork();
    if (pid == 0) {
        setpgid(0, 0);
        // It ends with the test, should the test die, and holds none of
        // the test's output open (ctest waits for that to close).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = open("/dev/null", O_RDWR);
        for (int fd : {0, 1, 2}) dup2(null, fd);
        execl(cupsd, cupsd, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string server = "127.0.0.1:" + std::to_string(port);
    setenv("CUPS_SERVER", server.c_str(), 1);
    point_cups_client(server.c_str());
    // Ready when the scheduler answers; it takes well under a second.
    for (int i = 0; i < 200; ++i) {
        if (command_output("lpstat -r").find("scheduler is running") != std::string::npos) return;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    unavailable = "cupsd did not start: " + command_output("cat " + dir + "/log/error_log");
}

void private_cupsd::pause(bool paused) {
    if (pid > 0) kill(pid, paused ? SIGSTOP : SIGCONT);
}

private_cupsd::~private_cupsd() {
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status;
        waitpid(pid, &status, 0);
    }
    if (!dir.empty()) {
        unsetenv("CUPS_SERVER");
        point_cups_client(nullptr);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

bool private_cupsd::add_raw_queue(const std::string& name, const std::string& device_uri, bool make_default) {
    if (!command_ok("lpadmin -p " + name + " -E -v " + device_uri)) return false;
    return !make_default || command_ok("lpadmin -d " + name);
}

bool private_cupsd::tool(const std::string& command) { return command_ok(command); }

// The queue's jobs of one kind (CUPS_WHICHJOBS_...), handed to `look`;
// false when the library is missing.
template <class Look>
static bool with_jobs(const std::string& queue, int which, Look look) {
    static const auto get_jobs = cups_function<int (*)(http_t*, cups_job_t**, const char*, int, int)>("cupsGetJobs2");
    static const auto free_jobs = cups_function<void (*)(int, cups_job_t*)>("cupsFreeJobs");
    if (!get_jobs || !free_jobs) return false;
    cups_job_t* jobs = nullptr;
    const int n = get_jobs(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, which);
    look(jobs, n);
    free_jobs(n, jobs);
    return true;
}

int private_cupsd::active_jobs(const std::string& queue) {
    int count = -1;
    with_jobs(queue, CUPS_WHICHJOBS_ACTIVE, [&](const cups_job_t*, int n) { count = n; });
    return count;
}

std::string private_cupsd::newest_job_title(const std::string& queue) {
    std::string title;
    with_jobs(queue, CUPS_WHICHJOBS_ALL, [&](const cups_job_t* jobs, int n) {
        int newest = 0;
        for (int i = 0; i < n; ++i)
            if (jobs[i].id > newest) {
                newest = jobs[i].id;
                title = jobs[i].title ? jobs[i].title : "";
            }
    });
    return title;
}
