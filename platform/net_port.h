// A raw TCP connection to a network printer, named "socket://HOST[:PORT]"
// (a host name, an IPv4 address or an IPv6 address in brackets).
//
// The connection is kept between actions. An action is done when the
// printer has acknowledged every byte of it (net_deliver); one that the
// printer ends in the middle is given up, never continued on a new
// connection, and one that is stopped is reset, so that nothing of it
// reaches the printer later.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int NET_DEFAULT_PORT = 9100;

bool is_socket_name(const std::string& name);
// Splits a socket name; false when it is not one or is malformed.
bool parse_socket_name(const std::string& name, std::string& host, int& port);

struct net_port {
    std::string host;
    int port = NET_DEFAULT_PORT;
    int fd = -1;
    std::string reason;    // why the last open or write failed
    bool stopped = false;  // the last write was cut by the stop check (files.h)
    bool in_action = false;  // the current action has written to the connection
    int64_t sent = 0;        // bytes of the current action handed to the system
    bool given_up = false;   // the action lost its connection: no more of it goes
    int64_t taken = -1;      // bytes of the action the printer took before it was lost
    net_port() = default;
    net_port(const net_port&) = delete;
    net_port& operator=(const net_port&) = delete;
    ~net_port();
};

// Connects; a connect that makes no progress for write_timeout_seconds()
// fails. False with `reason` set when no connection was made.
bool net_open(net_port& p, const std::string& name);
// Takes the address only; the first write connects.
bool net_open_later(net_port& p, const std::string& name);
// Bytes sent. The first write of an action connects when there is no
// connection or the printer has closed it since the last action. Inside an
// action a closed or reset connection ends the write short and gives the
// action up; so does a printer that takes nothing for the write timeout.
long net_write(net_port& p, const void* bytes, size_t count);
// Bytes written that the printer has not acknowledged yet.
long net_unacknowledged(const net_port& p);
// Waits until the printer has acknowledged every byte written, for as long
// as it keeps taking them: false when it took nothing for the write
// timeout, ended the connection, or the stop check asked to stop.
bool net_deliver(net_port& p);
// Drops what the printer has not taken: the connection is closed with a
// reset, and the rest of the action goes nowhere.
void net_abandon(net_port& p);
// The action is over; the next write may connect again.
void net_end_action(net_port& p);
void net_close(net_port& p);
