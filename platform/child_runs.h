// One piece of work in each of several child processes at once, each with
// its own output, and what each wrote and how it ended.
#pragma once
#include <functional>
#include <string>
#include <vector>

struct child_result {
    int status = 0;        // the exit status; 128 + the signal's number when one ended it
    std::string out, err;  // what it wrote on standard output and standard error
};

// Runs body(i) for i = 0 to count - 1, each in a child process of its own,
// all at the same time, and waits for them all. In a child the platform's
// output (platform/platform.h) goes to the parent and the end of the
// process ends the child with its status; a body that returns ends it with
// 0. A child that cannot be started ends with 1 and says why.
std::vector<child_result> run_in_children(int count, const std::function<void(int)>& body);
