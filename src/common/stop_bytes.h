// The few byte values of a text that have a rule of their own (the line
// ends, the double quote), and the copying of the ordinary bytes between
// them.
//
// Most bytes of a text are ordinary: a converter copies them as they are.
// So each of its rules reads as two steps: copy the run of ordinary bytes,
// then handle the stop byte that ends it.
//
//     using LineEndBytes = suite::StopBytes<13, 10>;
//     std::size_t run = LineEndBytes::copy_ordinary_run(in, size, out);
//     // in[run] is 13 or 10, or run == size
//
// The run is found a step of several bytes at a time, since most steps of a
// text hold no stop byte at all and go whole from input to output.
//
// A converter with a fast path for stretches of few stop bytes asks where
// all the stop bytes of 64 bytes are at once, as their marks: a bit mask
// with bit k set where byte k is a stop byte.
//
//     std::uint64_t marks = LineEndBytes::marks_of<64>(in);
//     // bit k is set when in[k] is 13 or 10
//
// The steps are a parameter (StopBytesWith): word steps of four bytes on
// DOS, vector steps of sixteen on the host; StopBytes is the target's own.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform_config.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace suite {

namespace stop_bytes_detail {

// Both targets keep the first byte of a word in its lowest bits.
static_assert(std::endian::native == std::endian::little);

// A step of four bytes in one 32-bit word, for DOS: a byte is compared
// with the borrow trick, all four at once.
template <std::uint8_t... kStops>
struct WordStep {
    using Word = std::uint32_t;
    static constexpr std::size_t kWidth = sizeof(Word);
    static constexpr Word kOnes = ~Word{0} / 0xFF;  // 0x01010101
    static constexpr Word kHighs = kOnes * 0x80;    // 0x80808080

    // A word whose lowest set bit is the high bit of the first byte of
    // `word` that equals `byte`, or 0 when none does. Bits above that one
    // may be set by a borrow, never bits below it.
    static constexpr Word first_equal_mark(Word word, std::uint8_t byte) {
        const Word difference = word ^ (kOnes * byte);
        return (difference - kOnes) & ~difference & kHighs;
    }

    // The place of the first stop byte among the bytes of `word`, or kWidth
    // when there is none.
    static std::size_t first_stop_of(Word word) {
        const Word mark = (first_equal_mark(word, kStops) | ...);
        return mark == 0 ? kWidth : static_cast<std::size_t>(std::countr_zero(mark)) / 8;
    }

    // The same for the kWidth bytes at `in`.
    static std::size_t first_stop(const std::uint8_t* in) {
        Word word;
        std::memcpy(&word, in, sizeof word);
        return first_stop_of(word);
    }

    // Copies kWidth bytes from `in` to `out`; returns first_stop().
    static std::size_t copy(const std::uint8_t* in, std::uint8_t* out) {
        Word word;
        std::memcpy(&word, in, sizeof word);
        std::memcpy(out, &word, sizeof word);
        return first_stop_of(word);
    }

    // The bit mask of kCount bytes, a byte at a time: too slow for a fast
    // path to build on.
    static constexpr bool kFastMarks = false;
    template <std::size_t kCount>
    static std::uint64_t marks_of(const std::uint8_t* in) {
        std::uint64_t marks = 0;
        for (unsigned k = 0; k < kCount; ++k) {
            marks |= std::uint64_t{((in[k] == kStops) || ...)} << k;
        }
        return marks;
    }
};

// How a vector step gathers the high bit of each of its sixteen compared
// bytes into one bit a byte (bit k for byte k).
struct ProductGather {
    // A product moves the high bit of byte k of a half to bit 56 + k.
    static unsigned high_bits(const std::uint8_t (&bytes)[16]) {
        std::uint64_t half[2];
        std::memcpy(half, bytes, sizeof half);
        const auto gather = [](std::uint64_t word) {
            return static_cast<unsigned>((word & 0x8080808080808080u) * 0x0002040810204081u >> 56);
        };
        return gather(half[0]) | gather(half[1]) << 8;
    }
};

#if defined(__SSE2__)
// The processor's own instruction for it, on every x86-64.
struct ProcessorGather {
    static unsigned high_bits(const std::uint8_t (&bytes)[16]) {
        __m128i vector;
        std::memcpy(&vector, bytes, sizeof vector);
        return static_cast<unsigned>(_mm_movemask_epi8(vector));
    }
};
using FastestGather = ProcessorGather;
#else
using FastestGather = ProductGather;
#endif

// A step of sixteen bytes, for the host: the processor compares them all at
// once (every byte of `bytes == stop` is 0xFF where the byte is equal, 0
// elsewhere) and gathers one bit a byte, so that no branch asks which of the
// bytes holds the first mark: that is as hard to foresee as the bytes
// themselves.
template <typename Gather, std::uint8_t... kStops>
struct VectorStep {
    using Bytes = std::uint8_t __attribute__((vector_size(16)));
    static constexpr std::size_t kWidth = sizeof(Bytes);

