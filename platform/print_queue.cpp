#include "platform/print_queue.h"

#include <cerrno>
#include <cups/cups.h>
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/files.h"
#include "platform/lpoptions.h"
#include "platform/net_port.h"
#include "platform/port_kinds.h"
#include "platform/port_reason.h"

// The print service's client library is loaded when a queue is first used:
// linked in, its thirty libraries cost every start two milliseconds.
// clang-format off
#define CUPS_FUNCTIONS(X)                                                                                   \
    X(cupsServer) X(ippPort) X(cupsEncryption) X(httpConnect2) X(httpSetTimeout) X(httpClose)              \
    X(cupsLastError) X(cupsLastErrorString) X(cupsGetDefault2) X(cupsUser) X(httpAssembleURIf)             \
    X(ippNewRequest) X(ippAddString) X(ippFindAttribute) X(ippGetString) X(ippGetInteger) X(ippDelete)     \
    X(cupsDoRequest) X(cupsStartDocument) X(cupsCancelJob2) X(cupsWriteRequestData) X(cupsFinishDocument)   \
    X(ippAddStrings) X(ippFirstAttribute) X(ippNextAttribute) X(ippGetName) X(ippGetGroupTag) X(ippGetBoolean) \
    X(ippAddInteger)
// clang-format on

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
#define CUPS_LOOKUP(f)                                         \
    api.f = reinterpret_cast<decltype(api.f)>(dlsym(lib, #f)); \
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

static constexpr const char* QUEUE_PREFIX = port_prefix(port_kind::queue);
constexpr size_t QUEUE_PREFIX_LEN = std::char_traits<char>::length(QUEUE_PREFIX);
static const char JOB_TITLE[] = "PrintWarden";

bool is_queue_name(const std::string& name) { return name.compare(0, QUEUE_PREFIX_LEN, QUEUE_PREFIX) == 0; }

static http_t* connection(print_queue& q) { return static_cast<http_t*>(q.http); }

static const char STOPPED[] = "Stopped";
static const char NOT_ANSWERING[] = "Print service not answering";
static const char NOT_RUNNING[] = "Print service not running";
constexpr int STOP_CHECK_MS = QUEUE_LOOK_MS;
// A job given up is cancelled without a second wait as long as the first.
constexpr int CANCEL_WAIT_MS = 600;

// Asked a few times a second while the service keeps a request waiting:
// gives up once the write timeout has passed, or when the user stops.
static int keep_waiting(http_t*, void* data) {
    print_queue& q = *static_cast<print_queue*>(data);
    if (write_stop_asked()) {
        q.stopped = true;
        return 0;
    }
    q.waited_ms += STOP_CHECK_MS;
    q.kept_waiting_ms += STOP_CHECK_MS;
    const int rule_ms = write_timeout_seconds() * 1000;
    q.timed_out = q.waited_ms >= (q.wait_limit_ms > 0 && q.wait_limit_ms < rule_ms ? q.wait_limit_ms : rule_ms);
    return !q.timed_out;
}

// False when nothing listens at the service's local socket.
static bool local_socket_listens(const char* path) {
    struct sockaddr_un a {};
    a.sun_family = AF_UNIX;
    if (std::strlen(path) >= sizeof a.sun_path) return true;  // the library's to tell
    std::strcpy(a.sun_path, path);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return true;
    const bool refused =
        ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;
}

// The library's own connect can be neither stopped nor told apart from a
// service that is down; a service on a host is first reached as a network
// printer is.
static bool service_reachable(print_queue& q, const char* server, int port) {
    if (server && *server == '/') {
        if (local_socket_listens(server)) return true;  // it answers at once
        q.reason = NOT_RUNNING;
        return false;
    }
    if (!server) return true;
    std::string host = server;
    if (host.find(':') != std::string::npos && host[0] != '[') host = "[" + host + "]";
    net_port probe;
    if (net_open(probe, port_prefix(port_kind::network) + host + ":" + std::to_string(port))) return true;
    q.stopped = probe.reason == STOPPED;
    q.reason = q.stopped ? STOPPED : probe.reason == system_reason(ECONNREFUSED) ? NOT_RUNNING : NOT_ANSWERING;
    return false;
}

static bool cancel_given_up_jobs(print_queue& q);

static bool connect_service(print_queue& q) {
    if (q.http) return true;
    if (!cups()) {
        q.reason = "Print service library missing: install " PRINTWARDEN_CUPS_PACKAGE;
        return false;
    }
    int msec = write_timeout_seconds() * 1000;
    const cups_api& api = *cups();
    if (!service_reachable(q, api.cupsServer(), api.ippPort())) return false;
    http_t* http = api.httpConnect2(api.cupsServer(), api.ippPort(), nullptr, AF_UNSPEC, api.cupsEncryption(), 1,
                                    msec > 0 ? msec : 1000, nullptr);
    if (!http) {
        q.reason = NOT_ANSWERING;
        return false;
    }
    api.httpSetTimeout(http, STOP_CHECK_MS / 1000.0, keep_waiting, &q);
    q.http = http;
    if (!q.to_cancel.empty() && !cancel_given_up_jobs(q)) {
        q.reason = q.stopped ? STOPPED : NOT_ANSWERING;
        api.httpClose(http);
        q.http = nullptr;
        return false;
    }
    return true;
}

static void cancel_job(print_queue& q, int job_id);

// Closes the connection, which a request given up leaves in the middle of
// it; the next request connects afresh. A job begun is cancelled, so that
// nothing of it prints later.
static void drop_connection(print_queue& q) {
    if (q.http) cups()->httpClose(connection(q));
    q.http = nullptr;
    const int job = q.job_id;
    q.job_id = 0;
    if (job == 0) return;
    q.job_dropped = true;
    // What the give-up was is kept.
    const std::string reason = q.reason;
    const bool stopped = q.stopped, timed_out = q.timed_out;
    cancel_job(q, job);
    q.reason = reason;
    q.stopped = stopped;
    q.timed_out = timed_out;
}

// A request that the service did not answer in time or that the user cut.
static bool given_up(print_queue& q) {
    if (!q.stopped && !q.timed_out) return false;
    q.reason = q.stopped ? STOPPED : NOT_ANSWERING;
    drop_connection(q);
    return true;
}

static std::string service_reason(const char* fallback) {
    ipp_status_t status = cups()->cupsLastError();
    if (status == IPP_STATUS_ERROR_NOT_FOUND) return "No such queue";
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL) return NOT_ANSWERING;
    const char* text = cups()->cupsLastErrorString();
    return text && *text ? text : fallback;
}

print_queue::~print_queue() { queue_close(*this); }

static void begin_request(print_queue& q) {
    q.stopped = false;
    q.timed_out = false;
    q.waited_ms = 0;
}

// A job's title as the service takes a name: UTF-8 (a byte that is not
// becomes "?", as does a control character), at most 255 bytes.
static std::string job_name(const std::string& title) {
    constexpr size_t NAME_MAX_BYTES = 255;
    std::string name;
    for (size_t i = 0; i < title.size();) {
        const unsigned char c = static_cast<unsigned char>(title[i]);
        size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        bool valid = len > 0 && i + len <= title.size() && !(len == 2 && c < 0xC2);
        for (size_t k = 1; valid && k < len; ++k) valid = (static_cast<unsigned char>(title[i + k]) & 0xC0) == 0x80;
        if (!valid) len = 1;
        std::string part = valid && (len > 1 || (c >= 0x20 && c != 0x7F)) ? title.substr(i, len) : "?";
        if (name.size() + part.size() > NAME_MAX_BYTES) break;
        name += part;
        i += len;
    }
    return name;
}

// An IPP request on the connection, answered or not; the library's own
// look-ups of a destination are not used, as they retry on connections
// of their own that no timeout bounds.
static ipp_t* ask_service(print_queue& q, ipp_op_t op, const std::string& queue, const char* resource,
                          const std::string& title = {}) {
    const cups_api& api = *cups();
    ipp_t* request = api.ippNewRequest(op);
    if (!title.empty())
        api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job_name(title).c_str());
    if (!queue.empty()) {
        char uri[HTTP_MAX_URI];
        api.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", api.ippPort(),
                             "/printers/%s", queue.c_str());
        api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    }
    api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, api.cupsUser());
    return api.cupsDoRequest(connection(q), request, resource);
}

