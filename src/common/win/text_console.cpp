// The console of a Windows run: standard output, drawn as console_choice.h
// chooses from what the console reports. Whatever the console's mode, code
// page and colours were, release() puts them back: at the program's end, on
// a failure, and on Ctrl-C.
#include <windows.h>

#include <cstdlib>

#include "console_choice.h"
#include "handle_output.h"
#include "line_console.h"
#include "platform.h"

namespace suite {

namespace {

using windows_console::ConsoleOutput;
using windows_console::Drawing;

// Standard output as the line console's output: it takes the console (VT
// processing and code page 65001 asked for, the choice made from what it
// took) and puts back its mode, code page and colours on release.
class WindowsConsoleOutput final : public LineOutput {
public:
    WindowsConsoleOutput() : output_(GetStdHandle(STD_OUTPUT_HANDLE)) { take(); }

    // How the line console draws on what the console took.
    LineDrawing drawing() const;

    bool write(const char* bytes, std::size_t length) override;
    void set_colours(std::uint8_t attribute) override;
    void clear() override;
    void release() override;

private:
    void take();

    HANDLE output_;
    ConsoleOutput chosen_;
    // What the console had, put back on release.
    DWORD found_mode_ = 0;
    UINT found_code_page_ = 0;
    WORD found_attribute_ = 0x07;
    bool taken_ = false;  // the console's mode or code page may have changed
};

// VT processing is kept only for drawing with it.
void WindowsConsoleOutput::take() {
    windows_console::ConsoleReport report;
    report.no_colour = std::getenv("NO_COLOR");
    report.console = GetConsoleMode(output_, &found_mode_) != 0;
    if (report.console) {
        taken_ = true;
        CONSOLE_SCREEN_BUFFER_INFO info;
        if (GetConsoleScreenBufferInfo(output_, &info) != 0) {
            found_attribute_ = info.wAttributes;
        }
        found_code_page_ = GetConsoleOutputCP();
        report.took_vt = SetConsoleMode(output_, found_mode_ | ENABLE_PROCESSED_OUTPUT |
                                                     ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
        report.took_utf8 = SetConsoleOutputCP(CP_UTF8) != 0;
    }
    chosen_ = windows_console::console_output_for(report);
    if (report.took_vt && chosen_.drawing != Drawing::vt) {
        SetConsoleMode(output_, found_mode_);
    }
}

LineDrawing WindowsConsoleOutput::drawing() const {
    LineDrawing drawing;
    const bool vt = chosen_.drawing == Drawing::vt;
    if (chosen_.colours) {
        drawing.colours = vt ? LineDrawing::Colours::vt : LineDrawing::Colours::own_calls;
    }
    if (chosen_.drawing != Drawing::plain) {
        drawing.clearing = vt ? LineDrawing::Clearing::vt : LineDrawing::Clearing::own_calls;
        // On a console the control bytes of a word are shown, not acted on.
        drawing.shows_words = true;
    }
    drawing.line_end = "\r\n";
    return drawing;
}

bool WindowsConsoleOutput::write(const char* bytes, std::size_t length) {
    const bool utf16 = chosen_.drawing != Drawing::plain && !chosen_.utf8;
    return utf16 ? platform::windows::write_as_utf16(output_, bytes, length)
                 : platform::windows::write_bytes(output_, bytes, length);
}

void WindowsConsoleOutput::set_colours(std::uint8_t attribute) {
    SetConsoleTextAttribute(output_,
                            windows_console::console_attribute(attribute, found_attribute_));
}

// The console's window (not the lines kept above it) in the colour of the
// moment, the cursor at its top left.
void WindowsConsoleOutput::clear() {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (GetConsoleScreenBufferInfo(output_, &info) == 0) {
        return;
    }
    const SMALL_RECT window = info.srWindow;
    const DWORD width = static_cast<DWORD>(window.Right - window.Left + 1);
    for (SHORT row = window.Top; row <= window.Bottom; ++row) {
        const COORD start{window.Left, row};
        DWORD done = 0;
        FillConsoleOutputCharacterW(output_, L' ', width, start, &done);
        FillConsoleOutputAttribute(output_, info.wAttributes, width, start, &done);
    }
    SetConsoleCursorPosition(output_, COORD{window.Left, window.Top});
}

void WindowsConsoleOutput::release() {
    if (taken_) {
        taken_ = false;
        SetConsoleTextAttribute(output_, found_attribute_);
        SetConsoleMode(output_, found_mode_);
        if (found_code_page_ != 0) {
            SetConsoleOutputCP(found_code_page_);
        }
    }
}

}  // namespace

namespace platform {

Console& text_console() {
    static WindowsConsoleOutput output;
    static LineConsole console(output, output.drawing());
    return console;
}

}  // namespace platform

}  // namespace suite
