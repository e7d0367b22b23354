#include "image_file.h"

#include "atr.h"
#include "failure.h"

namespace atrdisk {

namespace {

// Bytes moved between the file and the image at a time.
constexpr std::uint32_t kChunkSize = 512;

std::uint32_t smaller(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

}  // namespace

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
    std::uint8_t chunk[kChunkSize];
    for (std::uint32_t done = formats::kAtrHeaderSize; done < bytes.size();) {
        const std::uint32_t size = smaller(bytes.size() - done, kChunkSize);
        if (input.read_up_to(chunk, size) != size) {
            loaded.fault = ImageFault::shorter;
            return loaded;
        }
        bytes.write(done, chunk, size);
        done += size;
    }
    std::uint8_t extra = 0;
    if (input.next(extra)) {
        loaded.fault = ImageFault::longer;
    }
    return loaded;
}

void save_image(const Disk& disk, suite::File& output) {
    const suite::Block& bytes = disk.file_bytes();
    std::uint8_t chunk[kChunkSize];
    for (std::uint32_t done = 0; done < bytes.size();) {
        const std::uint32_t size = smaller(bytes.size() - done, kChunkSize);
        bytes.read(done, chunk, size);
        output.write(chunk, size);
        done += size;
    }
}

}  // namespace atrdisk
