#include "block_file.h"

namespace suite {

namespace {

constexpr std::uint32_t kChunkSize = 512;

std::uint32_t smaller(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

}  // namespace

bool read_into_block(File& input, Block& block, std::uint32_t offset, std::uint32_t count) {
    std::uint8_t chunk[kChunkSize];
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t size = smaller(count - done, kChunkSize);
        std::uint8_t* bytes = block.bytes_to_fill(offset + done, chunk);
        const std::size_t got = input.read_up_to(bytes, size);
        block.store_filled(offset + done, bytes, got);
        if (got != size) {
            return false;
        }
        done += size;
    }
    return true;
}

void write_from_block(File& output, const Block& block, std::uint32_t offset, std::uint32_t count) {
    std::uint8_t chunk[kChunkSize];
    for (std::uint32_t done = 0; done < count;) {
        const std::uint32_t size = smaller(count - done, kChunkSize);
        output.write(block.bytes_to_read(offset + done, size, chunk), size);
        done += size;
    }
}

}  // namespace suite
