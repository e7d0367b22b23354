// The two conversions of line ends, over bytes in blocks of any size.
#include "line_ends.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lineends {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint8_t A = 'A';
constexpr std::uint8_t B = 'B';
constexpr std::uint8_t CR = 13;
constexpr std::uint8_t LF = 10;
constexpr std::uint8_t EOL = 155;

struct Result {
    Bytes bytes;
    std::uint64_t changes;
};

// Feeds `input` to a converter in blocks that end at the given offsets (and
// at the end of the input).
template <typename Converter>
Result convert_in_blocks(const Bytes& input, const std::vector<std::size_t>& cuts,
                         PcText text = PcText::dos) {
    Converter converter(text);
    Bytes output;
    std::size_t start = 0;
    auto feed = [&](std::size_t end) {
        Bytes out(Converter::output_max(end - start));
        std::size_t written = converter.convert(input.data() + start, end - start, out.data());
        ASSERT_LE(written, out.size());
        output.insert(output.end(), out.begin(), out.begin() + written);
        start = end;
    };
    for (std::size_t cut : cuts) {
        feed(cut);
    }
    feed(input.size());
    if constexpr (requires { Converter::kFinishMax; }) {
        Bytes out(Converter::kFinishMax);
        std::size_t written = converter.finish(out.data());
        output.insert(output.end(), out.begin(), out.begin() + written);
    }
    return {output, converter.change_count()};
}

// The result of one block, checked against every way of cutting the input
// in two and against feeding it one byte at a time.
template <typename Converter>
Result convert_every_way(const Bytes& input, PcText text = PcText::dos) {
    const Result whole = convert_in_blocks<Converter>(input, {}, text);
    for (std::size_t cut = 0; cut <= input.size(); ++cut) {
        const Result halves = convert_in_blocks<Converter>(input, {cut}, text);
        EXPECT_EQ(halves.bytes, whole.bytes) << "cut at " << cut;
        EXPECT_EQ(halves.changes, whole.changes) << "cut at " << cut;
    }
    std::vector<std::size_t> every_byte;
    for (std::size_t at = 1; at < input.size(); ++at) {
        every_byte.push_back(at);
    }
    const Result bytewise = convert_in_blocks<Converter>(input, every_byte, text);
    EXPECT_EQ(bytewise.bytes, whole.bytes) << "byte by byte";
    EXPECT_EQ(bytewise.changes, whole.changes) << "byte by byte";
    return whole;
}

struct Case {
    Bytes input;
    Bytes output;
    std::uint64_t changes;
};

TEST(AtariLineEnds, ConvertsPairsAndEndsTheText) {
    const Case cases[] = {
        {{A, B, CR, LF}, {A, B, EOL}, 1},
        {{A, B}, {A, B, EOL}, 1},
        {{A}, {A, EOL}, 1},
        {{A, CR, LF, B, CR, LF}, {A, EOL, B, EOL}, 2},
        {{A, LF, B, LF}, {A, LF, B, LF, EOL}, 1},
        {{LF, CR}, {EOL}, 1},
        {{CR, CR, LF}, {CR, EOL}, 1},
        {{LF, CR, LF}, {EOL, LF, EOL}, 2},
        {{A, CR}, {A, CR, EOL}, 1},
        {{A, EOL}, {A, EOL}, 0},             // its own end, read as a partner
        {{A, B, EOL}, {A, B, EOL, EOL}, 1},  // read as a first byte: one more
        {{}, {}, 0},
        {{CR}, {CR, EOL}, 1},
        {{LF, LF}, {LF, LF, EOL}, 1},
        {{EOL}, {EOL, EOL}, 1},
        {{CR, LF, EOL}, {EOL, EOL, EOL}, 2},
        {{CR, LF, A, EOL}, {EOL, A, EOL}, 1},
        {{A, CR, B}, {A, CR, B, EOL}, 1},
        {{CR, A, LF}, {CR, A, LF, EOL}, 1},
        {{CR, CR, CR, LF, LF}, {CR, CR, EOL, LF, EOL}, 2},
        {{0, 26, CR, LF}, {0, 26, EOL}, 1},  // 0 and 26 are ordinary bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        const Result result = convert_every_way<AtariLineEnds>(c.input);
        EXPECT_EQ(result.bytes, c.output);
        EXPECT_EQ(result.changes, c.changes);
    }
}