static std::string printer_name(ipp_t* response) {
    ipp_attribute_t* name = response ? cups()->ippFindAttribute(response, "printer-name", IPP_TAG_NAME) : nullptr;
    const char* text = name ? cups()->ippGetString(name, 0, nullptr) : nullptr;
    return text ? text : "";
}

bool queue_open(print_queue& q, const std::string& name) {
    queue_close(q);
    begin_request(q);
    if (!is_queue_name(name)) {
        q.reason = "Not a print queue: cups:QUEUE";
        return false;
    }
    if (!connect_service(q)) return false;
    std::string wanted = name.substr(QUEUE_PREFIX_LEN);
    if (wanted.empty()) wanted = chosen_default_queue();
    if (wanted.empty()) {
        const char* found = cups()->cupsGetDefault2(connection(q));
        if (given_up(q)) return false;
        if (!found) {
            ipp_status_t status = cups()->cupsLastError();
            q.reason = status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND
                           ? "No default queue"
                           : service_reason("No default queue");
            queue_close(q);
            return false;
        }
        wanted = found;
    }
    ipp_t* answer = ask_service(q, IPP_OP_GET_PRINTER_ATTRIBUTES, wanted, "/");
    q.queue = printer_name(answer);
    cups()->ippDelete(answer);
    if (given_up(q)) return false;
    if (q.queue.empty()) {
        q.reason = service_reason("No such queue");
        queue_close(q);
        return false;
    }
    q.reason.clear();
    return true;
}

