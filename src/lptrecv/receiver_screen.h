// The receiver's screen: the fixed frame, and what it says as the transfer
// goes on. Positions are given as on the PC, column and row from 1 at the
// top left corner.
#pragma once

#include <cstdint>

#include "full_screen.h"
#include "random.h"

namespace lptrecv {

// The cursor shape that hides the cursor: start line 20, end line 0.
inline constexpr std::uint16_t kHiddenCursor = 0x1400;
// Components of the flashing colour are drawn from 0 to this.
inline constexpr std::uint16_t kFlashComponentMax = 62;

// Hides the cursor, makes colour 1 black and draws the frame, the title, the
// ESC hint and the waiting text.
void draw_fixed_screen(suite::FullScreen& screen);
// The waiting text gives way to "Odbieram dane z ATARI...".
void show_receiving(suite::FullScreen& screen);
// Colour-table entry 0 takes a new random colour, red first, then green,
// then blue.
void flash_colour(suite::FullScreen& screen, suite::RandomSource& random);
// The store has no room for further bytes.
void show_store_full(suite::FullScreen& screen);
// The end of the transfer and the number of bytes received; the number of
// dropped bytes too when there are any.
void show_report(suite::FullScreen& screen, std::uint32_t received, std::uint32_t dropped);
void show_saved_name(suite::FullScreen& screen, const char* name);
void show_no_free_name(suite::FullScreen& screen);
// The ESC hint gives way to the any-key hint.
void show_any_key_hint(suite::FullScreen& screen);

}  // namespace lptrecv
