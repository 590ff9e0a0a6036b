#include "bench/support/installed_program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/startup.h"
#include "state/state_file.h"
#include "bench/support/bench_folder.h"
#include "bench/support/run_process.h"
#include "commands/emulation_mode.h"
#include "commands/program_files.h"
#include "printer/port.h"

namespace fs = std::filesystem;

namespace {

// The static build is the benchmarks' own; the package's is built beside
// it (bench/CMakeLists.txt).
std::string prefix(const std::string& build) { return bench_folder(build == BUILD_PACKAGE ? "package" : "installed"); }

std::string build_dir(const std::string& build) {
    const std::string own = fs::path(own_folder()).parent_path().string();
    return build == BUILD_PACKAGE ? own + "/package" : own;
}

std::string bin_dir() { return prefix(BUILD_STATIC) + "/bin/"; }

// Where the installed program keeps "prev.dat" under XDG_STATE_HOME.
std::string state_dir() { return bench_folder("state/printwarden"); }

}  // namespace

const std::string& installed_program(const std::string& build) {
    static std::map<std::string, std::string> programs;
    auto known = programs.find(build);
    if (known != programs.end()) return known->second;
    setenv("XDG_STATE_HOME", bench_folder("state").c_str(), 1);
    setenv("XDG_CONFIG_HOME", bench_folder("config").c_str(), 1);
    process_run r = run_timed({"cmake", "--install", build_dir(build), "--prefix", prefix(build), "--strip"});
    std::string p = prefix(build) + "/bin/printwarden";
    return programs[build] = r.seconds >= 0 && fs::exists(p) ? p : "";
}

std::string program_missing(const std::string& build) {
    return installed_program(build).empty() ? "the " + build + " program could not be installed" : "";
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
