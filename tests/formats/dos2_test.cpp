// The flags of a directory entry of DOS 2, as each DOS writes them: what
// an entry is made of its flags, bit by bit.
#include "dos2.h"

#include <gtest/gtest.h>

namespace formats {
namespace {

TEST(Dos2EntryFlags, SayWhatAnEntryIs) {
    const struct {
        std::uint8_t flags;
        EntryKind kind;
    } cases[] = {
        {0x00, EntryKind::end},           // never used
        {0x80, EntryKind::deleted},       // as DOS deletes
        {0xC2, EntryKind::deleted},       // whatever else it carries
        {0x42, EntryKind::file},          // DOS 2.0S and 2.5
        {0x62, EntryKind::file},          // locked
        {0x40, EntryKind::file},          // in use, no DOS 2 bit
        {0x43, EntryKind::file},          // in use, open for writing
        {0x03, EntryKind::file},          // DOS 2.5: sectors above 719
        {0x23, EntryKind::file},          // the same, locked
        {0x46, EntryKind::long_links},    // MyDOS: 16-bit sector links
        {0x66, EntryKind::long_links},    // locked
        {0x50, EntryKind::subdirectory},  // MyDOS
        {0x70, EntryKind::subdirectory},  // locked
        {0x48, EntryKind::unknown},       // bit 3, which no DOS writes
        {0x4C, EntryKind::unknown},      {0x0B, EntryKind::unknown},
        {0x02, EntryKind::unknown},  // neither in use nor DOS 2.5's mark
        {0x22, EntryKind::unknown},      {0x01, EntryKind::unknown},
        {0x10, EntryKind::unknown},  // a subdirectory not in use
        {0x07, EntryKind::unknown},  // 16-bit links not in use
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entry_kind(c.flags), c.kind) << static_cast<int>(c.flags);
    }
}

}  // namespace
}  // namespace formats
