// The hot-key frame, driven tick by tick on a simulated machine: what it
// reads and writes, in which order, when it dumps and when it waits.
#include "hot_key_frame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "machine_sim.h"

namespace resident {
namespace {

using test::RecordingDump;
using test::SimulatedMachine;
using Log = std::vector<std::string>;

constexpr std::uint8_t kRelease = 0xA9;  // the back-quote key let go

struct FrameTest : ::testing::Test {
    SimulatedMachine machine;
    RecordingDump dump{machine};
    HotKeyFrame frame{machine, dump};
};

TEST_F(FrameTest, KeyPressRunsTheDumpWithToneAndPassesTheTickOn) {
    machine.system_control = 0x4C;
    EXPECT_EQ(machine.run_ticks(frame, {kHotKeyMakeCode}),
              (Log{"in 60 = 29", "in 61 = 4C", "out 61 = CC", "out 61 = 4C",  // acknowledge pulse
                   "tone 5000", "dump", "wait 1 ms", "tone off", "finish", "pass"}));
    EXPECT_EQ(machine.tone_hertz, 0);
    EXPECT_FALSE(frame.dump_waiting());
}

TEST_F(FrameTest, AnyOtherByteOnlyPassesTheTickOn) {
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == kHotKeyMakeCode) {
            continue;
        }
        std::uint8_t key = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(machine.run_ticks(frame, {key}), (Log{"in 60 = " + test::hex_byte(key), "pass"}));
    }
    EXPECT_EQ(dump.dumps, 0);
    EXPECT_EQ(machine.ticks_passed_on, 255);
}

TEST_F(FrameTest, HeldKeyMakesOneDumpPerPress) {
    machine.run_ticks(frame, {0x00, kHotKeyMakeCode});
    EXPECT_EQ(dump.dumps, 1);
    // Held down, the key shows on many ticks; typematic repeats look the same.
    EXPECT_EQ(machine.run_ticks(frame, {kHotKeyMakeCode, kHotKeyMakeCode}),
              (Log{"in 60 = 29", "pass", "in 60 = 29", "pass"}));
    EXPECT_EQ(dump.dumps, 1);
    // Let go and pressed again: a second dump.
    machine.run_ticks(frame, {kRelease, kHotKeyMakeCode, kHotKeyMakeCode});
    EXPECT_EQ(dump.dumps, 2);
    // Another key between two presses also makes it a new press.
    machine.run_ticks(frame, {0x1E, kHotKeyMakeCode});
    EXPECT_EQ(dump.dumps, 3);
    EXPECT_EQ(machine.ticks_passed_on, 9);
}

TEST_F(FrameTest, KeyPressWhileDosIsBusyWaitsForDosToBeFree) {
    struct Busy {
        const char* what;
        std::uint8_t depth;
        bool critical_error;
    } busy_states[] = {
        {"inside a DOS service", 1, false},
        {"nested DOS services", 2, false},
        {"handling a critical error", 0, true},
    };
    for (const Busy& busy : busy_states) {
        SCOPED_TRACE(busy.what);
        SimulatedMachine machine;
        RecordingDump dump{machine};
        HotKeyFrame frame{machine, dump};

        machine.dos_depth_value = busy.depth;
        machine.critical_error = busy.critical_error;
        EXPECT_EQ(machine.run_ticks(frame, {kHotKeyMakeCode}),
                  (Log{"in 60 = 29", "in 61 = 4C", "out 61 = CC", "out 61 = 4C", "pass"}));
        EXPECT_TRUE(frame.dump_waiting());
        // Released and pressed again while DOS is still busy: still one dump.
        EXPECT_EQ(machine.run_ticks(frame, {kRelease, kHotKeyMakeCode, kRelease}).size(), 9u);
        EXPECT_EQ(dump.dumps, 0);

        machine.dos_depth_value = 0;
        machine.critical_error = false;
        EXPECT_EQ(
            machine.run_ticks(frame, {kRelease}),
            (Log{"in 60 = A9", "tone 5000", "dump", "wait 1 ms", "tone off", "finish", "pass"}));
        EXPECT_EQ(machine.run_ticks(frame, {kRelease}), (Log{"in 60 = A9", "pass"}));
        EXPECT_EQ(dump.dumps, 1);
    }
}

