// VGAREGS' dump.txt from a simulated VGA: the exact file, the exact order
// of port accesses, failures, and the interrupted program's selections.
#include "register_dump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files_sim.h"
#include "vga_modes.h"
#include "vga_sim.h"

namespace resident {
namespace {

using test::PortAccess;
using test::SimulatedFiles;
using test::SimulatedVga;

// Line ends as the file has them.
std::string crlf(const std::string& text) {
    // Each "\n" gets a "\r" before it, so "a\n" becomes "a\r\n". Text that already has "\r\n"
    // would end up with two "\r".
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += '\r';
        }
        out += c;
    }
    return out;
}

const std::string kMode13hDump = crlf(R"(Registers of CRT Controller
Reg$00 = $5F
Reg$01 = $4F
Reg$02 = $50
Reg$03 = $82
Reg$04 = $54
Reg$05 = $80
Reg$06 = $BF
Reg$07 = $1F
Reg$08 = $00
Reg$09 = $41
Reg$0A = $00
Reg$0B = $00
Reg$0C = $00
Reg$0D = $00
Reg$0E = $00
Reg$0F = $00
Reg$10 = $9C
Reg$11 = $8E
Reg$12 = $8F
Reg$13 = $28
Reg$14 = $40
Reg$15 = $96
Reg$16 = $B9
Reg$17 = $A3
Reg$18 = $FF

Registers of Attribute Controller
Reg$00 = $00
Reg$01 = $01
Reg$02 = $02
Reg$03 = $03
Reg$04 = $04
Reg$05 = $05
Reg$06 = $06
Reg$07 = $07
Reg$08 = $08
Reg$09 = $09
Reg$0A = $0A
Reg$0B = $0B
Reg$0C = $0C
Reg$0D = $0D
Reg$0E = $0E
Reg$0F = $0F
Reg$10 = $41
Reg$11 = $00
Reg$12 = $0F
Reg$13 = $00
Reg$14 = $00

Registers of Graphics Controller
Reg$00 = $00
Reg$01 = $00
Reg$02 = $00
Reg$03 = $00
Reg$04 = $00
Reg$05 = $40
Reg$06 = $05
Reg$07 = $0F
Reg$08 = $FF

Registers of Sequencer
Reg$00 = $03
Reg$01 = $01
Reg$02 = $0F
Reg$03 = $00
Reg$04 = $0E

Register of VGA
Reg$3C2/$3CC = $63
)");

// The card starts with the mode 13h registers, which is what kMode13hDump lists. `output` is built
// from `files`, so `files` has to be declared before it.
struct RegisterDumpTest : ::testing::Test {
    RegisterDumpTest() { test::set_mode_13h_registers(vga); }

    // Reads the flip-flop through the toggle register; the probe is exercised by the tests that
    // set up their own card.
    bool dump() { return write_register_dump(vga, output, FlipFlopReading::toggle_register); }

    SimulatedVga vga;
    SimulatedFiles files;
    DumpOutput output{files};
};

TEST_F(RegisterDumpTest, WritesEveryRegisterAsText) {
    ASSERT_TRUE(dump());
    EXPECT_EQ(files.files.at("dump.txt"), kMode13hDump);
    EXPECT_EQ(kMode13hDump.size(), 1007u);
    EXPECT_TRUE(files.open_name.empty());
}

