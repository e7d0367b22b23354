#include "frame.h"

#include "exit_codes.h"
#include "word_reader.h"

namespace lineends {

using namespace suite::colour;

namespace {

void show_usage(const FrameTexts& texts, suite::Console& console) {
    console.end_line();
    console.set_foreground(kLightRed);
    console.line(texts.banner);
    console.set_foreground(kYellow);
    console.line(texts.description);
    console.set_foreground(kGreen);
    console.line(texts.usage);
    console.line(texts.linux_usage);
    console.restore_starting_colour();
    console.end_line();
}

void show_not_found(const char* name, suite::Console& console) {
    console.end_line();
    console.set_foreground(kLightRed);
    console.text("File ");
    console.write_word(name);
    console.line(" not found");
    console.restore_starting_colour();
    console.end_line();
}

void show_report(std::uint64_t change_count, suite::Console& console) {
    console.end_line();
    console.set_foreground(kLightRed);
    console.line("Convert is successuful");
    console.set_foreground(kWhite);
    console.text("Number Of Changes: ");
    console.number(static_cast<std::int64_t>(change_count));
    console.end_line();
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace

int run_frame(const FrameTexts& texts, Conversion conversion, const suite::Words& words,
              suite::Console& console) {
    bool linux_text = false;
    suite::WordReader reader;
    reader.add_switch(kLinuxTextWord, linux_text);
    const suite::WordsRead read = reader.read(words, 0, 2, 2);
    if (!read.ok()) {
        show_usage(texts, console);
        return suite::kExitUsage;
    }
    const char* input_name = read.names[0];
    const char* output_name = read.names[1];

    // The input is only read, so a read-only file is converted too.
    suite::File input;
    if (input.open_for_reading(input_name) != suite::kOk) {
        show_not_found(input_name, console);
        return suite::kExitFailure;
    }
    suite::File output;
    output.create_or_fail(output_name);

    const std::uint64_t change_count =
        conversion(input, output, linux_text ? PcText::linux : PcText::dos);
    input.close();
    output.close();
    show_report(change_count, console);
    return suite::kExitSuccess;
}

}  // namespace lineends
