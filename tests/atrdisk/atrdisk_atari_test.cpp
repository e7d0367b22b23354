// Images atrdisk wrote, in drive 1 of atari800 with its built-in OS and no
// DOS: DISKREAD (tests/atari/programs/diskread.s) reads the VTOC, the
// directory and every file's chain through the OS's disk handler, sector by
// sector through SIO, and writes what it read to H:. So the ATARI, not only
// the tests' reader, finds each file's bytes where the layout puts them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "atari_machine.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"

namespace atrdisk::test {
namespace {

using suite::test::AtariMachine;
using suite::test::noise;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;

using namespace std::chrono_literals;

constexpr unsigned kSectorSize = 128;
constexpr std::size_t kHeader = 16;

// The first 128 bytes of `sector` (all a VTOC or a directory sector uses):
// on a disk of 256-byte sectors, those from sector 4 on follow the three
// short ones.
std::string sector_of(const std::string& image, unsigned sector) {
    const bool doubled = image[4] == 0 && image[5] == 1;
    const std::size_t offset =
        doubled && sector > 3 ? 3 * 128 + (sector - 4) * 256 : (sector - 1) * 128;
    return image.substr(kHeader + offset, 128);
}

struct PcFile {
    std::string name;  // as the PC names it; on the disk in upper case
    std::string data;
};

std::string join_lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

void run_atrdisk(const std::vector<std::string>& words, const std::string& directory) {
    const auto run = suite::test::run_process(program_path("atrdisk"), words, directory);
    ASSERT_EQ(run.exit_code, 0) << run.output;
}

TEST(AtrdiskOnTheAtari, TheOsReadsTheFilesAtrdiskWrote) {
    std::string text;
    for (int line = 0; line < 40; ++line) {
        text += "LINE " + std::to_string(line) + " OF A TEXT\x9b";
    }
    struct Case {
        const char* what;
        const char* density;        // create's option, or none
        std::vector<PcFile> files;  // on the disk in this order
    } cases[] = {
        {"single density: a deleted file's entry and sectors taken again",
         nullptr,
         {{"note.txt", text},
          {"empty", ""},
          {"game.xex", noise(3000)},
          {"last.bin", noise(125, 3)}}},
        {"DOS 2.5's enhanced density: a file above sector 719",
         "--enhanced",
         {{"small.txt", "SMALL\x9b"}, {"large.bin", noise(720 * 125, 5)}}},
        {"double density: 253 bytes a sector, the chain past the directory",
         "--double",
         {{"note.txt", text}, {"big.bin", noise(400 * 253, 9)}, {"last.txt", "LAST\x9b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        for (const PcFile& file : c.files) {
            write_file(dir / file.name, file.data);
        }
        if (c.density != nullptr) {
            std::vector<std::string> words = {"create", c.density, "disk.atr"};
            for (const PcFile& file : c.files) {
                words.push_back(file.name);
            }
            run_atrdisk(words, dir.path());
        } else {
            // The game goes where a deleted file was.
            write_file(dir / "old.dat", noise(900, 7));
            run_atrdisk({"create", "disk.atr", "note.txt", "empty", "old.dat"}, dir.path());
            run_atrdisk({"delete", "disk.atr", "OLD.DAT"}, dir.path());
            run_atrdisk({"add", "disk.atr", "game.xex", "last.bin"}, dir.path());
        }
        const std::string image = read_file(dir / "disk.atr");

        // What the ATARI should read: the VTOC (and DOS 2.5's second one)
        // and the directory as atrdisk wrote them, then each entry and the
        // bytes of the file it names.
        const std::string directory = sector_of(image, 361);
        std::string expected = sector_of(image, 360);
        if (std::string(c.density != nullptr ? c.density : "") == "--enhanced") {
            expected += sector_of(image, 1024);
        }
        expected += directory;
        for (std::size_t i = 0; i < c.files.size(); ++i) {
            expected += directory.substr(i * 16, 16) + c.files[i].data;
        }

        // The OS's SIO takes some 70 ms a sector at the ATARI's speed; the
        // emulator runs as fast as it can, and the screen is read only once
        // the whole file has come, since each look stops the ATARI.
        AtariMachine atari(AtariMachine::Options{.turbo = true, .disk = dir / "disk.atr"});
        atari.start("DISKREAD.XEX");
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while ((!atari.has_file("DISK.OUT") || atari.file("DISK.OUT").size() < expected.size()) &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        ASSERT_TRUE(atari.wait_for_text("DISK READ")) << atari.log();
        const std::string read = atari.file("DISK.OUT");
        EXPECT_EQ(read.size(), expected.size());
        EXPECT_TRUE(read == expected) << "the ATARI read other bytes";
        EXPECT_EQ(read_file(dir / "disk.atr"), image);
    }
}

// A disk atrdisk made, booted with no DOS and no program, on the 400/800
// and on the XL: its boot sector shows its line, and the machine runs on
// (a disk of zero boot sectors stopped it at a CIM, an illegal opcode).
TEST(AtrdiskOnTheAtari, ItsDisksBootIntoALine) {
    for (const auto model : {AtariMachine::Model::atari800, AtariMachine::Model::xl}) {
        SCOPED_TRACE(model == AtariMachine::Model::xl ? "XL" : "400/800");
        TempDir dir;
        write_file(dir / "note.txt", "NOTE\x9b");
        run_atrdisk({"create", "disk.atr", "note.txt"}, dir.path());
        AtariMachine atari(AtariMachine::Options{.model = model, .disk = dir / "disk.atr"});
        atari.boot();
        ASSERT_TRUE(atari.wait_for_text("ATARI PC suite: no DOS on this disk.", 30s))
            << "the boot sector's line did not come; the screen:\n"
            << join_lines(atari.text_screen()) << atari.log();
        EXPECT_EQ(atari.text_screen()[0], "  ATARI PC suite: no DOS on this disk.");
        EXPECT_EQ(atari.log().find("CIM"), std::string::npos) << atari.log();
    }
}

}  // namespace
}  // namespace atrdisk::test
