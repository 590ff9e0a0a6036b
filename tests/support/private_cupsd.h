// A throw-away print service for tests: cupsd in a temporary folder,
// listening on 127.0.0.1 only, with raw queues the test adds. The client
// library of this process and the tools it starts are pointed at it.
#pragma once
#include <string>
#include <sys/types.h>

struct private_cupsd {
    // Why it could not start; empty when it runs.
    std::string unavailable;
    int port = 0;
    private_cupsd();
    ~private_cupsd();
    private_cupsd(const private_cupsd&) = delete;
    private_cupsd& operator=(const private_cupsd&) = delete;

    // A raw queue (bytes pass unchanged) to `device_uri`; false on failure.
    bool add_raw_queue(const std::string& name, const std::string& device_uri, bool make_default = false);
    // Stops the service where it is (it answers nothing) or lets it go on.
    void pause(bool paused);
    // Runs one of the service's tools on it ("cupsdisable laser"); false
    // when it failed.
    bool tool(const std::string& command);
    // The jobs of `queue` not yet done (pending, held, processing).
    int active_jobs(const std::string& queue);
    // The title of the newest job of `queue`, done or not.
    std::string newest_job_title(const std::string& queue);

private:
    std::string dir;
    pid_t pid = -1;
};

// Points the client library of this process at `server` ("127.0.0.1:631",
// a socket's path), or back at its default (nullptr). The library is loaded
// on first use, as the program loads it, so that tests without a print
// service start without it.
void point_cups_client(const char* server);
