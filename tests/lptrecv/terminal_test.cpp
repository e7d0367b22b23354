// End-to-end runs: the receiver with a simulated sender on a real
// pseudo-terminal, with plain output, and the real program without a port.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <termios.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "failure_line.h"
#include "process.h"
#include "temp_dir.h"
#include "terminal_session.h"

namespace lptrecv {
namespace {

using suite::test::file_exists;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;
using test::TerminalSession;
using test::TerminalSetting;

const std::string kLeave = "\x1b[0m\x1b[?25h\x1b[?1049l";
const std::string kFarewell = "Do zobaczenia...\r\n";

std::string some_bytes(std::size_t count) {
    std::string bytes(count, 0);
    std::mt19937 generator(11);
    for (char& byte : bytes) {
        byte = static_cast<char>(generator());
    }
    return bytes;
}

bool raw(const struct termios& modes) { return (modes.c_lflag & (ICANON | ECHO)) == 0; }

// Every mode and control character the same: the terminal as it was found.
bool same_modes(const struct termios& one, const struct termios& other) {
    return one.c_iflag == other.c_iflag && one.c_oflag == other.c_oflag &&
           one.c_cflag == other.c_cflag && one.c_lflag == other.c_lflag &&
           std::equal(std::begin(one.c_cc), std::end(one.c_cc), std::begin(other.c_cc));
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

bool ends_with(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(ReceiverOnATerminal, DrawsTheScreenInTheAlternateScreenAndPutsTheTerminalBack) {
    TempDir directory;
    const std::string bytes = some_bytes(3000);
    write_file(directory / "sent.bin", bytes);
    TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path());
    ASSERT_FALSE(raw(session.modes_at_start()));
    ASSERT_TRUE(session.wait_for("Dowolny Klawisz")) << session.output();
    EXPECT_TRUE(raw(session.modes()));
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_EQ(read_file(directory / "atari.000"), bytes);

    const std::string& output = session.output();
    EXPECT_EQ(output.rfind("\x1b[?1049h", 0), 0u);
    EXPECT_NE(output.find("\x1b[?25l"), std::string::npos);
    // Yellow on brown, from the colour table, and the count.
    EXPECT_NE(output.find("\x1b[0;38;2;255;255;85;48;2;170;85;0m"), std::string::npos);
    EXPECT_NE(output.find("Odebrałem bajtów: 3000"), std::string::npos);
    EXPECT_EQ(occurrences(output, kLeave), 1u);
    EXPECT_TRUE(ends_with(output, kLeave + kFarewell));
    EXPECT_TRUE(same_modes(session.modes(), session.modes_at_start()));
    // The key that ended the wait was taken: the shell does not get it.
    EXPECT_EQ(session.unread_input(), "");
}

// The key that ends the last wait is taken whole, an escape sequence too,
// and nothing typed after it; a lone ESC once its gap is over.
TEST(ReceiverOnATerminal, TakesTheKeyThatEndsTheLastWaitAndNothingAfterIt) {
    struct Case {
        const char* typed;
        const char* left;
    };
    for (const Case& c : {Case{"\x1b[A", ""}, Case{"\x1b", ""}, Case{"\x1bOP", ""}, Case{"ab", "b"},
                          Case{"\x1b[B\x1b[C", "\x1b[C"}, Case{"\x1b[15~q", "q"}}) {
        TempDir directory;
        write_file(directory / "sent.bin", "ABCD");
        TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path());
        ASSERT_TRUE(session.wait_for("Dowolny Klawisz")) << session.output();
        session.type(c.typed);
        EXPECT_EQ(session.wait_for_exit(), 0);
        EXPECT_EQ(session.unread_input(), c.left);
    }
}

// The screen's colours as deep as the terminal says it takes them: yellow on
// brown in true colour, as 256 colours or as 16; with NO_COLOR the screen
// without colours; on a dumb terminal the plain lines.
TEST(ReceiverOnATerminal, DrawsItsColoursAsDeepAsTheTerminalSays) {
    struct Case {
        const char* what;
        suite::test::TerminalVariables variables;
        const char* yellow_on_brown;
        const char* never;  // the colours of another depth
    };
    const Case cases[] = {
        {"true colour",
         {"xterm-256color", "truecolor", nullptr},
         "\x1b[0;38;2;255;255;85;48;2;170;85;0m",
         ";38;5;"},
        {"24bit", {"xterm", "24bit", nullptr}, "\x1b[0;38;2;255;255;85;48;2;170;85;0m", ";38;5;"},
        {"256 colours",
         {"xterm-256color", nullptr, nullptr},
         "\x1b[0;38;5;227;48;5;130m",
         ";38;2;"},
        {"16 colours", {"xterm", nullptr, nullptr}, "\x1b[0;93;43m", ";38;"},
        {"the console", {"linux", nullptr, nullptr}, "\x1b[0;93;43m", ";38;"},
    };
    for (const Case& c : cases) {
        TempDir directory;
        write_file(directory / "sent.bin", "ABCD");
        TerminalSetting setting;
        setting.variables = c.variables;
        TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path(),
                                setting);
        ASSERT_TRUE(session.wait_for("Dowolny Klawisz")) << c.what;
        session.type("x");
        EXPECT_EQ(session.wait_for_exit(), 0) << c.what;
        EXPECT_NE(session.output().find(c.yellow_on_brown), std::string::npos) << c.what;
        EXPECT_EQ(session.output().find(c.never), std::string::npos) << c.what;
        EXPECT_TRUE(ends_with(session.output(), kLeave + kFarewell)) << c.what;
    }
}

TEST(ReceiverOnATerminal, WithNoColourDrawsTheScreenInTheTerminalsOwnColours) {
    TempDir directory;
    write_file(directory / "sent.bin", "ABCD");
    TerminalSetting setting;
    setting.variables.no_colour = "1";
    TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path(), setting);
    // Without colours a blank drawn over a blank is no change: the texts
    // come in words.
    ASSERT_TRUE(session.wait_for("<atari.000>")) << session.output();
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), 0);
    const std::string& output = session.output();
    EXPECT_EQ(output.rfind("\x1b[?1049h", 0), 0u);
    EXPECT_NE(output.find("bajtów:"), std::string::npos);
    // Every SGR sequence is a reset, with blink at most.
    const std::regex sgr("\x1b\\[[0-9;]*m");
    for (auto at = std::sregex_iterator(output.begin(), output.end(), sgr);
         at != std::sregex_iterator(); ++at) {
        EXPECT_TRUE(at->str() == "\x1b[0m" || at->str() == "\x1b[0;5m") << at->str().substr(1);
    }
    EXPECT_NE(output.find("\x1b[0;5m"), std::string::npos);
    EXPECT_TRUE(ends_with(output, kLeave + kFarewell));
}

