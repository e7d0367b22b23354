// SRCQUOTE: any file becomes assembler source of quoted DB lines.
#include <cstdint>

#include "dialect.h"
#include "dialect_emitters.h"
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
    char syntax_line[96];
    screen.line(syntax_usage_line("SRCQUOTE", syntax_line));
}

void show_size(suite::StandardOutput& screen, std::uint64_t size) {
    screen.text("File size in bytes: ");
    screen.number(size);
    screen.end_line();
}

}  // namespace

int srcquote::run(const suite::Words& words) {
    suite::StandardOutput screen;
    GeneratorWords call{};
    if (!read_generator_words(words, call)) {
        show_usage(screen);
        return suite::kExitUsage;
    }
    if (call.label != nullptr && !is_label(call.label)) {
        screen.text(kNotALabel);
        screen.word(call.label);
        screen.end_line();
        return suite::kExitFailure;
    }
    const char* input_name = call.input_name;
    const char* output_name = call.output_name;

    // The input is opened before the output is touched, so that a mistyped
    // input name leaves an older output as it was.
    suite::File input;
    if (input.open_for_reading(input_name) != suite::kOk) {
        screen.text("File ");
        screen.word(input_name);
        screen.line(" not found");
        return suite::kExitFailure;
    }
    // An output that names the input, however spelled, is refused: it would
    // be emptied unread.
    suite::File output;
    output.create_sparing_or_fail(output_name, input_name);
    write_header(output, kHeaderStart, input_name, kHeaderEnd, call.dialect);
    if (call.label != nullptr) {
        write_label(output, call.label, call.dialect);
        output.write("\r\n");
    }

    // A stored file's size is shown before it is read. A pipe, a FIFO or a
    // device tells its length only by ending, so its size is the count of
    // bytes read, shown once it has ended.
    const bool size_is_known = input.size_is_known();
    if (size_is_known) {
        show_size(screen, input.size());
    }

    std::uint64_t read_count = 0;
    if (call.dialect != nullptr) {
        DialectItemEmitter emitter(*call.dialect, QuotedEmitter::kItemsPerLine);
        read_count = pump_source(input, output, emitter);
    } else {
        QuotedEmitter emitter;
        read_count = pump_source(input, output, emitter);
    }
    if (call.label != nullptr) {
        write_length(output, call.label, read_count, call.dialect);
    }
    if (!size_is_known) {
        show_size(screen, read_count);
    }
    input.close();
    output.close();
    return suite::kExitSuccess;
}

}  // namespace asmsource
