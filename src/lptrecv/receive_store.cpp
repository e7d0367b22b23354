#include "receive_store.h"

#include <algorithm>

namespace lptrecv {

bool ReceiveStore::grow() {
    if (full_ || block_count_ == kMaxBlocks || stored_ >= limit_) {
        full_ = true;
        return false;
    }
    std::uint32_t size = block_count_ == 0
                             ? kFirstBlockSize
                             : std::min(blocks_[block_count_ - 1].size() * 2, kLargestBlockSize);
    size = std::min(size, limit_ - stored_);
    while (!blocks_[block_count_].try_allocate(size)) {
        if (size <= kSmallestBlockSize) {
            full_ = true;
            return false;
        }
        size = std::max(size / 2, kSmallestBlockSize);
    }
    ++block_count_;
    fill_ = 0;
    room_ = size;
    return true;
}

void ReceiveStore::read(std::uint32_t offset, std::uint8_t* out, std::size_t count) const {
    unsigned block = 0;
    while (count > 0 && block < block_count_) {
        std::uint32_t size = blocks_[block].size();
        if (offset >= size) {
            offset -= size;
            ++block;
            continue;
        }
        std::size_t piece = std::min<std::size_t>(count, size - offset);
        blocks_[block].read(offset, out, piece);
        out += piece;
        count -= piece;
        offset = 0;
        ++block;
    }
}

}  // namespace lptrecv
