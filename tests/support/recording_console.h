// A console that records what a program shows, as runs of (attribute, text).
//
// Line ends are "\n" inside the runs and clearing the screen is "\f", so a
// whole screen reads back as a short list of coloured texts. Texts stay code
// page 852 bytes.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "console.h"
#include "program.h"

namespace suite::test {

struct TextRun {
    std::uint8_t attribute;
    std::string text;
    bool operator==(const TextRun&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TextRun& run);

class RecordingConsole final : public Console {
public:
    explicit RecordingConsole(std::uint8_t starting_attribute = colour::kLightGrey)
        : Console(starting_attribute) {}
    ~RecordingConsole() = default;

    const std::vector<TextRun>& runs() const { return runs_; }
    // All texts one after the other, without attributes.
    std::string plain_text() const;
    bool released() const { return released_; }

private:
    void put_attribute() override {}
    void put_text(const char* cp852, std::size_t length) override { add(cp852, length); }
    void put_word(const char* word, std::size_t length) override { add(word, length); }
    void put_line_end() override { add("\n", 1); }
    void put_clear() override { add("\f", 1); }
    void put_release() override { released_ = true; }

    void add(const char* text, std::size_t length);

    std::vector<TextRun> runs_;
    bool released_ = false;
};

// What one in-process run of a program's main sequence showed.
struct ShownRun {
    int exit_code;
    std::vector<TextRun> runs;
    std::uint8_t final_attribute;  // the console's colour when the run ended
};

// Runs `program` with `arguments` as its command-line words on a recording
// console whose starting colour is `starting_attribute`.
ShownRun run_recorded(Program program, const std::vector<std::string>& arguments,
                      std::uint8_t starting_attribute);

}  // namespace suite::test
