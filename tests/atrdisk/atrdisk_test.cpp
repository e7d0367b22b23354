// atrdisk as a whole process: images made byte by byte from DOS 2's layout
// are listed and extracted as DOS has them; every image it writes is read
// back by the tests' own reader (dos2_disk.h); bad images get one line;
// names that cannot be the ATARI's are refused; and the old image outlives
// every refusal, a full disk and a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dos2_disk.h"
#include "failure_line.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"

namespace atrdisk::test {
namespace {

using suite::test::file_exists;
using suite::test::names_in;
using suite::test::noise;
using suite::test::ProcessResult;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::TempDir;
using suite::test::write_file;

ProcessResult atrdisk(const std::vector<std::string>& words, const std::string& directory) {
    return suite::test::run_process(program_path("atrdisk"), words, directory);
}

// A text of the ATARI: lines ending in 155.
std::string atari_text(int lines) {
    std::string text;
    for (int line = 0; line < lines; ++line) {
        text += "10 PRINT \"LINE " + std::to_string(line) + "\"\x9b";
    }
    return text;
}

// The lines a listing starts with.
std::string listing_head(const std::string& layout) {
    return "Disk      : in.atr\nLayout    : " + layout + "\n\n";
}
const std::string kSingle = "DOS 2.0S, single density: 720 sectors of 128 bytes";
const std::string kEnhanced = "DOS 2.5, enhanced density: 1040 sectors of 128 bytes";
const std::string kDouble = "DOS 2, double density: 720 sectors of 256 bytes";

struct File {
    std::string name;
    std::string data;
};

// Images made from the layout alone, as DOS leaves its disks: files across
// several sectors, in sectors out of order and across the directory, a
// locked file, deleted entries, an empty file, a sector short inside a
// file, and the three densities.
TEST(AtrdiskReads, TheDirectoryAndEveryFileOfEachLayout) {
    const std::string note = atari_text(24);  // 446 bytes: 4 sectors
    const std::string game = noise(1000);     // 8 sectors
    const std::string back = noise(400, 7);
    struct Case {
        const char* what;
        const std::string& layout;
        std::string image;
        std::string listing;  // after the head
        std::vector<File> files;
    } cases[] = {
        {"single density",
         kSingle,
         DiskBuilder(Density::single)
             .file(0, "NOTE.TXT", note, sectors_from(4, 4))
             .file(1, "GAME.XEX", game, {357, 358, 359, 369, 370, 371, 372, 373})
             .deleted(2, "OLD.BAS", noise(200, 3), {8, 9})
             .file(3, "LOCKED", std::string(125, 'L'), {10}, 0x62)
             .file(4, "EMPTY.DAT", "", {11})
             .file(5, "BACK.DAT", back, {40, 30, 20, 719})
             .file_in_parts(6, "APPEND.TXT", {"first part\x9b", std::string(125, 'x'), "end\x9b"},
                            {12, 13, 14})
             .image(),
         "  NOTE     TXT 004\n"
         "  GAME     XEX 008\n"
         "* LOCKED       001\n"
         "  EMPTY    DAT 001\n"
         "  BACK     DAT 004\n"
         "  APPEND   TXT 003\n"
         "686 FREE SECTORS\n",
         {{"NOTE.TXT", note},
          {"GAME.XEX", game},
          {"LOCKED", std::string(125, 'L')},
          {"EMPTY.DAT", ""},
          {"BACK.DAT", back},
          {"APPEND.TXT", "first part\x9b" + std::string(125, 'x') + "end\x9b"}}},
        {"enhanced density, with files above sector 719 as DOS 2.5 marks them",
         kEnhanced,
         DiskBuilder(Density::enhanced)
             .file(0, "LOW.BIN", noise(250), {4, 5})
             .file(1, "HIGH.BIN", noise(300, 9), {719, 721, 1023}, 0x03)
             .file(2, "LOCKHI", "locked", {900}, 0x23)
             .image(),
         "  LOW      BIN 002\n"
         "  HIGH     BIN 003\n"
         "* LOCKHI       001\n"
         "1004 FREE SECTORS\n",
         {{"LOW.BIN", noise(250)}, {"HIGH.BIN", noise(300, 9)}, {"LOCKHI", "locked"}}},
        {"double density, 253 bytes a sector",
         kDouble,
         DiskBuilder(Density::doubled)
             .file(0, "BIG.DAT", noise(600, 5), {4, 5, 6})
             .deleted(1, "GONE", "gone", {7})
             .file(2, "SMALL.TXT", "small", {369})
             .image(),
         "  BIG      DAT 003\n"
         "  SMALL    TXT 001\n"
         "703 FREE SECTORS\n",
         {{"BIG.DAT", noise(600, 5)}, {"SMALL.TXT", "small"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir / "in.atr", c.image);
        const ProcessResult listed = atrdisk({"list", "in.atr"}, dir.path());
        EXPECT_EQ(listed.exit_code, 0);
        EXPECT_EQ(listed.output, listing_head(c.layout) + c.listing + "\n");

        ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
        const ProcessResult extracted = atrdisk({"extract", "in.atr", "-C", "out"}, dir.path());
        EXPECT_EQ(extracted.exit_code, 0) << extracted.output;
        std::vector<std::string> names;
        for (const File& file : c.files) {
            ASSERT_TRUE(file_exists(dir / ("out/" + file.name))) << file.name;
            EXPECT_EQ(read_file(dir / ("out/" + file.name)), file.data) << file.name;
            names.push_back(file.name);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names_in(dir / "out"), names);
        EXPECT_EQ(read_file(dir / "in.atr"), c.image);
    }
}

// A disk of DOS's own KEPT.TXT and, in entry 1, a file of one sector whose
// entry another DOS or a PC tool wrote: its 11 name bytes as they stand.
std::string with_foreign_entry(const std::string& stored, std::uint8_t flags) {
    DiskBuilder builder(Density::single);
    builder.file(0, "KEPT.TXT", "kept", {4}).file(1, "X", "foreign", {5}, flags);
    for (unsigned i = 0; i < 11; ++i) {
        builder.at(361, 16 + 5 + i) = static_cast<std::uint8_t>(stored[i]);
    }
    return builder.image();
}

// Entries other DOSes and PC tools write: list, extract and delete read
// every name as it stands (the word that names it is its bytes, each part
// without its blanks), extract gives it a name every PC takes, and the
// flags of entries DOS 2 cannot read refuse the disk in one line.
TEST(AtrdiskReads, EntriesOtherToolsWrote) {
    struct Case {
        const char* what;
        std::string stored;
        std::uint8_t flags;
        std::string listed;     // its line in the listing
        std::string word;       // that names it to delete
        std::string extracted;  // the PC's name
        std::string refusal;    // of every command, for a disk DOS 2 cannot read
    } cases[] = {
        {"lower case", "note    txt", 0x42, "  note     txt 001", "note.txt", "note.txt", ""},
        {"a blank inside", "MY FILE TXT", 0x42, "  MY FILE  TXT 001", "MY FILE.TXT", "MY_FILE.TXT",
         ""},
        {"signs that could lead elsewhere", "../ETC/X   ", 0x42, "  ../ETC/X     001", "../ETC/X",
         "___ETC_X", ""},
        {"a byte above 127 (code page 852)", "CAF\x90    TXT", 0x42, "  CAF\xc3\x89     TXT 001",
         "CAF\x90.TXT", "CAF_.TXT", ""},
        {"a control byte, in caret notation", "A\x1b      BIN", 0x42, "  A^[       BIN 001",
         "A\x1b.BIN", "A_.BIN", ""},
        {"no name before the dot", "        DAT", 0x42, "           DAT 001", ".DAT", "_.DAT", ""},
        {"a digit first", "1ST     TXT", 0x42, "  1ST      TXT 001", "1ST.TXT", "1ST.TXT", ""},
        {"DOS 1's flags, no DOS 2 bit", "OLD        ", 0x40, "  OLD          001", "old", "OLD",
         ""},
        {"DOS 2.5's mark of a file above sector 719", "HIGH    BIN", 0x03, "  HIGH     BIN 001",
         "high.bin", "HIGH.BIN", ""},
        {"MyDOS's file of 16-bit links", "LONG    BIN", 0x46, "", "", "",
         "Entry 1 of the directory of in.atr is a file of MyDOS with 16-bit sector links (flags "
         "70), which DOS 2 does not read."},
        {"MyDOS's locked subdirectory", "GAMES      ", 0x70, "", "", "",
         "Entry 1 of the directory of in.atr is a subdirectory of MyDOS (flags 112), which DOS 2 "
         "does not read."},
        {"the bit no DOS writes", "ODD        ", 0x48, "", "", "",
         "Entry 1 of the directory of in.atr has flags DOS does not write: 72."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string image = with_foreign_entry(c.stored, c.flags);
        write_file(dir / "in.atr", image);
        ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
        const ProcessResult listed = atrdisk({"list", "in.atr"}, dir.path());
        const ProcessResult extracted = atrdisk({"extract", "in.atr", "-C", "out"}, dir.path());
        if (!c.refusal.empty()) {
            for (const ProcessResult& run : {listed, extracted}) {
                EXPECT_EQ(run.exit_code, 1);
                EXPECT_EQ(run.output, c.refusal + "\n\n");
            }
            const ProcessResult deleted = atrdisk({"delete", "in.atr", "kept.txt"}, dir.path());
            EXPECT_EQ(deleted.output, c.refusal + "\n\n");
            EXPECT_EQ(names_in(dir / "out"), std::vector<std::string>{});
            EXPECT_EQ(read_file(dir / "in.atr"), image);
            continue;
        }
        EXPECT_EQ(listed.exit_code, 0);
        EXPECT_EQ(listed.output, listing_head(kSingle) + "  KEPT     TXT 001\n" + c.listed +
                                     "\n705 FREE SECTORS\n\n");
        EXPECT_EQ(extracted.exit_code, 0) << extracted.output;
        std::vector<std::string> names = {"KEPT.TXT", c.extracted};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names_in(dir / "out"), names);
        EXPECT_EQ(read_file(dir / ("out/" + c.extracted)), "foreign");
        // The file is named as it stands, by itself and among others.
        ASSERT_EQ(::mkdir((dir / "one").c_str(), 0755), 0);
        const ProcessResult one = atrdisk({"extract", "in.atr", c.word, "-C", "one"}, dir.path());
        EXPECT_EQ(one.exit_code, 0) << one.output;
        EXPECT_EQ(names_in(dir / "one"), std::vector<std::string>{c.extracted});
        // A file added beside it leaves its entry as it was.
        write_file(dir / "new.txt", "new");
        ASSERT_EQ(atrdisk({"add", "in.atr", "new.txt"}, dir.path()).exit_code, 0);
        EXPECT_EQ(read_file(dir / "in.atr").substr(16 + 360 * 128 + 16, 16),
                  image.substr(16 + 360 * 128 + 16, 16));
        const ProcessResult deleted = atrdisk({"delete", "in.atr", c.word, "kept.txt"}, dir.path());
        EXPECT_EQ(deleted.exit_code, 0) << deleted.output;
        const DiskContents disk = read_disk(read_file(dir / "in.atr"));
        EXPECT_EQ(disk.faults, std::vector<std::string>{});
        ASSERT_EQ(disk.files.size(), 1u);
        EXPECT_EQ(disk.files[0].name, "NEW.TXT");
        EXPECT_EQ(disk.free_sectors, 706u);
    }
}

// Files whose names are devices on Windows and DOS are extracted with a '_'
// after the base name, on every PC, and the report says under which name.
TEST(AtrdiskReads, NamesOfDevicesAsNamesThePcTakes) {
    const std::vector<std::pair<std::string, std::string>> devices = {
        {"CON", "CON_"},         {"NUL.TXT", "NUL_.TXT"}, {"AUX", "AUX_"},
        {"PRN.BIN", "PRN_.BIN"}, {"COM1", "COM1_"},       {"LPT1.A8T", "LPT1_.A8T"},
        {"COM9", "COM9_"},       {"CONSOLE", "CONSOLE"},  {"COM10", "COM10"},
    };
    DiskBuilder builder(Density::single);
    std::string report;
    std::vector<std::string> names;
    for (unsigned i = 0; i < devices.size(); ++i) {
        const auto& [name, pc_name] = devices[i];
        builder.file(i, name, name, {4 + i});
        report += "Extracted : " + name + (name == pc_name ? "" : " as " + pc_name) + ", " +
                  std::to_string(name.size()) + " bytes\n";
        names.push_back(pc_name);
    }
    TempDir dir;
    write_file(dir / "in.atr", builder.image());
    const ProcessResult extracted = atrdisk({"extract", "in.atr"}, dir.path());
    EXPECT_EQ(extracted.exit_code, 0);
    EXPECT_EQ(extracted.output, report + "\n");
    for (const auto& [name, pc_name] : devices) {
        EXPECT_EQ(read_file(dir / pc_name), name);
    }
    names.push_back("in.atr");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names_in(dir.path()), names);
}

// Two files that would be one name on a PC that ignores case: nothing is
// extracted.
TEST(AtrdiskRefuses, ToExtractTwoFilesUnderOneName) {
    DiskBuilder builder(Density::single);
    builder.file(0, "NOTE.TXT", "upper", {4}).file(1, "X", "lower", {5});
    const std::string lower = "note    txt";
    for (unsigned i = 0; i < 11; ++i) {
        builder.at(361, 16 + 5 + i) = static_cast<std::uint8_t>(lower[i]);
    }
    TempDir dir;
    write_file(dir / "in.atr", builder.image());
    const ProcessResult run = atrdisk({"extract", "in.atr"}, dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output,
              "Files NOTE.TXT and note.txt on in.atr are one name on the PC, note.txt.\n\n");
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"in.atr"});
    // Each by itself, as it stands.
    EXPECT_EQ(atrdisk({"extract", "in.atr", "note.txt"}, dir.path()).output,
              "Extracted : note.txt, 5 bytes\n\n");
    EXPECT_EQ(read_file(dir / "note.txt"), "lower");
}

// A write that fails while a file is extracted (here: beyond a size limit of
// 16,384 bytes, which the system reports as a full disk) names the file and
// takes away what was written of it; the files before it stay, and a second
// try finds no part of it in the way.
TEST(AtrdiskKeeps, TheFilesBeforeAFailedWriteAndNothingOfTheFailedOne) {
    TempDir dir;
    const std::string big = noise(20000, 6);
    write_file(dir / "in.atr", DiskBuilder(Density::single)
                                   .file(0, "SMALL.TXT", "small", {4})
                                   .file(1, "BIG.BIN", big, sectors_from(5, 160))
                                   .file(2, "LAST.TXT", "last", {165})
                                   .image());
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    const ProcessResult failed = suite::test::run_process(
        "/usr/bin/prlimit",
        {"--fsize=16384", program_path("atrdisk"), "extract", "in.atr", "-C", "out"}, dir.path());
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.output,
              "Extracted : SMALL.TXT, 5 bytes\n"
              "Error by writing file : out/BIG.BIN (the disk is full): nothing of it is kept.\n\n");
    EXPECT_EQ(names_in(dir / "out"), std::vector<std::string>{"SMALL.TXT"});
    EXPECT_EQ(read_file(dir / "out/SMALL.TXT"), "small");
    const ProcessResult again =
        atrdisk({"extract", "in.atr", "big.bin", "last.txt", "-C", "out"}, dir.path());
    EXPECT_EQ(again.exit_code, 0) << again.output;
    EXPECT_EQ(read_file(dir / "out/BIG.BIN"), big);
}

