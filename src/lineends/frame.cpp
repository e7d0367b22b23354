#include "frame.h"

namespace lineends {

using namespace suite::colour;

void show_usage(const FrameTexts& texts, suite::Console& console) {
    console.end_line();
    console.set_foreground(kLightRed);
    console.line(texts.banner);
    console.set_foreground(kYellow);
    console.line(texts.description);
    console.set_foreground(kGreen);
    console.line(texts.usage);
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

}  // namespace lineends
