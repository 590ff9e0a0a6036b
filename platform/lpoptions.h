// The queue a user chose as the default outside the program, found as lp
// finds it: LPDEST, PRINTER (unless it is "lp"), then the "Default NAME"
// line of ~/.cups/lpoptions, then that of the system's lpoptions file
// ($CUPS_SERVERROOT, else /etc/cups). Read directly, asking the print
// service nothing.
#pragma once
#include <string>
#include <vector>

// Empty when none names one.
std::string chosen_default_queue();
// The queue of the first "Default" line in the first of `files` that has
// one (an instance, "NAME/INSTANCE", names the queue NAME).
std::string lpoptions_default(const std::vector<std::string>& files);