// The sectors DOS gives a file of `size` bytes.
unsigned sectors_for(std::size_t size) {
    return size == 0 ? 1 : static_cast<unsigned>((size + 124) / 125);
}

void expect_files(const DiskContents& disk, const std::vector<File>& files) {
    EXPECT_EQ(disk.faults, std::vector<std::string>{});
    ASSERT_EQ(disk.files.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(disk.files[i].name, files[i].name);
        EXPECT_EQ(disk.files[i].data, files[i].data) << files[i].name;
    }
}

// Every image atrdisk writes, read back by the tests' own reader: each file
// byte for byte in its chain, the VTOC agreeing with the chains, and the
// entry and sectors of a deleted file taken again first.
TEST(AtrdiskWrites, ImagesAsDosWritesThem) {
    TempDir dir;
    const std::vector<File> first = {
        {"EMPTY", ""},
        {"ONE.BIN", "1"},
        {"FULL.BIN", std::string(125, 'F')},
        {"OVER.BIN", std::string(126, 'O')},
        {"BIG.XEX", noise(5000)},
        {"NOTE.TXT", atari_text(12)},
    };
    // Names as a PC has them: lower case, in a folder.
    std::vector<std::string> words = {"create", "disk.atr"};
    ASSERT_EQ(::mkdir((dir / "pc").c_str(), 0755), 0);
    for (const File& file : first) {
        std::string pc_name = file.name;
        std::transform(pc_name.begin(), pc_name.end(), pc_name.begin(), ::tolower);
        write_file(dir / ("pc/" + pc_name), file.data);
        words.push_back("pc/" + pc_name);
    }
    ProcessResult created = atrdisk(words, dir.path());
    ASSERT_EQ(created.exit_code, 0) << created.output;
    unsigned used = 0;
    std::string report;
    for (const File& file : first) {
        const unsigned sectors = sectors_for(file.data.size());
        used += sectors;
        report += "Added     : " + file.name + ", " + std::to_string(sectors) +
                  (sectors == 1 ? " sector\n" : " sectors\n");
    }
    EXPECT_EQ(created.output, report + std::to_string(707 - used) + " FREE SECTORS\n\n");
    DiskContents disk = read_disk(read_file(dir / "disk.atr"));
    expect_files(disk, first);
    EXPECT_EQ(disk.free_sectors, 707 - used);
    EXPECT_EQ(disk.files[0].sectors, std::vector<unsigned>{4});  // the lowest free first

    // Deleting frees the entries and sectors; the next file takes the first
    // entry and the lowest sectors freed.
    ASSERT_EQ(atrdisk({"delete", "disk.atr", "one.bin", "BIG.XEX"}, dir.path()).exit_code, 0);
    const std::vector<unsigned> big_sectors = disk.files[4].sectors;
    write_file(dir / "late.dat", noise(300, 4));
    ProcessResult added = atrdisk({"add", "disk.atr", "late.dat"}, dir.path());
    EXPECT_EQ(added.output, "Added     : LATE.DAT, 3 sectors\n" +
                                std::to_string(707 - used + 40 + 1 - 3) + " FREE SECTORS\n\n");
    disk = read_disk(read_file(dir / "disk.atr"));
    expect_files(disk, {first[0], {"LATE.DAT", noise(300, 4)}, first[2], first[3], first[5]});
    EXPECT_EQ(disk.files[1].sectors, (std::vector<unsigned>{5, big_sectors[0], big_sectors[1]}));

    // DOS 2.5's disk: the file that fills the sectors up to 719 goes on above
    // them, and its entry says so.
    const std::string large = noise(750 * 125, 11);
    write_file(dir / "large.bin", large);
    write_file(dir / "small.bin", "small");
    ASSERT_EQ(
        atrdisk({"create", "--enhanced", "ed.atr", "small.bin", "large.bin"}, dir.path()).exit_code,
        0);
    disk = read_disk(read_file(dir / "ed.atr"));
    expect_files(disk, {{"SMALL.BIN", "small"}, {"LARGE.BIN", large}});
    EXPECT_EQ(disk.files[0].flags, 0x42);
    EXPECT_EQ(disk.files[1].flags, 0x03);
    EXPECT_EQ(disk.files[1].sectors.back(), 721u + 750 - 706 - 1);
    EXPECT_EQ(disk.free_sectors, 1010u - 751);
    // Its sectors free again in both VTOCs, and in the second VTOC's copy.
    ASSERT_EQ(atrdisk({"delete", "ed.atr", "large.bin"}, dir.path()).exit_code, 0);
    disk = read_disk(read_file(dir / "ed.atr"));
    expect_files(disk, {{"SMALL.BIN", "small"}});
    EXPECT_EQ(disk.free_sectors, 1009u);

    // A double-density disk takes files as well, 253 bytes a sector.
    write_file(dir / "dd.atr", DiskBuilder(Density::doubled).file(0, "OLD", "old", {4}).image());
    write_file(dir / "new.dat", noise(600, 2));
    ASSERT_EQ(atrdisk({"add", "dd.atr", "new.dat"}, dir.path()).exit_code, 0);
    disk = read_disk(read_file(dir / "dd.atr"));
    expect_files(disk, {{"OLD", "old"}, {"NEW.DAT", noise(600, 2)}});
    EXPECT_EQ(disk.files[1].sectors, (std::vector<unsigned>{5, 6, 7}));
}

