// A queue of the system's print service, named "cups:QUEUE" ("cups:" alone
// is the default destination: the user's, platform/lpoptions.h, else the
// service's). Bytes go out as raw jobs: what is written
// between two job ends is one job, passed to the printer unchanged.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

bool is_queue_name(const std::string& name);

// A request the service keeps waiting is looked at this often.
constexpr int QUEUE_LOOK_MS = 200;

struct print_queue {
    std::string queue;           // the destination's name
    std::string wanted;          // the name to look up at the first write, if any
    std::string title;           // the next job's title; empty: "PrintWarden"
    void* http = nullptr;        // the connection to the print service
    int job_id = 0;              // the job being written, 0 when none
    bool job_dropped = false;    // a job begun was given up and cancelled: it prints nothing
    std::string reason;          // why the last open or write failed
    bool stopped = false;        // the last write was cut by the stop check (files.h)
    bool timed_out = false;      // the service did not answer within the write timeout
    std::string note;            // why the job last ended will not print soon, or ""
    std::vector<int> to_cancel;  // jobs given up while the service did not answer
    int waited_ms = 0;           // how long the service has kept this request waiting
    int wait_limit_ms = 0;       // how long it may, when less than the write timeout (0: that)
    int kept_waiting_ms = 0;     // how long the service kept the last write or job end waiting, give-up and all
    print_queue() = default;
    print_queue(const print_queue&) = delete;
    print_queue& operator=(const print_queue&) = delete;
    ~print_queue();
};

// Reaches the print service and checks that the queue exists; false with
// `reason` set otherwise ("Print service not running" when nothing takes
// the connection, "Print service not answering" when it is not answered).
// A job the program gives up (the service did not answer, the user
// stopped, its data was refused) is cancelled: at once when the service
// answers within a second, else at its next request that the service
// answers (at the latest as the queue is closed), so that the give-up
// itself waits no longer than the write timeout, once.
bool queue_open(print_queue& q, const std::string& name);
// As queue_open, but the service is first asked at the first write, and
// again at each write until it answers.
bool queue_open_later(print_queue& q, const std::string& name);
// Bytes taken; a job is started by the first write after a job end.
long queue_write(print_queue& q, const void* bytes, size_t count);
// Ends the job being written, if any; false when the service refused it.
// Then asks the job's state: a job held, or waiting in a stopped queue,
// leaves `note` telling so.
bool queue_end_job(print_queue& q);
// The job being written is cancelled, so that nothing of it prints.
void queue_abandon(print_queue& q);
// Ends the job and the connection.
void queue_close(print_queue& q);

// A queue of the service and its state in words: "idle", "printing" or
// "stopped", with ", not accepting jobs" when it takes none.
struct queue_listing {
    std::string name;
    std::string state;
};
// The service's queues, and the one "cups:" alone names (empty when none);
// the requests are bounded as every other is. False with `reason` when the
// service could not be asked.
bool list_print_queues(std::vector<queue_listing>& queues, std::string& default_queue, std::string& reason);

// The queue "cups:" alone names: the user's choice (platform/lpoptions.h),
// else the print service's own default, asked as every request is. False
// with `reason` when the service could not be asked; an empty name when it
// has no default.
bool service_default_queue(std::string& name, std::string& reason);