    // The stop bytes among the sixteen at `in`, bit k for in[k].
    static unsigned marks(const std::uint8_t* in) {
        Bytes bytes;
        std::memcpy(&bytes, in, sizeof bytes);
        const Bytes equal = ((bytes == kStops) | ...);
        std::uint8_t compared[16];
        std::memcpy(compared, &equal, sizeof compared);
        return Gather::high_bits(compared);
    }

    static constexpr bool kFastMarks = true;

    // As marks(), for the kCount bytes at `in`.
    template <std::size_t kCount>
    static std::uint64_t marks_of(const std::uint8_t* in) {
        std::uint64_t all = 0;
        for (std::size_t k = 0; k < kCount / kWidth; ++k) {
            all |= std::uint64_t{marks(in + k * kWidth)} << (k * kWidth);
        }
        return all;
    }

    // As WordStep::first_stop and WordStep::copy, for sixteen bytes.
    static std::size_t first_stop(const std::uint8_t* in) {
        const unsigned found = marks(in);
        return found == 0 ? kWidth : static_cast<std::size_t>(std::countr_zero(found));
    }
    static std::size_t copy(const std::uint8_t* in, std::uint8_t* out) {
        std::memcpy(out, in, kWidth);
        return first_stop(in);
    }
};

// The steps by name, for a StopBytesWith of one's own choice (the tests try
// each on the host).
template <std::uint8_t... kStops>
using WordSteps = WordStep<kStops...>;
template <std::uint8_t... kStops>
using ProductVectorSteps = VectorStep<ProductGather, kStops...>;
template <std::uint8_t... kStops>
using FastestVectorSteps = VectorStep<FastestGather, kStops...>;

// The target's own: word steps on DOS (and where a test build asks for them
// with SUITE_WORD_STEPS=1), vector steps on the host.
#ifndef SUITE_WORD_STEPS
#define SUITE_WORD_STEPS 0
#endif
template <std::uint8_t... kStops>
using TargetSteps = std::conditional_t<kTargetIsDos || SUITE_WORD_STEPS != 0, WordSteps<kStops...>,
                                       FastestVectorSteps<kStops...>>;

}  // namespace stop_bytes_detail

// The stop bytes kStops... found by steps of the kind `Steps`.
template <template <std::uint8_t...> class Steps, std::uint8_t... kStops>
class StopBytesWith {
    using Step = Steps<kStops...>;

public:
    static constexpr bool is_stop(std::uint8_t byte) { return ((byte == kStops) || ...); }

    // The bytes one step of the copy takes at once.
    static constexpr std::size_t kStepWidth = Step::kWidth;

    // The stop bytes among kCount bytes (16, 32, 48 or 64) as a bit mask:
    // bit k is set when bytes[k] is one. Vector steps find them all at
    // once, so kFastMarks tells a converter whether to build on them.
    static constexpr bool kFastMarks = Step::kFastMarks;
    template <std::size_t kCount>
    static std::uint64_t marks_of(const std::uint8_t* bytes) {
        static_assert(kCount % 16 == 0 && kCount <= 64);
        return Step::template marks_of<kCount>(bytes);
    }

    // The offset of the first stop byte of [bytes, bytes + size), or `size`
    // when there is none: copy_ordinary_run() without the copy, whole steps
    // and then the last bytes one at a time.
    static std::size_t find_stop(const std::uint8_t* bytes, std::size_t size) {
        std::size_t at = 0;
        for (; size - at >= Step::kWidth; at += Step::kWidth) {
            if (const std::size_t stop = Step::first_stop(bytes + at); stop != Step::kWidth) {
                return at + stop;
            }
        }
        while (at < size && !is_stop(bytes[at])) {
            ++at;
        }
        return at;
    }

    // Copies the ordinary bytes at the start of [bytes, bytes + size) to
    // `out` and returns their number: the offset of the first stop byte, or
    // `size` when there is none. The stop byte itself is not copied, but
    // whole steps are stored, so `out` needs room for `size` bytes.
    static std::size_t copy_ordinary_run(const std::uint8_t* bytes, std::size_t size,
                                         std::uint8_t* out) {
        if (size < Step::kWidth) {
            // The rule itself, a byte at a time.
            std::size_t at = 0;
            for (; at < size && !is_stop(bytes[at]); ++at) {
                out[at] = bytes[at];
            }
            return at;
        }
        // The same a step at a time. The last step ends at `size` and may
        // take bytes of the step before it again: they were ordinary, so its
        // first stop byte is still the run's.
        for (std::size_t at = 0; size - at > Step::kWidth; at += Step::kWidth) {
            if (const std::size_t stop = Step::copy(bytes + at, out + at); stop != Step::kWidth) {
                return at + stop;
            }
        }
        const std::size_t last = size - Step::kWidth;
        return last + Step::copy(bytes + last, out + last);
    }
};

template <std::uint8_t... kStops>
using StopBytes = StopBytesWith<stop_bytes_detail::TargetSteps, kStops...>;

}  // namespace suite