// create --double makes DOS 2's double-density disk: 720 sectors of 256
// bytes behind a header that says so, the first three of 128 bytes, and
// files of 253 bytes a sector.
TEST(AtrdiskWrites, ADoubleDensityDisk) {
    TempDir dir;
    const std::vector<File> files = {
        {"NOTE.TXT", atari_text(30)}, {"GAME.XEX", noise(5000, 8)}, {"EMPTY", ""}};
    std::vector<std::string> words = {"create", "--double", "dd.atr"};
    for (const File& file : files) {
        write_file(dir / file.name, file.data);
        words.push_back(file.name);
    }
    const ProcessResult created = atrdisk(words, dir.path());
    ASSERT_EQ(created.exit_code, 0) << created.output;
    // 560 bytes: 3 sectors of 253; 5000: 20; an empty file: 1.
    EXPECT_EQ(created.output,
              "Added     : NOTE.TXT, 3 sectors\n"
              "Added     : GAME.XEX, 20 sectors\n"
              "Added     : EMPTY, 1 sector\n"
              "683 FREE SECTORS\n\n");
    const std::string image = read_file(dir / "dd.atr");
    ASSERT_EQ(image.size(), 16u + 3 * 128 + 717 * 256);
    // 183,936 bytes of sectors: 11,496 paragraphs (0x2CE8), sectors of 256 bytes.
    EXPECT_EQ(image.substr(0, 7), std::string("\x96\x02\xE8\x2C\x00\x01\x00", 7));
    const DiskContents disk = read_disk(image);
    EXPECT_EQ(disk.geometry.sector_size, 256u);
    EXPECT_EQ(disk.geometry.sector_count, 720u);
    expect_files(disk, files);
    EXPECT_EQ(disk.files[0].sectors, (std::vector<unsigned>{4, 5, 6}));
    EXPECT_EQ(disk.free_sectors, 707u - 24);
    EXPECT_EQ(atrdisk({"list", "dd.atr"}, dir.path()).output,
              "Disk      : dd.atr\nLayout    : " + kDouble +
                  "\n\n  NOTE     TXT 003\n  GAME     XEX 020\n  EMPTY        001\n"
                  "683 FREE SECTORS\n\n");
}

