// SRCLINES: the lines of a text become the DB lines of a TAS file.
#include <cstdint>

#include "dialect.h"
#include "dialect_emitters.h"
#include "exit_codes.h"
#include "file.h"
#include "line_emitter.h"
#include "messages.h"
#include "programs.h"
#include "source_pump.h"

namespace asmsource {

namespace {

using namespace suite::colour;

void show_usage(suite::Console& console) {
    console.set_foreground(kLightRed);
    console.line("SRCLINES v1.0");
    console.line("Convert *.ASM file into *.TAS file");
    console.end_line();
    console.set_foreground(kYellow);
    console.line("Use:  SRCLINES  file.asm file.tas");
    char syntax_line[96];
    console.line(syntax_usage_line("SRCLINES", syntax_line));
    console.end_line();
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace

int srclines::run(const suite::Words& words, suite::Console& console) {
    GeneratorWords call{};
    if (!read_generator_words(words, call)) {
        show_usage(console);
        return suite::kExitUsage;
    }
    if (call.label != nullptr && !is_label(call.label)) {
        suite::show_file_error(console, kNotALabel, call.label);
        return suite::kExitFailure;
    }
    const char* input_name = call.input_name;
    const char* output_name = call.output_name;

    suite::File input;
    if (!suite::open_or_report(input, input_name, console)) {
        return suite::kExitFailure;
    }
    suite::File output;
    if (!suite::create_or_report(output, output_name, console)) {
        return suite::kExitFailure;
    }

    if (call.label != nullptr) {
        write_label(output, call.label, call.dialect);
        output.write("\r\n");
    }
    std::uint64_t stands_for = 0;
    if (call.dialect != nullptr) {
        DialectLineEmitter emitter(*call.dialect);
        pump_source(input, output, emitter);
        stands_for = emitter.stands_for();
    } else {
        LineEmitter emitter;
        pump_source(input, output, emitter);
        // The default form's last line has no line end of its own.
        if (call.label != nullptr) {
            output.write("\r\n");
        }
        stands_for = emitter.stands_for();
    }
    if (call.label != nullptr) {
        write_length(output, call.label, stands_for, call.dialect);
    }
    // Everything is stored before the success is shown: a full disk ends
    // the run without it.
    output.flush();

    input.close();
    output.close();
    suite::show_success(console, suite::Success::converted);
    return suite::kExitSuccess;
}

}  // namespace asmsource
