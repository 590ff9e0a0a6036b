#include "bench/support/installed_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "state/state_file.h"
#include "bench/support/bench_folder.h"
#include "bench/support/run_process.h"
#include "commands/emulation_mode.h"
#include "commands/program_files.h"
#include "printer/port.h"

namespace fs = std::filesystem;

namespace {

const std::string& prefix() {
    static const std::string p = bench_folder("installed");
    return p;
}

std::string bin_dir() { return prefix() + "/bin/"; }

// Where the installed program keeps "prev.dat" under XDG_STATE_HOME.
std::string state_dir() { return bench_folder("state/printwarden"); }

}  // namespace

const std::string& installed_program() {
    static const std::string program = []() -> std::string {
        setenv("XDG_STATE_HOME", bench_folder("state").c_str(), 1);
        setenv("XDG_CONFIG_HOME", bench_folder("config").c_str(), 1);
        const std::string build = fs::path(own_folder()).parent_path().string();
        process_run r = run_timed({"cmake", "--install", build, "--prefix", prefix(), "--strip"});
        std::string p = bin_dir() + "printwarden";
        return r.seconds >= 0 && fs::exists(p) ? p : "";
    }();
    return program;
}

std::string state_bytes(const std::string& port_name, emulation_mode mode) {
    reset_all_state();
    program_files.dir = bin_dir();
    const bool named = port_name.rfind("socket://", 0) == 0 || port_name.rfind("cups:", 0) == 0;
    output_port.port_index = named ? PORT_OTHER : PORT_FILE;
    output_port.previous_port_index = output_port.port_index;
    output_port.port_name = port_name;
    printer_mode.current_mode = mode;
    std::string bytes = state_file_bytes();
    reset_all_state();
    return bytes;
}

void put_state(const std::string& bytes) {
    std::ofstream(state_dir() + "/" + STATE_FILE_NAME, std::ios::binary | std::ios::trunc) << bytes;
}