bool queue_open_later(print_queue& q, const std::string& name) {
    queue_close(q);
    q.queue.clear();
    q.wanted.clear();
    if (!is_queue_name(name)) {
        q.reason = "Not a print queue: cups:QUEUE";
        return false;
    }
    q.wanted = name;
    return true;
}

static bool start_job(print_queue& q) {
    if (!connect_service(q)) return false;
    const cups_api& api = *cups();
    const std::string title = q.title.empty() ? JOB_TITLE : q.title;
    ipp_t* answer = ask_service(q, IPP_OP_CREATE_JOB, q.queue, ("/printers/" + q.queue).c_str(), title);
    ipp_attribute_t* id = answer ? api.ippFindAttribute(answer, "job-id", IPP_TAG_INTEGER) : nullptr;
    q.job_id = id ? api.ippGetInteger(id, 0) : 0;
    api.ippDelete(answer);
    if (given_up(q)) return false;
    if (q.job_id == 0) {
        q.reason = service_reason("The queue refused the job");
        return false;
    }
    http_status_t started =
        api.cupsStartDocument(connection(q), q.queue.c_str(), q.job_id, job_name(title).c_str(), CUPS_FORMAT_RAW, 1);
    if (started == HTTP_STATUS_CONTINUE) return true;
    // A job the service never hears of again is given up by the service.
    if (given_up(q)) return false;
    q.reason = service_reason("The queue refused the job");
    api.cupsCancelJob2(connection(q), q.queue.c_str(), q.job_id, 0);
    q.job_id = 0;
    return false;
}

long queue_write(print_queue& q, const void* bytes, size_t count) {
    begin_request(q);
    q.kept_waiting_ms = 0;
    if (count == 0) return 0;
    if (q.queue.empty() && !q.wanted.empty() && !queue_open(q, q.wanted)) return 0;
    if (q.queue.empty()) {
        q.reason = "No queue";
        return 0;
    }
    if (q.job_id == 0 && !start_job(q)) return 0;
    if (cups()->cupsWriteRequestData(connection(q), static_cast<const char*>(bytes), count) != HTTP_STATUS_CONTINUE) {
        // The job is lost with the connection: it is cancelled, and the
        // next write starts anew.
        if (!given_up(q)) {
            q.reason = "Print service stopped taking data";
            drop_connection(q);
        }
        return 0;
    }
    return static_cast<long>(count);
}

