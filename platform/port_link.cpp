#include "platform/port_link.h"

#include <cerrno>

#include "platform/file_copy.h"
#include "platform/files.h"
#include "platform/net_port.h"
#include "platform/port_reason.h"
#include "platform/print_queue.h"
#include "platform/printer_devices.h"

namespace {

struct file_link : port_link {
    int fd;
    std::string path;
    int last_error = 0;
    copy_route route;
    file_link(int handle, std::string name) : fd(handle), path(std::move(name)) {}
    ~file_link() override {
        release_reserved(route, fd);
        file_close(fd);
    }
    long write(const void* bytes, size_t count) override {
        errno = 0;
        long n = file_write(fd, bytes, count);
        last_error = errno;
        return n;
    }
    long write_from(int in, int64_t offset, size_t count, bool& refused) override {
        errno = 0;
        long n = file_write_from(fd, route, in, offset, count, refused);
        last_error = refused ? 0 : errno;
        return n;
    }
    void abandon() override { release_reserved(route, fd); }
    bool end_job() override {
        release_reserved(route, fd);
        return true;
    }
    std::string reason() const override { return system_reason(last_error, path); }
    bool stopped() const override { return last_error == ECANCELED; }
};

// Keys typed ahead stay: a write, a delivery and the end of an action (run
// before every key read) never drop them; only a transfer's stop check
// does, where Esc counts.
struct net_link : port_link {
    net_port net;
    bool cut = false;
    long write(const void* bytes, size_t count) override { return net_write(net, bytes, count); }
    long write_from(int in, int64_t offset, size_t count, bool& refused) override {
        return net_write_from(net, in, offset, count, refused);
    }
    bool deliver() override { return net_deliver(net); }
    void keep_between_actions(bool keep) override { net.per_action = !keep; }
    void abandon() override { net_abandon(net); }
    bool end_job() override {
        // A failure inside the action was told when it came.
        bool ok = net.given_up || deliver();
        if (ok && !net.given_up && net.in_action && net.per_action) ok = net_hang_up(net);
        cut = net.given_up || !ok;
        if (!ok) net_abandon(net);
        net_end_action(net);
        return ok;
    }
    bool action_cut() const override { return cut; }
    bool job_open() const override {
        return net.in_action && !net.given_up && (net.per_action || net_unacknowledged(net) > 0);
    }
    int idle_handle() const override { return net_idle_handle(net); }
    bool check_idle() override { return net_check_idle(net); }
    bool hang_up() override { return net_hang_up(net); }
    int64_t taken() const override { return net.taken; }
    std::string reason() const override { return net.reason; }
    bool stopped() const override { return net.stopped; }
};

struct queue_link : port_link {
    print_queue queue;
    bool cut = false;
    long write(const void* bytes, size_t count) override { return queue_write(queue, bytes, count); }
    bool end_job() override {
        const bool ended = queue_end_job(queue);
        // A job cancelled, or one the service did not take, prints nothing.
        cut = queue.job_dropped || !ended;
        queue.job_dropped = false;
        return ended;
    }
    bool action_cut() const override { return cut; }
    void abandon() override { queue_abandon(queue); }
    bool job_open() const override { return queue.job_id != 0; }
    std::string note() const override { return queue.note; }
    std::string reason() const override { return queue.reason; }
    bool stopped() const override { return queue.stopped; }
    void name_job(const std::string& title) override { queue.title = title; }
};

}  // namespace

std::unique_ptr<port_link> open_port_link(const std::string& name, link_open how, std::string& reason) {
    const bool printer = how == link_open::existing || how == link_open::later;
    if (printer && is_socket_name(name)) {
        auto link = std::make_unique<net_link>();
        if (how == link_open::later ? net_open_later(link->net, name) : net_open(link->net, name)) return link;
        reason = link->net.reason;
        return nullptr;
    }
    if (printer && is_queue_name(name)) {
        auto link = std::make_unique<queue_link>();
        bool opened = how == link_open::later ? queue_open_later(link->queue, name) : queue_open(link->queue, name);
        if (opened) return link;
        reason = link->queue.reason;
        return nullptr;
    }
    errno = 0;
    int fd = how == link_open::create   ? file_create(name)
             : how == link_open::append ? file_open_append(name)
                                        : file_open_write(name);
    if (fd == NO_HANDLE) {
        reason = system_reason(errno ? errno : EISDIR, name);
        return nullptr;
    }
    return std::make_unique<file_link>(fd, name);
}

std::string first_usb_printer(const std::string& dir) {
    const std::vector<printer_device> devices = printer_devices_in(dir);
    return devices.empty() ? std::string() : devices.front().path;
}
