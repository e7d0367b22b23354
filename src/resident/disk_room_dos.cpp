#include <cstdint>

#include "disk_room.h"
#include "dos_call.h"

namespace resident {

namespace {

// DOS function 36h: sectors per cluster in AX (0xFFFF for a drive that is
// not there), free clusters in BX, bytes per sector in CX.
constexpr std::uint8_t kFreeSpace = 0x36;
constexpr std::uint8_t kCurrentDrive = 0;
constexpr std::uint16_t kNoDrive = 0xFFFF;

}  // namespace

bool current_drive_free_space(std::uint64_t& bytes) {
    suite::dos::Registers r;
    r.ax = kFreeSpace << 8;
    r.dx = kCurrentDrive;
    suite::dos::dos_call(r);
    if (r.ax == kNoDrive) {
        return false;
    }
    bytes = std::uint64_t{r.ax} * r.cx * r.bx;
    return true;
}

}  // namespace resident
