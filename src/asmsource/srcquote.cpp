// SRCQUOTE: any file becomes assembler source of quoted DB lines.
#include <cstdint>

#include "exit_codes.h"
#include "file.h"
#include "programs.h"
#include "quoted_emitter.h"
#include "source_pump.h"
#include "standard_output.h"

namespace asmsource {

namespace {

constexpr char kHeaderStart[] = ";(*----- File created with SRCQUOTE from file ";
constexpr char kHeaderEnd[] = ". -----*)\r\n\r\n";

void show_usage(suite::StandardOutput& screen) {
    screen.line("Binary file to ASM/TP ASM source converter by Quorrin.");
    screen.line("   Usage: SRCQUOTE <infile> <outfile>");
}

void show_size(suite::StandardOutput& screen, std::uint64_t size) {
    screen.text("File size in bytes: ");
    screen.number(size);
    screen.end_line();
}

}  // namespace

int srcquote::run(const suite::Words& words) {
    suite::StandardOutput screen;
    if (words.count() != 2) {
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
    if (input.open_for_reading(input_name) != suite::kOk) {
        screen.text("File ");
        screen.word(input_name);
        screen.line(" not found");
        return suite::kExitFailure;
    }
    output.write(kHeaderStart);
    output.write(input_name);
    output.write(kHeaderEnd);

    // A stored file's size is shown before it is read. A pipe, a FIFO or a
    // device tells its length only by ending, so its size is the count of
    // bytes read, shown once it has ended.
    const bool size_is_known = input.size_is_known();
    if (size_is_known) {
        show_size(screen, input.size());
    }

    QuotedEmitter emitter;
    const std::uint64_t read_count = pump_source(input, output, emitter);
    if (!size_is_known) {
        show_size(screen, read_count);
    }
    input.close();
    output.close();
    return suite::kExitSuccess;
}

}  // namespace asmsource
