// SCRSNAP.COM and VGAREGS.COM in DOSBox: both installed, the hot key pressed
// in DOSBox's window while VGAPIC shows known pictures and colours; the
// files must hold exactly what DOSBox's VGA holds, and VGAPIC must go on
// running as if nothing had happened, even when the key comes between its
// write of an attribute index and the data.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attributes.h"
#include "dos_machine.h"
#include "vga_picture.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;

constexpr std::size_t kPictureSize = 65078;

std::string hex(std::uint8_t value) {
    const char* digits = "0123456789ABCDEF";
    return {digits[value >> 4], digits[value & 0x0F]};
}

// "00 01 3F": registers as they read in a failure message.
std::string hex_bytes(const std::string& bytes) {
    std::string text;
    for (char byte : bytes) {
        if (!text.empty()) {
            text += ' ';
        }
        text.append(hex(static_cast<std::uint8_t>(byte)));
    }
    return text;
}

// dump.txt for registers read in its order (vga_picture.h).
std::string expected_dump(const std::string& registers) {
    const char* titles[4] = {"Registers of CRT Controller", "Registers of Attribute Controller",
                             "Registers of Graphics Controller", "Registers of Sequencer"};
    std::string text;
    std::size_t at = 0;
    for (int set = 0; set < 4; ++set) {
        if (set != 0) {
            text += "\r\n";
        }
        text += std::string(titles[set]) + "\r\n";
        for (int index = 0; index < kRegisterSetSizes[set]; ++index) {
            text += "Reg$" + hex(static_cast<std::uint8_t>(index)) + " = $" +
                    hex(static_cast<std::uint8_t>(registers.at(at++))) + "\r\n";
        }
    }
    text += "\r\nRegister of VGA\r\nReg$3C2/$3CC = $" +
            hex(static_cast<std::uint8_t>(registers.at(at))) + "\r\n";
    return text;
}

std::uint8_t byte_at(const std::string& bytes, std::size_t offset) {
    return static_cast<std::uint8_t>(bytes.at(offset));
}

// The header, then the DAC colours times 4 (blue, green, red, 0).
std::string expected_picture_start() {
    const unsigned char header[54] = {
        0x42, 0x4D, 0x36, 0xFE, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x36, 0x04, 0x00, 0x00,
        0x28, 0x00, 0x00, 0x00, 0x40, 0x01, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFA, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
    std::string bytes(reinterpret_cast<const char*>(header), sizeof header);
    for (int entry = 0; entry < 256; ++entry) {
        DacColour colour = dac_colour(entry);
        bytes += static_cast<char>(colour.blue * 4);
        bytes += static_cast<char>(colour.green * 4);
        bytes += static_cast<char>(colour.red * 4);
        bytes += '\0';
    }
    return bytes;
}

std::string expected_picture(int picture) {
    std::string bytes = expected_picture_start();
    for (int y = kPictureHeight - 1; y >= 0; --y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            bytes += static_cast<char>(picture_pixel(picture, x, y));
        }
    }
    return bytes;
}

std::uint16_t le16(const std::string& bytes) {
    return static_cast<std::uint16_t>(byte_at(bytes, 0) | byte_at(bytes, 1) << 8);
}

// The 1.44 MB floppy of DosMachine::mount_floppy(): the root folder's 224
// entries of 32 bytes in sectors 19 to 32.
constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kRootFolderOffset = 19 * kSectorSize;
constexpr std::size_t kRootFolderSectors = 14;
constexpr std::size_t kEntrySize = 32;
constexpr char kDeletedEntry = '\xE5';

// The names (as stored: eight and three characters) of the root folder's
// entries in use.
std::vector<std::string> root_folder_names(const std::string& image) {
    std::vector<std::string> names;
    for (std::size_t at = kRootFolderOffset;
         at < kRootFolderOffset + kRootFolderSectors * kSectorSize; at += kEntrySize) {
        if (image.at(at) != 0 && image.at(at) != kDeletedEntry) {
            names.push_back(image.substr(at, 11));
        }
    }
    return names;
}

struct Steps {
    int snapshot;
    int registers;
    int pictures;
};

