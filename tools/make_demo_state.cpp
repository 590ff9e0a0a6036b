// Build-time tool: gives the demo folder a first "prev.dat" whose printer
// port is the output file "out.prn" in that folder, so that a new user's first commands
// land in a file beside the program. A folder that already has a
// "prev.dat" is left alone.
//
//   make_demo_state DEMO_DIR
#include <filesystem>
#include <string>

#include "app/core_state.h"
#include "app/startup.h"
#include "state/state_file.h"
#include "printer/port.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    std::string dir = argv[1];
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (std::filesystem::exists(dir + STATE_FILE_NAME)) return 0;
    reset_all_state();
    program_files.dir = dir;
    output_port.port_index = PORT_FILE;
    output_port.previous_port_index = PORT_FILE;
    output_port.port_name = dir + "out.prn";
    save_state();
    return std::filesystem::exists(dir + STATE_FILE_NAME) ? 0 : 1;
}
