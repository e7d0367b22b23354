#include "register_dump.h"

namespace resident {

namespace {

// How the registers of one set are read.
enum class Access : std::uint8_t {
    // Write the index to the index port, read the value from the data port.
    indexed,
    // The attribute controller: reset the flip-flop, write the index (bit 5
    // clear, which blanks the display), read the value, reset the flip-flop
    // again and write index 0 with bit 5 set to show the picture again.
    attribute,
};

struct RegisterSet {
    const char* title;
    Access access;
    PortNumber index_port;
    PortNumber data_port;
    std::uint8_t count;
};

constexpr RegisterSet kRegisterSets[] = {
    {"Registers of CRT Controller", Access::indexed, kCrtcIndexPort, kCrtcDataPort, 25},
    {"Registers of Attribute Controller", Access::attribute, kAttributePort, kAttributeReadPort,
     21},
    {"Registers of Graphics Controller", Access::indexed, kGraphicsIndexPort, kGraphicsDataPort, 9},
    {"Registers of Sequencer", Access::indexed, kSequencerIndexPort, kSequencerDataPort, 5},
};

constexpr const char* kLineEnd = "\r\n";

char hex_digit(std::uint8_t nibble) {
    return static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
}

void put_hex(DumpOutput& output, std::uint8_t value) {
    output.put(static_cast<std::uint8_t>(hex_digit(value >> 4)));
    output.put(static_cast<std::uint8_t>(hex_digit(value & 0x0F)));
}

std::uint8_t read_register(Vga& vga, const RegisterSet& set, std::uint8_t index) {
    if (set.access == Access::attribute) {
        vga.in(kInputStatusPort);
        vga.out(kAttributePort, index);
        std::uint8_t value = vga.in(kAttributeReadPort);
        vga.in(kInputStatusPort);
        vga.out(kAttributePort, kAttributeDisplayOn);
        return value;
    }
    vga.out(set.index_port, index);
    return vga.in(set.data_port);
}

// Every register line: "Reg$0A = $5F". The text before the value goes out
// before the register is read.
void write_register_sets(Vga& vga, DumpOutput& output) {
    bool first = true;
    for (const RegisterSet& set : kRegisterSets) {
        if (output.failed()) {
            return;  // the dump is abandoned: no need to go on reading
        }
        if (!first) {
            output.put_text(kLineEnd);
        }
        first = false;
        output.put_text(set.title);
        output.put_text(kLineEnd);
        for (std::uint8_t index = 0; index < set.count && !output.failed(); ++index) {
            output.put_text("Reg$");
            put_hex(output, index);
            output.put_text(" = ");
            std::uint8_t value = read_register(vga, set, index);
            output.put_text("$");
            put_hex(output, value);
            output.put_text(kLineEnd);
        }
    }
    if (output.failed()) {
        return;
    }
    output.put_text(kLineEnd);
    output.put_text("Register of VGA");
    output.put_text(kLineEnd);
    output.put_text("Reg$3C2/$3CC = ");
    std::uint8_t misc_output = vga.in(kMiscOutputReadPort);
    output.put_text("$");
    put_hex(output, misc_output);
    output.put_text(kLineEnd);
}

}  // namespace

bool write_register_dump(Vga& vga, DumpOutput& output, FlipFlopReading reading) {
    if (output.create(kRegisterDumpName, kRegisterDumpSize) != suite::kOk) {
        return false;
    }
    RegisterSelection selection = save_register_selection(vga, reading);
    write_register_sets(vga, output);
    restore_register_selection(vga, selection);
    return output.close();
}

}  // namespace resident
