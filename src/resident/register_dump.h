// The dump of VGAREGS: the registers of the CRT controller, the attribute
// controller, the graphics controller and the sequencer, and the
// miscellaneous output register, as text in dump.txt (70 lines, always 1007
// bytes, CR LF line ends):
//
//   Registers of CRT Controller          then Reg$00 = $5F ... Reg$18 = $FF
//   (empty)
//   Registers of Attribute Controller    then Reg$00 ... Reg$14
//   (empty)
//   Registers of Graphics Controller     then Reg$00 ... Reg$08
//   (empty)
//   Registers of Sequencer               then Reg$00 ... Reg$04
//   (empty)
//   Register of VGA
//   Reg$3C2/$3CC = $63
#pragma once

#include <cstdint>

#include "dump_files.h"
#include "dump_output.h"
#include "hot_key_frame.h"
#include "vga.h"

namespace resident {

inline constexpr const char* kRegisterDumpName = "dump.txt";
inline constexpr std::uint32_t kRegisterDumpSize = 1007;

// Creates dump.txt anew, reads every register and closes the file; the
// register selections of the interrupted program, found with `reading`, are
// put back. False when the file could not be created or written (it is then
// deleted).
bool write_register_dump(Vga& vga, DumpOutput& output, FlipFlopReading reading);

class RegisterDump final : public Dump {
public:
    constexpr RegisterDump(Vga& vga, DumpFiles& files) : vga_(vga), output_(files) {}

    // Looks once, at installation, whether the card's toggle register can
    // be trusted; until then the dumps probe.
    void examine_card() { reading_ = choose_flip_flop_reading(vga_); }

    bool write() override { return write_register_dump(vga_, output_, reading_); }
    bool finish() override { return true; }

private:
    Vga& vga_;
    DumpOutput output_;
    FlipFlopReading reading_ = FlipFlopReading::probe;
};

}  // namespace resident
