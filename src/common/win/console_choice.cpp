#include "console_choice.h"

#include "console.h"

namespace suite::windows_console {

namespace {

constexpr std::uint8_t kStartingForeground = colour::kLightGrey;
constexpr std::uint8_t kStartingBackground = colour::kBlack;
// The foreground and background bits of a console attribute (the same
// layout as the PC's, with bit 7 a bright background instead of blink).
constexpr std::uint16_t kConsoleForeground = 0x000F;
constexpr std::uint16_t kConsoleBackground = 0x00F0;

// ANSI has red and blue swapped against the PC's colour numbers.
constexpr std::uint8_t kAnsiNumber[8] = {0, 4, 2, 6, 1, 5, 3, 7};

char* put_number(char* out, unsigned value) {
    if (value >= 100) {
        *out++ = static_cast<char>('0' + value / 100);
    }
    if (value >= 10) {
        *out++ = static_cast<char>('0' + value / 10 % 10);
    }
    *out++ = static_cast<char>('0' + value % 10);
    return out;
}

}  // namespace

ConsoleOutput console_output_for(const ConsoleReport& report) {
    ConsoleOutput output;
    if (!report.console) {
        return output;
    }
    output.drawing = report.took_vt ? Drawing::vt : Drawing::attributes;
    output.colours = report.no_colour == nullptr || report.no_colour[0] == 0;
    output.utf8 = report.took_utf8;
    return output;
}

std::uint16_t console_attribute(std::uint8_t attribute, std::uint16_t found) {
    const std::uint8_t foreground = attribute & kForegroundMask;
    const std::uint8_t background = (attribute & kBackgroundMask) >> 4;
    const std::uint16_t shown_foreground =
        foreground == kStartingForeground ? found & kConsoleForeground : foreground;
    const std::uint16_t shown_background = background == kStartingBackground
                                               ? found & kConsoleBackground
                                               : static_cast<std::uint16_t>(background << 4);
    return shown_foreground | shown_background;
}

std::size_t vt_colours(std::uint8_t attribute, char* out) {
    const std::uint8_t foreground = attribute & kForegroundMask;
    const std::uint8_t background = (attribute & kBackgroundMask) >> 4;
    char* at = out;
    *at++ = '\x1b';
    *at++ = '[';
    *at++ = '0';
    if (foreground != kStartingForeground) {
        *at++ = ';';
        const unsigned ansi = kAnsiNumber[foreground & 7];
        at = put_number(at, ((foreground & 8) != 0 ? 90u : 30u) + ansi);
    }
    if (background != kStartingBackground) {
        *at++ = ';';
        at = put_number(at, 40u + kAnsiNumber[background]);
    }
    if ((attribute & kBlinkBit) != 0) {
        *at++ = ';';
        *at++ = '5';
    }
    *at++ = 'm';
    return static_cast<std::size_t>(at - out);
}

}  // namespace suite::windows_console