// Every disk atrdisk makes boots: sector 1 is a boot record of one sector,
// loaded to $0700, with DOS 2's fields saying that no DOS.SYS is there, so
// that a DOS takes it for a data disk; sectors 2 and 3 stay 0, and the
// files and the VTOC are as before.
TEST(AtrdiskWrites, ABootSectorThatSaysTheDiskHoldsNoDos) {
    struct Case {
        std::vector<std::string> options;
        unsigned sector_count;
    } cases[] = {{{}, 720}, {{"--enhanced"}, 1040}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sector_count);
        TempDir dir;
        write_file(dir / "note.txt", "NOTE\x9b");
        std::vector<std::string> words = {"create"};
        words.insert(words.end(), c.options.begin(), c.options.end());
        words.insert(words.end(), {"disk.atr", "note.txt"});
        ASSERT_EQ(atrdisk(words, dir.path()).exit_code, 0);
        const std::string image = read_file(dir / "disk.atr");
        const std::string boot = image.substr(16, 128);
        EXPECT_EQ(boot[0], 0);                                   // flags
        EXPECT_EQ(boot[1], 1);                                   // sectors to load
        EXPECT_EQ(boot.substr(2, 2), std::string("\0\x07", 2));  // to $0700
        EXPECT_EQ(boot[6], '\x4C');                              // JMP
        EXPECT_EQ(boot[14], 0);                                  // no DOS.SYS
        EXPECT_EQ(boot.substr(15, 2), std::string(2, '\0'));     // nor its first sector
        EXPECT_EQ(boot[17], 125);                                // data bytes a sector
        EXPECT_NE(boot.find("ATARI PC suite: no DOS on this disk."), std::string::npos);
        EXPECT_EQ(image.substr(16 + 128, 256), std::string(256, '\0'));
        DiskContents disk = read_disk(image);
        expect_files(disk, {{"NOTE.TXT", "NOTE\x9b"}});
        EXPECT_EQ(disk.geometry.sector_count, c.sector_count);
    }
}

