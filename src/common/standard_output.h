// Plain lines on standard output, for the programs that show no colour.
//
// A line is gathered in a small fixed buffer and handed to the system whole
// when it ends, so a later failure line can never cut into it and nothing a
// finished line said is lost. A line longer than the buffer goes out in
// pieces. Line ends are the platform's own (LF on the host, CR LF on DOS).
#pragma once

#include <cstddef>
#include <cstdint>

namespace suite {

class StandardOutput {
public:
    StandardOutput() = default;
    StandardOutput(const StandardOutput&) = delete;
    StandardOutput& operator=(const StandardOutput&) = delete;
    // A line left unfinished is written out as it stands.
    ~StandardOutput() { flush(); }

    void text(const char* text);
    void text(const char* text, std::size_t length);
    void number(std::uint64_t value);
    // A command-line word, as typed; on a terminal its control bytes are
    // shown visibly (see shown_word.h).
    void word(const char* word);
    // Ends the line and writes it out.
    void end_line();
    // Text followed by a line end.
    void line(const char* text) {
        this->text(text);
        end_line();
    }
    void flush();

private:
    static constexpr std::size_t kBufferSize = 128;

    std::size_t length_ = 0;
    char buffer_[kBufferSize];
};

}  // namespace suite
