// The receive protocol against the simulated sender.
#include <gtest/gtest.h>

#include <vector>

#include "receive_protocol.h"
#include "simulated_sender.h"

namespace lptrecv {
namespace {

using test::lines;
using test::SimulatedKeyboard;
using test::SimulatedSender;

struct Received final : StreamListener {
    void first_group_arrived() override { ++first_groups; }
    void byte_received(std::uint8_t byte) override { bytes.push_back(byte); }
    int first_groups = 0;
    std::vector<std::uint8_t> bytes;
};

struct Cable {
    SimulatedSender sender;
    SimulatedKeyboard keyboard{sender};
    Received received;

    StreamEnd receive() {
        open_port(sender);
        StreamEnd end = receive_stream(sender, keyboard, received);
        EXPECT_FALSE(keyboard.had_to_end_a_wait());
        return end;
    }
};

std::vector<std::uint8_t> repeated(std::uint8_t status, int count) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(count), status);
}

std::vector<std::uint8_t> joined(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(ReceiveProtocol, FourGroupsMakeAByteLeastSignificantPairFirst) {
    struct Case {
        std::vector<std::uint8_t> groups;
        std::uint8_t byte;
    };
    for (const Case& c : {Case{{1, 2, 3, 0}, 57}, Case{{3, 3, 3, 3}, 255}, Case{{0, 0, 0, 0}, 0},
                          Case{{0, 0, 0, 2}, 128}}) {
        Cable cable;
        for (std::uint8_t group : c.groups) {
            cable.sender.send_group(group);
        }
        cable.sender.send_end_marker();
        EXPECT_EQ(cable.receive(), StreamEnd::end_marker);
        EXPECT_EQ(cable.received.bytes, std::vector<std::uint8_t>{c.byte});
        EXPECT_EQ(cable.received.first_groups, 1);
    }
}

TEST(ReceiveProtocol, EveryByteValueArrivesThroughNoiseOnTheUnusedLines) {
    std::vector<std::uint8_t> bytes;
    for (int value = 0; value < 256; ++value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
    }
    Cable cable;
    cable.sender.add_noise(12345);
    cable.sender.send_bytes(bytes);
    cable.sender.send_end_marker();
    EXPECT_EQ(cable.receive(), StreamEnd::end_marker);
    EXPECT_EQ(cable.received.bytes, bytes);
    EXPECT_TRUE(cable.sender.everything_sent());
}

// The first group of a transfer is 2, shown after `glitch`; the read at
// which D4 falls tells which reads were taken as the phase and the data.
TEST(ReceiveProtocol, APhaseCountsOnlyWhenTenMoreReadsAddUpToItsValue) {
    const std::uint8_t data = lines(2, kDataPhase);
    const std::uint8_t end = lines(2, kEndPhase);
    const std::uint8_t answer = lines(2, kAnswerPhase);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> glitch;
        std::uint64_t acknowledged_after;  // status reads
    };
    const Case cases[] = {
        // 1 + 10 reads of 0x10, then six agreeing reads of the data.
        {"steady", {}, 17},
        // Polling skips 0x00 and 0x08 without reading further.
        {"quiet lines first", {lines(2, 0), answer, lines(2, 0)}, 20},
        // 0x18 turns into 0x10 during the ten: sum 2*24 + 8*16, not 240.
        {"end marker turning into data", repeated(end, 3), 28},
        // One 0x08 among nine 0x10: sum 152.
        {"answer among data", {data, data, answer}, 28},
        // Five 0x18 and five 0x08 add up to 160 as well.
        {"another mix of 160", joined(joined({data}, repeated(end, 5)), repeated(answer, 5)), 17},
    };
    for (const Case& c : cases) {
        Cable cable;
        cable.sender.send_group(2, c.glitch);
        cable.sender.send_group(0);
        cable.sender.send_group(0);
        cable.sender.send_group(0);
        cable.sender.send_end_marker();
        EXPECT_EQ(cable.receive(), StreamEnd::end_marker) << c.what;
        EXPECT_EQ(cable.received.bytes, std::vector<std::uint8_t>{2}) << c.what;
        EXPECT_EQ(cable.sender.first_acknowledge_at(), c.acknowledged_after) << c.what;
    }
}

