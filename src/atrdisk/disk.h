// A disk image in memory: the ATR file whole, header and sectors, in a block
// of its own (up to 16 + 3 x 128 + 717 x 256 bytes, more than a DOS
// program's segment holds), reached a sector at a time.
#pragma once

#include <cstdint>

#include "atr.h"
#include "block.h"

namespace atrdisk {

// The largest sector, for the buffers sectors are copied into.
inline constexpr std::uint16_t kLargestSector = formats::kDoubleSectorSize;

class Disk {
public:
    // Takes the memory for an image of `geometry`, its header written and
    // every sector 0; false, and no image, when the system has no block
    // that large.
    bool allocate(const formats::AtrGeometry& geometry);

    const formats::AtrGeometry& geometry() const { return geometry_; }
    unsigned sector_count() const { return geometry_.sector_count; }
    std::uint16_t sector_size() const { return geometry_.sector_size; }
    std::uint16_t sector_length(unsigned sector) const {
        return formats::atr_sector_length(geometry_, sector);
    }

    // Sector `sector` (1 to sector_count()), sector_length() bytes of it.
    void read_sector(unsigned sector, std::uint8_t* out) const;
    void write_sector(unsigned sector, const std::uint8_t* in);

    // The image file's bytes, header first.
    suite::Block& file_bytes() { return bytes_; }
    const suite::Block& file_bytes() const { return bytes_; }
    std::uint32_t file_size() const { return bytes_.size(); }

private:
    suite::Block bytes_;
    formats::AtrGeometry geometry_{};
};

}  // namespace atrdisk