TEST(ReceiverOnATerminal, ATerminalSmallerThanTheScreenGetsPlainLines) {
    // Drawn into 79 columns or 24 rows, the screen would wrap and scroll into
    // garbage; plain lines say the same and the transfer goes on.
    for (auto [rows, columns] : {std::pair<unsigned short, unsigned short>{24, 80}, {25, 79}}) {
        TempDir directory;
        write_file(directory / "sent.bin", "ABCD");
        TerminalSetting small;
        small.rows = rows;
        small.columns = columns;
        TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path(), small);
        ASSERT_TRUE(session.wait_for("Dowolny Klawisz")) << session.output();
        session.type("x");
        EXPECT_EQ(session.wait_for_exit(), 0);
        EXPECT_EQ(read_file(directory / "atari.000"), "ABCD");
        EXPECT_EQ(session.output().find("\x1b[?1049h"), std::string::npos)
            << rows << "x" << columns;
        EXPECT_NE(session.output().find("Odebrałem bajtów: 4"), std::string::npos);
        EXPECT_FALSE(raw(session.modes()));
    }
}

TEST(ReceiverOnATerminal, EscapeEndsTheWaitButAnArrowKeyDoesNot) {
    TempDir directory;
    TerminalSession session(program_path("lptrecv_sim"), {"--idle"}, directory.path());
    ASSERT_TRUE(session.wait_for("Czekam na rozpocz")) << session.output();
    session.type("\x1b[A");
    session.type("a");
    EXPECT_FALSE(session.wait_for(kLeave, 300));
    EXPECT_TRUE(session.running());
    session.type("\x1b");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(ends_with(session.output(), kLeave + kFarewell));
    EXPECT_FALSE(raw(session.modes()));
    EXPECT_FALSE(file_exists(directory / "atari.000"));
}

