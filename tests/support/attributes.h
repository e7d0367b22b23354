// Text attributes as the tests expect them on the screen, named foreground
// on background (bit 7 blinks; see console.h).
#pragma once

#include <cstdint>

namespace suite::test::attributes {

inline constexpr std::uint8_t kRedOnBlack = 0x04;
inline constexpr std::uint8_t kGreenOnBlack = 0x02;
inline constexpr std::uint8_t kGreyOnBlack = 0x07;
inline constexpr std::uint8_t kLightBlueOnBlack = 0x09;
inline constexpr std::uint8_t kLightRedOnBlack = 0x0C;
inline constexpr std::uint8_t kYellowOnBlack = 0x0E;
inline constexpr std::uint8_t kWhiteOnBlack = 0x0F;

inline constexpr std::uint8_t kGreenOnBlue = 0x12;
inline constexpr std::uint8_t kRedOnBlue = 0x14;
inline constexpr std::uint8_t kGreyOnBlue = 0x17;
inline constexpr std::uint8_t kLightBlueOnBlue = 0x19;
inline constexpr std::uint8_t kLightRedOnBlue = 0x1C;
inline constexpr std::uint8_t kYellowOnBlue = 0x1E;
inline constexpr std::uint8_t kWhiteOnBlue = 0x1F;
inline constexpr std::uint8_t kBlinkingWhiteOnBlue = 0x9F;

inline constexpr std::uint8_t kYellowOnRed = 0x4E;
inline constexpr std::uint8_t kLightGreenOnBrown = 0x6A;
inline constexpr std::uint8_t kYellowOnBrown = 0x6E;

}  // namespace suite::test::attributes
