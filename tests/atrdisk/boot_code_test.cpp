// The message boot sector atrdisk carries as bytes of its own source is the
// one the build assembles from atari/boot/message.s.
#include "boot_code.h"

#include <gtest/gtest.h>

#include <string>

#include "temp_dir.h"

namespace atrdisk::test {
namespace {

TEST(AtrdiskBootCode, TheMessageSectorIsTheAssembledOne) {
    const std::string assembled = suite::test::read_file(SUITE_ATARI_BOOT_MESSAGE);
    const std::string kept(reinterpret_cast<const char*>(kMessageBootSector), kBootSectorSize);
    EXPECT_EQ(assembled.size(), kBootSectorSize);
    EXPECT_TRUE(assembled == kept) << "atari/boot/message.s changed: copy MESSAGE.BIN's bytes "
                                      "into src/atrdisk/boot_code.cpp";
}

}  // namespace
}  // namespace atrdisk::test
