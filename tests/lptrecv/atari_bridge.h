// The real ATARI sender at the other end of the cable: LPTSEND's build for
// cc65's sim65 simulator (atari/lptsend/sim65/) runs as a child process, and
// its port accesses, one byte each on its standard output and input, become
// the lines of the receiver's port as the cable joins them:
//
//     ATARI                       PC (status bit)
//     PORTA bit 0                 PAPER OUT (0x20)   bit 0 of the group
//     PORTA bit 1                 ACK (0x40)         bit 1 of the group
//     PORTA bit 2                 ERROR (0x08)       phase
//     PORTA bit 3                 SELECT (0x10)      phase
//     TRIG0                       D4 (data bit 4)    the receiver's acknowledge
//
// A line of port A that is not an output floats high. The status bits the
// cable does not reach read 0.
//
// The clock is the receiver's status reads. The ATARI runs only when it
// can see something new: at a status read, a read of TRIG0 that it waits on
// is answered once D4 differs from its last answer, and the ATARI then runs
// on to its next read of TRIG0. So the ATARI never spins in its wait loops,
// and sim65's cycle count is the ATARI's own work with a PC that answers at
// once.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

#include "port.h"
#include "simulated_sender.h"

namespace lptrecv::test {

class AtariBridge final : public Port, public ReadClock {
public:
    struct Options {
        // After every change of the data lines, this many status reads show
        // them at random levels before they settle.
        unsigned bounce_reads = 0;
        // The ATARI's ESC, once this many handshakes are done: from then on
        // its reads of D4 see no change, and its next look at the keys
        // (after 256 of them) finds ESC.
        std::optional<unsigned> stop_after_handshakes;
        // The data register's first value (0xFF: as a receiver left it).
        std::uint8_t first_data = kIdleData;
    };

    // What the sender showed and said at its end.
    struct Ending {
        int exit_code;         // 0 sent, 1 stopped, 2 not read, 3 no file named
        std::uint64_t cycles;  // the 6502's, as sim65 counted them
        std::string count;     // the screen's cells as ASCII, blanks at
        std::string bar;       // the end dropped; a filled cell of the bar
        std::string notice;    // (inverse blank) is '#'
    };

    // Starts the sender on `file` and lets it run to its first read of D4
    // (or its end, when it cannot read the file).
    AtariBridge(const std::string& file, Options options);
    explicit AtariBridge(const std::string& file) : AtariBridge(file, Options{}) {}
    ~AtariBridge();
    AtariBridge(const AtariBridge&) = delete;
    AtariBridge& operator=(const AtariBridge&) = delete;

    std::uint8_t read_status() override;
    std::uint8_t read_data() override { return data_; }
    void write_data(std::uint8_t value) override { data_ = value; }
    std::uint64_t status_reads() const override { return status_reads_; }

    // Lets the sender run to its end: D4 as it stands answers its reads,
    // and its keys say ESC from now on, in case it still waits for a group.
    Ending finish();

    bool lines_driven() const { return driven_; }
    unsigned handshakes() const { return handshakes_; }
    // Status reads that showed bouncing data lines.
    std::uint64_t bounced_reads() const { return bounced_reads_; }
    // Writes of PORTA that showed phase 0x18 (the end marker's, once).
    unsigned end_phase_writes() const { return end_phase_writes_; }
    // Writes that raised SELECT and changed the data lines at once: the
    // data lines must be valid before the phase becomes 0x10.
    unsigned select_rises_with_new_data() const { return select_rises_with_new_data_; }
    // The port accesses the sender made: writes of PORTA, reads of TRIG0.
    std::uint64_t line_writes() const { return line_writes_; }
    std::uint64_t d4_reads() const { return d4_reads_; }

private:
    // Runs the sender until it waits for an answer about D4, or ends.
    void run_to_next_read();
    // Tells the waiting sender that D4 is high or low.
    void answer_d4(bool high);
    void answer(std::uint8_t byte);
    std::uint8_t next_byte();
    bool stop_due() const;
    std::uint8_t lines() const { return driven_ ? output_register_ : kFloatingLines; }

    static constexpr std::uint8_t kFloatingLines = 0x0F;

    Options options_;
    pid_t child_ = -1;
    int to_child_ = -1;
    int from_child_ = -1;
    std::string received_;
    std::size_t received_at_ = 0;
    bool waiting_ = false;  // for an answer about D4
    bool answered_ = false;
    bool last_answer_high_ = false;
    bool ended_ = false;
    bool stopping_ = false;
    std::uint8_t output_register_ = 0;
    bool driven_ = false;
    std::uint8_t data_;
    std::uint64_t status_reads_ = 0;
    unsigned handshakes_ = 0;
    unsigned bounce_left_ = 0;
    std::uint32_t bounce_state_ = 0x9E3779B9;
    std::uint64_t bounced_reads_ = 0;
    unsigned end_phase_writes_ = 0;
    unsigned select_rises_with_new_data_ = 0;
    std::uint64_t line_writes_ = 0;
    std::uint64_t d4_reads_ = 0;
    Ending ending_{};
};

// The sender's build for sim65, and the simulator.
std::string lptsend_sim65_path();
std::string sim65_path();

}  // namespace lptrecv::test
