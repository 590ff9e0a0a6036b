#include "platform/print_queue.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include "platform/files.h"

// The print service's client library is loaded when a queue is first used:
// linked in, its thirty libraries cost every start two milliseconds.
#define CUPS_FUNCTIONS(X)                                                                                   \
    X(cupsServer) X(ippPort) X(cupsEncryption) X(httpConnect2) X(httpSetTimeout) X(httpClose)              \
    X(cupsLastError) X(cupsLastErrorString) X(cupsGetNamedDest) X(cupsFreeDests) X(cupsCreateJob)          \
    X(cupsStartDocument) X(cupsCancelJob2) X(cupsWriteRequestData) X(cupsFinishDocument)

namespace {

struct cups_api {
#define CUPS_POINTER(f) decltype(&::f) f = nullptr;
    CUPS_FUNCTIONS(CUPS_POINTER)
#undef CUPS_POINTER
};

cups_api load_cups() {
    cups_api api;
    void* lib = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return api;
    bool complete = true;
#define CUPS_LOOKUP(f)                                                 \
    api.f = reinterpret_cast<decltype(api.f)>(dlsym(lib, #f));         \
    complete = complete && api.f;
    CUPS_FUNCTIONS(CUPS_LOOKUP)
#undef CUPS_LOOKUP
    if (!complete) {
        dlclose(lib);
        return cups_api{};
    }
    return api;
}

// The library's functions, or nullptr when it cannot be loaded.
const cups_api* cups() {
    static const cups_api api = load_cups();
    return api.cupsServer ? &api : nullptr;
}

}  // namespace

static const char QUEUE_PREFIX[] = "cups:";
constexpr size_t QUEUE_PREFIX_LEN = sizeof QUEUE_PREFIX - 1;
static const char JOB_TITLE[] = "PrintWarden";

bool is_queue_name(const std::string& name) { return name.compare(0, QUEUE_PREFIX_LEN, QUEUE_PREFIX) == 0; }

static http_t* connection(print_queue& q) { return static_cast<http_t*>(q.http); }

static const char STOPPED[] = "Stopped";
constexpr int STOP_CHECK_MS = 200;

// Asked a few times a second while the service keeps a request waiting:
// gives up once the write timeout has passed, or when the user stops.
static int keep_waiting(http_t*, void* data) {
    print_queue& q = *static_cast<print_queue*>(data);
    if (write_stop_asked()) {
        q.stopped = true;
        return 0;
    }
    q.waited_ms += STOP_CHECK_MS;
    return q.waited_ms < write_timeout_seconds() * 1000;
}

static bool connect_service(print_queue& q) {
    if (q.http) return true;
    if (!cups()) {
        q.reason = "Print service library missing (libcups2)";
        return false;
    }
    int msec = write_timeout_seconds() * 1000;
    const cups_api& api = *cups();
    http_t* http = api.httpConnect2(api.cupsServer(), api.ippPort(), nullptr, AF_UNSPEC, api.cupsEncryption(), 1,
                                    msec > 0 ? msec : 1000, nullptr);
    if (!http) {
        q.reason = "Print service not answering";
        return false;
    }
    api.httpSetTimeout(http, STOP_CHECK_MS / 1000.0, keep_waiting, &q);
    q.http = http;
    return true;
}

static std::string service_reason(const char* fallback) {
    ipp_status_t status = cups()->cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return "No such queue";
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL)
        return "Print service not answering";
    const char* text = cups()->cupsLastErrorString();
    return text && *text ? text : fallback;
}

print_queue::~print_queue() { queue_close(*this); }

bool queue_open(print_queue& q, const std::string& name) {
    queue_close(q);
    q.waited_ms = 0;
    if (!is_queue_name(name)) {
        q.reason = "Not a print queue: cups:QUEUE";
        return false;
    }
    if (!connect_service(q)) return false;
    std::string wanted = name.substr(QUEUE_PREFIX_LEN);
    cups_dest_t* dest = cups()->cupsGetNamedDest(connection(q), wanted.empty() ? nullptr : wanted.c_str(), nullptr);
    if (!dest) {
        if (wanted.empty())
            q.reason = cups()->cupsLastError() == IPP_STATUS_OK || cups()->cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND
                           ? "No default queue"
                           : service_reason("No default queue");
        else
            q.reason = service_reason("No such queue");
        queue_close(q);
        return false;
    }
    q.queue = dest->name;
    cups()->cupsFreeDests(1, dest);
    q.reason.clear();
    return true;
}

static bool start_job(print_queue& q) {
    if (!connect_service(q)) return false;
    q.job_id = cups()->cupsCreateJob(connection(q), q.queue.c_str(), JOB_TITLE, 0, nullptr);
    if (q.job_id == 0) {
        q.reason = service_reason("The queue refused the job");
        return false;
    }
    if (cups()->cupsStartDocument(connection(q), q.queue.c_str(), q.job_id, JOB_TITLE, CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        q.reason = service_reason("The queue refused the job");
        cups()->cupsCancelJob2(connection(q), q.queue.c_str(), q.job_id, 0);
        q.job_id = 0;
        return false;
    }
    return true;
}

long queue_write(print_queue& q, const void* bytes, size_t count) {
    q.stopped = false;
    q.waited_ms = 0;
    if (q.queue.empty()) {
        q.reason = "No queue";
        return 0;
    }
    if (count == 0) return 0;
    if (q.job_id == 0 && !start_job(q)) {
        if (q.stopped) q.reason = STOPPED;
        return 0;
    }
    if (cups()->cupsWriteRequestData(connection(q), static_cast<const char*>(bytes), count) != HTTP_STATUS_CONTINUE) {
        q.reason = q.stopped ? STOPPED : "Print service stopped taking data";
        // The job is lost with the connection; the next write starts anew.
        cups()->httpClose(connection(q));
        q.http = nullptr;
        q.job_id = 0;
        return 0;
    }
    return static_cast<long>(count);
}

bool queue_end_job(print_queue& q) {
    if (q.job_id == 0) return true;
    q.job_id = 0;
    q.waited_ms = 0;
    ipp_status_t status = cups()->cupsFinishDocument(connection(q), q.queue.c_str());
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        q.reason = service_reason("The queue refused the job");
        return false;
    }
    return true;
}

void queue_close(print_queue& q) {
    if (q.http) {
        queue_end_job(q);
        cups()->httpClose(connection(q));
        q.http = nullptr;
    }
    q.job_id = 0;
}
