// ATRDISK.EXE in DOSBox: the same commands as the host program make the same
// images byte for byte, extract the same files and show the same texts, with
// exit code 0 on every path it handles itself; the image lives in DOS memory
// beyond the program's segment.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "attributes.h"
#include "dos2_disk.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "noise.h"
#include "process.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;

TEST(AtrdiskOnDos, SameImagesFilesAndTextsAsTheHost) {
    std::string text;
    for (int line = 0; line < 30; ++line) {
        text += "LINE " + std::to_string(line) + "\x9b";
    }
    // Files named as DOS's devices: extracted with a '_' after the base name.
    const std::vector<std::string> devices = {"CON",  "NUL.TXT",  "AUX", "PRN.BIN",
                                              "COM1", "LPT1.A8T", "COM9"};
    atrdisk::test::DiskBuilder device_disk(atrdisk::test::Density::single);
    for (unsigned i = 0; i < devices.size(); ++i) {
        device_disk.file(i, devices[i], devices[i], {4 + i});
    }
    const std::vector<std::pair<std::string, std::string>> files = {
        {"NOTE.TXT", text},
        {"GAME.XEX", noise(5000)},
        {"EMPTY.DAT", ""},
        {"BAD.ATR", "no disk"},
        {"DEVICES.ATR", device_disk.image()},
    };
    // Each step a command tail; the host runs the same words in a folder of
    // the same files.
    const std::vector<std::string> steps = {
        "create DISK.ATR NOTE.TXT GAME.XEX",
        "list DISK.ATR",
        "add DISK.ATR EMPTY.DAT",
        "create --enhanced ED.ATR GAME.XEX NOTE.TXT",
        "extract DISK.ATR -C OUT",
        "extract ED.ATR NOTE.TXT",
        "delete DISK.ATR GAME.XEX",
        "list DISK.ATR",
        "list ED.ATR",
        "add DISK.ATR MY-FILE.TXT",
        "list BAD.ATR",
        "CREATE DISK.ATR",
        "create --boot BOOT.ATR NOTE.TXT",
        "boot ED.ATR",
        "",
        "extract DEVICES.ATR -C DEV",
        "create --double DD.ATR NOTE.TXT GAME.XEX",
        "list DD.ATR",
        "extract DD.ATR GAME.XEX -C DD",
    };
    DosMachine dos;
    TempDir host;
    for (const auto& [name, bytes] : files) {
        dos.put_file(name, bytes);
        write_file(host / name, bytes);
    }
    for (const char* folder : {"OUT", "DEV", "DD"}) {
        dos.make_folder(folder);
        ASSERT_EQ(::mkdir((host / folder).c_str(), 0755), 0);
    }
    std::vector<int> runs;
    for (const std::string& tail : steps) {
        dos.clear_screen(kGreyOnBlack);
        runs.push_back(dos.run("ATRDISK.EXE", tail));
    }
    dos.start();

    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i]);
        std::vector<std::string> words;
        for (std::size_t at = 0; at < steps[i].size();) {
            const std::size_t end = std::min(steps[i].find(' ', at), steps[i].size());
            words.push_back(steps[i].substr(at, end - at));
            at = end + 1;
        }
        const ProcessResult on_host = run_process(program_path("atrdisk"), words, host.path());
        EXPECT_EQ(dos.exit_code(runs[i]), dos_exit_code_for(on_host));
        EXPECT_EQ(screen_as_host_text(dos.screen(runs[i])), on_host.output)
            << dos.screen(runs[i]).dump();
    }
    for (const char* name :
         {"DISK.ATR", "ED.ATR", "BOOT.ATR", "OUT/NOTE.TXT", "OUT/GAME.XEX", "OUT/EMPTY.DAT",
          "NOTE.TXT", "DEV/CON_", "DEV/NUL_.TXT", "DEV/AUX_", "DEV/PRN_.BIN", "DEV/COM1_",
          "DEV/LPT1_.A8T", "DEV/COM9_", "DD.ATR", "DD/GAME.XEX"}) {
        ASSERT_TRUE(dos.has_file(name)) << name;
        EXPECT_TRUE(dos.file(name) == read_file(host / name)) << name;
    }
    const atrdisk::test::DiskContents disk = atrdisk::test::read_disk(dos.file("DISK.ATR"));
    EXPECT_EQ(disk.faults, std::vector<std::string>{});
    ASSERT_EQ(disk.files.size(), 2u);
    EXPECT_EQ(disk.files[1].name, "EMPTY.DAT");
    EXPECT_EQ(dos.file("OUT/GAME.XEX"), noise(5000));
    EXPECT_EQ(dos.file("DEV/NUL_.TXT"), "NUL.TXT");
    EXPECT_EQ(dos.file("DD/GAME.XEX"), noise(5000));
    EXPECT_EQ(atrdisk::test::read_disk(dos.file("DD.ATR")).faults, std::vector<std::string>{});
}

}  // namespace
}  // namespace suite::test
