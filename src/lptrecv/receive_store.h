// The receive store: every byte of one transfer, in the order of arrival.
//
// The bytes live in blocks from the platform, so the store grows with the
// transfer: a first block of 64 KB, then blocks twice the size of the one
// before. When the system cannot give a block of that size, smaller ones are
// tried down to 4 KB; when not even that is left, the store is full, and
// further bytes are counted as dropped, so the count of received bytes stays
// true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "block.h"

namespace lptrecv {

class ReceiveStore {
public:
    static constexpr std::uint32_t kNoLimit = 0xFFFFFFFF;

    // A store that never holds more than `limit` bytes, as if memory ran out
    // there.
    explicit ReceiveStore(std::uint32_t limit = kNoLimit) : limit_(limit) {}
    ReceiveStore(const ReceiveStore&) = delete;
    ReceiveStore& operator=(const ReceiveStore&) = delete;

    // Keeps the byte after those before it; false when it had to be dropped.
    bool add(std::uint8_t byte) {
        if (room_ == 0 && !grow()) {
            ++dropped_;
            return false;
        }
        blocks_[block_count_ - 1].set(fill_++, byte);
        --room_;
        ++stored_;
        return true;
    }

    std::uint32_t stored() const { return stored_; }
    std::uint32_t dropped() const { return dropped_; }
    // Every byte that arrived, stored or dropped.
    std::uint32_t received() const { return stored_ + dropped_; }

    // Copies `count` stored bytes from `offset` on into `out`.
    void read(std::uint32_t offset, std::uint8_t* out, std::size_t count) const;

private:
    static constexpr unsigned kMaxBlocks = 32;
    static constexpr std::uint32_t kFirstBlockSize = 0x10000;
    static constexpr std::uint32_t kLargestBlockSize = 0x4000000;
    static constexpr std::uint32_t kSmallestBlockSize = 0x1000;

    bool grow();

    suite::Block blocks_[kMaxBlocks];
    unsigned block_count_ = 0;
    std::uint32_t fill_ = 0;  // bytes in the last block
    std::uint32_t room_ = 0;  // bytes left in the last block
    std::uint32_t stored_ = 0;
    std::uint32_t dropped_ = 0;
    std::uint32_t limit_;
    bool full_ = false;
};

}  // namespace lptrecv
