// The random source of a DOS run: the portable generator, seeded from the
// BIOS tick count and the running count of the system timer.
#include "random.h"

#include "far.h"
#include "port_io.h"

namespace suite::platform {

namespace {

constexpr std::uint16_t kBiosTicks = 0x6C;  // 32 bits, about 18.2 a second
constexpr std::uint16_t kTimerCommand = 0x43;
constexpr std::uint16_t kTimerCounter0 = 0x40;
constexpr std::uint8_t kLatchCounter0 = 0x00;

std::uint32_t seed() {
    std::uint32_t ticks = dos::far_get16(dos::kBiosData, kBiosTicks) |
                          static_cast<std::uint32_t>(dos::far_get16(dos::kBiosData, kBiosTicks + 2))
                              << 16;
    dos::port_out(kTimerCommand, kLatchCounter0);
    std::uint32_t low = dos::port_in(kTimerCounter0);
    std::uint32_t high = dos::port_in(kTimerCounter0);
    return ticks * 2654435761u ^ (high << 8 | low) << 16 ^ low;
}

}  // namespace

RandomSource& random_source() {
    static SeededRandom source(seed());
    return source;
}

}  // namespace suite::platform