// Long runs of ordinary bytes are copied a word at a time; whether a 155 at
// the end is read as a first byte or as a partner still follows the bytes
// before it, pairs and all.
TEST(AtariLineEnds, OwnEndDependsOnTheBytesBeforeIt) {
    struct Start {
        Bytes input;
        Bytes output;
        std::uint64_t changes;
        bool next_read_as_first;
    } starts[] = {
        {{}, {}, 0, true},
        {{CR, LF}, {EOL}, 1, true},
        {{A, CR, LF}, {A, EOL}, 1, true},  // A, then CR LF as a pair
        {{A}, {A}, 0, false},
    };
    for (const Start& start : starts) {
        for (std::size_t letters = 0; letters < 40; ++letters) {
            Bytes input = start.input;
            input.insert(input.end(), letters, B);
            input.push_back(EOL);
            Bytes expected = start.output;
            expected.insert(expected.end(), letters, B);
            expected.push_back(EOL);
            std::uint64_t changes = start.changes;
            if ((letters % 2 == 0) == start.next_read_as_first) {
                expected.push_back(EOL);
                ++changes;
            }
            SCOPED_TRACE(::testing::PrintToString(input));
            const Result result = convert_every_way<AtariLineEnds>(input);
            EXPECT_EQ(result.bytes, expected);
            EXPECT_EQ(result.changes, changes);
        }
    }
}

// The rules as they read, one byte at a time: a first byte c and its partner
// d, a missing partner being 155, and a 155 appended unless the text ends
// with one. In Linux text a CR or LF left alone that is an LF is a 155 (one
// change; the missing partner of a last lone LF is that 155 itself).
Result reference_to_atari(const Bytes& input, PcText text = PcText::dos) {
    const bool linux_text = text == PcText::linux;
    Result result{{}, 0};
    const auto put_alone = [&](std::uint8_t byte) {
        if (linux_text && byte == LF) {
            result.bytes.push_back(EOL);
            ++result.changes;
        } else {
            result.bytes.push_back(byte);
        }
    };
    std::size_t at = 0;
    while (at < input.size()) {
        std::uint8_t c = input[at++];
        while (true) {
            std::uint8_t d = EOL;
            const bool missing = at == input.size();
            if (!missing) {
                d = input[at++];
            } else {
                ++result.changes;
            }
            if ((c == CR && d == LF) || (c == LF && d == CR)) {
                result.bytes.push_back(EOL);
                ++result.changes;
            } else if (d == CR || d == LF) {
                put_alone(c);
                c = d;
                continue;
            } else if (missing && linux_text && c == LF) {
                result.bytes.push_back(EOL);
            } else {
                put_alone(c);
                result.bytes.push_back(d);
            }
            break;
        }
    }
    if (!result.bytes.empty() && result.bytes.back() != EOL) {
        result.bytes.push_back(EOL);
        ++result.changes;
    }
    return result;
}

TEST(AtariLineEnds, AgreesWithTheRulesOnRandomTextsInRandomBlocks) {
    std::mt19937 random(155);
    const std::uint8_t alphabet[] = {A, B, CR, LF, EOL, 0};
    for (int round = 0; round < 300; ++round) {
        Bytes input(random() % 200);
        for (std::uint8_t& byte : input) {
            // Mostly line ends, so that pairs fall on every block boundary.
            byte = alphabet[random() % (round % 2 == 0 ? 4 : 6)];
        }
        std::vector<std::size_t> cuts;
        for (std::size_t at = 0; at < input.size(); at += 1 + random() % 17) {
            cuts.push_back(at);
        }
        for (PcText text : {PcText::dos, PcText::linux}) {
            const Result expected = reference_to_atari(input, text);
            const Result result = convert_in_blocks<AtariLineEnds>(input, cuts, text);
            ASSERT_EQ(result.bytes, expected.bytes) << ::testing::PrintToString(input);
            ASSERT_EQ(result.changes, expected.changes) << ::testing::PrintToString(input);
        }
    }
}

