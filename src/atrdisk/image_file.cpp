#include "image_file.h"

#include "atr.h"
#include "block_file.h"
#include "failure.h"

namespace atrdisk {

const formats::Dos2Layout* layout_of(const formats::AtrGeometry& geometry) {
    static const formats::Dos2Layout* const kLayouts[] = {
        &formats::kSingleDensity, &formats::kEnhancedDensity, &formats::kDoubleDensity};
    for (const formats::Dos2Layout* layout : kLayouts) {
        if (layout->sector_size == geometry.sector_size &&
            layout->sector_count == geometry.sector_count) {
            return layout;
        }
    }
    return nullptr;
}

LoadedImage load_image(suite::File& input, Disk& disk) {
    LoadedImage loaded{ImageFault::none, {}, nullptr};
    std::uint8_t header_bytes[formats::kAtrHeaderSize];
    formats::AtrHeader header{};
    if (input.read_up_to(header_bytes, sizeof header_bytes) != sizeof header_bytes ||
        !formats::decode_atr_header(header_bytes, header)) {
        loaded.fault = ImageFault::not_atr;
        return loaded;
    }
    if (!formats::atr_geometry(header.sector_size, header.data_size, loaded.geometry)) {
        loaded.fault = ImageFault::geometry;
        return loaded;
    }
    loaded.layout = layout_of(loaded.geometry);
    if (loaded.layout == nullptr) {
        loaded.fault = ImageFault::layout;
        return loaded;
    }
    // A file of known size that is too short is never given the memory.
    const std::uint64_t whole = formats::kAtrHeaderSize + std::uint64_t{header.data_size};
    if (input.size_is_known() && input.size() < whole) {
        loaded.fault = ImageFault::shorter;
        return loaded;
    }
    if (!disk.allocate(loaded.geometry)) {
        suite::fail(suite::kOutOfMemory, suite::Operation::memory);
    }
    suite::Block& bytes = disk.file_bytes();
    bytes.write(0, header_bytes, sizeof header_bytes);
    if (!suite::read_into_block(input, bytes, formats::kAtrHeaderSize,
                                bytes.size() - formats::kAtrHeaderSize)) {
        loaded.fault = ImageFault::shorter;
        return loaded;
    }
    std::uint8_t extra = 0;
    if (input.next(extra)) {
        loaded.fault = ImageFault::longer;
    }
    return loaded;
}

void save_image(const Disk& disk, suite::File& output) {
    const suite::Block& bytes = disk.file_bytes();
    suite::write_from_block(output, bytes, 0, bytes.size());
}

}  // namespace atrdisk