TEST_F(RegisterDumpTest, ReadsTheRegistersInTheirOrderAndRestoresTheSelections) {
    // These indexes differ from the ones the dump selects last (0x18, 0x04, 0x08 and 0x20), so a
    // selection that is not put back shows.
    vga.crtc_index = 0x0E;
    vga.sequencer_index = 0x02;
    vga.graphics_index = 0x05;
    vga.attribute_index = 0x31;
    vga.attribute_at_data = false;
    ASSERT_TRUE(dump());

    // Each entry is write or read (true for a write), port, value. The CRTC index is read before
    // 0x24 is written over it to reach the toggle register. That register shows 0x31, the
    // attribute index, with nothing added for the flip-flop because it stands at index.
    std::vector<PortAccess> expected = {
        // The interrupted program's selections.
        {false, 0x3D4, 0x0E}, {false, 0x3C4, 0x02}, {false, 0x3CE, 0x05},
        {false, 0x3C0, 0x31}, {true, 0x3D4, 0x24},  {false, 0x3D5, 0x31},
    };
    for (std::uint8_t i = 0; i <= 0x18; ++i) {
        expected.push_back({true, 0x3D4, i});
        expected.push_back({false, 0x3D5, vga.crtc[i]});
    }
    // The attribute controller takes index and data through the one port 0x3C0, in turn. Reading
    // 0x3DA first makes the next write there an index, and 0x3C1 then gives the value. An index
    // below 0x20 blanks the display, so every round ends with another reset and 0x20 to bring the
    // picture back.
    for (std::uint8_t i = 0; i <= 0x14; ++i) {
        expected.push_back({false, 0x3DA, 0x00});
        expected.push_back({true, 0x3C0, i});
        expected.push_back({false, 0x3C1, vga.attribute[i]});
        expected.push_back({false, 0x3DA, 0x00});
        expected.push_back({true, 0x3C0, 0x20});
    }
    for (std::uint8_t i = 0; i <= 0x08; ++i) {
        expected.push_back({true, 0x3CE, i});
        expected.push_back({false, 0x3CF, vga.graphics[i]});
    }
    for (std::uint8_t i = 0; i <= 0x04; ++i) {
        expected.push_back({true, 0x3C4, i});
        expected.push_back({false, 0x3C5, vga.sequencer[i]});
    }
    // The miscellaneous output register has no index: it is read at 0x3CC and written at 0x3C2,
    // hence both ports in its line of the file.
    expected.push_back({false, 0x3CC, 0x63});
    // The selections put back, the flip-flop at index as it was.
    for (PortAccess access : std::vector<PortAccess>{{true, 0x3D4, 0x0E},
                                                     {true, 0x3C4, 0x02},
                                                     {true, 0x3CE, 0x05},
                                                     {false, 0x3DA, 0x00},
                                                     {true, 0x3C0, 0x31},
                                                     {false, 0x3DA, 0x00}}) {
        // Writing 0x31 to 0x3C0 moves the flip-flop on to data, which is why one more read of
        // 0x3DA comes last.
        expected.push_back(access);
    }
    EXPECT_EQ(test::describe(vga.accesses), test::describe(expected));
}

using ToggleRegister = SimulatedVga::ToggleRegister;

// A kind of card, told by what its toggle register shows, and the reading
// choose_flip_flop_reading() has to settle on for it. A register that shows the index alone is no
// better than none, so both call for the probe.
struct Card {
    const char* what;
    ToggleRegister toggle_register;
    FlipFlopReading reading;
};
constexpr Card kCards[] = {
    {"toggle register shows the flip-flop", ToggleRegister::flip_flop,
     FlipFlopReading::toggle_register},
    {"toggle register shows the index only", ToggleRegister::attribute_index,
     FlipFlopReading::probe},
    {"no toggle register", ToggleRegister::absent, FlipFlopReading::probe},
};

TEST(FlipFlopReading, ToggleRegisterOnlyWhereItShowsTheFlipFlop) {
    for (const Card& card : kCards) {
        for (bool at_data : {false, true}) {
            SCOPED_TRACE(card.what);
            SCOPED_TRACE(at_data ? "flip-flop at data" : "flip-flop at index");
            SimulatedVga vga;
            test::set_mode_13h_registers(vga);
            vga.toggle_register = card.toggle_register;
            vga.crtc_index = 0x0E;
            vga.attribute_index = 0x31;
            vga.attribute_at_data = at_data;

            EXPECT_EQ(choose_flip_flop_reading(vga), card.reading);
            EXPECT_EQ(vga.crtc_index, 0x0E);
            EXPECT_EQ(vga.attribute_index, 0x31);
            // The indexes are kept, but the flip-flop ends at index even when it started at data.
            // A caller that needs its position must therefore set or note it after the choice.
            EXPECT_FALSE(vga.attribute_at_data);
            EXPECT_EQ(vga.attribute_changes, 0);
        }
    }
}