// Texts of lines of 0 to 150 bytes, most ended with CR LF, the others with
// every other kind of line end, in blocks of up to a few thousand bytes: so
// that long stretches of lines of every length lie in one block, and line
// ends of every kind fall at every place of them.
Bytes long_text(std::mt19937& random, std::uint8_t usual_end) {
    const Bytes ends[] = {{CR, LF}, {LF, CR}, {CR}, {LF}, {CR, CR, LF}, {EOL}, {}};
    Bytes text;
    while (text.size() < 20000) {
        text.insert(text.end(), random() % 151, static_cast<std::uint8_t>(A + random() % 2));
        if (random() % 5 != 0) {
            text.push_back(usual_end);
            if (usual_end == CR) {
                text.push_back(LF);
            }
        } else {
            const Bytes& end = ends[random() % std::size(ends)];
            text.insert(text.end(), end.begin(), end.end());
        }
    }
    return text;
}

std::vector<std::size_t> long_cuts(std::mt19937& random, std::size_t size) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < size; at += 1 + random() % 5000) {
        cuts.push_back(at);
    }
    return cuts;
}

TEST(AtariLineEnds, AgreesWithTheRulesOnLongTextsInLongBlocks) {
    std::mt19937 random(13);
    for (int round = 0; round < 40; ++round) {
        // Every other round a Linux text, mostly of LF line ends.
        const PcText text = round % 2 == 0 ? PcText::dos : PcText::linux;
        const Bytes input = long_text(random, text == PcText::dos ? CR : LF);
        const Result expected = reference_to_atari(input, text);
        const Result result =
            convert_in_blocks<AtariLineEnds>(input, long_cuts(random, input.size()), text);
        ASSERT_EQ(result.bytes, expected.bytes) << "round " << round;
        ASSERT_EQ(result.changes, expected.changes) << "round " << round;
    }
}

TEST(PcLineEnds, AgreesWithTheRuleOnLongTextsInLongBlocks) {
    std::mt19937 random(155);
    for (int round = 0; round < 40; ++round) {
        const PcText text = round % 2 == 0 ? PcText::dos : PcText::linux;
        const Bytes input = long_text(random, EOL);
        Result expected{{}, 0};
        for (std::uint8_t byte : input) {
            if (byte == EOL && text == PcText::dos) {
                expected.bytes.insert(expected.bytes.end(), {CR, LF});
                ++expected.changes;
            } else if (byte == EOL) {
                expected.bytes.push_back(LF);
                ++expected.changes;
            } else {
                expected.bytes.push_back(byte);
            }
        }
        const Result result =
            convert_in_blocks<PcLineEnds>(input, long_cuts(random, input.size()), text);
        ASSERT_EQ(result.bytes, expected.bytes) << "round " << round;
        ASSERT_EQ(result.changes, expected.changes) << "round " << round;
    }
}

