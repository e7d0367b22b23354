// Files with DOS semantics: the error numbers of opening and creating, and
// buffered reading and writing.
#include "file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "failure_line.h"
#include "process.h"
#include "temp_dir.h"

namespace suite {
namespace {

using test::TempDir;

TEST(File, OpeningAndCreatingGiveDosErrorNumbers) {
    TempDir dir;
    test::write_file(dir / "exists", "x");
    ::mkdir((dir / "folder").c_str(), 0755);

    struct Case {
        const char* what;
        bool create;
        std::string name;
        DosError error;
    } cases[] = {
        {"open a missing file", false, dir / "missing", kFileNotFound},
        {"open in a missing directory", false, dir / "nodir/missing", kPathNotFound},
        {"open through a file", false, dir / "exists/x", kPathNotFound},
        {"open a directory", false, dir / "folder", kAccessDenied},
        {"open an existing file", false, dir / "exists", kOk},
        {"create in a missing directory", true, dir / "nodir/new", kPathNotFound},
        {"create a directory", true, dir / "folder", kAccessDenied},
        {"create a name too long", true, dir / std::string(300, 'n'), kPathNotFound},
        {"create a new file", true, dir / "new", kOk},
    };
    for (const Case& c : cases) {
        File file;
        DosError error =
            c.create ? file.create(c.name.c_str()) : file.open_for_reading(c.name.c_str());
        EXPECT_EQ(error, c.error) << c.what;
        EXPECT_EQ(file.is_open(), c.error == kOk) << c.what;
    }
}

TEST(File, ReadOnlyFileOpensForReading) {
    TempDir dir;
    test::write_file(dir / "ro", "abc");
    ::chmod((dir / "ro").c_str(), 0444);
    File file;
    ASSERT_EQ(file.open_for_reading((dir / "ro").c_str()), kOk);
    std::uint8_t bytes[3];
    file.read_exact(bytes, 3);
    EXPECT_EQ(std::string(bytes, bytes + 3), "abc");
}

TEST(File, CreateNewRefusesAnyExistingEntry) {
    TempDir dir;
    test::write_file(dir / "taken", "old");
    ::mkdir((dir / "folder").c_str(), 0755);
    File file;
    EXPECT_EQ(file.create_new((dir / "taken").c_str()), kFileExists);
    EXPECT_EQ(file.create_new((dir / "free").c_str()), kOk);
    file.close();
    // The checked form passes over a taken name instead of ending the run.
    for (const char* taken : {"taken", "folder", "free"}) {
        EXPECT_FALSE(file.create_new_or_fail((dir / taken).c_str())) << taken;
        EXPECT_FALSE(file.is_open()) << taken;
    }
    EXPECT_EQ(test::read_file(dir / "taken"), "old");
    EXPECT_TRUE(file.create_new_or_fail((dir / "new").c_str()));
    EXPECT_TRUE(file.is_open());
}

TEST(File, BytesAndBlocksRoundTripAcrossBufferBoundaries) {
    TempDir dir;
    std::string bytes;
    for (std::size_t i = 0; i < 3 * kFileBufferSize + 17; ++i) {
        bytes.push_back(static_cast<char>(i * 7 + i / 251));
    }
    {
        File out;
        ASSERT_EQ(out.create((dir / "f").c_str()), kOk);
        // Single bytes, a small block, a block larger than the buffer.
        for (std::size_t i = 0; i < 100; ++i) {
            out.put(static_cast<std::uint8_t>(bytes[i]));
        }
        auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        out.write(data + 100, 1000);
        out.write(data + 1100, bytes.size() - 1100);
        EXPECT_EQ(out.size(), bytes.size());
        out.close();
    }
    EXPECT_EQ(test::read_file(dir / "f"), bytes);

    File in;
    ASSERT_EQ(in.open_for_reading((dir / "f").c_str()), kOk);
    EXPECT_EQ(in.size(), bytes.size());
    std::string back;
    std::uint8_t byte = 0;
    for (int i = 0; i < 10 && in.next(byte); ++i) {
        back.push_back(static_cast<char>(byte));
    }
    std::string block(2 * kFileBufferSize, '\0');
    std::size_t got;
    while ((got = in.read_some(reinterpret_cast<std::uint8_t*>(block.data()), block.size())) != 0) {
        back.append(block, 0, got);
    }
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(in.next(byte));

    in.seek(5);
    EXPECT_EQ(in.read_byte(), static_cast<std::uint8_t>(bytes[5]));
    // Past the buffer's end to the file's: the bytes there are, no more.
    in.seek(bytes.size() - kFileBufferSize - 3);
    std::string tail(kFileBufferSize + 10, '\0');
    EXPECT_EQ(in.read_up_to(reinterpret_cast<std::uint8_t*>(tail.data()), tail.size()),
              kFileBufferSize + 3);
    EXPECT_EQ(tail.substr(0, kFileBufferSize + 3),
              bytes.substr(bytes.size() - kFileBufferSize - 3));
}

// Only a file stored on a disk knows its size before it is read, also when
// that size is 0; a FIFO and a device learn their length by ending.
TEST(File, OnlyAStoredFileKnowsItsSizeBeforeItIsRead) {
    TempDir dir;
    test::write_file(dir / "empty", "");
    test::write_file(dir / "stored", "abc");
    test::FifoInput fifo(dir / "fifo", "abc");
    for (auto [name, known] :
         {std::pair{dir / "empty", true}, std::pair{dir / "stored", true},
          std::pair{dir / "fifo", false}, std::pair{std::string("/dev/null"), false}}) {
        File in;
        ASSERT_EQ(in.open_for_reading(name.c_str()), kOk) << name;
        EXPECT_EQ(in.size_is_known(), known) << name;
    }
}

TEST(File, EraseRemovesAClosedFile) {
    TempDir dir;
    test::write_file(dir / "gone", "x");
    File::erase((dir / "gone").c_str());
    EXPECT_FALSE(test::file_exists(dir / "gone"));
}

}  // namespace
}  // namespace suite

