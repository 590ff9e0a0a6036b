// A printer's host name looked up where the wait can be given up: the
// system's resolver cannot be interrupted, so it runs in a child process
// whose answer comes through a pipe, waited for as a write waits (the stop
// check, the write timeout); an address in digits needs no lookup.
#pragma once
#include <string>
#include <sys/socket.h>
#include <vector>

struct host_address {
    int family = 0, socktype = 0, protocol = 0;
    sockaddr_storage address{};
    socklen_t length = 0;
};

// The addresses of HOST for a stream connection to `port`. False with
// `reason` set: "Stopped", "No answer from the name server for HOST", or
// the resolver's own ("Unknown host: ...").
bool look_up_host(const std::string& host, int port, std::vector<host_address>& found, std::string& reason);
