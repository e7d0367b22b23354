// The generated texts built a second way, line by line from the whole input,
// for checking the streaming emitters on inputs too long to write out by hand.
#pragma once

#include <string>

#include "noise.h"

namespace asmsource::test {

// SRCQUOTE's DB lines and ending (everything after the header lines).
inline std::string reference_quoted(const std::string& input) {
    auto special = [](unsigned char c) { return c == 13 || c == 10 || c == 34; };
    std::string text;
    for (std::size_t start = 0; start < input.size(); start += 74) {
        std::string line = " DB ";
        bool in_run = false;
        for (std::size_t i = start; i < input.size() && i < start + 74; ++i) {
            unsigned char c = static_cast<unsigned char>(input[i]);
            if (special(c)) {
                line += in_run ? "\"," : "";
                line += std::to_string(c) + ",";
                in_run = false;
            } else {
                line += in_run ? "" : "\"";
                line += static_cast<char>(c);
                in_run = true;
            }
        }
        text += line + (in_run ? "\"" : "") + "\r\n";
    }
    return input.empty() ? "\r\n" : text;
}

// SRCBYTES' DB lines and ending.
inline std::string reference_numbers(const std::string& input) {
    std::string text;
    for (std::size_t i = 0; i < input.size(); ++i) {
        text += i % 15 == 0 ? "\r\n DB " : ",";
        text += std::to_string(static_cast<unsigned char>(input[i]));
    }
    return text + "\r\n";
}

// SRCLINES' whole TAS text: a line ends at CR LF, LF CR, or a CR or LF of
// its own.
inline std::string reference_lines(const std::string& input) {
    auto db_line = [](const std::string& line) {
        return " DB \"" + line + std::string(line.size() < 70 ? 70 - line.size() : 0, ' ');
    };
    std::string text;
    std::string line;
    for (std::size_t i = 0; i < input.size(); ++i) {
        char c = input[i];
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        char pair = c == '\r' ? '\n' : '\r';
        if (i + 1 < input.size() && input[i + 1] == pair) {
            ++i;
        }
        text += db_line(line) + "eol\"\r\n";
        line.clear();
    }
    return text + db_line(line) + "eol\"  ";
}

// Bytes of every kind, with the special ones and line ends often enough that
// every position on a line meets them: a fixed pseudo-random sequence.
inline std::string mixed_bytes(std::size_t size, unsigned seed) {
    static const unsigned char kOften[] = {13, 10, 34, 13, 10, 'a', 'b', ' ', 0, 26, 255};
    std::string bytes;
    suite::test::NoiseSource noise(seed * 2654435761u + 1);
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned pick = noise.next() & 0xFF;
        bytes +=
            pick < 96 ? static_cast<char>(kOften[pick % sizeof kOften]) : static_cast<char>(pick);
    }
    return bytes;
}

// The bytes that SRCLINES' default text stands for: the insides of its
// strings, each DB line's bytes, its fill and "eol".
inline std::string bytes_of_default_lines(const std::string& text) {
    std::string bytes;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        const bool last = end == std::string::npos;
        const std::string line = text.substr(at, last ? std::string::npos : end - at);
        const std::size_t close = line.rfind('"');
        bytes += line.substr(5, close - 5);  // after ' DB "'
        at = last ? text.size() : end + 2;
    }
    return bytes;
}

}  // namespace asmsource::test