TEST(ReceiverOnATerminal, EscapeEndsTheWaitForASenderThatStoppedInTheHandshake) {
    TempDir directory;
    write_file(directory / "sent.bin", "abc");
    TerminalSession session(program_path("lptrecv_sim"), {"sent.bin", "stop"}, directory.path());
    ASSERT_TRUE(session.wait_for("Odbieram")) << session.output();
    session.type("\x1b");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(ends_with(session.output(), kLeave + kFarewell));
    EXPECT_FALSE(file_exists(directory / "atari.000"));
}

TEST(ReceiverOnATerminal, ASignalPutsTheTerminalBackBeforeTheProgramEnds) {
    struct Case {
        const char* what;
        int signal;
        bool typed;  // Ctrl-C on the keyboard rather than kill
    };
    for (const Case& c : {Case{"SIGTERM", SIGTERM, false}, Case{"SIGHUP", SIGHUP, false},
                          Case{"Ctrl-C", SIGINT, true}}) {
        TempDir directory;
        TerminalSession session(program_path("lptrecv_sim"), {"--idle"}, directory.path());
        ASSERT_TRUE(session.wait_for("Czekam na rozpocz")) << c.what;
        if (c.typed) {
            session.type("\x03");
        } else {
            session.send_signal(c.signal);
        }
        EXPECT_EQ(session.wait_for_exit(), 128 + c.signal) << c.what;
        EXPECT_TRUE(ends_with(session.output(), kLeave)) << c.what;
        EXPECT_FALSE(raw(session.modes())) << c.what;
    }
}

// SIGPIPE, which a closed pipe on standard output brings, ends nothing: the
// receiver goes on, and ESC still leaves the terminal as it was.
TEST(ReceiverOnATerminal, SigpipeEndsNothing) {
    TempDir directory;
    TerminalSession session(program_path("lptrecv_sim"), {"--idle"}, directory.path());
    ASSERT_TRUE(session.wait_for("Czekam na rozpocz")) << session.output();
    session.send_signal(SIGPIPE);
    EXPECT_FALSE(session.wait_for(kLeave, 300));
    EXPECT_TRUE(session.running());
    session.type("\x1b");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_TRUE(ends_with(session.output(), kLeave + kFarewell));
    EXPECT_FALSE(raw(session.modes()));
}

// A signal ignored by whoever started the program (nohup, a background job)
// stays ignored while the screen is taken.
TEST(ReceiverOnATerminal, ASignalIgnoredAtTheStartStaysIgnored) {
    TempDir directory;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigemptyset(&ignore.sa_mask);
    struct sigaction saved {};
    ::sigaction(SIGHUP, &ignore, &saved);
    TerminalSession session(program_path("lptrecv_sim"), {"--idle"}, directory.path());
    ::sigaction(SIGHUP, &saved, nullptr);
    ASSERT_TRUE(session.wait_for("Czekam na rozpocz")) << session.output();
    session.send_signal(SIGHUP);
    EXPECT_FALSE(session.wait_for(kLeave, 300));
    EXPECT_TRUE(session.running());
    session.type("\x1b");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_FALSE(raw(session.modes()));
}

TEST(ReceiverOnATerminal, AFailedWriteLeavesFullScreenBeforeTheRuntimeErrorLine) {
    TempDir directory;
    write_file(directory / "sent.bin", some_bytes(5000));
    TerminalSetting limited;
    limited.file_size_limit = 1000;
    TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path(), limited);
    EXPECT_EQ(session.wait_for_exit(), 101);
    const std::string& output = session.output();
    std::size_t leave = output.rfind(kLeave);
    ASSERT_NE(leave, std::string::npos);
    EXPECT_TRUE(
        suite::test::is_failure_line(output.substr(leave + kLeave.size()), 101, 0x0004, "\r\n"))
        << output.substr(leave);
    EXPECT_FALSE(raw(session.modes()));
    EXPECT_EQ(read_file(directory / "atari.000").size(), 1000u);
}

const std::string kPlainLines =
    "Program odbioru transmisji z ATARI przez port LPT1 v1.0\n"
    "Naciśnij >>ESC<< Aby Wyjść\n"
    "Czekam na rozpoczęcie transmisji ze strony ATARI...\n"
    "Odbieram dane z ATARI...\n"
    "Koniec transmisji!\n"
    "Odebrałem bajtów: 4\n"
    "Plik zapisałem jako <atari.000>\n"
    "Naciśnij Dowolny Klawisz Aby Wyjść\n"
    "Do zobaczenia...\n";

