// to9b and from9b as whole processes: exit codes, files and the failure line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "process.h"
#include "temp_dir.h"

namespace {

using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

TEST(Programs, UsageAndReportOnPlainOutput) {
    TempDir dir;
    auto usage = run_process(program_path("to9b"), {"one"}, dir.path());
    EXPECT_EQ(usage.exit_code, 2);
    EXPECT_EQ(usage.output,
              "\nTO9B v1.0\nConvert codes <13,10> to code <155>\n"
              "   Usage: TO9B <infile> <outfile>\n"
              "          TO9B --lf <infile> <outfile>   (Linux text: LF ends a line too)\n\n");

    write_file(dir / "pc.txt", "A\r\nB\n\rC");
    auto to = run_process(program_path("to9b"), {"pc.txt", "atari.txt"}, dir.path());
    EXPECT_EQ(to.exit_code, 0);
    EXPECT_EQ(to.output, "\nConvert is successuful\nNumber Of Changes: 3\n\n");
    EXPECT_EQ(read_file(dir / "atari.txt"),
              "A\x9b"
              "B\x9b"
              "C\x9b");

    auto from = run_process(program_path("from9b"), {"atari.txt", "back.txt"}, dir.path());
    EXPECT_EQ(from.exit_code, 0);
    EXPECT_EQ(from.output, "\nConvert is successuful\nNumber Of Changes: 3\n\n");
    EXPECT_EQ(read_file(dir / "back.txt"), "A\r\nB\r\nC\r\n");
}

TEST(Programs, MissingInputIsReportedAndEndsWithOne) {
    TempDir dir;
    for (const char* program : {"to9b", "from9b"}) {
        auto result = run_process(program_path(program), {"x.txt", "out"}, dir.path());
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.output, "\nFile x.txt not found\n\n");
        EXPECT_FALSE(suite::test::file_exists(dir / "out"));
    }
}

// A failure line and nothing else: no report.
void expect_failure(const suite::test::ProcessResult& result, int code, const std::string& head) {
    EXPECT_EQ(result.exit_code, code);
    EXPECT_EQ(result.output.rfind(head, 0), 0u) << result.output;
    EXPECT_EQ(result.output.size(), head.size() + 6) << result.output;  // "LLLL.\n"
}

TEST(Programs, OutputThatCannotBeCreatedEndsWithTheSystemsNumber) {
    TempDir dir;
    write_file(dir / "in", "A\r\n");
    ::mkdir((dir / "folder").c_str(), 0755);
    for (const char* program : {"to9b", "from9b"}) {
        SCOPED_TRACE(program);
        expect_failure(run_process(program_path(program), {"in", "nodir/out"}, dir.path()), 3,
                       "Runtime error 003 at 0002:");
        expect_failure(run_process(program_path(program), {"in", "folder"}, dir.path()), 5,
                       "Runtime error 005 at 0002:");
    }
}

TEST(Programs, FullDiskEndsWith101AndNoReport) {
    TempDir dir;
    write_file(dir / "small", "A\x9b\r\n");
    write_file(dir / "large", std::string(200'000, '\x9b'));
    for (const char* program : {"to9b", "from9b"}) {
        for (const char* input : {"small", "large"}) {
            SCOPED_TRACE(std::string(program) + " " + input);
            expect_failure(run_process(program_path(program), {input, "/dev/full"}, dir.path()),
                           101, "Runtime error 101 at 0004:");
        }
    }
}

// A file that shrinks while from9b reads it: from9b takes its size, fills
// the pipe it writes to and waits there, nobody reading, until the test
// has cut the file short; then it reads the rest, less than the size, to
// its end.
TEST(Programs, InputShorterThanItsSizeEndsFrom9bWith100) {
    TempDir dir;
    write_file(dir / "in", std::string(8 << 20, '\x9b'));
    ASSERT_EQ(::mkfifo((dir / "out").c_str(), 0644), 0);
    const int reader = ::open((dir / "out").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    suite::test::ProcessResult result{};
    std::thread run([&] {
        result = run_process(program_path("from9b"), {"in", "out"}, dir.path());
    });

    // A full pipe: from9b waits in its write.
    const int capacity = ::fcntl(reader, F_GETPIPE_SZ);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int held = 0; held < capacity && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ::ioctl(reader, FIONREAD, &held);
    }
    EXPECT_EQ(::truncate((dir / "in").c_str(), 1000), 0);
    ::fcntl(reader, F_SETFL, 0);
    char buffer[65536];
    while (::read(reader, buffer, sizeof buffer) > 0) {
    }
    ::close(reader);
    run.join();
    expect_failure(result, 100, "Runtime error 100 at 0003:");
}

}  // namespace