// The dump is invisible to the program it interrupts: whatever the program
// does next has the same effect as on a card that was never dumped.
TEST(RegisterDumpSelections, InterruptedProgramGoesOnWithItsRegisters) {
    struct Selection {
        const char* what;
        std::uint8_t attribute_index;
        bool attribute_at_data;
    } selections[] = {
        {"attribute index written, data next", 0x31, true},
        {"flip-flop at index", 0x20, false},
        {"display blanked while setting the palette", 0x05, true},
        {"palette entry with the display on: its data is ignored", 0x25, true},
        {"register whose value reads like its index", 0x32, true},
        {"the same register written, flip-flop at index", 0x32, false},
        {"register past the last one", 0x3F, true},
    };
    for (const Card& card : kCards) {
        for (const Selection& s : selections) {
            SCOPED_TRACE(card.what);
            SCOPED_TRACE(s.what);
            SimulatedVga vga;
            test::set_mode_13h_registers(vga);
            // Selection 0x32 picks register 0x12 (0x32 & 0x1F). With 0x32 stored there too, index
            // and value read the same, which is the hard case for the probe.
            vga.attribute[0x12] = 0x32;
            vga.toggle_register = card.toggle_register;
            // Chosen before the selections are set, because the choice leaves the flip-flop at
            // index and would spoil the rows that start at data.
            FlipFlopReading reading = choose_flip_flop_reading(vga);
            vga.crtc_index = 0x0E;
            vga.sequencer_index = 0x02;
            vga.graphics_index = 0x06;
            vga.attribute_index = s.attribute_index;
            vga.attribute_at_data = s.attribute_at_data;
            vga.attribute_changes = 0;
            // The copy is taken after the last setting and before the dump, so the dump is the one
            // thing that can make the two cards differ.
            SimulatedVga untouched = vga;
            SimulatedFiles files;
            DumpOutput output{files};

            ASSERT_TRUE(write_register_dump(vga, output, reading));
            EXPECT_EQ(files.files.at("dump.txt").size(), 1007u);
            // Only the probe writes to a register, and only when the
            // register's value cannot tell the two steps apart: it is
            // then given its value back at once.
            bool value_reads_like_index = vga.attribute[s.attribute_index & 0x1F] ==
                                          (s.attribute_index & kAttributeIndexBits);
            if (reading == FlipFlopReading::toggle_register || !value_reads_like_index) {
                EXPECT_EQ(vga.attribute_changes, 0);
            }
            // Both cards now get the program's next writes. With the flip-flop at data and index
            // 0x31, 0x2A is meant for register 0x11; were the flip-flop left at index, 0x2A would
            // become the new index instead. The other three bytes reach CRTC register 0x0E,
            // sequencer 0x02 and graphics 0x06 only if those indexes were put back.
            for (SimulatedVga* card_state : {&vga, &untouched}) {
                card_state->out(kAttributePort, 0x2A);
                card_state->out(kCrtcDataPort, 0x12);
                card_state->out(kSequencerDataPort, 0x07);
                card_state->out(kGraphicsDataPort, 0x01);
            }
            EXPECT_EQ(vga.attribute_index, untouched.attribute_index);
            EXPECT_EQ(vga.attribute_at_data, untouched.attribute_at_data);
            EXPECT_EQ(vga.attribute, untouched.attribute);
            EXPECT_EQ(vga.crtc, untouched.crtc);
            EXPECT_EQ(vga.sequencer, untouched.sequencer);
            EXPECT_EQ(vga.graphics, untouched.graphics);
        }
    }
}

