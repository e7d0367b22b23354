// SRCLINES: the lines of a text become the DB lines of a TAS file.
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
    console.end_line();
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace

int srclines::run(const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        show_usage(console);
        return suite::kExitUsage;
    }
    const char* input_name = words[0];
    const char* output_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, input_name, console)) {
        return suite::kExitFailure;
    }
    suite::File output;
    if (!suite::create_or_report(output, output_name, console)) {
        return suite::kExitFailure;
    }

    LineEmitter emitter;
    pump_source(input, output, emitter);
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
