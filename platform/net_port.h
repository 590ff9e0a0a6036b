// A raw TCP connection to a network printer, named "socket://HOST[:PORT]"
// (a host name, an IPv4 address or an IPv6 address in brackets).
//
// An action is one job: after its last byte has been acknowledged the
// connection is half-closed and the printer is waited for until it closes
// its side (net_hang_up), as the print service ends a job on a raw port.
// A printer that resets the connection instead, or ends it in the middle,
// has the action given up; it is never continued on a new connection. The
// menus may keep one connection between actions (per_action false): it is
// watched while they wait for a key and hung up the same way at its end.
// A connection left by any other way, the program's end included, is
// reset, so that nothing of a cut job reaches the printer later.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_copy.h"

constexpr int NET_DEFAULT_PORT = 9100;

bool is_socket_name(const std::string& name);
// Splits a socket name; false when it is not one or is malformed.
bool parse_socket_name(const std::string& name, std::string& host, int& port);

struct net_port {
    std::string host;
    int port = NET_DEFAULT_PORT;
    int fd = -1;
    std::string reason;        // why the last open or write failed
    bool stopped = false;      // the last write was cut by the stop check (files.h)
    bool per_action = true;    // each action's connection ends with it
    bool in_action = false;    // the current action has written to the connection
    bool half_closed = false;  // the connection's end has been sent to the printer
    int64_t sent = 0;          // bytes of the current action handed to the system
    int64_t last_sent = 0;     // bytes of the last action that ended on this connection
    bool given_up = false;     // the action lost its connection: no more of it goes
    int64_t taken = -1;        // bytes the printer acknowledged before it ended the connection
    copy_route route;          // how a file's bytes reach the connection
    net_port() = default;
    net_port(const net_port&) = delete;
    net_port& operator=(const net_port&) = delete;
    ~net_port();
};

// Connects; a host name is looked up and connected to within
// write_timeout_seconds() of no progress, and the stop check gives either
// wait up. False with `reason` set when no connection was made.
bool net_open(net_port& p, const std::string& name);
// Takes the address only; the first write connects.
bool net_open_later(net_port& p, const std::string& name);
// Bytes sent. The first write of an action connects when there is no
// connection or the printer has closed it since the last action. Inside an
// action a closed or reset connection ends the write short and gives the
// action up; so does a printer that takes nothing for the write timeout.
long net_write(net_port& p, const void* bytes, size_t count);
// As net_write, with `count` bytes of the regular file `in` from `offset`,
// moved by the system. Fewer with `refused` set when the system moves no
// more of them here or `in` ends early: the caller sends the rest itself.
long net_write_from(net_port& p, int in, int64_t offset, size_t count, bool& refused);
// Bytes written that the printer has not acknowledged yet.
long net_unacknowledged(const net_port& p);
// Waits until the printer has acknowledged every byte written, for as long
// as it keeps taking them: false when it took nothing for the write
// timeout, ended the connection, or the stop check asked to stop.
bool net_deliver(net_port& p);
// Ends the connection as a job ends: the printer is told nothing more comes
// (a half-close) and is waited for until it closes its side; what it sends
// back meanwhile is read and dropped and counts as progress for the write
// timeout, after which a printer that keeps its side open is taken as
// done. False when it reset the connection (`taken`: the bytes it had
// acknowledged) or the stop check asked to stop; the connection is then
// reset. True when there was none.
bool net_hang_up(net_port& p);
// The kept connection between two actions, to be watched; -1 when none.
int net_idle_handle(const net_port& p);
// Between actions: what the printer sent back is dropped, and a connection
// it closed is let go (the next action connects again). False when it reset
// the connection: the last action was cut (`reason`, and `taken` its bytes).
bool net_check_idle(net_port& p);
// Drops what the printer has not taken: the connection is closed with a
// reset, and the rest of the action goes nowhere.
void net_abandon(net_port& p);
// The action is over; the next write may connect again.
void net_end_action(net_port& p);
// Closes the connection with a reset.
void net_close(net_port& p);
