// SRCBYTES: any file becomes assembler source of numeric DB lines.
#include "dialect.h"
#include "dialect_emitters.h"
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
    char syntax_line[96];
    screen.line(syntax_usage_line("SRCBYTES", syntax_line));
}

}  // namespace

int srcbytes::run(const suite::Words& words) {
    GeneratorWords call{};
    if (!read_generator_words(words, call)) {
        suite::StandardOutput screen;
        show_usage(screen);
        return suite::kExitUsage;
    }
    const char* input_name = call.input_name;
    const char* output_name = call.output_name;

    // The output is created before the input is opened, so an output that
    // cannot be created ends the run even when the input is missing; it is
    // refused when it names the input, which would be emptied unread.
    suite::File output;
    output.create_sparing_or_fail(output_name, input_name);
    // The header waits until the input is open, so that a missing input
    // leaves the output empty.
    suite::File input;
    input.open_for_reading_or_fail(input_name);
    write_header(output, kHeaderStart, input_name, kHeaderEnd, call.dialect);

    if (call.dialect != nullptr) {
        // The default form's lines each begin with their line end; here the
        // empty line after the header is one of its own.
        output.write("\r\n");
        DialectItemEmitter emitter(*call.dialect, NumberEmitter::kItemsPerLine, false);
        pump_source(input, output, emitter);
    } else {
        NumberEmitter emitter;
        pump_source(input, output, emitter);
    }
    input.close();
    output.close();
    return suite::kExitSuccess;
}

}  // namespace asmsource