TEST_F(RegisterDumpTest, TwoDumpsDifferOnlyWhereRegistersChanged) {
    ASSERT_TRUE(dump());
    // Copied, because the second dump goes to the same name and replaces the text.
    std::string first = files.files.at("dump.txt");
    vga.crtc[0x0E] = 0x07;  // the cursor moved
    vga.misc_output = 0x67;
    ASSERT_TRUE(dump());
    std::string second = files.files.at("dump.txt");

    ASSERT_EQ(second.size(), 1007u);
    std::string expected = first;
    // find() stops at the first match, which is the CRTC line; the attribute controller's Reg$0E
    // holds $0E and does not match. 12 and 18 are the lengths of the replaced texts, so the size
    // stays 1007.
    expected.replace(expected.find("Reg$0E = $00"), 12, "Reg$0E = $07");
    expected.replace(expected.find("Reg$3C2/$3CC = $63"), 18, "Reg$3C2/$3CC = $67");
    EXPECT_EQ(second, expected);
}

TEST_F(RegisterDumpTest, ReplacesAnEarlierDump) {
    // Longer than the 1007 bytes of a dump, so a file that was overwritten but not emptied would
    // keep a tail of x.
    files.files["dump.txt"] = std::string(5000, 'x');
    ASSERT_TRUE(dump());
    EXPECT_EQ(files.files.at("dump.txt"), kMode13hDump);
}

TEST_F(RegisterDumpTest, FileNotCreatedLeavesTheCardAlone) {
    for (suite::DosError error :
         {suite::kAccessDenied, suite::kTooManyOpenFiles, suite::kPathNotFound}) {
        SimulatedVga vga;
        SimulatedFiles files;
        files.create_error = error;
        DumpOutput output{files};
        EXPECT_FALSE(write_register_dump(vga, output, FlipFlopReading::probe));
        // The file has to be created before the first port access: when that fails, there is no
        // selection to put back.
        EXPECT_TRUE(vga.accesses.empty());
        EXPECT_TRUE(files.files.empty());
    }
}

TEST_F(RegisterDumpTest, DumpNotWrittenIsAbandoned) {
    // The first three rows leave less than the 1007 bytes needed, the third being 7 short. The
    // last has the largest size there is, so all writes succeed and the error comes from close()
    // alone.
    struct Failure {
        const char* what;
        std::size_t free_space;
        suite::DosError close_error;
    } failures[] = {
        {"disk full at once", 0, suite::kOk},
        {"disk full in the middle", 600, suite::kOk},
        {"disk full at the last bytes", 1000, suite::kOk},
        {"closing fails", static_cast<std::size_t>(-1), 29},
    };
    // With the free space known, a disk without room for the file is not
    // written to at all; without it, the writes find out.
    for (bool room_known : {true, false}) {
        for (const Failure& failure : failures) {
            SCOPED_TRACE(failure.what);
            SCOPED_TRACE(room_known ? "room known" : "room unknown");
            SimulatedVga vga;
            test::set_mode_13h_registers(vga);
            vga.crtc_index = 0x0E;
            vga.attribute_index = 0x31;
            SimulatedFiles files;
            files.free_space = failure.free_space;
            files.close_error = failure.close_error;
            files.room_known = room_known;
            DumpOutput output{files};

            EXPECT_FALSE(write_register_dump(vga, output, FlipFlopReading::probe));
            // The file exists from its creation on, so a failed dump has to erase it, and close it
            // first, since SimulatedFiles::erase() reports a file still open.
            EXPECT_EQ(files.files.count("dump.txt"), 0u) << "no half-written dump is left";
            // The row where closing fails has room enough and is written in full, so it is left
            // out here.
            if (room_known && failure.free_space < kRegisterDumpSize) {
                EXPECT_EQ(files.writes, 0);
            }
            EXPECT_TRUE(files.open_name.empty());
            // A failed dump owes the interrupted program its selections just as a good one does.
            EXPECT_EQ(vga.crtc_index, 0x0E);
            EXPECT_EQ(vga.attribute_index, 0x31);
            EXPECT_FALSE(vga.attribute_at_data);
        }
    }
}

}  // namespace
}  // namespace resident
