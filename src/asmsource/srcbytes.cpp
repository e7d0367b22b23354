// SRCBYTES: any file becomes assembler source of numeric DB lines.
#include "file.h"
#include "number_emitter.h"
#include "programs.h"
#include "source_pump.h"
#include "standard_output.h"

namespace asmsource {

namespace {

constexpr char kHeaderStart[] = "; (*----- File created with SRCBYTES from file ";
constexpr char kHeaderEnd[] = ". -----*)\r\n";

void show_usage(suite::StandardOutput& screen) {
    screen.line("Binary file to ASM/TP BASM source converter bye Zelmot.");
    screen.line("   Usage: SRCBYTES <infile> <outfile>");
}

}  // namespace

int run_srcbytes(const suite::Words& words) {
    if (words.count() != 2) {
        suite::StandardOutput screen;
        show_usage(screen);
        return 0;
    }
    const char* input_name = words[0];
    const char* output_name = words[1];

    // The output is created before the input is opened.
    suite::File output;
    if (suite::DosError error = output.create_sparing(output_name, input_name);
        error != suite::kOk) {
        suite::fail(error, suite::Operation::create);
    }
    // The header waits until the input is open, so that a missing input
    // leaves the output empty.
    suite::File input;
    if (suite::DosError error = input.open_for_reading(input_name); error != suite::kOk) {
        suite::fail(error, suite::Operation::open);
    }
    output.write(kHeaderStart);
    output.write(input_name);
    output.write(kHeaderEnd);

    NumberEmitter emitter;
    pump_source(input, output, emitter);
    input.close();
    output.close();
    return 0;
}

}  // namespace asmsource
