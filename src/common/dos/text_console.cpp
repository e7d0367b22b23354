// The line console of a DOS run: code page 852 bytes straight into text
// memory, starting in the colour of the cell under the cursor (its blink bit
// cleared).
#include "console.h"
#include "platform.h"
#include "text_memory.h"

namespace suite::platform {

namespace {

class DosLineConsole final : public Console {
public:
    DosLineConsole() : Console(colour::kLightGrey), screen_(dos::text_memory()) {
        screen_.take_screen();
        note_starting_attribute(screen_.attribute_at_cursor() & ~kBlinkBit);
    }

private:
    void put_attribute() override {}
    void put_text(const char* cp852, std::size_t length) override {
        screen_.put(cp852, length, attribute());
    }
    // Words from the command tail are bytes of the DOS code page already.
    void put_word(const char* word, std::size_t length) override { put_text(word, length); }
    void put_line_end() override { screen_.end_line(attribute()); }
    void put_clear() override { screen_.clear(attribute()); }

    dos::TextMemory& screen_;
};

}  // namespace

Console& text_console() {
    static DosLineConsole console;
    return console;
}

}  // namespace suite::platform
