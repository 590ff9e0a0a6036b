// A name server that never answers, seen only by a child process of the
// test: a mount namespace of its own, where /etc/resolv.conf names a UDP
// socket on a loopback address that reads nothing and /etc/nsswitch.conf
// sends every host name to it. Nothing of the machine's changes.
#pragma once
#include <functional>
#include <string>

// Runs `body` in that child and returns the text it returned; empty with
// `skipped` set when the namespace could not be made (not root, no
// /etc/resolv.conf to cover).
std::string with_silent_resolver(const std::function<std::string()>& body, std::string& skipped);
