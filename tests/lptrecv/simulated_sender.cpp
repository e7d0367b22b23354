/*
 * Plays the sending end of the cable in lockstep with the receiver under test. Queued groups, byte
 * runs and end markers pass through a small state machine that moves on status reads, except that
 * the data write raising D4 closes a handshake. Each read first advances the state and then
 * reports the lines, or a glitch byte in their place. The keyboard uses the same read count as its
 * clock, and supplies a key itself when a wait would otherwise not end.
 */
#include "simulated_sender.h"

namespace lptrecv::test {

namespace {
constexpr std::uint8_t kUnusedStatusBits = 0x87;
constexpr std::uint8_t kEndMarkerLines = 0x60;  // any steady value serves
constexpr unsigned kGroupsPerByte = 4;
constexpr unsigned kBitsPerGroup = 2;
constexpr std::uint8_t kGroupValues = 3;
}  // namespace

void SimulatedSender::send_group(std::uint8_t value, std::vector<std::uint8_t> glitch) {
    sends_.push_back(Send{lines(value, kDataPhase), std::move(glitch), true, nullptr});
}

void SimulatedSender::send_bytes(const std::vector<std::uint8_t>& bytes) {
    send_bytes_from([bytes, next = std::size_t{0}](std::uint8_t& byte) mutable {
        if (next == bytes.size()) {
            return false;
        }
        byte = bytes[next++];
        return true;
    });
}

void SimulatedSender::send_bytes_from(ByteSource next) {
    sends_.push_back(Send{0, {}, true, std::move(next)});
}

void SimulatedSender::send_end_marker(std::vector<std::uint8_t> glitch) {
    sends_.push_back(Send{kEndMarkerLines | kEndPhase, std::move(glitch), true, nullptr});
}

void SimulatedSender::stop_in_handshake(std::uint8_t value) {
    sends_.push_back(Send{lines(value, kDataPhase), {}, false, nullptr});
}

bool SimulatedSender::take_next_byte(Send& run) {
    if (!run.bytes(byte_)) {
        return false;
    }
    groups_left_of_byte_ = kGroupsPerByte;
    return true;
}

// A run of bytes is dropped from the queue as soon as it has no byte left,
// so that everything_sent() holds once its last group is done.
bool SimulatedSender::put_next_group_on_lines() {
    while (!sends_.empty()) {
        Send& send = sends_.front();
        if (!send.bytes) {
            lines_ = send.status;
            glitch_.assign(send.glitch.begin(), send.glitch.end());
            state_ = send.answers ? State::presented : State::stopped;
            sends_.pop_front();
            return true;
        }
        // Only the first byte of a run is fetched here, later ones below. An empty run is dropped
        // and the next entry tried.
        if (groups_left_of_byte_ == 0 && !take_next_byte(send)) {
            sends_.pop_front();
            continue;
        }
        // The low pair goes first: 57 gives 1, then 14 gives 2, 3 gives 3, and 0 gives 0.
        lines_ = lines(byte_ & kGroupValues, kDataPhase);
        byte_ = static_cast<std::uint8_t>(byte_ >> kBitsPerGroup);
        state_ = State::presented;
        if (--groups_left_of_byte_ == 0 && !take_next_byte(send)) {
            sends_.pop_front();
        }
        return true;
    }
    return false;
}

void SimulatedSender::advance() {
    switch (state_) {
        case State::idle:
            // data_ starts at 0, so D4 counts as low and nothing is sent until the receiver has
            // raised it.
            if (d4_high()) {
                put_next_group_on_lines();
            }
            break;
        case State::presented:
            if (!d4_high()) {
                glitch_.clear();
                lines_ = static_cast<std::uint8_t>((lines_ & kGroupMask) | kAnswerPhase);
                state_ = State::answered;
            }
            break;
        case State::answered:  // left in write_data(), when D4 rises
        case State::stopped:
            break;
    }
}

std::uint8_t SimulatedSender::read_status() {
    ++status_reads_;
    // Has to come before the lines are sampled, so that this read already shows the answer to a D4
    // change made since the last one.
    advance();
    std::uint8_t status = lines_;
    if (!glitch_.empty()) {
        status = glitch_.front();
        glitch_.pop_front();
    }
    if (noise_ != 0) {
        noise_ ^= noise_ << 13;
        noise_ ^= noise_ >> 17;
        noise_ ^= noise_ << 5;
        status =
            static_cast<std::uint8_t>((status & ~kUnusedStatusBits) | (noise_ & kUnusedStatusBits));
    }
    return status;
}

void SimulatedSender::write_data(std::uint8_t value) {
    if (d4_high() && (value & kAcknowledgeLine) == 0) {
        if (acknowledges_++ == 0) {
            first_acknowledge_at_ = status_reads_;
        }
    }
    if (recording_writes_) {
        data_writes_.push_back(value);
    }
    data_ = value;
    // By now data_ is the new value. A D4 pulse with no status read during it leaves the state at
    // presented and does not finish the group.
    if (state_ == State::answered && d4_high()) {
        ++groups_done_;
        state_ = State::idle;
    }
}

bool SimulatedKeyboard::poll(std::uint8_t& key) {
    if (sender_.status_reads() > kReadLimit) {
        forced_ = true;
        key = kEscape;
        return true;
    }
    // Only the front key is looked at, so keys come in the order queued, and one for after the
    // transfer holds back those behind it.
    if (keys_.empty() || keys_.front().after_transfer ||
        keys_.front().at > sender_.status_reads()) {
        return false;
    }
    key = keys_.front().code;
    keys_.pop_front();
    ++keys_taken_;
    return true;
}

bool SimulatedKeyboard::key_available() {
    ++key_tests_;
    if (hook_) {
        hook_();
    }
    if (keys_.empty()) {
        forced_ = true;
        return true;
    }
    return keys_.front().after_transfer || keys_.front().at <= sender_.status_reads();
}

}  // namespace lptrecv::test
