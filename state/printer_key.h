// The printer a port names: one name for all the ways of naming the same
// printer, under which its record is kept.
#pragma once
#include <string>

// Ports 0 to 10, device paths and output files: the file itself, absolute,
// with symbolic links resolved ("LPT1:", "PRN" and "/dev/lp0" are one
// printer). socket://: the host in lower case and the port
// ("socket://host:9100"). A queue: "cups:" and its name in lower case;
// "cups:" alone is the default queue as lp finds it, and with `ask` the
// print service is asked when only it knows (bounded, as every request);
// "cups:" stays when it cannot say.
std::string printer_key(int index, const std::string& name, bool ask = true);

// The key of an unnamed default queue, which asking may still name.
bool unresolved_key(const std::string& key);
