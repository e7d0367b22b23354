#include "xex.h"

#include "bytes.h"

namespace formats {

void build_segment_header(std::uint16_t first, std::uint32_t size,
                          std::uint8_t (&out)[kSegmentHeaderSize]) {
    suite::write_le16(out, 0, first);
    suite::write_le16(out, 2, static_cast<std::uint16_t>(first + size - 1));
}

void build_run_segment(std::uint16_t run_address, std::uint8_t (&out)[kRunSegmentSize]) {
    std::uint8_t header[kSegmentHeaderSize];
    build_segment_header(kRunad, 2, header);
    for (std::size_t i = 0; i < kSegmentHeaderSize; ++i) {
        out[i] = header[i];
    }
    suite::write_le16(out, kSegmentHeaderSize, run_address);
}

}  // namespace formats