namespace suite {
namespace {

TEST(File, CreatingAFileThisProgramHasOpenIsRefused) {
    TempDir dir;
    test::write_file(dir / "text", "keep me");
    ::link((dir / "text").c_str(), (dir / "hard").c_str());
    File input;
    ASSERT_EQ(input.open_for_reading((dir / "text").c_str()), kOk);
    // The same file by its name, by another spelling of the path, by a link.
    for (const std::string& name : {dir / "text", dir / "./text", dir / "hard"}) {
        File output;
        EXPECT_EQ(output.create(name.c_str()), kAccessDenied) << name;
    }
    EXPECT_EQ(test::read_file(dir / "text"), "keep me");
    input.close();
    File output;
    EXPECT_EQ(output.create((dir / "text").c_str()), kOk);
}

// The program keeps a table of its open files (so that a failure writes out
// every output, and an output never truncates an open input): a file beyond
// it is refused with DOS's number for too many open files before anything
// is created (not left out of the table), and closing one makes room again.
TEST(File, AFileBeyondTheTableOfOpenFilesIsRefused) {
    TempDir dir;
    test::write_file(dir / "in", "x");
    std::vector<std::unique_ptr<File>> open;
    while (open.size() < 64) {
        auto file = std::make_unique<File>();
        const DosError error = file->open_for_reading((dir / "in").c_str());
        if (error != kOk) {
            EXPECT_EQ(error, kTooManyOpenFiles);
            EXPECT_FALSE(file->is_open());
            break;
        }
        open.push_back(std::move(file));
    }
    ASSERT_EQ(open.size(), 8u);
    File output;
    EXPECT_EQ(output.create((dir / "out").c_str()), kTooManyOpenFiles);
    EXPECT_EQ(output.create_replacing((dir / "out").c_str()), kTooManyOpenFiles);
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{"in"});
    open.back()->close();
    EXPECT_EQ(output.create((dir / "out").c_str()), kOk);
}

// A file opened for changing holds a lock that a second opening for
// changing finds (without waiting: kLockViolation); once the replacement
// has the name, the name's new file is free to be changed again, while the
// old one stays locked with whoever waited on it.
TEST(File, AFileOpenedForChangingIsLockedUntilItsReplacementHasTheName) {
    TempDir dir;
    const std::string disk = dir / "disk.atr";
    test::write_file(disk, "old");
    File changed;
    ASSERT_EQ(changed.open_for_changing(disk.c_str()), kOk);
    File second;
    EXPECT_EQ(second.open_for_changing(disk.c_str(), false), kLockViolation);
    EXPECT_FALSE(second.is_open());

    // The file open for changing may be replaced, by the program that has it.
    File::set_program_name("tester");
    File replacement;
    ASSERT_EQ(replacement.create_replacing(disk.c_str()), kOk);
    const std::vector<std::string> names = test::names_in(dir.path());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0].substr(0, 17), ".tester-disk.atr-");
    EXPECT_EQ(names[0].size(), 17u + 10u) << names[0];
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".tmp");
    replacement.write("new");
    replacement.put_in_place();
    ASSERT_EQ(second.open_for_changing(disk.c_str(), false), kOk);
    std::uint8_t bytes[3] = {};
    second.read_exact(bytes, 3);
    EXPECT_EQ(std::string(bytes, bytes + 3), "new");

    // Something that cannot be written back is refused before it is read.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
    File fifo;
    EXPECT_EQ(fifo.open_for_changing((dir / "fifo").c_str()), kAccessDenied);
    File::set_program_name("suite");
}

