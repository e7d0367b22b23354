#include "installed.h"

#include <gtest/gtest.h>

#include <map>

#include "cp852.h"
#include "temp_dir.h"

namespace suite::test {

namespace {

std::vector<std::string> split_list(const std::string& list) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    while (start < list.size()) {
        std::string::size_type comma = list.find(',', start);
        if (comma == std::string::npos) {
            comma = list.size();
        }
        items.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return items;
}

// The bytes of UTF-8 `text` in code page 852, every LF as CR LF.
std::string as_dos_text(const std::string& text) {
    std::map<char32_t, char> byte_of;
    for (int byte = 0; byte < 256; ++byte) {
        byte_of[cp852_to_unicode(static_cast<std::uint8_t>(byte))] = static_cast<char>(byte);
    }
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        auto lead = static_cast<unsigned char>(text[at]);
        int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; i < length; ++i) {
            code = code << 6 | (static_cast<unsigned char>(text[at + i]) & 0x3F);
        }
        at += length;
        if (code == U'\n') {
            out += "\r\n";
        } else {
            EXPECT_TRUE(byte_of.count(code)) << "U+" << std::hex << static_cast<std::uint32_t>(code)
                                             << " is not in code page 852";
            out += byte_of[code];
        }
    }
    return out;
}

}  // namespace

std::vector<std::string> suite_programs() { return split_list(SUITE_PROGRAM_LIST); }
std::vector<std::string> dos_programs() { return split_list(SUITE_DOS_PROGRAM_LIST); }
std::string build_dir() { return SUITE_BUILD_DIR; }
std::string source_dir() { return SUITE_SOURCE_DIR; }
std::string cmake_command() { return SUITE_CMAKE; }
std::string dos_floppy() { return SUITE_DOS_FLOPPY; }
std::string atari_dir() { return SUITE_ATARI_DIR; }

std::string dos_readme() { return as_dos_text(read_file(source_dir() + "/floppy/README.TXT")); }

std::string shell_quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

ProcessResult run_shell(const std::string& script, const std::string& directory) {
    return run_process("/bin/sh", {"-c", script}, directory);
}

}  // namespace suite::test
