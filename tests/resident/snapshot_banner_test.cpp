// SCRSNAP's banner: its texts, their colours on any background, and the
// starting colour set again for the empty line that ends it.
#include "snapshot_banner.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording_console.h"

namespace resident {
namespace {

using suite::test::RecordingConsole;
using suite::test::TextRun;

TEST(SnapshotBanner, NameInYellowKeyInLightRedThenTheStartingColour) {
    RecordingConsole console(0x17);
    write_snapshot_banner(console);
    EXPECT_EQ(console.runs(),
              (std::vector<TextRun>{
                  {0x1E, "SCRSNAP.\n"}, {0x1C, "Press [`] to dump screen.\n"}, {0x17, "\n"}}));
    EXPECT_EQ(console.attribute(), 0x17);
}

}  // namespace
}  // namespace resident
