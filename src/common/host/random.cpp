// The host's random source: the portable generator, seeded from the clock
// and the process.
#include "random.h"

#include <time.h>
#include <unistd.h>

namespace suite::platform {

RandomSource& random_source() {
    static SeededRandom source = [] {
        struct timespec now {};
        ::clock_gettime(CLOCK_REALTIME, &now);
        return SeededRandom(static_cast<std::uint32_t>(now.tv_nsec) ^
                            static_cast<std::uint32_t>(now.tv_sec) * 2654435761u ^
                            static_cast<std::uint32_t>(::getpid()) << 16);
    }();
    return source;
}

}  // namespace suite::platform
