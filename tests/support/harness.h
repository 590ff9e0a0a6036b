// A whole program run against the cell screen: a temporary program folder
// whose port is an output file, scripted keys, and readers for the screen
// and for the bytes that reached the port.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "support/fake_platform.h"

struct harness {
    fake_platform io;
    std::filesystem::path dir;  // the program folder, a fresh temporary one,
                                // which is also the current directory
    std::filesystem::path old_cwd;
    harness();
    ~harness();
    harness(const harness&) = delete;
    harness& operator=(const harness&) = delete;

    // The program file the run is started as; empty: "printwarden" in dir.
    std::string program_file;
    std::string program_path() const { return program_file.empty() ? (dir / "printwarden").string() : program_file; }
    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Runs the program with these arguments (after the program path) until
    // it ends or the keys run out. Returns the exit status, or -1 when the
    // keys ran out first.
    int run(const std::vector<std::string>& args = {});
    // Goes on with the main loop after run() stopped for want of keys: the
    // current window is shown again and gets the keys queued since.
    int resume();

    // Opens an output file as the port, as if chosen in the port menu.
    void use_output_file(const std::string& name = "out.prn");
    std::string port_bytes(const std::string& name = "out.prn") const;

    void write_file(const std::string& name, const std::string& bytes) const;
    std::string read_file(const std::string& name) const;
};

// Screen readers.
std::string screen_row(int row);                     // one row as UTF-8
std::string screen_text(int col, int row, int len);  // UTF-8
std::string screen_dump();                           // 25 rows joined by '\n'
int attr_at(int col, int row);
uint8_t char_at(int col, int row);
// Raw code page 437 bytes of a run of cells.
std::string screen_bytes(int col, int row, int len);
