#include "bench/support/installed_program.h"

#include <filesystem>
#include <fstream>

#include "app/startup.h"
#include "app/state_file.h"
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

}  // namespace

const std::string& installed_program() {
    static const std::string program = []() -> std::string {
        const std::string build = fs::path(own_folder()).parent_path().string();
        process_run r = run_timed({"cmake", "--install", build, "--prefix", prefix(), "--strip"});
        std::string p = bin_dir() + "printwarden";
        return r.seconds >= 0 && fs::exists(p) ? p : "";
    }();
    return program;
}

std::string state_bytes(const std::string& port_name, int mode) {
    reset_all_state();
    program_files.dir = bin_dir();
    const bool named = port_name.rfind("socket://", 0) == 0 || port_name.rfind("cups:", 0) == 0;
    port.port_index = named ? PORT_OTHER : PORT_FILE;
    port.previous_port_index = port.port_index;
    port.port_name = port_name;
    mode_state.current_mode = mode;
    std::string bytes = state_file_bytes();
    reset_all_state();
    return bytes;
}

void put_state(const std::string& bytes) {
    std::ofstream(bin_dir() + STATE_FILE_NAME, std::ios::binary | std::ios::trunc) << bytes;
}
