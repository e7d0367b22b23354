// GFX2XEX.EXE, SMP2XEX.EXE and DIG2XEX.EXE in DOSBox: the same self-running
// files, byte for byte, and the same texts as the host programs, and the
// host's exit codes but 0 on every path they handle themselves.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "attributes.h"
#include "bmp_fixture.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "noise.h"
#include "process.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;
using picture::test::patterned_bmp;
using picture::test::picquad_gfx;

const char kNoFile[] = "(no file)";

struct HostRun {
    ProcessResult result;
    std::string output_file;
};

// The host program on the same input under the same name.
HostRun run_on_host(const std::string& program, const std::string& input_name,
                    const std::string& input, const std::string& output_name) {
    TempDir dir;
    write_file(dir / input_name, input);
    ProcessResult result =
        run_process(program_path(program), {input_name, output_name}, dir.path());
    return HostRun{result, file_exists(dir / output_name) ? read_file(dir / output_name) : kNoFile};
}

std::string converted(const char* converter, const std::string& input) {
    TempDir dir;
    write_file(dir / "in", input);
    run_process(program_path(converter), {"in", "out"}, dir.path());
    return read_file(dir / "out");
}

struct Case {
    const char* what;
    const char* program;  // on the host; upper case with .EXE on DOS
    const char* input_name;
    std::string input;
};

TEST(MakersOnDos, SameFilesAndTextsAsTheHostAndTheDosExitCodes) {
    const std::string chirp = read_file(SUITE_EXAMPLES_DIR "/sound/chirp.wav");
    const std::string dig_header = "DIG" + std::string(16, '\0') + std::string("\x02\x00\x40", 3);
    const Case cases[] = {
        {"the sunset", "gfx2xex", "SUNSET.GFX",
         picquad_gfx(read_file(SUITE_EXAMPLES_DIR "/picture/sunset.bmp"))},
        {"wider than the screen", "gfx2xex", "WIDE.GFX", picquad_gfx(patterned_bmp(700, 48))},
        {"too large", "gfx2xex", "HUGE.GFX", picquad_gfx(patterned_bmp(320, 500))},
        {"not a GFX file", "gfx2xex", "TEXT.GFX", "Hello"},
        {"the chirp", "smp2xex", "CHIRP.SMP", converted("sndpack", chirp)},
        {"the chirp", "dig2xex", "CHIRP.DIG", converted("sndnybl", chirp)},
        {"an SMP file", "dig2xex", "CHIRP.SMP", converted("sndpack", chirp)},
        {"a DIG file", "smp2xex", "CHIRP.DIG", converted("sndnybl", chirp)},
        {"too large", "dig2xex", "LONG.DIG", dig_header + noise(40000)},
        {"only the header", "dig2xex", "EMPTY.DIG", dig_header},
    };
    DosMachine dos;
    std::vector<int> steps;
    for (const Case& c : cases) {
        dos.put_file(c.input_name, c.input);
        dos.clear_screen(kGreyOnBlack);
        std::string program = c.program;
        for (char& letter : program) {
            letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
        }
        const std::string output = "OUT" + std::to_string(steps.size()) + ".XEX";
        steps.push_back(dos.run(program + ".EXE", std::string(c.input_name) + " " + output));
    }
    dos.start();

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(c.program) + ", " + c.what);
        const std::string output = "OUT" + std::to_string(i) + ".XEX";
        const HostRun host = run_on_host(c.program, c.input_name, c.input, output);
        EXPECT_EQ(dos.exit_code(steps[i]), dos_exit_code_for(host.result));
        EXPECT_EQ(dos.has_file(output) ? dos.file(output) : kNoFile, host.output_file);
        EXPECT_EQ(screen_as_host_text(dos.screen(steps[i])), host.result.output)
            << dos.screen(steps[i]).dump();
    }
}

}  // namespace
}  // namespace suite::test