// With --boot (or the boot command on a disk that has room) sectors 1-N
// hold the loader, counted in the boot record, and the VTOC keeps 4-N in
// use, held by no file: the files go on after them, and the disk is still
// a DOS 2 disk to atrdisk and to the tests' reader. A disk whose files hold
// those sectors, or whose boot sectors are a DOS's, is refused as it was.
TEST(AtrdiskWrites, TheBootLoaderInSectorsTheVtocKeeps) {
    constexpr unsigned kLoaderSectors = 48;
    const std::string loader_line = "Loader    : sectors 1-" + std::to_string(kLoaderSectors) +
                                    ", the menu of the disk's files\n";
    const unsigned kept = kLoaderSectors - 3;
    TempDir dir;
    write_file(dir / "note.txt", "NOTE\x9b");
    const ProcessResult created =
        atrdisk({"create", "--boot", "--enhanced", "ed.atr", "note.txt"}, dir.path());
    EXPECT_EQ(created.output, loader_line + "Added     : NOTE.TXT, 1 sector\n" +
                                  std::to_string(1010 - kept - 1) + " FREE SECTORS\n\n");
    const std::string image = read_file(dir / "ed.atr");
    EXPECT_EQ(image[16 + 1], static_cast<char>(kLoaderSectors));
    EXPECT_EQ(image[16 + 14], 0);  // no DOS.SYS
    DiskContents disk = read_disk(image);
    expect_files(disk, {{"NOTE.TXT", "NOTE\x9b"}});
    EXPECT_EQ(disk.files[0].sectors, std::vector<unsigned>{kLoaderSectors + 1});
    EXPECT_EQ(atrdisk({"list", "ed.atr"}, dir.path()).exit_code, 0);
    // add and delete take the disk, and leave the loader's sectors alone.
    ASSERT_EQ(atrdisk({"delete", "ed.atr", "NOTE.TXT"}, dir.path()).exit_code, 0);
    ASSERT_EQ(atrdisk({"add", "ed.atr", "note.txt"}, dir.path()).exit_code, 0);
    disk = read_disk(read_file(dir / "ed.atr"));
    expect_files(disk, {{"NOTE.TXT", "NOTE\x9b"}});
    EXPECT_EQ(disk.files[0].sectors, std::vector<unsigned>{kLoaderSectors + 1});

    // The boot command: on a disk whose files leave room, the same sectors
    // 1-N as --boot writes (again on a disk that has the loader); refused
    // where a file holds one of them or a DOS boots from the disk.
    ASSERT_EQ(atrdisk({"create", "plain.atr"}, dir.path()).exit_code, 0);
    const ProcessResult booted = atrdisk({"boot", "plain.atr"}, dir.path());
    EXPECT_EQ(booted.output, loader_line + std::to_string(707 - kept) + " FREE SECTORS\n\n");
    ASSERT_EQ(atrdisk({"create", "--boot", "new.atr"}, dir.path()).exit_code, 0);
    EXPECT_EQ(read_file(dir / "plain.atr"), read_file(dir / "new.atr"));
    EXPECT_EQ(atrdisk({"boot", "plain.atr"}, dir.path()).exit_code, 0);
    EXPECT_EQ(read_file(dir / "plain.atr"), read_file(dir / "new.atr"));

    ASSERT_EQ(atrdisk({"create", "held.atr", "note.txt"}, dir.path()).exit_code, 0);
    std::string dos = DiskBuilder(Density::single).file(0, "DOS.SYS", "dos", {4}).image();
    dos[16 + 14] = 1;  // the boot record's flag: DOS.SYS is here
    write_file(dir / "dos.atr", dos);
    struct Refused {
        const char* image;
        std::string line;
    } refusals[] = {
        {"held.atr", "The loader takes sectors 4-" + std::to_string(kLoaderSectors) +
                         " of held.atr, which files hold."},
        {"dos.atr", "Disk dos.atr boots its DOS: ATRDISK leaves its boot sectors as they are."},
    };
    for (const Refused& refused : refusals) {
        const std::string before = read_file(dir / refused.image);
        const ProcessResult run = atrdisk({"boot", refused.image}, dir.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, refused.line + "\n\n");
        EXPECT_EQ(read_file(dir / refused.image), before);
    }

    // The OS boots through sectors of 128 bytes: no loader on a disk of
    // double density, made or found.
    const std::string no_double =
        "The boot loader boots disks of single and enhanced density, not of double density.\n\n";
    const ProcessResult double_boot =
        atrdisk({"create", "--double", "--boot", "dd.atr"}, dir.path());
    EXPECT_EQ(double_boot.exit_code, 1);
    EXPECT_EQ(double_boot.output, no_double);
    EXPECT_FALSE(file_exists(dir / "dd.atr"));
    ASSERT_EQ(atrdisk({"create", "--double", "dd.atr"}, dir.path()).exit_code, 0);
    const std::string dd = read_file(dir / "dd.atr");
    const ProcessResult dd_boot = atrdisk({"boot", "dd.atr"}, dir.path());
    EXPECT_EQ(dd_boot.exit_code, 1);
    EXPECT_EQ(dd_boot.output, no_double);
    EXPECT_EQ(read_file(dir / "dd.atr"), dd);
}

// DOS reads the directory up to its first entry never used: a file added
// there keeps the entry after it the end, whatever an older disk left there.
TEST(AtrdiskWrites, TheDirectoryEndsAfterTheLastFile) {
    DiskBuilder builder(Density::single);
    builder.file(0, "KEPT", "kept", {4}).file(2, "STALE", "stale", {5});
    builder.mark(5, true);  // the stale entry's sector is free, as DOS sees the disk
    TempDir dir;
    write_file(dir / "disk.atr", builder.image());
    EXPECT_EQ(atrdisk({"list", "disk.atr"}, dir.path()).output,
              "Disk      : disk.atr\nLayout    : " + kSingle +
                  "\n\n  KEPT         001\n706 FREE SECTORS\n\n");
    write_file(dir / "new", noise(130));
    ASSERT_EQ(atrdisk({"add", "disk.atr", "new"}, dir.path()).exit_code, 0);
    expect_files(read_disk(read_file(dir / "disk.atr")), {{"KEPT", "kept"}, {"NEW", noise(130)}});
}

// The bytes of a sector's link, for the images broken below.
constexpr unsigned kLink = 125;

std::string broken(const std::function<void(DiskBuilder&)>& breaking,
                   Density density = Density::single) {
    DiskBuilder builder(density);
    builder.file(0, "NOTE.TXT", atari_text(24), {4, 5, 6, 7})
        .file(1, "GAME.XEX", noise(250), {8, 9});
    breaking(builder);
    return builder.image();
}

