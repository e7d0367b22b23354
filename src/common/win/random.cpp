// The Windows random source: the portable generator, seeded from the clock
// and the process.
#include "random.h"

#include <windows.h>

namespace suite::platform {

RandomSource& random_source() {
    static SeededRandom source = [] {
        LARGE_INTEGER now{};
        QueryPerformanceCounter(&now);
        return SeededRandom(static_cast<std::uint32_t>(now.QuadPart) ^
                            static_cast<std::uint32_t>(now.QuadPart >> 32) * 2654435761u ^
                            static_cast<std::uint32_t>(GetCurrentProcessId()) << 16);
    }();
    return source;
}

}  // namespace suite::platform
