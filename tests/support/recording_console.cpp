#include "recording_console.h"

#include <iomanip>

#include "words.h"

namespace suite::test {

std::ostream& operator<<(std::ostream& out, const TextRun& run) {
    out << "{0x" << std::hex << std::setw(2) << std::setfill('0') << int{run.attribute} << std::dec
        << ", \"";
    for (char c : run.text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out << "\\n";
        } else if (c == '\f') {
            out << "\\f";
        } else if (byte < 32 || byte >= 127) {
            out << "\\x" << std::hex << std::setw(2) << int{byte} << std::dec;
        } else {
            out << c;
        }
    }
    return out << "\"}";
}

std::string RecordingConsole::plain_text() const {
    std::string text;
    for (const TextRun& run : runs_) {
        text += run.text;
    }
    return text;
}

void RecordingConsole::add(const char* text, std::size_t length) {
    if (length == 0) {
        return;
    }
    if (runs_.empty() || runs_.back().attribute != attribute()) {
        runs_.push_back(TextRun{attribute(), std::string()});
    }
    runs_.back().text.append(text, length);
}

ShownRun run_recorded(Program program, const std::vector<std::string>& arguments,
                      std::uint8_t starting_attribute) {
    Words words;
    for (const std::string& argument : arguments) {
        words.add(argument.c_str());
    }
    RecordingConsole console(starting_attribute);
    const int exit_code = program(words, console);
    return {exit_code, console.runs(), console.attribute()};
}

}  // namespace suite::test
