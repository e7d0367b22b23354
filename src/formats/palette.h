// The colour table of a 256-colour picture: entry k is blue, green, red and
// an unused byte, at bytes 4k to 4k + 3.
#pragma once

namespace formats {

inline constexpr int kPaletteEntries = 256;
inline constexpr int kPaletteEntrySize = 4;

}  // namespace formats
