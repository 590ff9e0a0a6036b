// `printwarden print` as the user runs it, the installed program against a
// peer that moves the same bytes: a 100 MB file to an output file against
// cat into a file (and bench_driver's send beside them); to a network
// printer on 127.0.0.1 against cat into a socket to the same listener; and
// 10 MB to a raw queue of a private print service against lp -o raw (the
// service needs root). Then what a file costs apart from its bytes, 1,000
// files of 4 KB against cat of the same files, and 100 MB from a pipe
// (`cat FILE | printwarden print /dev/stdin`) against `cat FILE | cat`, for
// both builds. Each run starts from the same "prev.dat" and a new output
// file; a run to a listener ends when the process has ended and the
// listener has had every byte.
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/bench_folder.h"
#include "bench/support/byte_sink.h"
#include "bench/support/figure.h"
#include "bench/support/installed_program.h"
#include "bench/support/run_process.h"
#include "commands/emulation_mode.h"
#include "support/private_cupsd.h"

namespace fs = std::filesystem;

namespace {

constexpr int FILE_MEGABYTES = 100;
constexpr int QUEUE_MEGABYTES = 10;
constexpr char QUEUE[] = "bench";
constexpr int SMALL_FILES = 1000;
constexpr size_t SMALL_FILE_BYTES = 4096;

// A file of `megabytes` MB, made once and flushed to disk before the first
// run, which would otherwise share the machine with its write-back.
std::string input_file(int megabytes) {
    const std::string p = bench_folder("print") + "/in-" + std::to_string(megabytes) + ".bin";
    if (fs::exists(p)) return p;
    std::vector<char> block(1 << 20);
    for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 31);
    std::ofstream out(p, std::ios::binary);
    for (int i = 0; i < megabytes; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
    out.close();
    int fd = open(p.c_str(), O_RDONLY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
    return p;
}

uintmax_t bytes_of(int megabytes) { return static_cast<uintmax_t>(megabytes) << 20; }

std::string output_file() { return bench_folder("print") + "/out.prn"; }

bool same_bytes(const std::string& a, const std::string& b) {
    std::ifstream x(a, std::ios::binary), y(b, std::ios::binary);
    std::vector<char> bx(1 << 20), by(1 << 20);
    while (x && y) {
        x.read(bx.data(), static_cast<std::streamsize>(bx.size()));
        y.read(by.data(), static_cast<std::streamsize>(by.size()));
        if (x.gcount() != y.gcount() || !std::equal(bx.begin(), bx.begin() + x.gcount(), by.begin())) return false;
    }
    return !x && !y;
}

// The small files, made once, and all of their bytes in order.
const std::vector<std::string>& small_files() {
    static const std::vector<std::string> files = [] {
        std::vector<std::string> names;
        const std::string dir = bench_folder("print/small");
        std::string all;
        for (int i = 0; i < SMALL_FILES; ++i) {
            std::string bytes(SMALL_FILE_BYTES, '\0');
            for (size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<char>(k * 13 + i);
            char name[16];
            std::snprintf(name, sizeof name, "/f%04d.bin", i);
            names.push_back(dir + name);
            std::ofstream(names.back(), std::ios::binary) << bytes;
            all += bytes;
        }
        std::ofstream(bench_folder("print") + "/small-all.bin", std::ios::binary) << all;
        sync();
        return names;
    }();
    return files;
}

std::string small_files_joined() {
    small_files();
    return bench_folder("print") + "/small-all.bin";
}

std::vector<std::string> with_small_files(std::vector<std::string> argv) {
    argv.insert(argv.end(), small_files().begin(), small_files().end());
    return argv;
}

// A run into the output file, which must then hold `expected`'s bytes.
sample to_file(const process_run& run, const std::string& expected) {
    sample s = process_sample(run);
    if (s.value >= 0 && !same_bytes(output_file(), expected)) s = {-1, 0, "the output file is not the input"};
    fs::remove(output_file());
    return s;
}

sample to_file(const std::vector<std::string>& argv, bool to_stdout, const std::string& expected) {
    fs::remove(output_file());
    return to_file(run_timed(argv, {to_stdout ? output_file() : ""}), expected);
}

sample to_file(const std::vector<std::string>& argv, bool to_stdout) {
    return to_file(argv, to_stdout, input_file(FILE_MEGABYTES));
}

// The program's "prev.dat", its port the output file.
void state_to_file() {
    static const std::string state = state_bytes(output_file(), MODE_KELM);
    put_state(state);
}

sample program_to_file() {
    state_to_file();
    return to_file({installed_program(), "print", input_file(FILE_MEGABYTES)}, false);
}

sample program_small_to_file(const std::string& build) {
    state_to_file();
    return to_file(with_small_files({installed_program(build), "print"}), false, small_files_joined());
}

sample cat_small_to_file() { return to_file(with_small_files({"cat"}), true, small_files_joined()); }

sample program_pipe_to_file(const std::string& build) {
    state_to_file();
    fs::remove(output_file());
    return to_file(run_piped({"cat", input_file(FILE_MEGABYTES)}, {installed_program(build), "print", "/dev/stdin"}),
                   input_file(FILE_MEGABYTES));
}

sample cat_pipe_to_file() {
    fs::remove(output_file());
    return to_file(run_piped({"cat", input_file(FILE_MEGABYTES)}, {"cat"}, {output_file()}),
                   input_file(FILE_MEGABYTES));
}

sample driver_to_file() {
    return to_file({own_folder() + "/bench_driver", "send", input_file(FILE_MEGABYTES), output_file()}, false);
}

sample cat_to_file() { return to_file({"cat", input_file(FILE_MEGABYTES)}, true); }

// A run whose bytes end at `sink`: timed to the later of the process's end
// and the close of the connection that brought the last byte.
template <class Run>
sample to_sink(byte_sink& sink, uintmax_t count, Run run, int out_fd = -1) {
    sink.reset();
    auto start = byte_sink::clock::now();
    sample s = process_sample(run(process_output{"", out_fd}));
    if (out_fd >= 0) close(out_fd);  // the peer's socket: only the peer holds it now
    byte_sink::clock::time_point done;
    if (s.value < 0) return s;
    if (!sink.wait_for(count, done)) return {-1, 0, "the listener did not get every byte"};
    s.value = std::max(s.value, std::chrono::duration<double>(done - start).count());
    return s;
}

sample to_sink(byte_sink& sink, uintmax_t count, const std::vector<std::string>& argv, int out_fd = -1) {
    return to_sink(
        sink, count, [&](const process_output& out) { return run_timed(argv, out); }, out_fd);
}

byte_sink& printer() {
    static byte_sink sink;
    return sink;
}

void state_to_socket() {
    static const std::string state = state_bytes(printer().uri(), MODE_KELM);
    put_state(state);
}

sample program_to_socket() {
    state_to_socket();
    return to_sink(printer(), bytes_of(FILE_MEGABYTES), {installed_program(), "print", input_file(FILE_MEGABYTES)});
}

sample cat_to_socket() {
    int fd = printer().connect_to();
    if (fd < 0) return {-1, 0, "cannot connect to the listener"};
    return to_sink(printer(), bytes_of(FILE_MEGABYTES), {"cat", input_file(FILE_MEGABYTES)}, fd);
}

uintmax_t small_bytes() { return static_cast<uintmax_t>(SMALL_FILES) * SMALL_FILE_BYTES; }

sample program_small_to_socket() {
    state_to_socket();
    return to_sink(printer(), small_bytes(), with_small_files({installed_program(), "print"}));
}

sample cat_small_to_socket() {
    int fd = printer().connect_to();
    if (fd < 0) return {-1, 0, "cannot connect to the listener"};
    return to_sink(printer(), small_bytes(), with_small_files({"cat"}), fd);
}

sample program_pipe_to_socket() {
    state_to_socket();
    return to_sink(printer(), bytes_of(FILE_MEGABYTES), [](const process_output& out) {
        return run_piped({"cat", input_file(FILE_MEGABYTES)}, {installed_program(), "print", "/dev/stdin"}, out);
    });
}

sample cat_pipe_to_socket() {
    int fd = printer().connect_to();
    if (fd < 0) return {-1, 0, "cannot connect to the listener"};
    return to_sink(
        printer(), bytes_of(FILE_MEGABYTES),
        [](const process_output& out) {
            return run_piped({"cat", input_file(FILE_MEGABYTES)}, {"cat"}, out);
        },
        fd);
}

// The private print service with a raw queue to its own listener; started
// on first use, stopped when the benchmarks end.
struct print_service {
    byte_sink sink;
    private_cupsd cupsd;
    bool queue_added = false;
};

print_service& service() {
    static print_service s;
    if (!s.queue_added && s.cupsd.unavailable.empty()) s.queue_added = s.cupsd.add_raw_queue(QUEUE, s.sink.uri());
    return s;
}

std::string queue_missing() {
    if (geteuid() != 0) return "needs root (the private print service)";
    if (!have_program("lp")) return "lp is not installed (cups-client)";
    print_service& s = service();
    if (!s.cupsd.unavailable.empty()) return s.cupsd.unavailable;
    return s.queue_added ? "" : "the queue could not be added";
}

sample program_to_queue() {
    static const std::string state = state_bytes(std::string("cups:") + QUEUE, MODE_KELM);
    put_state(state);
    return to_sink(service().sink, bytes_of(QUEUE_MEGABYTES),
                   {installed_program(), "print", input_file(QUEUE_MEGABYTES)});
}

sample lp_to_queue() {
    return to_sink(service().sink, bytes_of(QUEUE_MEGABYTES),
                   {"lp", "-d", QUEUE, "-o", "raw", input_file(QUEUE_MEGABYTES)});
}

// What the figures to the loopback printer lack, if anything.
std::string socket_missing() { return printer().uri().empty() ? "no port on 127.0.0.1" : program_missing(); }

[[maybe_unused]] const bool added =
    add_figure({
        .name = "print 100 MB to an output file",
        .program = {"printwarden print", program_to_file},
        .peer = {"cat", cat_to_file},
        .also = {{"bench_driver send", driver_to_file}},
        .missing = [] { return program_missing(); },
        .pairs = 15,
    }) &&
    add_figure({
        .name = "print 100 MB to socket:// on 127.0.0.1",
        .program = {"printwarden print", program_to_socket},
        .peer = {"cat", cat_to_socket},
        .missing = socket_missing,
        .pairs = 15,
    }) &&
    add_figure({
        .name = "print 10 MB to a print queue",
        .program = {"printwarden print", program_to_queue},
        .peer = {"lp -o raw", lp_to_queue},
        .missing =
            [] {
                std::string why = queue_missing();
                return why.empty() ? program_missing() : why;
            },
    }) &&
    add_figure({
        .name = "print 1,000 files of 4 KB to socket:// on 127.0.0.1",
        .program = {"printwarden print", program_small_to_socket},
        .peer = {"cat", cat_small_to_socket},
        .missing = socket_missing,
        .pairs = 5,  // each file is an action that waits for the printer's acknowledgement
    }) &&
    add_figure({
        .name = "print 100 MB from a pipe to socket:// on 127.0.0.1",
        .program = {"cat | printwarden print", program_pipe_to_socket},
        .peer = {"cat | cat", cat_pipe_to_socket},
        .missing = socket_missing,
        .pairs = 15,
    });

// What a file costs besides its bytes, and a pipe's bytes, for each build.
bool add_build_figures(const std::string& build) {
    return add_figure({
               .name = "print 1,000 files of 4 KB to an output file",
               .build = build,
               .program = {"printwarden print", [build] { return program_small_to_file(build); }},
               .peer = {"cat", cat_small_to_file},
               .missing = [build] { return program_missing(build); },
               .pairs = 15,
               .goal = 1.2,
           }) &&
           add_figure({
               .name = "print 100 MB from a pipe to an output file",
               .build = build,
               .program = {"cat | printwarden print", [build] { return program_pipe_to_file(build); }},
               .peer = {"cat | cat", cat_pipe_to_file},
               .missing = [build] { return program_missing(build); },
               .pairs = 15,
               .goal = 1.0,
           });
}

[[maybe_unused]] const bool added_builds = add_build_figures(BUILD_STATIC) && add_build_figures(BUILD_PACKAGE);

}  // namespace
