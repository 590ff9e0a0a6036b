// A queue of the system's print service, named "cups:QUEUE" ("cups:" alone
// is the default destination: the user's, platform/lpoptions.h, else the
// service's). Bytes go out as raw jobs: what is written
// between two job ends is one job, passed to the printer unchanged.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

bool is_queue_name(const std::string& name);

struct print_queue {
    std::string queue;     // the destination's name
    std::string wanted;    // the name to look up at the first write, if any
    std::string title;     // the next job's title; empty: "PrintWarden"
    void* http = nullptr;  // the connection to the print service
    int job_id = 0;        // the job being written, 0 when none
    std::string reason;    // why the last open or write failed
    bool stopped = false;  // the last write was cut by the stop check (files.h)
    bool timed_out = false;  // the service did not answer within the write timeout
    int waited_ms = 0;     // how long the service has kept this request waiting
    print_queue() = default;
    print_queue(const print_queue&) = delete;
    print_queue& operator=(const print_queue&) = delete;
    ~print_queue();
};

// Reaches the print service and checks that the queue exists; false with
// `reason` set otherwise.
bool queue_open(print_queue& q, const std::string& name);
// As queue_open, but the service is first asked at the first write, and
// again at each write until it answers.
bool queue_open_later(print_queue& q, const std::string& name);
// Bytes taken; a job is started by the first write after a job end.
long queue_write(print_queue& q, const void* bytes, size_t count);
// Ends the job being written, if any; false when the service refused it.
bool queue_end_job(print_queue& q);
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