// Every image that is no DOS 2 disk gets one line, and no command reads or
// writes more of it: nothing is extracted, nothing added.
TEST(AtrdiskRefuses, ImagesThatAreNoDos2DiskInOneLine) {
    const std::string good = DiskBuilder(Density::single).image();
    std::string sectors_of_512 = good;
    sectors_of_512[4] = 0;
    sectors_of_512[5] = 2;
    // A double-sided disk: 1440 sectors of 256 bytes, the first three of 128.
    const std::size_t large_size = 3 * 128 + 1437 * 256;
    std::string large_disk = "\x96\x02" + std::string(14, '\0') + std::string(large_size, '\0');
    large_disk[2] = static_cast<char>(large_size / 16 & 0xFF);
    large_disk[3] = static_cast<char>(large_size / 16 >> 8 & 0xFF);
    large_disk[5] = 1;
    large_disk[6] = static_cast<char>(large_size / 16 >> 16);
    struct Case {
        const char* what;
        std::string image;
        std::string line;
    } cases[] = {
        {"not an ATR image", "Hello, this is no disk at all.",
         "File in.atr is not an ATR disk image."},
        {"too short for a header", "\x96\x02\x10", "File in.atr is not an ATR disk image."},
        {"sectors of 512 bytes", sectors_of_512,
         "File in.atr is no whole number of sectors of 128 or 256 bytes."},
        {"no layout of DOS 2", large_disk,
         "File in.atr has 1440 sectors of 256 bytes: not a disk of DOS 2."},
        {"shorter than its header says", good.substr(0, good.size() - 100),
         "File in.atr is shorter than its header says."},
        {"longer than its header says", good + "x", "File in.atr is longer than its header says."},
        {"no VTOC of DOS 2", broken([](DiskBuilder& disk) { disk.at(360, 0) = 0; }),
         "File in.atr holds no DOS 2 disk: its VTOC starts with 0, not 2."},
        {"a chain that loops", broken([](DiskBuilder& disk) { disk.at(7, kLink + 1) = 5; }),
         "The chain of NOTE.TXT on in.atr comes back to sector 5: it loops."},
        {"a chain that leaves the disk", broken([](DiskBuilder& disk) {
             disk.at(6, kLink) = 0x03;  // file 0, sector 800 (3 x 256 + 32)
             disk.at(6, kLink + 1) = 32;
         }),
         "The chain of NOTE.TXT on in.atr leaves the files: sector 6 leads to 800."},
        {"a chain into the directory", broken([](DiskBuilder& disk) {
             disk.at(6, kLink) = 0x01;
             disk.at(6, kLink + 1) = 361 - 256;
         }),
         "The chain of NOTE.TXT on in.atr leaves the files: sector 6 leads to 361."},
        {"a chain into another file's sectors",
         broken([](DiskBuilder& disk) { disk.at(9, kLink + 1) = 5; }),
         "Sector 5 of GAME.XEX on in.atr carries file number 0, not 1."},
        {"an entry that points outside", broken([](DiskBuilder& disk) {
             disk.at(361, 16 + 3) = 0xD0;  // sector 720, past the files
             disk.at(361, 16 + 4) = 0x02;
         }),
         "GAME.XEX on in.atr starts at sector 720, outside the files."},
        {"an entry with no first sector", broken([](DiskBuilder& disk) { disk.at(361, 3) = 0; }),
         "NOTE.TXT on in.atr starts at sector 0, outside the files."},
        {"a count of more bytes than a sector has",
         broken([](DiskBuilder& disk) { disk.at(8, kLink + 2) = 126; }),
         "Sector 8 of GAME.XEX on in.atr says it holds 126 bytes, more than it has."},
        {"flags DOS does not write", broken([](DiskBuilder& disk) { disk.at(361, 16) = 0x22; }),
         "Entry 1 of the directory of in.atr has flags DOS does not write: 34."},
        {"MyDOS's file of 16-bit sector links",
         broken([](DiskBuilder& disk) { disk.at(361, 16) = 0x46; }),
         "Entry 1 of the directory of in.atr is a file of MyDOS with 16-bit sector links (flags "
         "70), which DOS 2 does not read."},
        {"MyDOS's subdirectory", broken([](DiskBuilder& disk) { disk.at(361, 16) = 0x50; }),
         "Entry 1 of the directory of in.atr is a subdirectory of MyDOS (flags 80), which DOS 2 "
         "does not read."},
        {"the bit no DOS writes, in use",
         broken([](DiskBuilder& disk) { disk.at(361, 16) = 0x4C; }),
         "Entry 1 of the directory of in.atr has flags DOS does not write: 76."},
        {"the bit no DOS writes, with DOS 2.5's mark",
         broken([](DiskBuilder& disk) { disk.at(361, 16) = 0x0B; }),
         "Entry 1 of the directory of in.atr has flags DOS does not write: 11."},
        {"two files of one name",
         broken([](DiskBuilder& disk) { disk.file(2, "NOTE.TXT", "again", {10}); }),
         "Entries 0 and 2 of the directory of in.atr are both NOTE.TXT."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir / "in.atr", c.image);
        write_file(dir / "new.txt", "new");
        for (const std::vector<std::string>& words : {std::vector<std::string>{"list", "in.atr"},
                                                      {"extract", "in.atr"},
                                                      {"add", "in.atr", "new.txt"},
                                                      {"delete", "in.atr", "GAME.XEX"}}) {
            const ProcessResult run = atrdisk(words, dir.path());
            EXPECT_EQ(run.exit_code, 1) << words[0];
            EXPECT_EQ(run.output, c.line + "\n\n") << words[0];
        }
        EXPECT_EQ(read_file(dir / "in.atr"), c.image);
        EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"in.atr", "new.txt"}));
    }
}

// A VTOC or a directory that disagrees with the chains: list shows the
// directory and says so, extract still reads the files, and nothing is
// written to such a disk.
TEST(AtrdiskRefuses, ToWriteToADiskWhoseVtocDisagrees) {
    struct Case {
        const char* what;
        std::string image;
        std::string line;
        std::string note_sectors = "004";  // as the directory counts them
    } cases[] = {
        {"a sector of a file marked free", broken([](DiskBuilder& disk) { disk.mark(5, true); }),
         "The VTOC of in.atr marks sector 5 of NOTE.TXT free."},
        {"a sector in use that no file holds",
         broken([](DiskBuilder& disk) { disk.mark(100, false); }),
         "The VTOC of in.atr marks sector 100 in use, but no file holds it."},
        {"the VTOC marked free", broken([](DiskBuilder& disk) { disk.mark(360, true); }),
         "The VTOC of in.atr marks sector 360 free, which DOS keeps for itself."},
        {"a count of free sectors that is off",
         broken([](DiskBuilder& disk) { disk.set_free_count(700); }),
         "The VTOC of in.atr counts 700 free sectors; its bitmap has 701."},
        {"a directory's count of sectors that is off",
         broken([](DiskBuilder& disk) { disk.at(361, 1) = 5; }),
         "The directory of in.atr gives NOTE.TXT 5 sectors; its chain has 4.", "005"},
        {"DOS 2.5's second count of free sectors that is off",
         broken([](DiskBuilder& disk) { disk.at(1024, 122) = 0; }, Density::enhanced),
         "The second VTOC of in.atr counts 256 free sectors; its bitmap has 303."},
        {"DOS 2.5's copy of the bitmap that differs",
         broken([](DiskBuilder& disk) { disk.at(1024, 10) ^= 0x01; }, Density::enhanced),
         "The second VTOC of in.atr disagrees with the first on sector 135."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        write_file(dir / "in.atr", c.image);
        write_file(dir / "new.txt", "new");
        const ProcessResult listed = atrdisk({"list", "in.atr"}, dir.path());
        EXPECT_EQ(listed.exit_code, 1);
        // The free sectors as the VTOC counts them, whatever its bitmap says.
        std::string free = std::to_string(read_disk(c.image).free_sectors);
        free.insert(0, free.size() < 3 ? 3 - free.size() : 0, '0');
        const bool enhanced = c.image.size() > 100000;
        EXPECT_EQ(listed.output, listing_head(enhanced ? kEnhanced : kSingle) + "  NOTE     TXT " +
                                     c.note_sectors + "\n  GAME     XEX 002\n" + free +
                                     " FREE SECTORS\n" + c.line + "\n\n");
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{"add", "in.atr", "new.txt"},
              {"delete", "in.atr", "GAME.XEX"}}) {
            const ProcessResult refused = atrdisk(words, dir.path());
            EXPECT_EQ(refused.exit_code, 1) << words[0];
            EXPECT_EQ(
                refused.output,
                c.line + "\n\nATRDISK writes to no disk whose VTOC disagrees with its files.\n\n")
                << words[0];
        }
        EXPECT_EQ(read_file(dir / "in.atr"), c.image);
        const ProcessResult extracted = atrdisk({"extract", "in.atr", "note.txt"}, dir.path());
        EXPECT_EQ(extracted.exit_code, 0);
        EXPECT_EQ(read_file(dir / "NOTE.TXT"), atari_text(24));
    }
}

