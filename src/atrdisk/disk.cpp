#include "disk.h"

namespace atrdisk {

bool Disk::allocate(const formats::AtrGeometry& geometry) {
    const std::uint32_t size = formats::kAtrHeaderSize + formats::atr_data_size(geometry);
    if (!bytes_.try_allocate(size)) {
        return false;
    }
    geometry_ = geometry;
    std::uint8_t header[formats::kAtrHeaderSize];
    formats::build_atr_header(geometry, header);
    bytes_.write(0, header, sizeof header);
    const std::uint8_t zeros[kLargestSector] = {};
    for (unsigned sector = 1; sector <= geometry.sector_count; ++sector) {
        write_sector(sector, zeros);
    }
    return true;
}

void Disk::read_sector(unsigned sector, std::uint8_t* out) const {
    bytes_.read(formats::atr_sector_offset(geometry_, sector), out, sector_length(sector));
}

void Disk::write_sector(unsigned sector, const std::uint8_t* in) {
    bytes_.write(formats::atr_sector_offset(geometry_, sector), in, sector_length(sector));
}

}  // namespace atrdisk