void expect_installed_small(const DosMachine& dos, const Steps& steps) {
    EXPECT_EQ(dos.exit_code(steps.snapshot), 0);
    EXPECT_EQ(dos.exit_code(steps.registers), 0);
    ScreenSnapshot banner = dos.screen(steps.snapshot);
    EXPECT_EQ(banner.runs(0), (std::vector<TextRun>{{kYellowOnBlue, "SCRSNAP."}}));
    EXPECT_EQ(banner.runs(1),
              (std::vector<TextRun>{{kLightRedOnBlue, "Press [`] to dump screen."}}));
    EXPECT_EQ(banner.attribute(2, 0), kGreyOnBlue);
    EXPECT_EQ(banner.cursor_row(), 3);
    EXPECT_EQ(banner.cursor_column(), 0);
    // VGAREGS writes nothing at all: the screen stays as it was cleared.
    ScreenSnapshot after_registers = dos.screen(steps.registers);
    for (int row = 0; row < ScreenSnapshot::kRows; ++row) {
        EXPECT_EQ(after_registers.runs(row), std::vector<TextRun>{}) << row;
    }
    EXPECT_EQ(after_registers.attribute(0, 0), kGreyOnBlue);
    EXPECT_EQ(after_registers.cursor_row(), 0);
    EXPECT_EQ(after_registers.cursor_column(), 0);

    // Both together keep what their handlers need, about 21 KB, out of the
    // two 64 KB segments they ran in.
    int kept = le16(dos.file("FREE0.BIN")) - le16(dos.file("FREE1.BIN"));
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept * 16, 24 * 1024) << kept << " paragraphs";
}

void expect_foreground_undisturbed(const DosMachine& dos, const Steps& steps) {
    EXPECT_EQ(dos.exit_code(steps.pictures), 0);
    EXPECT_TRUE(dos.has_file("AFTER.TXT"));
    // Every back-quote reached the program, once per press.
    EXPECT_EQ(dos.file("KEYS.BIN"), std::string("\x60\x29\x60\x29\x60\x29\x60\x29"));
    // On the nearly full disk dump.txt took the last room; the picture,
    // made after it, was given up and left no file, and nothing was
    // written over the root folder.
    EXPECT_EQ(dos.file("FULL.BIN"), std::string("\0\1", 2));
    EXPECT_EQ(root_folder_names(dos.file("FLOPPYA.IMG")), std::vector<std::string>{"DUMP    TXT"});
    // The register and DAC indexes it had selected are as it left them.
    std::string selections(reinterpret_cast<const char*>(kSelections), sizeof kSelections);
    for (const char* name : {"SEL1.BIN", "SEL2.BIN", "SEL3.BIN"}) {
        EXPECT_EQ(dos.file(name), selections) << name;
    }
}

void expect_registers_of_the_modes(const DosMachine& dos) {
    std::string mode_13h = dos.file("REGS1.BIN");
    std::string mode_3 = dos.file("REGS3.BIN");
    ASSERT_EQ(mode_13h.size(), static_cast<std::size_t>(kRegisterCount));
    ASSERT_EQ(mode_3.size(), static_cast<std::size_t>(kRegisterCount));
    // DOSBox's VGA as it is known to read back: the miscellaneous output
    // register, sequencer 4, graphics controller 5 to 7.
    EXPECT_EQ(byte_at(mode_13h, kRegisterCount - 1), 0x63);
    EXPECT_EQ(byte_at(mode_3, kRegisterCount - 1), 0x67);
    EXPECT_EQ(byte_at(mode_13h, 25 + 21 + 9 + 4), 0x0E);
    EXPECT_EQ(byte_at(mode_3, 25 + 21 + 9 + 4), 0x07);
    EXPECT_EQ(mode_13h.substr(25 + 21 + 5, 3), "\x40\x05\x0F");
    EXPECT_EQ(mode_3.substr(25 + 21 + 5, 3), "\x10\x0E\x0F");

    EXPECT_EQ(dos.file("DUMP1.TXT"), expected_dump(mode_13h));
    EXPECT_EQ(dos.file("DUMP2.TXT"), expected_dump(mode_13h));
    EXPECT_EQ(dos.file("DUMP3.TXT"), expected_dump(mode_3));
    EXPECT_EQ(dos.file("DUMP1.TXT").size(), 1007u);
    EXPECT_FALSE(dos.has_file("DUMP.TXT"));
}

void expect_pictures_byte_for_byte(const DosMachine& dos) {
    EXPECT_TRUE(dos.file("00000001.BMP") == expected_picture(1)) << "picture 1 differs";
    EXPECT_TRUE(dos.file("00000002.BMP") == expected_picture(2)) << "picture 2 differs";
    // In text mode the picture still has its fixed size and header.
    std::string text_mode = dos.file("00000003.BMP");
    ASSERT_EQ(text_mode.size(), kPictureSize);
    EXPECT_EQ(text_mode.substr(0, 54), expected_picture_start().substr(0, 54));
    EXPECT_FALSE(dos.has_file("00000004.BMP")) << "one picture per key press";
}

