// SRCLINES: the lines of a text become the DB lines of a TAS file.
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

    if (call.dialect != nullptr) {
        DialectLineEmitter emitter(*call.dialect);
        pump_source(input, output, emitter);
    } else {
        LineEmitter emitter;
        pump_source(input, output, emitter);
    }
    // Everything is stored before the success is shown: a full disk ends
    // the run without it.
    output.flush();

    console.set_foreground(kGreen);
    console.line("Convert: O.K.");
    console.restore_starting_colour();
    console.end_line();
    input.close();
    output.close();
    return suite::kExitSuccess;
}

}  // namespace asmsource
