// GFX2BMP: a GFX picture becomes a BMP picture of what the ATARI shows for
// it. The picture is held whole, since the GFX file stores its rows from the
// top and the BMP from the bottom; so an input on a pipe converts as well as
// a file.
#include <cstdint>

#include "block.h"
#include "block_file.h"
#include "bmp_header.h"
#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "gfx.h"
#include "gfx_preview.h"
#include "messages.h"
#include "programs.h"
#include "words.h"

namespace preview {

// The formats this program reads and writes.
using namespace formats;

namespace {

using namespace suite::colour;

// Packed bytes moved at a time, and the BMP pixels they widen into.
constexpr std::uint32_t kChunkSize = 512;
constexpr std::uint32_t kWideChunkSize = kChunkSize * formats::kPixelsPerByte * kPixelWidth;

std::uint8_t packed_chunk[kChunkSize];
std::uint8_t wide_chunk[kWideChunkSize];

constexpr char kNotGfx[] = " is not a GFX file.";
constexpr char kTooShort[] = " is too short.";
constexpr char kTooLarge[] = " is too large.";

std::uint32_t smaller(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

// The header; a refusal's ending when the file is not a GFX picture or ends
// inside its header, else nullptr. A file too short to show its mode is not
// taken for a GFX picture.
const char* read_gfx_header(suite::File& input, formats::GfxHeader& header) {
    std::uint8_t bytes[formats::kGfxHeaderSize] = {};
    const std::size_t got = input.read_up_to(bytes, sizeof bytes);
    if (got <= formats::kGfxModeOffset || !formats::decode_gfx_header(bytes, header)) {
        return kNotGfx;
    }
    return got < sizeof bytes ? kTooShort : nullptr;
}

// Every row into `rows`; false when the file ends before the last.
// The whole picture, its header into `gfx` and its rows into `rows`; the
// ending of the refusal when the file cannot give it, else nullptr.
const char* read_picture(suite::File& input, formats::GfxHeader& gfx, suite::Block& rows) {
    if (const char* refusal = read_gfx_header(input, gfx)) {
        return refusal;
    }
    if (!preview_fits(gfx)) {
        return kTooLarge;
    }
    const std::uint32_t rows_size = formats::gfx_row_size(gfx.width) * gfx.height;
    // A file too short for its rows is never given the memory. A pipe's
    // size is 0 (a file that gave a header has more), and a pipe is read to
    // its end instead.
    const std::uint64_t stored = input.size();
    if (stored != 0 && stored < formats::kGfxHeaderSize + std::uint64_t{rows_size}) {
        return kTooShort;
    }
    if (!rows.try_allocate(rows_size)) {
        return kTooLarge;
    }
    return suite::read_into_block(input, rows, 0, rows.size()) ? nullptr : kTooShort;
}

void write_bmp_start(suite::File& output, const formats::GfxHeader& gfx) {
    std::uint8_t header[formats::kBmpHeaderSize];
    formats::build_bmp_header(preview_width(gfx), gfx.height, header);
    output.write(header, sizeof header);
    std::uint8_t table[formats::kPaletteEntries * formats::kPaletteEntrySize];
    build_colour_table(table);
    output.write(table, sizeof table);
}

// The rows from the bottom up, each widened and padded to a multiple of 4.
void write_bmp_rows(suite::File& output, const formats::GfxHeader& gfx, const suite::Block& rows) {
    const ShownColours shown = shown_colours(gfx);
    const std::uint32_t row_size = formats::gfx_row_size(gfx.width);
    const std::uint32_t width = preview_width(gfx);
    const std::uint8_t padding[4] = {};
    for (std::uint32_t row = gfx.height; row-- > 0;) {
        std::uint32_t written = 0;
        for (std::uint32_t done = 0; done < row_size;) {
            const std::uint32_t size = smaller(row_size - done, kChunkSize);
            rows.read(row * row_size + done, packed_chunk, size);
            widen_pixels(shown, packed_chunk, size, wide_chunk);
            // The last group's fill pixels lie beyond the width.
            const std::uint32_t wide =
                smaller(width - written, size * (kWideChunkSize / kChunkSize));
            output.write(wide_chunk, wide);
            written += wide;
            done += size;
        }
        output.write(padding, formats::padded_row_size(width) - width);
    }
}

}  // namespace

int gfx2bmp::run(const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        suite::show_usage(console, "GFX2BMP v1.0", "Convert *.GFX file into *.BMP file",
                          "Use:  GFX2BMP  file.gfx file.bmp");
        return suite::kExitUsage;
    }
    const char* gfx_name = words[0];
    const char* bmp_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, gfx_name, console)) {
        return suite::kExitFailure;
    }
    formats::GfxHeader gfx{};
    suite::Block rows;
    const char* refusal = read_picture(input, gfx, rows);
    // The output is created only for a picture known whole, so a refused
    // file leaves none (and an older file of that name as it was).
    if (refusal != nullptr) {
        suite::show_refusal(console, gfx_name, refusal);
        return suite::kExitFailure;
    }

    // The BMP is written beside an older file of its name and takes its
    // place only when whole, so a failure or a signal leaves that file as
    // it was.
    suite::File output;
    if (!suite::create_replacing_or_report(output, bmp_name, console)) {
        return suite::kExitFailure;
    }
    write_bmp_start(output, gfx);
    write_bmp_rows(output, gfx, rows);
    // Every byte is on the disk, under its name, before the success is shown.
    output.put_in_place();

    rows.release();
    console.set_foreground(kWhite);
    console.line("OK!");
    input.close();
    console.restore_starting_colour();
    console.end_line();
    return suite::kExitSuccess;
}

}  // namespace preview