TEST(PcLineEnds, Turns155IntoCrLf) {
    const Case cases[] = {
        {{A, EOL, B, EOL}, {A, CR, LF, B, CR, LF}, 2},
        {{A, B}, {A, B}, 0},
        {{EOL, EOL}, {CR, LF, CR, LF}, 2},
        {{A, CR, LF, B}, {A, CR, LF, B}, 0},
        {{}, {}, 0},
        {{LF, CR, 0, 26, 154, 156, 255}, {LF, CR, 0, 26, 154, 156, 255}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        const Result result = convert_every_way<PcLineEnds>(c.input);
        EXPECT_EQ(result.bytes, c.output);
        EXPECT_EQ(result.changes, c.changes);
    }
}

TEST(PcLineEnds, Finds155AtEveryPlaceOfALongText) {
    for (std::size_t place = 0; place < 40; ++place) {
        Bytes input(40, A);
        input[place] = EOL;
        input[39 - place / 2] = EOL;
        Bytes expected;
        for (std::uint8_t byte : input) {
            if (byte == EOL) {
                expected.insert(expected.end(), {CR, LF});
            } else {
                expected.push_back(byte);
            }
        }
        SCOPED_TRACE(place);
        const Result result = convert_every_way<PcLineEnds>(input);
        EXPECT_EQ(result.bytes, expected);
        EXPECT_EQ(result.changes, expected.size() - input.size());
    }
}

TEST(LineEnds, RoundTripGivesCrLfForEveryLineEnd) {
    // CR LF stays, LF CR becomes CR LF, a lone LF stays, and the end that
    // the way to the ATARI supplied comes back as a final CR LF.
    const Bytes pc{A, CR, LF, B, LF, CR, A, LF, B};
    const Result atari = convert_every_way<AtariLineEnds>(pc);
    EXPECT_EQ(atari.bytes, (Bytes{A, EOL, B, EOL, A, LF, B, EOL}));
    EXPECT_EQ(atari.changes, 3u);
    const Result back = convert_every_way<PcLineEnds>(atari.bytes);
    EXPECT_EQ(back.bytes, (Bytes{A, CR, LF, B, CR, LF, A, LF, B, CR, LF}));
    EXPECT_EQ(back.changes, 3u);
}

// Linux text (--lf): a lone LF ends a line as the pairs do, a lone CR is
// still copied, and the text still ends with 155; on the way back each 155
// is an LF.
TEST(LineEnds, LinuxTextTakesALoneLfAsALineEnd) {
    const Case to_atari[] = {
        {{A, LF, B, LF}, {A, EOL, B, EOL}, 2},
        {{A, LF, B}, {A, EOL, B, EOL}, 2},
        {{LF, LF, LF}, {EOL, EOL, EOL}, 3},
        {{A, CR, LF, B, LF, CR, A, LF}, {A, EOL, B, EOL, A, EOL}, 3},
        {{A, CR, B, LF}, {A, CR, B, EOL}, 1},
        {{A, CR}, {A, CR, EOL}, 1},
        {{LF, CR, LF}, {EOL, EOL}, 2},
        {{CR, LF, LF}, {EOL, EOL}, 2},
        {{LF}, {EOL}, 1},
        {{A, EOL, LF}, {A, EOL, EOL}, 1},
        {{}, {}, 0},
    };
    for (const Case& c : to_atari) {
        SCOPED_TRACE(::testing::PrintToString(c.input));
        const Result result = convert_every_way<AtariLineEnds>(c.input, PcText::linux);
        EXPECT_EQ(result.bytes, c.output);
        EXPECT_EQ(result.changes, c.changes);
    }
    const Result back = convert_every_way<PcLineEnds>({A, EOL, EOL, CR, B, EOL}, PcText::linux);
    EXPECT_EQ(back.bytes, (Bytes{A, LF, LF, CR, B, LF}));
    EXPECT_EQ(back.changes, 3u);
}

TEST(LineEnds, ALinuxTextComesBackAsItWas) {
    Bytes text;
    for (int line = 0; line < 300; ++line) {
        // Now and then a lone CR inside a line, away from its LFs.
        text.insert(text.end(), static_cast<std::size_t>(line % 90), line % 7 == 0 ? '\t' : A);
        if (line % 11 == 0 && line % 90 >= 2) {
            text.insert(text.end() - 1, CR);
        }
        text.push_back(LF);
    }
    const Result atari = convert_in_blocks<AtariLineEnds>(text, {1000, 5000}, PcText::linux);
    const Result back = convert_in_blocks<PcLineEnds>(atari.bytes, {77}, PcText::linux);
    EXPECT_EQ(back.bytes, text);
    EXPECT_EQ(atari.changes, 300u);
}

}  // namespace
}  // namespace lineends