// A file size limit (ulimit -f) stops writes as a full disk does: run-time
// error 101 with the failure line, the output holding what fitted, rather
// than an end by signal.
TEST(File, AFileSizeLimitEndsTheProgramAsAFullDiskDoes) {
    TempDir dir;
    test::write_file(dir / "in.wav", std::string(44 + 200000, '\x55'));
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    auto result =
        test::run_process(test::program_path("sndpack"), {"in.wav", "out.smp"}, dir.path());
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    EXPECT_EQ(result.exit_code, 101);
    EXPECT_TRUE(test::ends_with_failure_line(result.output, 101, 0x0004)) << result.output;
    EXPECT_EQ(test::read_file(dir / "out.smp").size(), 1000u);
}

// A program that reports a failed write itself gets the DOS error number
// back from try_write() or, for the bytes still in the buffer, try_close(),
// and discard() then takes the new file away.
TEST(File, AFailedWriteComesBackForItsOwnMessageAndDiscardTakesTheFileAway) {
    TempDir dir;
    const std::string name = dir / "out";
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit limited = saved;
    limited.rlim_cur = 5000;
    void (*const saved_handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    File output;
    DosError error = output.create_new(name.c_str());
    const std::vector<std::uint8_t> block(1000, 0x55);
    for (int i = 0; i < 40 && error == kOk; ++i) {
        error = output.try_write(block.data(), block.size());
    }
    if (error == kOk) {
        error = output.try_close();
    }
    EXPECT_EQ(error, kWriteFailure);
    EXPECT_TRUE(test::file_exists(name));
    output.discard();
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
    ::signal(SIGXFSZ, saved_handler);
    EXPECT_FALSE(output.is_open());
    EXPECT_EQ(test::names_in(dir.path()), std::vector<std::string>{});

    // Where nothing fails, the file is whole.
    File whole;
    ASSERT_EQ(whole.create_new(name.c_str()), kOk);
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(whole.try_write(block.data(), block.size()), kOk);
    }
    EXPECT_EQ(whole.try_close(), kOk);
    EXPECT_EQ(test::read_file(name), std::string(40000, '\x55'));
}

}  // namespace
}  // namespace suite