TEST_F(FrameTest, WaitingDumpRunsWhenDosIdles) {
    // Nothing waits: the idle call does nothing.
    frame.dos_idle();
    EXPECT_TRUE(machine.log.empty());

    // At the prompt DOS is inside its console input for good.
    machine.dos_depth_value = 1;
    machine.run_ticks(frame, {kHotKeyMakeCode});
    ASSERT_TRUE(frame.dump_waiting());

    machine.critical_error = true;
    frame.dos_idle();
    EXPECT_EQ(dump.dumps, 0);

    machine.critical_error = false;
    machine.log.clear();
    frame.dos_idle();
    EXPECT_EQ(machine.log, (Log{"tone 5000", "dump", "wait 1 ms", "tone off", "finish"}));
    EXPECT_FALSE(frame.dump_waiting());
    EXPECT_EQ(machine.run_ticks(frame, {kHotKeyMakeCode}), (Log{"in 60 = 29", "pass"}));
}

TEST_F(FrameTest, TickStrikingAsTheIdleCallDecidesMakesTheOnlyDump) {
    // A program's own idle loop calls the idle interrupt outside DOS; a
    // tick that comes just as the idle call looks at the flags dumps first.
    machine.dos_depth_value = 1;
    machine.run_ticks(frame, {kHotKeyMakeCode});
    machine.dos_depth_value = 0;
    machine.on_dos_flags = [&] { machine.run_ticks(frame, {kHotKeyMakeCode}); };
    frame.dos_idle();
    EXPECT_EQ(dump.dumps, 1);
    EXPECT_FALSE(frame.dump_waiting());
}

TEST_F(FrameTest, FailedDumpSoundsALowerToneForAFewTicks) {
    struct Failure {
        const char* what;
        bool write_succeeds;
        Log dump_part;
    } failures[] = {
        {"file not written", false, {"tone 5000", "dump", "wait 1 ms", "tone off", "tone 440"}},
        {"file not closed",
         true,
         {"tone 5000", "dump", "wait 1 ms", "tone off", "finish", "tone 440"}},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        SimulatedMachine machine;
        RecordingDump dump{machine};
        HotKeyFrame frame{machine, dump};
        dump.write_succeeds = failure.write_succeeds;
        dump.finish_succeeds = false;

        Log expected{"in 60 = 29", "in 61 = 4C", "out 61 = CC", "out 61 = 4C"};
        expected.insert(expected.end(), failure.dump_part.begin(), failure.dump_part.end());
        expected.push_back("pass");
        EXPECT_EQ(machine.run_ticks(frame, {kHotKeyMakeCode}), expected);

        for (int tick = 1; tick < kFailureToneTicks; ++tick) {
            EXPECT_EQ(machine.run_ticks(frame, {kRelease}), (Log{"in 60 = A9", "pass"}));
            EXPECT_EQ(machine.tone_hertz, kFailureToneHertz);
        }
        EXPECT_EQ(machine.run_ticks(frame, {kRelease}), (Log{"in 60 = A9", "tone off", "pass"}));
        EXPECT_EQ(machine.run_ticks(frame, {kRelease}), (Log{"in 60 = A9", "pass"}));
    }
}

TEST_F(FrameTest, NewDumpCutsTheFailureToneShort) {
    dump.write_succeeds = false;
    machine.run_ticks(frame, {kHotKeyMakeCode, kRelease});
    ASSERT_EQ(machine.tone_hertz, kFailureToneHertz);

    dump.write_succeeds = true;
    EXPECT_EQ(machine.run_ticks(frame, {kHotKeyMakeCode}),
              (Log{"in 60 = 29", "in 61 = 4C", "out 61 = CC", "out 61 = 4C", "tone 5000", "dump",
                   "wait 1 ms", "tone off", "finish", "pass"}));
    // The countdown of the earlier failure does not switch anything off later.
    Log quiet = machine.run_ticks(frame, std::vector<std::uint8_t>(kFailureToneTicks, kRelease));
    EXPECT_EQ(std::count(quiet.begin(), quiet.end(), "tone off"), 0);
}

}  // namespace
}  // namespace resident
