// Messages that several programs show the same way.
#pragma once

#include <cstddef>
#include <cstdint>

#include "console.h"
#include "file.h"

namespace suite {

// One message of a program: a line in `colour`, built piece by piece, then,
// once the message goes out of scope, an empty line in the starting colour.
//
//     Message(console, colour::kLightRed).text("File ").word(name).text(" is empty.");
class Message {
public:
    Message(Console& console, std::uint8_t foreground) : console_(console) {
        console.set_foreground(foreground);
    }
    ~Message() {
        console_.end_line();
        console_.restore_starting_colour();
        console_.end_line();
    }
    Message(const Message&) = delete;
    Message& operator=(const Message&) = delete;

    Message& text(const char* cp852) {
        console_.text(cp852);
        return *this;
    }
    Message& text(const char* cp852, std::size_t length) {
        console_.text(cp852, length);
        return *this;
    }
    // A command-line word (a file name), as typed.
    Message& word(const char* word) {
        console_.write_word(word);
        return *this;
    }
    Message& number(std::int64_t value) {
        console_.number(value);
        return *this;
    }
    Console& console() { return console_; }

private:
    Console& console_;
};

// The two lines of a program that has done its work: the converters of
// sounds and text lines say "Convert: O.K." in green, the pictures' "OK!" in
// white.
enum class Success { converted, ok };

// The success line, then an empty line in the starting colour; shown once
// every file is closed, so that a failure is never shown after it.
inline void show_success(Console& console, Success success) {
    if (success == Success::converted) {
        Message(console, colour::kGreen).text("Convert: O.K.");
    } else {
        Message(console, colour::kWhite).text("OK!");
    }
}

// A file that could not be opened or created: `message` and the file's name
// as typed in light red, then an empty line in the starting colour.
inline void show_file_error(Console& console, const char* message, const char* name) {
    Message(console, colour::kLightRed).text(message).word(name);
}

// The usage screen of a converter of one file into another: `banner` and
// `description` in light red, an empty line, the `usage` line in yellow and
// (unless `yellow_empty_line` is false) an empty line, then an empty line in
// the starting colour.
inline void show_usage(Console& console, const char* banner, const char* description,
                       const char* usage, bool yellow_empty_line = true) {
    console.set_foreground(colour::kLightRed);
    console.line(banner);
    console.line(description);
    console.end_line();
    console.set_foreground(colour::kYellow);
    console.line(usage);
    if (yellow_empty_line) {
        console.end_line();
    }
    console.restore_starting_colour();
    console.end_line();
}

// An input the program refuses: "File ", its name as typed and `ending`
// (" is compressed.") in light red, then an empty line in the starting
// colour.
inline void show_refusal(Console& console, const char* name, const char* ending) {
    Message(console, colour::kLightRed).text("File ").word(name).text(ending);
}

// Opens the input `name` for reading, for a program that reports a failure
// itself: it shows "Error by opening file : " and the name, and returns
// false.
inline bool open_or_report(File& input, const char* name, Console& console) {
    if (input.open_for_reading(name) != kOk) {
        show_file_error(console, "Error by opening file : ", name);
        return false;
    }
    return true;
}

// Creates the output `name` in the same way: on failure "Error by creating
// file : " and the name, and false.
inline bool create_or_report(File& output, const char* name, Console& console) {
    if (output.create(name) != kOk) {
        show_file_error(console, "Error by creating file : ", name);
        return false;
    }
    return true;
}

// The same for an output made as a replacement (File::create_replacing()).
// A file that may be written in a folder that takes no new file is told
// apart: there the folder is what to change.
inline bool create_replacing_or_report(File& output, const char* name, Console& console) {
    if (output.create_replacing(name) != kOk) {
        if (output.refused_by_folder()) {
            show_refusal(console, name,
                         " cannot be replaced: its folder takes no new file, and the new one is "
                         "written beside it.");
        } else {
            show_file_error(console, "Error by creating file : ", name);
        }
        return false;
    }
    return true;
}

}  // namespace suite
