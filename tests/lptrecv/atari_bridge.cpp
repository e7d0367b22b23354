/*
 * Runs the sender program under sim65 as a child process and stands in for the cable to the code
 * that reads the status register. The child reports its port writes over a pipe and asks for its
 * inputs; the port's state is kept here and turned into the status that `read_status` returns.
 * Control passes back and forth: the child runs until it asks for the D4 level, then waits until
 * `read_status` or `finish` answers from `data_` and lets it run on. `finish` takes it to its end
 * message.
 */
#include "atari_bridge.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "process.h"

namespace lptrecv::test {

namespace {

// The bytes of the sender's port layer for sim65 (atari/lptsend/sim65/port.inc).
constexpr std::uint8_t kLastLinesMessage = 0x0F;
// Bytes up to 0x0F carry the levels of the four lines themselves; from here on a byte is a
// command, so the two ranges must stay apart.
constexpr std::uint8_t kOutputsMessage = 0x40;
constexpr std::uint8_t kInputsMessage = 0x41;
constexpr std::uint8_t kReadTrig0Message = 0x80;
constexpr std::uint8_t kReadKeysMessage = 0x81;
constexpr std::uint8_t kEndMessage = 0xC0;
// The end message is followed by 8 + 32 + 38 = 78 screen cells, in this order and without
// separators.
constexpr std::size_t kCountCells = 8;
constexpr std::size_t kBarCells = 32;
constexpr std::size_t kNoticeCells = 38;

// PORTA's bits as the cable takes them to the status register.
constexpr std::uint8_t kPaperOut = 0x20;
constexpr std::uint8_t kAck = 0x40;
constexpr std::uint8_t kError = 0x08;
constexpr std::uint8_t kSelect = 0x10;
constexpr std::uint8_t kPortaDataLines = 0x03;
constexpr std::uint8_t kPortaSelect = 0x08;

// Limits one wait for the child's next bytes, not the whole transfer.
constexpr int kSilenceLimitMs = 20'000;

std::uint8_t status_of(std::uint8_t lines) {
    return static_cast<std::uint8_t>(((lines & 0x01) ? kPaperOut : 0) |
                                     ((lines & 0x02) ? kAck : 0) | ((lines & 0x04) ? kError : 0) |
                                     ((lines & 0x08) ? kSelect : 0));
}

// ANTIC's internal codes as ASCII, the inverse blank of the bar as '#'.
std::string ascii_of_cells(const std::string& cells) {
    std::string text;
    for (char cell : cells) {
        auto code = static_cast<std::uint8_t>(cell);
        // Has to come before the masked tests, which drop the inverse bit and would make it a
        // plain blank. For the others, 0x21 becomes 'A' (0x41), and 0x61 stays 'a'.
        if (code == 0x80) {
            text += '#';
        } else if ((code & 0x7F) < 0x40) {
            text += static_cast<char>((code & 0x7F) + 0x20);
        } else if ((code & 0x7F) < 0x60) {
            text += ' ';
        } else {
            text += static_cast<char>(code & 0x7F);
        }
    }
    // For cells that are all blank the search gives npos, and npos + 1 wraps to 0, so the result
    // is empty.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace

std::string lptsend_sim65_path() { return SUITE_LPTSEND_SIM; }
std::string sim65_path() { return SUITE_SIM65; }

AtariBridge::AtariBridge(const std::string& file, Options options)
    : options_(options), data_(options.first_data) {
    // A sender that ends early must fail the test, not end it.
    ::signal(SIGPIPE, SIG_IGN);
    // With "-c" sim65 prints its cycle count at the end, which the handling of the end message
    // relies on.
    suite::test::PipedChild child =
        suite::test::spawn_piped({sim65_path(), "-c", lptsend_sim65_path(), file});
    child_ = child.pid;
    to_child_ = child.to_child;
    from_child_ = child.from_child;
    run_to_next_read();
}

AtariBridge::~AtariBridge() {
    // Still set when the end message was not reached. The kill comes first, because a child
    // waiting for an answer would not end by itself.
    if (child_ != -1) {
        ::kill(child_, SIGKILL);
        suite::test::wait_for_exit(child_);
    }
    if (to_child_ != -1) {
        ::close(to_child_);
    }
    if (from_child_ != -1) {
        ::close(from_child_);
    }
}

bool AtariBridge::stop_due() const {
    // The first test asks whether a limit was given, not whether it is above 0: a limit of 0 is
    // due at once.
    return options_.stop_after_handshakes && handshakes_ >= *options_.stop_after_handshakes;
}

// Answers a waiting D4 read when the level differs from the last answer or none was given yet;
// otherwise the sender stays where it is. The status is taken after the sender has run on, so a
// change in `data_` can show its effect in the same read.
std::uint8_t AtariBridge::read_status() {
    ++status_reads_;
    if (waiting_) {
        bool high = (data_ & kAcknowledgeLine) != 0;
        if (stop_due()) {
            // The ATARI sees no change until it looks at its keys.
            answer_d4(last_answer_high_);
            run_to_next_read();
        } else if (!answered_ || high != last_answer_high_) {
            answer_d4(high);
            run_to_next_read();
        }
    }
    std::uint8_t status = status_of(lines());
    if (bounce_left_ > 0) {
        --bounce_left_;
        ++bounced_reads_;
        // A xorshift step: the sequence repeats from run to run, but a state of 0 would stay 0.
        // Its bits replace those in `kGroupMask`, and the rest of the status stays true.
        bounce_state_ ^= bounce_state_ << 13;
        bounce_state_ ^= bounce_state_ >> 17;
        bounce_state_ ^= bounce_state_ << 5;
        status = static_cast<std::uint8_t>((status & ~kGroupMask) | (bounce_state_ & kGroupMask));
    }
    return status;
}

// Makes the key reads answer 1 and serves D4 reads with the present level until the sender ends. A
// further call finds `ended_` set and returns the same ending.
AtariBridge::Ending AtariBridge::finish() {
    stopping_ = true;
    while (!ended_) {
        answer_d4((data_ & kAcknowledgeLine) != 0);
        run_to_next_read();
    }
    return ending_;
}

// A handshake is a change from low to high between two answers, so the first answer cannot count:
// low, high, high, low, high makes 2.
void AtariBridge::answer_d4(bool high) {
    if (answered_ && high && !last_answer_high_) {
        ++handshakes_;
    }
    answered_ = true;
    last_answer_high_ = high;
    waiting_ = false;
    answer(high ? 1 : 0);
}

// Returns at a D4 read, with `waiting_` set and the answer still owed, or at the end message.
// Whoever answers that read must call this again.
void AtariBridge::run_to_next_read() {
    while (!ended_) {
        std::uint8_t message = next_byte();
        if (message <= kLastLinesMessage || message == kOutputsMessage ||
            message == kInputsMessage) {
            std::uint8_t before = lines();
            if (message == kOutputsMessage) {
                driven_ = true;
            } else if (message == kInputsMessage) {
                driven_ = false;
            } else {
                output_register_ = message;
                ++line_writes_;
            }
            std::uint8_t after = lines();
            bool data_changed = ((before ^ after) & kPortaDataLines) != 0;
            if (data_changed) {
                bounce_left_ = options_.bounce_reads;
            }
            if (driven_ && (status_of(after) & kPhaseMask) == kEndPhase) {
                ++end_phase_writes_;
            }
            // Counts a rise of select in the same message as a data change: from 0x00 straight to
            // 0x0B counts, but 0x03 followed by 0x0B does not, as the data lines already stood.
            if (driven_ && data_changed && (before & kPortaSelect) == 0 &&
                (after & kPortaSelect) != 0) {
                ++select_rises_with_new_data_;
            }
        } else if (message == kReadTrig0Message) {
            ++d4_reads_;
            waiting_ = true;
            return;
        } else if (message == kReadKeysMessage) {
            answer(stop_due() || stopping_ ? 1 : 0);
        } else if (message == kEndMessage) {
            std::string cells;
            for (std::size_t i = 0; i < kCountCells + kBarCells + kNoticeCells; ++i) {
                cells += static_cast<char>(next_byte());
            }
            ending_.count = ascii_of_cells(cells.substr(0, kCountCells));
            ending_.bar = ascii_of_cells(cells.substr(kCountCells, kBarCells));
            ending_.notice = ascii_of_cells(cells.substr(kCountCells + kBarCells));
            // What follows is sim65's own: "<cycles> cycles".
            std::string report;
            char byte = 0;
            while (::read(from_child_, &byte, 1) == 1) {
                report += byte;
            }
            // `next_byte` may have read the start of the report along with the cells, so what is
            // left in the buffer goes first: "12" there and "345 cycles" from the pipe give 12345.
            ending_.cycles = std::stoull(received_.substr(received_at_) + report);
            ending_.exit_code = suite::test::wait_for_exit(child_);
            child_ = -1;
            ended_ = true;
        } else {
            throw std::runtime_error("LPTSEND.SIM sent the unknown byte " +
                                     std::to_string(message));
        }
    }
}

void AtariBridge::answer(std::uint8_t byte) {
    // A child that has ended shows up as a failed write because the constructor ignores SIGPIPE.
    if (::write(to_child_, &byte, 1) != 1) {
        throw std::runtime_error("LPTSEND.SIM took no answer: it ended");
    }
}

// Takes from the pipe whatever is ready, up to 4096 bytes, and hands it out singly, so messages
// may be split or joined in any way. An interrupted wait starts again with the full time.
std::uint8_t AtariBridge::next_byte() {
    while (received_at_ == received_.size()) {
        received_.clear();
        received_at_ = 0;
        pollfd ready{from_child_, POLLIN, 0};
        int polled = ::poll(&ready, 1, kSilenceLimitMs);
        if (polled == 0) {
            throw std::runtime_error("LPTSEND.SIM said nothing for 20 s");
        }
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        char buffer[4096];
        ssize_t count = ::read(from_child_, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw std::runtime_error("LPTSEND.SIM ended without its end message");
        }
        received_.assign(buffer, static_cast<std::size_t>(count));
    }
    return static_cast<std::uint8_t>(received_[received_at_++]);
}

}  // namespace lptrecv::test
