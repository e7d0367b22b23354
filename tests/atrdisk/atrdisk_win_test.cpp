// atrdisk.exe under wine: a disk whose files are named as Windows's devices
// (CON, NUL.TXT, COM1, ...) extracts every file, each device's name with a
// '_' after its base name, as on Linux; and the other names of a disk other
// tools wrote become the same names as on Linux.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dos2_disk.h"
#include "process.h"
#include "temp_dir.h"
#include "wine.h"

namespace suite::test {
namespace {

using atrdisk::test::Density;
using atrdisk::test::DiskBuilder;

TEST(AtrdiskOnWindows, ExtractsFilesNamedAsDevicesAsOnLinux) {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"CON", "CON_"},   {"NUL.TXT", "NUL_.TXT"},   {"AUX", "AUX_"},   {"PRN.BIN", "PRN_.BIN"},
        {"COM1", "COM1_"}, {"LPT1.A8T", "LPT1_.A8T"}, {"COM9", "COM9_"}, {"NOTE.TXT", "NOTE.TXT"}};
    DiskBuilder builder(Density::single);
    for (unsigned i = 0; i < files.size(); ++i) {
        builder.file(i, files[i].first, files[i].first, {4 + i});
    }
    // A name another tool wrote, in lower case with a blank: my_file.txt.
    builder.file(static_cast<unsigned>(files.size()), "X", "mine", {20});
    const std::string stored = "my file txt";
    for (unsigned i = 0; i < 11; ++i) {
        builder.at(361 + files.size() / 8, files.size() % 8 * 16 + 5 + i) =
            static_cast<std::uint8_t>(stored[i]);
    }
    TempDir linux_folder;
    TempDir windows_folder;
    for (const TempDir* folder : {&linux_folder, &windows_folder}) {
        write_file(*folder / "disk.atr", builder.image());
    }
    const std::vector<std::string> words = {"extract", "disk.atr"};
    const ProcessResult on_linux = run_process(program_path("atrdisk"), words, linux_folder.path());
    const ProcessResult on_windows = run_on_windows("atrdisk", words, windows_folder.path());
    EXPECT_EQ(on_linux.exit_code, 0) << on_linux.output;
    EXPECT_EQ(on_windows.exit_code, 0);
    EXPECT_EQ(on_windows.output, with_crlf(on_linux.output));
    EXPECT_EQ(names_in(windows_folder.path()), names_in(linux_folder.path()));
    for (const auto& [name, pc_name] : files) {
        EXPECT_EQ(read_file(windows_folder / pc_name), name) << pc_name;
    }
    EXPECT_EQ(read_file(windows_folder / "my_file.txt"), "mine");
}

}  // namespace
}  // namespace suite::test