// Why the job just ended will not print soon, or "".
static std::string job_note(print_queue& q, int job_id) {
    const cups_api& api = *cups();
    ipp_t* request = api.ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    api.httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", api.ippPort(),
                         "/printers/%s", q.queue.c_str());
    api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    api.ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job_id);
    api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, api.cupsUser());
    ipp_t* job = api.cupsDoRequest(connection(q), request, "/jobs/");
    ipp_attribute_t* state = job ? api.ippFindAttribute(job, "job-state", IPP_TAG_ENUM) : nullptr;
    const int job_state = state ? api.ippGetInteger(state, 0) : 0;
    api.ippDelete(job);
    if (given_up(q) || job_state == 0) return "";
    const std::string id = std::to_string(job_id);
    if (job_state == IPP_JSTATE_HELD) return "queue " + q.queue + " holds job " + id + " until it is released";
    if (job_state != IPP_JSTATE_PENDING) return "";
    ipp_t* printer = ask_service(q, IPP_OP_GET_PRINTER_ATTRIBUTES, q.queue, "/");
    ipp_attribute_t* pstate = printer ? api.ippFindAttribute(printer, "printer-state", IPP_TAG_ENUM) : nullptr;
    const bool stopped = pstate && api.ippGetInteger(pstate, 0) == IPP_PSTATE_STOPPED;
    api.ippDelete(printer);
    if (given_up(q) || !stopped) return "";
    return "queue " + q.queue + " is stopped: job " + id + " waits";
}

bool queue_end_job(print_queue& q) {
    q.note.clear();
    if (q.job_id == 0) return true;
    q.kept_waiting_ms = 0;
    begin_request(q);
    ipp_status_t status = cups()->cupsFinishDocument(connection(q), q.queue.c_str());
    if (given_up(q)) return false;
    const int job = q.job_id;
    q.job_id = 0;
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        q.reason = service_reason("The queue refused the job");
        return false;
    }
    begin_request(q);
    q.note = job_note(q, job);
    q.stopped = q.timed_out = false;  // the job went; only its state was not told
    return true;
}

void queue_abandon(print_queue& q) {
    if (q.job_id != 0) drop_connection(q);
}

// Bounds the requests of a cancel to CANCEL_WAIT_MS, its connect included.
struct cancel_bound {
    print_queue& q;
    int rule = write_timeout_seconds();
    explicit cancel_bound(print_queue& queue) : q(queue) {
        q.wait_limit_ms = CANCEL_WAIT_MS;
        set_write_timeout_seconds(1);
    }
    ~cancel_bound() {
        q.wait_limit_ms = 0;
        set_write_timeout_seconds(rule);
    }
    cancel_bound(const cancel_bound&) = delete;
    cancel_bound& operator=(const cancel_bound&) = delete;
};

// A job that the service does not answer about now is cancelled at the
// next request it answers. One given up because the service did not
// answer is not asked about again now: that would wait as long once more.
static void cancel_job(print_queue& q, int job_id) {
    if (q.timed_out) {
        q.to_cancel.push_back(job_id);
        return;
    }
    // Asked even after the user stopped: stopping is what it is for.
    write_stop_scope unstoppable(nullptr);
    cancel_bound bounded(q);
    begin_request(q);
    if (connect_service(q)) {
        cups()->cupsCancelJob2(connection(q), q.queue.c_str(), job_id, 0);
        if (!q.timed_out && !q.stopped) return;
        cups()->httpClose(connection(q));
        q.http = nullptr;
    }
    q.to_cancel.push_back(job_id);
}