// A PC name that cannot be an ATARI name is refused with the rule it breaks,
// before anything is read or written.
TEST(AtrdiskRefuses, NamesThatCannotBeAtariNames) {
    struct Case {
        std::vector<std::string> names;
        std::string line;
    } cases[] = {
        {{"my-file.txt"}, "Name my-file.txt is no ATARI name: only letters, digits and one dot."},
        {{"a.b.c"}, "Name a.b.c is no ATARI name: only letters, digits and one dot."},
        {{"caf\xc3\xa9.txt"},
         "Name caf\xc3\xa9.txt is no ATARI name: only letters, digits and one dot."},
        {{"toolongname.txt"},
         "Name toolongname.txt is no ATARI name: at most 8 characters before the dot."},
        {{"note.text"}, "Name note.text is no ATARI name: at most 3 characters after the dot."},
        {{"1st.txt"}, "Name 1st.txt is no ATARI name: the first must be a letter."},
        {{"dir/.profile"}, "Name dir/.profile is no ATARI name: the first must be a letter."},
        {{"good.txt", "a.txt", "A.TXT"}, "Names a.txt and A.TXT are one ATARI name, A.TXT."},
        {{"one/x.bin", "two/x.bin"}, "Names one/x.bin and two/x.bin are one ATARI name, X.BIN."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.back());
        TempDir dir;
        std::vector<std::string> words = {"create", "disk.atr"};
        words.insert(words.end(), c.names.begin(), c.names.end());
        const ProcessResult run = atrdisk(words, dir.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, c.line + "\n\n");
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
    }
    // The names of extract and delete are ATARI names, with no folder.
    TempDir dir;
    write_file(dir / "disk.atr", DiskBuilder(Density::single).file(0, "A", "a", {4}).image());
    EXPECT_EQ(atrdisk({"extract", "disk.atr", "sub/a"}, dir.path()).output,
              "Name sub/a is no ATARI name: only letters, digits and one dot.\n\n");
    EXPECT_EQ(atrdisk({"delete", "disk.atr", "b"}, dir.path()).output,
              "Disk disk.atr holds no file B.\n\n");
}

TEST(AtrdiskRefuses, ToExtractOverAFileOrToDeleteALockedOne) {
    TempDir dir;
    const std::string image = DiskBuilder(Density::single)
                                  .file(0, "NOTE.TXT", "note", {4})
                                  .file(1, "GAME.XEX", "game", {5}, 0x62)
                                  .image();
    write_file(dir / "disk.atr", image);
    ASSERT_EQ(::mkdir((dir / "out").c_str(), 0755), 0);
    write_file(dir / "out/GAME.XEX", "mine");
    ProcessResult run = atrdisk({"extract", "disk.atr", "-C", "out"}, dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "File out/GAME.XEX exists: ATRDISK overwrites no file.\n\n");
    EXPECT_EQ(names_in(dir / "out"), std::vector<std::string>{"GAME.XEX"});
    EXPECT_EQ(read_file(dir / "out/GAME.XEX"), "mine");

    run = atrdisk({"extract", "disk.atr", "note.txt", "-C", "out"}, dir.path());
    EXPECT_EQ(run.output, "Extracted : NOTE.TXT, 4 bytes\n\n");
    EXPECT_EQ(read_file(dir / "out/NOTE.TXT"), "note");
    EXPECT_EQ(atrdisk({"extract", "disk.atr", "none.txt"}, dir.path()).output,
              "Disk disk.atr holds no file NONE.TXT.\n\n");

    run = atrdisk({"delete", "disk.atr", "note.txt", "game.xex"}, dir.path());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_EQ(run.output, "GAME.XEX on disk.atr is locked: DOS deletes no locked file.\n\n");
    EXPECT_EQ(read_file(dir / "disk.atr"), image);
}