TEST(ReceiveProtocol, BouncingDataLinesAreReadInSetsOfSixUntilOneAgrees) {
    Cable cable;
    // The phase holds from the first read; the data lines bounce through
    // the first two sets of six and agree on 3 only in the third.
    std::vector<std::uint8_t> glitch = repeated(lines(1, kDataPhase), 11);
    for (std::uint8_t value : {1, 3, 1, 3, 3, 3, 3, 3, 1}) {
        glitch.push_back(lines(value, kDataPhase));
    }
    cable.sender.send_group(3, glitch);
    for (int i = 0; i < 3; ++i) {
        cable.sender.send_group(0);
    }
    cable.sender.send_end_marker();
    EXPECT_EQ(cable.receive(), StreamEnd::end_marker);
    EXPECT_EQ(cable.received.bytes, std::vector<std::uint8_t>{3});
    EXPECT_EQ(cable.sender.first_acknowledge_at(), 11u + 6 + 6 + 6);
}

TEST(ReceiveProtocol, TheEndMarkerDropsTheGroupsOfAByteItCutsShort) {
    for (int groups = 0; groups <= 3; ++groups) {
        Cable cable;
        cable.sender.send_bytes({0x41, 0x42});
        for (int i = 0; i < groups; ++i) {
            cable.sender.send_group(3);
        }
        cable.sender.send_end_marker();
        EXPECT_EQ(cable.receive(), StreamEnd::end_marker);
        EXPECT_EQ(cable.received.bytes, (std::vector<std::uint8_t>{0x41, 0x42})) << groups;
        // The end marker is acknowledged like a data group.
        EXPECT_EQ(cable.sender.groups_done(), 8u + groups + 1);
    }
}

TEST(ReceiveProtocol, AnEndMarkerFirstDeliversNoByteButStartsTheTransfer) {
    Cable cable;
    cable.sender.send_end_marker();
    EXPECT_EQ(cable.receive(), StreamEnd::end_marker);
    EXPECT_TRUE(cable.received.bytes.empty());
    EXPECT_EQ(cable.received.first_groups, 1);
}

TEST(ReceiveProtocol, OnlyD4EverChangesAndTheDataRegisterEndsAllHigh) {
    Cable cable;
    cable.sender.record_data_writes();
    cable.sender.send_bytes({0x00, 0xFF, 0x5A});
    cable.sender.send_end_marker();
    cable.receive();
    const std::vector<std::uint8_t>& writes = cable.sender.data_writes();
    ASSERT_EQ(writes.size(), 1u + 2 * 13);  // the opening, then low and high per group
    EXPECT_EQ(writes.front(), kIdleData);
    for (std::size_t i = 1; i < writes.size(); ++i) {
        EXPECT_EQ(writes[i], i % 2 == 1 ? 0xEF : 0xFF) << i;
    }
}

TEST(ReceiveProtocol, EscapeGivesUpWhilePollingAndOtherKeysAreThrownAway) {
    // ESC before the first group: no transfer starts.
    {
        Cable cable;
        cable.keyboard.press_at(1000, 'a');
        cable.keyboard.press_at(2000, suite::Keyboard::kEscape);
        EXPECT_EQ(cable.receive(), StreamEnd::cancelled);
        EXPECT_EQ(cable.received.first_groups, 0);
        EXPECT_EQ(cable.keyboard.keys_taken(), 2u);
    }
    // ESC in the middle: the bytes so far were handed over, the rest not.
    {
        Cable cable;
        cable.sender.send_bytes({1, 2, 3});
        cable.keyboard.press_at(5, ' ');  // thrown away, the transfer goes on
        cable.keyboard.press_at(cable.sender.status_reads() + 90, suite::Keyboard::kEscape);
        EXPECT_EQ(cable.receive(), StreamEnd::cancelled);
        EXPECT_EQ(cable.received.first_groups, 1);
        EXPECT_EQ(cable.received.bytes, std::vector<std::uint8_t>{1});
        EXPECT_EQ(cable.sender.read_data(), kIdleData);
    }
}

TEST(ReceiveProtocol, EscapeEndsTheWaitForASenderThatStoppedInTheHandshake) {
    Cable cable;
    cable.sender.send_bytes({7});
    cable.sender.stop_in_handshake(2);
    cable.keyboard.press_at(10'000, 'q');
    cable.keyboard.press_at(20'000, suite::Keyboard::kEscape);
    EXPECT_EQ(cable.receive(), StreamEnd::cancelled);
    EXPECT_EQ(cable.received.bytes, std::vector<std::uint8_t>{7});
    EXPECT_GE(cable.sender.status_reads(), 20'000u);
    // D4 went low for the stopped group and is high again.
    EXPECT_EQ(cable.sender.acknowledges(), 5u);
    EXPECT_EQ(cable.sender.read_data(), kIdleData);
}

}  // namespace
}  // namespace lptrecv
