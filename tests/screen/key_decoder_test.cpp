// The terminal's key grammar: bytes in, keys out, time given by the test.
#include "key_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace suite {
namespace {

using Keys = std::vector<int>;

constexpr int ESC = 27;
constexpr std::int64_t kMillisecond = 1000000;
constexpr std::int64_t kGap = KeyDecoder::kEscapeGap;

void add(KeyDecoder& keys, const std::string& bytes) {
    keys.add(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Every key that comes out at `time`.
Keys take_all(KeyDecoder& keys, std::int64_t time) {
    Keys taken;
    std::uint8_t key = 0;
    while (keys.next(key, time)) {
        taken.push_back(key);
    }
    return taken;
}

struct Case {
    const char* what;
    std::string bytes;  // all arrived at time 0
    Keys at_once;       // the keys at time 0
    Keys after_gap;     // the keys once the ESC gap is over
};

const Case kCases[] = {
    {"plain bytes are keys of their own", "ab\r", {'a', 'b', '\r'}, {}},
    {"a lone ESC waits for the gap", "\x1b", {}, {ESC}},
    {"ESC twice: the first at once, the second after the gap", "\x1b\x1b", {ESC}, {ESC}},
    {"an arrow", "\x1b[A", {0}, {}},
    {"a function key with parameters", "\x1b[15~", {0}, {}},
    {"a sequence ends at its final byte", "\x1b[1;5Cx", {0, 'x'}, {}},
    {"an application-mode key", "\x1bOP", {0}, {}},
    {"Alt with a key", "\x1bx", {0}, {}},
    {"ESC before an arrow", "\x1b\x1b[B", {ESC, 0}, {}},
    {"keys around a sequence", "a\x1b[Bb", {'a', 0, 'b'}, {}},
    {"a control sequence cut short", "\x1b[12", {}, {0}},
    {"an application-mode key cut short", "\x1bO", {}, {0}},
};

TEST(KeyDecoder, DecodesEachKeyOfTheGrammar) {
    for (const Case& each : kCases) {
        SCOPED_TRACE(each.what);
        KeyDecoder keys;
        add(keys, each.bytes);
        EXPECT_EQ(take_all(keys, 0), each.at_once);
        EXPECT_EQ(take_all(keys, kGap), each.after_gap);
        EXPECT_TRUE(keys.empty());
    }
}

TEST(KeyDecoder, TheGapRunsFromTheFirstLookAtTheEscape) {
    KeyDecoder keys;
    add(keys, "\x1b");
    std::uint8_t key = 0;
    EXPECT_FALSE(keys.next(key, 100 * kMillisecond));  // the gap starts here
    EXPECT_FALSE(keys.next(key, 100 * kMillisecond + kGap - 1));
    ASSERT_TRUE(keys.next(key, 100 * kMillisecond + kGap));
    EXPECT_EQ(key, ESC);
}

TEST(KeyDecoder, ASequenceArrivingInPiecesWithinTheGapIsOneKey) {
    KeyDecoder keys;
    add(keys, "\x1b");
    std::uint8_t key = 0;
    EXPECT_FALSE(keys.next(key, 0));
    add(keys, "[");
    EXPECT_FALSE(keys.next(key, 10 * kMillisecond));
    add(keys, "D");
    EXPECT_EQ(take_all(keys, 20 * kMillisecond), Keys{0});
    EXPECT_TRUE(keys.empty());
}

TEST(KeyDecoder, TakesNoMoreBytesThanItHasRoomFor) {
    KeyDecoder keys;
    add(keys, std::string(KeyDecoder::kCapacity - 1, 'a'));
    EXPECT_EQ(keys.room(), 1u);
    add(keys, "bc");
    EXPECT_EQ(keys.room(), 0u);
    Keys expected(KeyDecoder::kCapacity - 1, 'a');
    expected.push_back('b');
    EXPECT_EQ(take_all(keys, 0), expected);
    EXPECT_EQ(keys.room(), KeyDecoder::kCapacity);
}

}  // namespace
}  // namespace suite
