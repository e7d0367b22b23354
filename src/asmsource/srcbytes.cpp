// SRCBYTES: any file becomes assembler source of numeric DB lines.
#include "exit_codes.h"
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

int srcbytes::run(const suite::Words& words) {
    if (words.count() != 2) {
        suite::StandardOutput screen;
        show_usage(screen);
        return suite::kExitUsage;
    }
    const char* input_name = words[0];
    const char* output_name = words[1];

    // The output is created before the input is opened, so an output that
    // cannot be created ends the run even when the input is missing; it is
    // refused when it names the input, which would be emptied unread.
    suite::File output;
    output.create_sparing_or_fail(output_name, input_name);
    // The header waits until the input is open, so that a missing input
    // leaves the output empty.
    suite::File input;
    input.open_for_reading_or_fail(input_name);
    output.write(kHeaderStart);
    output.write(input_name);
    output.write(kHeaderEnd);

    NumberEmitter emitter;
    pump_source(input, output, emitter);
    input.close();
    output.close();
    return suite::kExitSuccess;
}

}  // namespace asmsource
