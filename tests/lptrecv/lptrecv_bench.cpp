// Figures for the receiver, against the simulated sender:
//  - the receive loop's cost per status read, with a keyboard that never
//    has a key and with the host's own keyboard;
//  - the processor time of whole runs of a 61,442-byte transfer, drawn
//    into a pseudo-terminal and with plain output, and what drawing adds.
//
//     lptrecv_bench BIN_DIRECTORY [ROUNDS]
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "full_screen.h"
#include "receive_protocol.h"
#include "simulated_sender.h"
#include "terminal_session.h"

namespace {

using lptrecv::test::SimulatedSender;
using lptrecv::test::TerminalSession;

// Measures the receive loop in this process, then whole runs of the program as child processes.
// The same bytes feed both halves: they go straight to the simulated sender for the loop timing,
// and into a temporary sent.bin for the runs. Within a round the two variants follow each other,
// so a drift in the machine's speed touches both alike. Each round adds one figure per variant,
// and only their medians and least values are printed.
constexpr std::size_t kTransfer = 61442;

struct NoKeys final : suite::Keyboard {
    bool poll(std::uint8_t&) override { return false; }
    bool key_available() override { return true; }
};

// A wrapping sum is all that is kept, so the listener adds little to the timed loop.
struct Discard final : lptrecv::StreamListener {
    void first_group_arrived() override {}
    void byte_received(std::uint8_t byte) override { sum += byte; }
    unsigned sum = 0;
};

// The fixed seed gives the same bytes on every run, so figures from different runs compare; each
// byte is the low eight bits of one draw.
std::vector<std::uint8_t> transfer_bytes() {
    std::vector<std::uint8_t> bytes(kTransfer);
    std::mt19937 generator(3);
    for (std::uint8_t& byte : bytes) {
        byte = static_cast<std::uint8_t>(generator());
    }
    return bytes;
}

// Nanoseconds per status read of one whole transfer.
double loop_cost(suite::Keyboard& keyboard, const std::vector<std::uint8_t>& bytes) {
    SimulatedSender sender;
    // Everything to send is queued before the clock starts; the end marker goes last and lets the
    // loop finish.
    sender.send_bytes(bytes);
    sender.send_end_marker();
    Discard discard;
    auto start = std::chrono::steady_clock::now();
    lptrecv::open_port(sender);
    lptrecv::receive_stream(sender, keyboard, discard);
    auto took = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::nano>(took).count() /
           static_cast<double>(sender.status_reads());
}

// User and system time together: 1 s + 250,000 us and 0 s + 500,000 us give 1.75.
double cpu_seconds(const struct rusage& usage) {
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double terminal_run(const std::string& program, const std::string& directory) {
    // With the last round's file gone, each run finds the same name free.
    std::filesystem::remove(directory + "/atari.000");
    TerminalSession session(program, {"sent.bin"}, directory);
    if (!session.wait_for("Dowolny Klawisz", 60000)) {
        std::fprintf(stderr, "the terminal run did not finish\n");
        return 0;
    }
    // The text waited for comes at the program's closing key wait, so this key lets it exit.
    session.type("x");
    session.wait_for_exit();
    return cpu_seconds(session.usage());
}

// wait4 reports the usage of this one child, so earlier rounds do not add up in it.
double plain_run(const std::string& program, const std::string& directory) {
    std::filesystem::remove(directory + "/atari.000");
    pid_t child = ::fork();
    if (child == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        if (::chdir(directory.c_str()) != 0) {
            ::_exit(126);
        }
        ::execl(program.c_str(), program.c_str(), "sent.bin", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    return cpu_seconds(usage);
}

// Takes a copy, so sorting leaves the caller's order alone. Seven values give the fourth smallest,
// four give the third; an empty list is not allowed.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double least(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "use: lptrecv_bench BIN_DIRECTORY [ROUNDS]\n");
        return 2;
    }
    // Made absolute because the runs change to the temporary directory, where a relative path
    // would no longer lead to the program.
    const std::string program = std::filesystem::absolute(std::string(argv[1]) + "/lptrecv_sim");
    // Text that is not a number counts as 0 and is raised to 1, so the lists are never empty.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    const std::vector<std::uint8_t> bytes = transfer_bytes();

    NoKeys no_keys;
    std::vector<double> quiet;
    std::vector<double> host;
    for (int round = 0; round < rounds; ++round) {
        quiet.push_back(loop_cost(no_keys, bytes));
        host.push_back(loop_cost(suite::platform::keyboard(), bytes));
    }
    std::printf("receive loop, ns per status read (simulated sender included):\n");
    std::printf("  keyboard without keys  %.2f\n", median(quiet));
    std::printf("  the host's keyboard    %.2f\n", median(host));

    std::string directory = std::filesystem::temp_directory_path() / "lptrecv-bench-XXXXXX";
    // mkdtemp writes the final name over the X's in place.
    if (::mkdtemp(directory.data()) == nullptr) {
        return 1;
    }
    {
        // The inner block closes the stream, so the file is complete before the first run reads
        // it.
        std::ofstream out(directory + "/sent.bin", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<double> drawn;
    std::vector<double> plain;
    for (int round = 0; round < rounds; ++round) {
        drawn.push_back(terminal_run(program, directory));
        plain.push_back(plain_run(program, directory));
    }
    std::filesystem::remove_all(directory);
    std::printf("whole run of %zu bytes, processor seconds in %d rounds (median, least):\n",
                kTransfer, rounds);
    std::printf("  drawn into a pseudo-terminal  %.4f  %.4f\n", median(drawn), least(drawn));
    std::printf("  plain output                  %.4f  %.4f\n", median(plain), least(plain));
    // Relative to the plain run: 0.3 s against 0.2 s prints 50.0 %.
    std::printf("  drawing adds                  %.1f %%  %.1f %%\n",
                (median(drawn) - median(plain)) / median(plain) * 100,
                (least(drawn) - least(plain)) / least(plain) * 100);
    return 0;
}
