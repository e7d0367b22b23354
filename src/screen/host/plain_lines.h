// A full screen's texts as plain lines, for an output that cannot show the
// screen (not a terminal, or a terminal smaller than 80 x 25).
//
// Each text written between two cursor moves becomes one line in UTF-8 with
// an LF end and its outer blanks removed, unless it holds nothing but blanks
// and box or block characters: the frames and bars of a screen say nothing
// on a line of their own.
#pragma once

#include <cstddef>

namespace suite {

class PlainLines {
public:
    // Code page 852 bytes kept of one text; the rest of a longer one is lost.
    static constexpr std::size_t kTextRoom = 512;
    // Room for the UTF-8 of one line and its end.
    static constexpr std::size_t kLineMostWritten = kTextRoom * 3 + 1;

    // Adds code page 852 text to the text since the last cursor move.
    void add(const char* cp852, std::size_t length);
    // Ends that text: writes its line into `line` and returns the line's
    // length, or 0 when the text makes no line. The next text starts empty.
    std::size_t end_text(char (&line)[kLineMostWritten]);

private:
    char text_[kTextRoom];
    std::size_t length_ = 0;
};

}  // namespace suite
