#include "simulated_sender.h"

namespace lptrecv::test {

namespace {
constexpr std::uint8_t kUnusedStatusBits = 0x87;
constexpr std::uint8_t kEndMarkerLines = 0x60;  // any steady value serves
}  // namespace

void SimulatedSender::send_group(std::uint8_t value, std::vector<std::uint8_t> glitch) {
    steps_.push_back(Step{lines(value, kDataPhase), std::move(glitch), true});
}

void SimulatedSender::send_bytes(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t byte : bytes) {
        for (unsigned shift = 0; shift < 8; shift += 2) {
            send_group(static_cast<std::uint8_t>(byte >> shift & 3));
        }
    }
}

void SimulatedSender::send_end_marker(std::vector<std::uint8_t> glitch) {
    steps_.push_back(Step{kEndMarkerLines | kEndPhase, std::move(glitch), true});
}

void SimulatedSender::stop_in_handshake(std::uint8_t value) {
    steps_.push_back(Step{lines(value, kDataPhase), {}, false});
}

void SimulatedSender::advance() {
    switch (state_) {
        case State::idle:
            if (d4_high() && !steps_.empty()) {
                Step& step = steps_.front();
                lines_ = step.status;
                glitch_.assign(step.glitch.begin(), step.glitch.end());
                state_ = step.answers ? State::presented : State::stopped;
                steps_.pop_front();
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
    if (keep_records_) {
        if ((data_ & kAcknowledgeLine) != 0 && (value & kAcknowledgeLine) == 0) {
            acknowledges_.push_back(status_reads_);
        }
        data_writes_.push_back(value);
    }
    data_ = value;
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