// With no word the simulation would wait for ever for a sender that never
// starts: it shows its usage instead, and the deadline says what hung.
TEST(ReceiverWithoutATerminal, TheSimulationWithoutAWordShowsItsUsage) {
    TempDir directory;
    auto result = suite::test::run_process("/usr/bin/timeout", {"60", program_path("lptrecv_sim")},
                                           directory.path());
    EXPECT_NE(result.exit_code, 124) << "lptrecv_sim did not end within 60 s";
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.output.rfind("usage: lptrecv_sim --idle ", 0), 0u) << result.output;
    EXPECT_EQ(suite::test::names_in(directory.path()), std::vector<std::string>{});
}

TEST(ReceiverWithoutATerminal, WritesItsTextsAsPlainLinesAndReceivesAllTheSame) {
    TempDir directory;
    write_file(directory / "sent.bin", "ABCD");
    auto result =
        suite::test::run_process(program_path("lptrecv_sim"), {"sent.bin"}, directory.path());
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.output, kPlainLines);
    EXPECT_EQ(read_file(directory / "atari.000"), "ABCD");
}

// A dumb terminal cannot place its cursor: the same plain lines, without an
// escape sequence; the keys still come from the terminal.
TEST(ReceiverOnADumbTerminal, WritesThePlainLines) {
    TempDir directory;
    write_file(directory / "sent.bin", "ABCD");
    TerminalSetting setting;
    setting.variables.term = "dumb";
    TerminalSession session(program_path("lptrecv_sim"), {"sent.bin"}, directory.path(), setting);
    ASSERT_TRUE(session.wait_for("Dowolny Klawisz")) << session.output();
    EXPECT_TRUE(raw(session.modes()));
    session.type("x");
    EXPECT_EQ(session.wait_for_exit(), 0);
    EXPECT_EQ(session.output(), std::regex_replace(kPlainLines, std::regex("\n"), "\r\n"));
    EXPECT_EQ(read_file(directory / "atari.000"), "ABCD");
    EXPECT_FALSE(raw(session.modes()));
    EXPECT_EQ(session.unread_input(), "");
}

// The simulation keeps nothing of a transfer but the receiver's own store:
// under an address-space limit of a few times what the store needs, 20 MB
// arrive whole. (Records of every group, at some 165 bytes a byte sent,
// would need 3.3 GB.) AddressSanitizer reserves terabytes of address space
// for its shadow memory, so there the limit cannot be set.
TEST(ReceiverWithoutATerminal, ALongTransferFitsInAFixedAddressSpace) {
#ifdef SUITE_SANITIZE
    GTEST_SKIP() << "an address-space limit leaves no room for AddressSanitizer";
#endif
    constexpr std::size_t kTransfer = 20'000'000;
    constexpr int kAddressSpaceKilobytes = 128 * 1024;
    TempDir directory;
    const std::string bytes = some_bytes(kTransfer);
    write_file(directory / "sent.bin", bytes);
    auto result = suite::test::run_process(
        "/bin/sh",
        {"-c", "ulimit -v " + std::to_string(kAddressSpaceKilobytes) + " && exec \"$0\" \"$@\"",
         program_path("lptrecv_sim"), "sent.bin"},
        directory.path());
    EXPECT_EQ(result.exit_code, 0) << result.output;
    EXPECT_EQ(read_file(directory / "atari.000"), bytes);
}

// One line on standard error: the device, the reason, the remedy.
TEST(ReceiverWithoutAPort, SaysWhichDeviceWhyAndWhatToDoOnStandardError) {
    struct stat status {};
    if (::stat("/dev/parport0", &status) == 0) {
        GTEST_SKIP() << "this machine has /dev/parport0";
    }
    TempDir directory;
    const std::string line =
        "lptrecv: cannot open /dev/parport0: No such file or directory "
        "(load the ppdev module: modprobe ppdev)";
    auto on_terminal = suite::test::run_on_terminal(program_path("lptrecv"), {}, directory.path());
    EXPECT_EQ(on_terminal.exit_code, 1);
    EXPECT_EQ(on_terminal.output, line + "\r\n");
    auto piped =
        suite::test::run_process(program_path("lptrecv"), {"any", "words"}, directory.path());
    EXPECT_EQ(piped.exit_code, 1);
    EXPECT_EQ(piped.output, "");
    EXPECT_EQ(piped.errors, line + "\n");
}

}  // namespace
}  // namespace lptrecv
