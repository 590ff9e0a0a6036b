#include "support/harness.h"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "app/startup.h"
#include "platform/cp437.h"
#include "platform/screen.h"
#include "printer/port.h"

namespace fs = std::filesystem;

harness::harness() {
    std::random_device rd;
    dir = fs::temp_directory_path() / ("pw-test-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir);
    old_cwd = fs::current_path();
    fs::current_path(dir);
    // The user's own folders, so that no file of the real user's counts.
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
    reset_all_state();
    set_platform(&io);
}

harness::~harness() {
    reset_port_state();
    set_platform(nullptr);  // no later test reaches this harness's keys
    std::error_code ec;
    fs::current_path(old_cwd, ec);
    fs::remove_all(dir, ec);
}

int harness::run(const std::vector<std::string>& args) {
    std::vector<std::string> words{program_path()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    try {
        program_main(static_cast<int>(words.size()), argv.data());
    } catch (const program_ended& e) {
        return e.status;
    } catch (const keys_exhausted&) {
        return -1;
    }
    return -2;
}

int harness::resume() {
    try {
        run_until_quit();
    } catch (const program_ended& e) {
        return e.status;
    } catch (const keys_exhausted&) {
        return -1;
    }
    return -2;
}

void harness::use_output_file(const std::string& name) {
    output_port.port_index = 12;
    output_port.previous_port_index = 12;
    output_port.port_name = path(name);
}

std::string harness::port_bytes(const std::string& name) const { return read_file(name); }

void harness::write_file(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string harness::read_file(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string screen_bytes(int col, int row, int len) {
    std::string s;
    for (int c = col; c < col + len && c <= SCREEN_COLS; ++c)
        s += static_cast<char>(cell_screen.cells[row - 1][c - 1].ch);
    return s;
}

std::string screen_text(int col, int row, int len) { return cp437_to_utf8(screen_bytes(col, row, len)); }

std::string screen_row(int row) { return screen_text(1, row, SCREEN_COLS); }

std::string screen_dump() {
    std::string s;
    for (int r = 1; r <= SCREEN_ROWS; ++r) s += screen_row(r) + "\n";
    return s;
}

int attr_at(int col, int row) { return cell_screen.cells[row - 1][col - 1].attr; }
uint8_t char_at(int col, int row) { return cell_screen.cells[row - 1][col - 1].ch; }
