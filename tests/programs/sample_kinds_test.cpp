// The readers of SMP and DIG files as whole processes on files of both
// kinds: both begin with "DIG", so each reader refuses a file of the other
// kind where the file's layout or, where the layout fits both, its name
// says so, and names the program that reads it; every other file converts
// as it always has, whatever its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_files.h"
#include "noise.h"
#include "process.h"
#include "temp_dir.h"
#include "wav_fixture.h"

namespace {

using suite::test::file_exists;
using suite::test::kXexMakersBuilt;
using suite::test::program_path;
using suite::test::read_file;
using suite::test::run_process;
using suite::test::TempDir;
using suite::test::write_file;

// What `packer` makes of `wav` under the name `wav_name`, whose first
// characters become the file's name field.
std::string packed(const char* packer, const std::string& wav_name, const std::string& wav) {
    TempDir dir;
    write_file(dir / wav_name, wav);
    run_process(program_path(packer), {wav_name, "out"}, dir.path());
    return read_file(dir / "out");
}

struct Outcome {
    int exit_code;
    std::string output;
    std::string written;  // the output file, empty when there is none
};

Outcome run_on(const char* program, const std::string& name, const std::string& input) {
    TempDir dir;
    write_file(dir / name, input);
    const auto result = run_process(program_path(program), {name, "out"}, dir.path());
    return {result.exit_code, result.output,
            file_exists(dir / "out") ? read_file(dir / "out") : ""};
}

struct Reader {
    const char* program;
    bool reads_smp;
    const char* output_kind;  // the end of its name: "wav" or "xex"
};

TEST(SampleKinds, EachReaderRefusesTheOtherKindAndConvertsItsOwnUnderAnyName) {
    // 3001 bytes of data: a length word of 0x0BB9, no byte of it 0, so that
    // an SMP header whose name fills its field reads as a DIG one too.
    const std::string wav = sound::test::wav_file(1, 8000, 3001, suite::test::noise(3001));
    // A short name leaves zero bytes at the end of its name field; a long
    // one fills both formats' fields (17 characters less the extension).
    const std::string smp_short = packed("sndpack", "voice.wav", wav);
    const std::string smp_long = packed("sndpack", "a-long-recording.wav", wav);
    const std::string dig_short = packed("sndnybl", "voice.wav", wav);
    const std::string dig_long = packed("sndnybl", "a-long-recording.wav", wav);
    enum class Told { smp, dig, nothing };
    struct Case {
        const char* what;
        const std::string& file;
        const char* name;
        Told told;  // what the file is taken for: refused by the other kind's readers
    } cases[] = {
        {"SMP", smp_short, "voice.smp", Told::smp},
        {"SMP, its name field full", smp_long, "VOICE.SMP", Told::smp},
        {"SMP, by its extension in any case", smp_long, "voice.sMp", Told::smp},
        {"SMP, by its layout", smp_short, "voice.bin", Told::smp},
        {"SMP, by its layout against its extension", smp_short, "voice.dig", Told::smp},
        {"SMP that nothing tells", smp_long, "voice", Told::nothing},
        {"DIG", dig_short, "voice.dig", Told::dig},
        {"DIG, its name field full", dig_long, "VOICE.DIG", Told::dig},
        {"DIG, by its extension in any case", dig_long, "voice.dIG", Told::dig},
        {"DIG, by its layout", dig_short, "voice", Told::dig},
        {"DIG, by its layout against its extension", dig_short, "voice.smp", Told::dig},
        {"DIG that nothing tells", dig_long, "voice.bin", Told::nothing},
    };
    std::vector<Reader> readers = {{"smp2wav", true, "wav"}, {"dig2wav", false, "wav"}};
    if (kXexMakersBuilt) {
        readers.push_back({"smp2xex", true, "xex"});
        readers.push_back({"dig2xex", false, "xex"});
    }
    for (const Reader& reader : readers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(reader.program) + " on " + c.what + ", named " + c.name);
            const Outcome run = run_on(reader.program, c.name, c.file);
            const Told own = reader.reads_smp ? Told::smp : Told::dig;
            if (c.told == own || c.told == Told::nothing) {
                // The same as under a name that says nothing, as before.
                EXPECT_EQ(run.exit_code, 0) << run.output;
                EXPECT_EQ(run.output, "Convert: O.K.\n\n");
                EXPECT_FALSE(run.written.empty());
                EXPECT_EQ(run.written, run_on(reader.program, "in", c.file).written);
                continue;
            }
            const std::string refusal =
                c.told == Told::smp ? " is an SMP file: smp2" : " is a DIG file: dig2";
            EXPECT_EQ(run.exit_code, 1);
            EXPECT_EQ(run.output, "File " + std::string(c.name) + refusal + reader.output_kind +
                                      " reads it.\n\n");
            EXPECT_TRUE(run.written.empty());
        }
    }
}

}  // namespace
