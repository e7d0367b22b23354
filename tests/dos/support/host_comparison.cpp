#include "host_comparison.h"

#include <cstdint>

#include "cp852.h"

namespace suite::test {

std::string screen_as_host_text(const ScreenSnapshot& screen) {
    std::string text;
    for (int row = 0; row < screen.cursor_row(); ++row) {
        for (char byte : screen.text(row)) {
            char utf8[4];
            text.append(utf8, cp852_to_utf8(static_cast<std::uint8_t>(byte), utf8));
        }
        text += "\n";
    }
    return text;
}

std::string with_crlf(std::string text) {
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
        text.replace(at, 1, "\r\n");
    }
    return text;
}

int dos_exit_code_for(const ProcessResult& host) {
    const bool failure_line = host.output.find("Runtime error ") != std::string::npos;
    const bool handled_failure = host.exit_code == 1 || host.exit_code == 2;
    return handled_failure && !failure_line ? 0 : host.exit_code;
}

}  // namespace suite::test
