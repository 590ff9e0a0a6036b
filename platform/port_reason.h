// Short texts telling why a printer could not be reached, for the error boxes.
#pragma once
#include <string>

// The system's error number `err` from opening or writing `path`, in words.
// A refused device names the group that may use it; 0 or EAGAIN means the printer
// took no byte for the write timeout.
std::string system_reason(int err, const std::string& path = "");