// The old image stays as it was, byte for byte, whatever stops a command.
TEST(AtrdiskKeeps, TheOldImageOnARefusalAFullDiskAndAFailure) {
    TempDir dir;
    // A disk with 7 free sectors: the filler's chain goes on past the directory.
    DiskBuilder full(Density::single);
    std::vector<unsigned> filler = sectors_from(4, 356);
    const std::vector<unsigned> above = sectors_from(369, 344);
    filler.insert(filler.end(), above.begin(), above.end());
    full.file(0, "FILLER", noise(700 * 125), filler);
    write_file(dir / "disk.atr", full.image());
    const std::vector<std::string> before = {"a.bin", "big.bin", "disk.atr"};
    write_file(dir / "a.bin", noise(500));
    write_file(dir / "big.bin", noise(1000));

    struct Case {
        std::vector<std::string> words;
        std::string output;
    } cases[] = {
        // The first file fits, the second not: neither is added.
        {{"add", "disk.atr", "a.bin", "big.bin"},
         "No room on disk.atr for BIG.BIN: it needs 8 sectors, 3 are free.\n\n"},
        // A device with no end is read only as far as the disk's whole.
        {{"add", "disk.atr", "/dev/zero"},
         "No room on disk.atr for ZERO: it needs more than 707 sectors, 7 are free.\n\n"},
        {{"add", "disk.atr", "filler"}, "Disk disk.atr holds FILLER already.\n\n"},
        {{"add", "disk.atr", "none.bin"}, "Error by opening file : none.bin\n\n"},
        {{"create", "disk.atr", "a.bin"},
         "File disk.atr exists: ATRDISK creates a new image only.\n\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.back());
        const ProcessResult run = atrdisk(c.words, dir.path());
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.output, c.output);
        EXPECT_EQ(read_file(dir / "disk.atr"), full.image());
        EXPECT_EQ(names_in(dir.path()), before);
    }

    // A write that fails (files may grow to 50,000 bytes here) leaves the
    // old image and no other file.
    write_file(dir / "small.bin", "small");
    const std::string small_image = DiskBuilder(Density::single).image();
    write_file(dir / "disk.atr", small_image);
    const ProcessResult failed = suite::test::run_process(
        "/usr/bin/prlimit",
        {"--fsize=50000", program_path("atrdisk"), "add", "disk.atr", "small.bin"}, dir.path());
    EXPECT_EQ(failed.exit_code, 101);
    EXPECT_TRUE(suite::test::is_failure_line(failed.output, 101, 0x0004)) << failed.output;
    EXPECT_EQ(read_file(dir / "disk.atr"), small_image);
    EXPECT_EQ(names_in(dir.path()),
              (std::vector<std::string>{"a.bin", "big.bin", "disk.atr", "small.bin"}));
}

// A signal while atrdisk waits for a file it adds ends it with the old
// image as it was and nothing beside it.
TEST(AtrdiskKeeps, TheOldImageOnASignal) {
    TempDir dir;
    const std::string image = DiskBuilder(Density::single).file(0, "OLD", "old", {4}).image();
    write_file(dir / "disk.atr", image);
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    const std::vector<std::string> command = {program_path("atrdisk"), "add", "disk.atr", "pipe"};
    const std::vector<char*> argv = suite::test::string_pointers(command);
    const pid_t child = ::fork();
    if (child == 0) {
        const int null_device = ::open("/dev/null", O_RDWR);
        ::dup2(null_device, STDIN_FILENO);
        ::dup2(null_device, STDOUT_FILENO);
        if (::chdir(dir.path().c_str()) == 0) {
            ::execv(argv[0], argv.data());
        }
        ::_exit(127);
    }
    const int writer = ::open((dir / "pipe").c_str(), O_WRONLY);
    const std::string bytes = noise(3000);
    ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    // Everything is read once the pipe holds nothing; atrdisk then waits for more.
    for (int unread = 1; unread > 0;) {
        ::ioctl(writer, FIONREAD, &unread);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(writer);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(read_file(dir / "disk.atr"), image);
    EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"disk.atr", "pipe"}));
}

TEST(AtrdiskKeeps, SixtyFourFilesAtMost) {
    TempDir dir;
    std::vector<std::string> words = {"create", "disk.atr"};
    for (int i = 0; i < 60; ++i) {
        write_file(dir / ("f" + std::to_string(i)), std::to_string(i));
        words.push_back("f" + std::to_string(i));
    }
    ASSERT_EQ(atrdisk(words, dir.path()).exit_code, 0);
    for (int i = 60; i < 65; ++i) {
        write_file(dir / ("f" + std::to_string(i)), std::to_string(i));
    }
    ASSERT_EQ(atrdisk({"add", "disk.atr", "f60", "f61", "f62", "f63"}, dir.path()).exit_code, 0);
    const std::string full = read_file(dir / "disk.atr");
    EXPECT_EQ(read_disk(full).files.size(), 64u);
    const ProcessResult refused = atrdisk({"add", "disk.atr", "f64"}, dir.path());
    EXPECT_EQ(refused.output, "No room on disk.atr for F64: its directory holds 64 files.\n\n");
    EXPECT_EQ(read_file(dir / "disk.atr"), full);
}

TEST(Atrdisk, ShowsHowToCallItForWrongWords) {
    const std::string usage =
        "ATRDISK v1.0\n"
        "Files on ATR disk images of DOS 2.0S and DOS 2.5\n"
        "\n"
        "Use:  ATRDISK create [--enhanced | --double] [--boot] image.atr [file ...]\n"
        "      ATRDISK add image.atr file ...\n"
        "      ATRDISK list image.atr\n"
        "      ATRDISK extract image.atr [name ...] [-C dir]\n"
        "      ATRDISK delete image.atr name ...\n"
        "      ATRDISK boot image.atr\n"
        "\n"
        "\n";
    // Words that make no call show the usage screen; an option the command
    // does not take, or one given twice or without its value, has its line
    // before it.
    const struct Case {
        std::vector<std::string> words;
        std::string line;
    } cases[] = {
        {{}, ""},
        {{"list"}, ""},
        {{"format", "disk.atr"}, ""},
        {{"list", "disk.atr", "extra"}, ""},
        {{"add", "disk.atr"}, ""},
        {{"delete", "disk.atr"}, ""},
        {{"extract", "disk.atr", "-C"},
         "-C needs its value: the folder to extract the files into\n"},
        {{"extract", "disk.atr", "-C", "a", "-C", "b"}, "-C is given twice\n"},
        {{"add", "--enhanced", "disk.atr", "file"}, "Unknown option --enhanced\n"},
        {{"add", "--double", "disk.atr", "file"}, "Unknown option --double\n"},
        {{"create", "--enhanced", "--double", "disk.atr"}, ""},
        {{"create", "-x", "disk.atr"}, "Unknown option -x\n"},
        {{"boot"}, ""},
        {{"boot", "disk.atr", "extra"}, ""},
        {{"add", "--boot", "disk.atr", "file"}, "Unknown option --boot\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const ProcessResult run = atrdisk(c.words, dir.path());
        EXPECT_EQ(run.exit_code, 2) << testing::PrintToString(c.words);
        EXPECT_EQ(run.output, c.line + usage);
        EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{});
    }
    // Commands and options in upper case, as DOS users type them.
    TempDir dir;
    write_file(dir / "a", "a");
    EXPECT_EQ(atrdisk({"CREATE", "--ENHANCED", "disk.atr", "a"}, dir.path()).exit_code, 0);
    EXPECT_EQ(read_disk(read_file(dir / "disk.atr")).geometry.sector_count, 1040u);
    EXPECT_EQ(atrdisk({"CREATE", "--DOUBLE", "dd.atr", "a"}, dir.path()).exit_code, 0);
    EXPECT_EQ(read_disk(read_file(dir / "dd.atr")).geometry.sector_size, 256u);
}

}  // namespace
}  // namespace atrdisk::test
