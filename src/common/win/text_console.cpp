// The console of a Windows run: standard output, drawn as console_choice.h
// chooses from what the console reports. Whatever the console's mode, code
// page and colours were, release() puts them back: at the program's end, on
// a failure, and on Ctrl-C.
#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "console.h"
#include "console_choice.h"
#include "cp852.h"
#include "handle_output.h"
#include "platform.h"
#include "shown_word.h"

namespace suite {

namespace {

using windows_console::ConsoleOutput;
using windows_console::Drawing;

class WindowsLineConsole final : public Console {
public:
    // The colour the console takes for the console's own, as on Linux.
    static constexpr std::uint8_t kDefaultAttribute = colour::kLightGrey;

    WindowsLineConsole() : Console(kDefaultAttribute), output_(GetStdHandle(STD_OUTPUT_HANDLE)) {
        take();
    }
    ~WindowsLineConsole() { put_release(); }

private:
    void put_attribute() override { pending_ = chosen_.colours; }
    void put_text(const char* cp852, std::size_t length) override;
    void put_word(const char* word, std::size_t length) override;
    void put_line_end() override;
    void put_clear() override;
    void put_flush() override;
    void put_release() override;

    void take();
    void apply_attribute();
    void clear_window();
    void emit(const char* bytes, std::size_t length);
    void emit(const char* text) { emit(text, std::strlen(text)); }

    HANDLE output_;
    ConsoleOutput chosen_;
    // What the console had, put back on release.
    DWORD found_mode_ = 0;
    UINT found_code_page_ = 0;
    WORD found_attribute_ = 0x07;
    bool taken_ = false;     // the console's mode or code page may have changed
    bool pending_ = false;   // the attribute changed since it was last sent
    bool coloured_ = false;  // colours other than the console's own are in force
    bool gone_ = false;      // the output has closed: nothing more is written
    std::size_t length_ = 0;
    char buffer_[4096];
};

// The console is asked for VT processing and for code page 65001, and the
// choice is made from what it took; VT processing is kept only for drawing
// with it.
void WindowsLineConsole::take() {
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

void WindowsLineConsole::emit(const char* bytes, std::size_t length) {
    if (length_ + length > sizeof buffer_) {
        put_flush();
    }
    while (length > sizeof buffer_) {
        std::memcpy(buffer_, bytes, sizeof buffer_);
        length_ = sizeof buffer_;
        put_flush();
        bytes += sizeof buffer_;
        length -= sizeof buffer_;
    }
    std::memcpy(buffer_ + length_, bytes, length);
    length_ += length;
}

// The colour is set lazily, just before the next character, so a run of
// colour changes costs one sequence (or one call).
void WindowsLineConsole::apply_attribute() {
    if (!pending_) {
        return;
    }
    pending_ = false;
    coloured_ = attribute() != starting_attribute();
    if (chosen_.drawing == Drawing::vt) {
        char sgr[windows_console::kVtColoursMost];
        emit(sgr, windows_console::vt_colours(attribute(), sgr));
        return;
    }
    put_flush();
    SetConsoleTextAttribute(output_,
                            windows_console::console_attribute(attribute(), found_attribute_));
}

void WindowsLineConsole::put_text(const char* cp852, std::size_t length) {
    apply_attribute();
    for (std::size_t i = 0; i < length; ++i) {
        char utf8[4];
        emit(utf8, cp852_to_utf8(static_cast<std::uint8_t>(cp852[i]), utf8));
    }
}

// On a console the control bytes of a word are shown, not acted on.
void WindowsLineConsole::put_word(const char* word, std::size_t length) {
    apply_attribute();
    if (chosen_.drawing == Drawing::plain) {
        emit(word, length);
        return;
    }
    for (std::size_t i = 0; i < length; ++i) {
        char shown[kShownByteMax];
        emit(shown, shown_word_byte(static_cast<std::uint8_t>(word[i]), shown));
    }
}

void WindowsLineConsole::put_line_end() {
    apply_attribute();
    emit("\r\n", 2);
}

void WindowsLineConsole::put_clear() {
    if (chosen_.drawing == Drawing::plain) {
        return;
    }
    apply_attribute();
    if (chosen_.drawing == Drawing::vt) {
        emit("\x1b[H\x1b[2J");
        return;
    }
    put_flush();
    clear_window();
}

// The console's window (not the lines kept above it) in the colour of the
// moment, the cursor at its top left.
void WindowsLineConsole::clear_window() {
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

void WindowsLineConsole::put_flush() {
    if (length_ > 0 && !gone_) {
        const bool utf16 = chosen_.drawing != Drawing::plain && !chosen_.utf8;
        const bool written = utf16 ? platform::windows::write_as_utf16(output_, buffer_, length_)
                                   : platform::windows::write_bytes(output_, buffer_, length_);
        gone_ = !written;  // a closed pipe: the text is dropped, the run goes on
    }
    length_ = 0;
}

void WindowsLineConsole::put_release() {
    pending_ = false;
    if (coloured_ && chosen_.drawing == Drawing::vt) {
        emit("\x1b[0m");
    }
    coloured_ = false;
    put_flush();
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
    static WindowsLineConsole console;
    return console;
}

}  // namespace platform

}  // namespace suite
