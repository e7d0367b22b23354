// SRCBYTES: any file becomes assembler source of numeric DB lines.
#include <cstdint>

#include "dialect.h"
#include "error.h"
#include "exit_codes.h"
#include "failure.h"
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
    if (call.label != nullptr && !is_label(call.label)) {
        suite::StandardOutput screen;
        screen.text(kNotALabel);
        screen.word(call.label);
        screen.end_line();
        return suite::kExitFailure;
    }
    const char* input_name = call.input_name;
    const char* output_name = call.output_name;

    // The input is opened before the output is touched, so that a mistyped
    // input name leaves an older output as it was. Its failure is shown as
    // the failure line with the system's reason (2 for a missing file).
    suite::File input;
    const suite::DosError not_opened = input.open_for_reading(input_name);
    if (not_opened != suite::kOk) {
        suite::show_failure_line(not_opened, suite::Operation::open);
        return suite::shown_failure_exit_code(not_opened);
    }
    // An output that names the input, however spelled, is refused: it would
    // be emptied unread.
    suite::File output;
    output.create_sparing_or_fail(output_name, input_name);
    write_header(output, kHeaderStart, input_name, kHeaderEnd, call.dialect);

    // Every line of numbers begins with its line end, which ends the line
    // before it: the empty line after the header, or the label.
    if (call.label != nullptr) {
        output.write("\r\n");
        write_label(output, call.label, call.dialect);
    }
    NumberEmitter emitter(call.dialect != nullptr ? call.dialect->directive : " DB ");
    const std::uint64_t read_count = pump_source(input, output, emitter);
    if (call.label != nullptr) {
        write_length(output, call.label, read_count, call.dialect);
    }
    input.close();
    output.close();
    return suite::kExitSuccess;
}

}  // namespace asmsource
