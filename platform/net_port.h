// A raw TCP connection to a network printer, named "socket://HOST[:PORT]"
// (a host name, an IPv4 address or an IPv6 address in brackets).
#pragma once
#include <cstddef>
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
// Bytes sent. When the printer has closed the connection since the last
// write, it is opened again once first. A stall as long as the write
// timeout, a reset or a failed reconnect ends the write short.
long net_write(net_port& p, const void* bytes, size_t count);
void net_close(net_port& p);
