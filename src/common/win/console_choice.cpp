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

}  // namespace suite::windows_console