// One DOSBox start: both tools installed, then four presses of the hot
// key while VGAPIC shows picture 1 and 2 in mode 13h, then text mode 3, and
// last with a full disk as the current drive.
TEST(ResidentToolsInDosbox, HotKeyDumpsWhatTheVgaHoldsAndTheProgramRunsOn) {
    DosMachine dos;
    dos.clear_screen(kGreyOnBlue, 0);
    DosMachine::RunOptions quiet{false, false};
    dos.run("VGAPIC.COM", "F FREE0.BIN", quiet);
    Steps steps{};
    // VGAREGS goes in last, so its handler comes first on every tick: on
    // the nearly full disk dump.txt takes the last room before SCRSNAP
    // looks for any.
    steps.snapshot = dos.run("SCRSNAP.COM", "any words");
    dos.clear_screen(kGreyOnBlue, 0);
    steps.registers = dos.run("VGAREGS.COM", "");
    dos.run("VGAPIC.COM", "F FREE1.BIN", quiet);
    // Room for dump.txt (1007 bytes) on A:, and then none for a picture.
    dos.mount_floppy('A', 2);
    steps.pictures = dos.run("VGAPIC.COM", "P", quiet);
    dos.set_keyboard_script([](KeyboardSession& keyboard) {
        for (const char* ready : {"READY1.TXT", "READY2.TXT", "READY3.TXT", "READY4.TXT"}) {
            ASSERT_TRUE(keyboard.wait_for_file(ready)) << ready;
            keyboard.press_key("grave");
        }
    });
    dos.start();

    {
        SCOPED_TRACE("installation");
        expect_installed_small(dos, steps);
    }
    {
        SCOPED_TRACE("foreground program");
        expect_foreground_undisturbed(dos, steps);
    }
    {
        SCOPED_TRACE("dump.txt");
        expect_registers_of_the_modes(dos);
    }
    {
        SCOPED_TRACE("pictures");
        expect_pictures_byte_for_byte(dos);
    }
}

// A program in the middle of setting an attribute register when the hot key
// comes: its data write after the dump must still be data. DOSBox's CRT
// controller index 0x24 does not show the attribute flip-flop, so VGAREGS
// has to find it out from the card's behaviour.
TEST(ResidentToolsInDosbox, ProgramBetweenAttributeIndexAndDataWritesItsData) {
    DosMachine dos;
    DosMachine::RunOptions quiet{false, false};
    dos.run("VGAREGS.COM", "", quiet);
    int rounds = dos.run("VGAPIC.COM", "A", quiet);
    dos.set_keyboard_script([](KeyboardSession& keyboard) {
        for (const char* ready : {"READY1.TXT", "READY2.TXT", "READY3.TXT"}) {
            ASSERT_TRUE(keyboard.wait_for_file(ready)) << ready;
            keyboard.press_key("grave");
        }
    });
    dos.start();

    EXPECT_EQ(dos.exit_code(rounds), 0);
    constexpr std::size_t kCount = kRegisterSetSizes[1];
    int number = 0;
    for (const AttributeRound& plan : kAttributeRounds) {
        std::string name = "ATTR" + std::to_string(++number) + ".BIN";
        SCOPED_TRACE(name);
        std::string values = dos.file(name);
        ASSERT_EQ(values.size(), 2 * kCount + 1);
        std::string expected = values.substr(0, kCount);
        expected[plan.index & 0x1F] = static_cast<char>(plan.data);
        EXPECT_EQ(hex(byte_at(values, kCount)), hex(plan.index))
            << "the data write went to the index";
        EXPECT_EQ(hex_bytes(values.substr(kCount + 1)), hex_bytes(expected));
    }
}

// Why the tools look at the free space before they write: DOSBox takes a
// write to an empty file on a disk without a free cluster as done. It
// reports every byte written, puts them into sector 31 (where cluster 0
// would be: the last sector but one of the root folder) and records the
// file with that size and no cluster; the file is then only deleted when
// the program knows the write failed. Were a dump to trust the write, it
// would leave a picture of no clusters behind and scatter its bytes over
// the root folder as bogus entries.
TEST(DosboxFullDisk, TakesAWriteToAnEmptyFileAsDone) {
    DosMachine dos;
    dos.mount_floppy('A', 0);
    int step = dos.run("FULLWR.COM", "A:NEW.BMP", DosMachine::RunOptions{false, false});
    dos.start();

    ASSERT_EQ(dos.exit_code(step), 0);
    // Created, 512 bytes "written" without an error, closed, deleted.
    EXPECT_EQ(dos.file("FULLWR.BIN"), std::string("\0\0\0\0\0\2\0\0\0\0\0\0", 12));
    std::string image = dos.file("FLOPPYA.IMG");
    std::string written;
    for (int i = 0; i < 512; ++i) {
        written += static_cast<char>(i);
    }
    EXPECT_TRUE(image.substr(31 * kSectorSize, kSectorSize) == written)
        << "the bytes went over the root folder";
}

}  // namespace
}  // namespace suite::test