static bool cancel_given_up_jobs(print_queue& q) {
    while (!q.to_cancel.empty()) {
        cups()->cupsCancelJob2(connection(q), q.queue.c_str(), q.to_cancel.back(), 0);
        if (q.timed_out || q.stopped) return false;
        q.to_cancel.pop_back();
    }
    // The request that connected has its own time.
    q.waited_ms = 0;
    return true;
}

void queue_close(print_queue& q) {
    if (q.http) {
        queue_end_job(q);
        if (q.http) cups()->httpClose(connection(q));
        q.http = nullptr;
    }
    q.job_id = 0;
    // The last chance to cancel what was given up.
    if (!q.to_cancel.empty() && cups()) {
        write_stop_scope unstoppable(nullptr);
        cancel_bound bounded(q);
        begin_request(q);
        if (connect_service(q)) cups()->httpClose(connection(q));
        q.http = nullptr;
        q.to_cancel.clear();
    }
}

namespace {

std::string state_words(int state, bool accepting) {
    std::string words = state == IPP_PSTATE_PROCESSING ? "printing" : state == IPP_PSTATE_STOPPED ? "stopped" : "idle";
    return accepting ? words : words + ", not accepting jobs";
}

// The printer groups of a CUPS-Get-Printers answer.
void read_listing(ipp_t* answer, std::vector<queue_listing>& queues) {
    const cups_api& api = *cups();
    std::string name;
    int state = IPP_PSTATE_IDLE;
    bool accepting = true;
    auto flush = [&] {
        if (!name.empty()) queues.push_back({name, state_words(state, accepting)});
        name.clear();
        state = IPP_PSTATE_IDLE;
        accepting = true;
    };
    for (ipp_attribute_t* a = api.ippFirstAttribute(answer); a; a = api.ippNextAttribute(answer)) {
        const char* attribute = api.ippGetName(a);
        if (!attribute || api.ippGetGroupTag(a) != IPP_TAG_PRINTER) {
            flush();
            continue;
        }
        const std::string n = attribute;
        if (n == "printer-name") {
            const char* text = api.ippGetString(a, 0, nullptr);
            name = text ? text : "";
        } else if (n == "printer-state") {
            state = api.ippGetInteger(a, 0);
        } else if (n == "printer-is-accepting-jobs") {
            accepting = api.ippGetBoolean(a, 0) != 0;
        }
    }
    flush();
}

}  // namespace

bool list_print_queues(std::vector<queue_listing>& queues, std::string& default_queue, std::string& reason) {
    queues.clear();
    default_queue.clear();
    print_queue q;
    begin_request(q);
    if (!connect_service(q)) {
        reason = q.reason;
        return false;
    }
    const cups_api& api = *cups();
    ipp_t* request = api.ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    static const char* const wanted[] = {"printer-name", "printer-state", "printer-is-accepting-jobs"};
    api.ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    api.ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, api.cupsUser());
    ipp_t* answer = api.cupsDoRequest(connection(q), request, "/");
    const bool answered = answer != nullptr;
    if (answered) read_listing(answer, queues);
    api.ippDelete(answer);
    // No queue at all is an answer too.
    if (given_up(q) || (!answered && api.cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)) {
        reason = q.reason.empty() ? service_reason(NOT_ANSWERING) : q.reason;
        return false;
    }
    default_queue = chosen_default_queue();
    if (default_queue.empty()) {
        begin_request(q);
        const char* found = api.cupsGetDefault2(connection(q));
        if (given_up(q)) {
            reason = q.reason;
            return false;
        }
        default_queue = found ? found : "";
    }
    return true;
}

bool service_default_queue(std::string& name, std::string& reason) {
    name = chosen_default_queue();
    if (!name.empty()) return true;
    print_queue q;
    begin_request(q);
    if (!connect_service(q)) {
        reason = q.reason;
        return false;
    }
    const char* found = cups()->cupsGetDefault2(connection(q));
    if (given_up(q)) {
        reason = q.reason;
        return false;
    }
    name = found ? found : "";
    return true;
}
