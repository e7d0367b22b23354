// PICQUAD: a 256-colour BMP picture becomes a four-colour GFX picture for
// the ATARI, converted wholly in memory.
#include <cstdint>

#include "block.h"
#include "block_file.h"
#include "bmp_header.h"
#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "gfx.h"
#include "line_picture.h"
#include "messages.h"
#include "platform_config.h"
#include "programs.h"
#include "reduction.h"
#include "words.h"

namespace picture {

// The formats this program reads and writes.
using namespace formats;

namespace {

using namespace suite::colour;

// The picture is held in four blocks. The pixel and packed blocks are sized
// for a picture of 64000 pixels and grow for larger ones, as far as memory
// allows.
constexpr std::uint32_t kPaletteBlockSize = kPaletteEntries * kPaletteEntrySize;
constexpr std::uint32_t kPixelBlockSize = 64000;
constexpr std::uint32_t kPackedBlockSize = kPixelBlockSize / kPixelsPerByte;

// Bytes moved between a file and a block at a time; a multiple of 4, so a
// chunk of a row always starts a group of pixels.
constexpr std::uint32_t kChunkSize = suite::kStreamBlockSize;
static_assert(kChunkSize % kPixelsPerByte == 0);

// The room a chunk of a block is worked on in where the block is not plain
// memory (see suite::Block::bytes_to_read), and where the bytes skipped in a
// file go; the same for the packed bytes of one chunk of pixels.
std::uint8_t chunk[kChunkSize];
std::uint8_t packed_chunk[kChunkSize / kPixelsPerByte];

struct PictureBlocks {
    suite::Block header;
    suite::Block palette;
    suite::Block pixels;
    suite::Block packed;
};

std::uint32_t smaller(std::uint64_t a, std::uint32_t b) {
    return a < b ? static_cast<std::uint32_t>(a) : b;
}

const char* refusal_ending(BmpVerdict verdict) {
    switch (verdict) {
        case BmpVerdict::compressed:
            return " is compressed.";
        case BmpVerdict::bad_header:
            return " has a bad header.";
        case BmpVerdict::too_large:
            return " is too large.";
        default:
            return " has not 256 colors.";
    }
}

// The next `count` bytes into the block, which the file must hold (else
// run-time error 100).
void read_into_block(suite::File& input, suite::Block& block, std::uint32_t count) {
    if (!suite::read_into_block(input, block, 0, count)) {
        suite::fail(suite::kReadFailure, suite::Operation::read);
    }
}

void skip_bytes(suite::File& input, std::uint64_t count) {
    while (count > 0) {
        const std::uint32_t size = smaller(count, kChunkSize);
        input.read_exact(chunk, size);
        count -= size;
    }
}

// Reads `count` bytes and drops them; false when the input ends first.
bool input_holds(suite::File& input, std::uint64_t count) {
    while (count > 0) {
        const std::uint32_t size = smaller(count, kChunkSize);
        if (input.read_up_to(chunk, size) != size) {
            return false;
        }
        count -= size;
    }
    return true;
}

bool blocks_hold(const PictureBlocks& blocks, const BmpLayout& layout) {
    return pixel_count(layout) <= blocks.pixels.size() &&
           gfx_row_size(layout.width) * layout.height <= blocks.packed.size();
}

// Both smaller blocks are given back first, so that the larger ones can take
// their room: one at a time, the larger pixel block would have to lie beyond
// the packed block and leave a hole that only the packed block could use.
bool grow_blocks(PictureBlocks& blocks, const BmpLayout& layout) {
    blocks.pixels.release();
    blocks.packed.release();
    return blocks.pixels.try_allocate(pixel_count(layout)) &&
           blocks.packed.try_allocate(gfx_row_size(layout.width) * layout.height);
}

// The rest of the info header, then the colour table; entries the file does
// not hold stay black.
Palette read_palette(suite::File& input, const BmpLayout& layout, suite::Block& block) {
    skip_bytes(input, layout.info_header_size - kSmallestInfoHeader);
    const std::uint32_t size = layout.colour_entries * kPaletteEntrySize;
    read_into_block(input, block, size);
    Palette palette;
    block.read(0, palette.bytes, size);
    return palette;
}

// The rows into the pixel block, the top row of the picture first, each
// pixel counted on the way.
UsageCount read_pixels(suite::File& input, const BmpLayout& layout, suite::Block& pixels) {
    UsageCount usage;
    if (pixel_count(layout) == 0) {
        return usage;
    }
    skip_bytes(input, layout.pixel_offset - colour_table_end(layout));
    const std::uint32_t padding = bmp_row_stride(layout) - layout.width;
    for (std::uint32_t stored = 0; stored < layout.height; ++stored) {
        const std::uint32_t start = picture_row(layout, stored) * layout.width;
        for (std::uint32_t done = 0; done < layout.width;) {
            const std::uint32_t size = smaller(layout.width - done, kChunkSize);
            std::uint8_t* row = pixels.bytes_to_fill(start + done, chunk);
            input.read_exact(row, size);
            count_usage(row, size, usage);
            pixels.store_filled(start + done, row, size);
            done += size;
        }
        if (stored + 1 < layout.height) {
            skip_bytes(input, padding);
        }
    }
    return usage;
}

// Every row of the picture, top first, mapped and packed into the packed block.
void pack_picture(const BmpLayout& layout, const ColourMap& map, const suite::Block& pixels,
                  suite::Block& packed) {
    const std::uint32_t row_size = gfx_row_size(layout.width);
    for (std::uint32_t row = 0; row < layout.height; ++row) {
        for (std::uint32_t done = 0; done < layout.width;) {
            const std::uint32_t size = smaller(layout.width - done, kChunkSize);
            const std::uint32_t packed_at = row * row_size + done / kPixelsPerByte;
            const std::uint32_t packed_size = (size + kPixelsPerByte - 1) / kPixelsPerByte;
            std::uint8_t* out = packed.bytes_to_fill(packed_at, packed_chunk);
            pack_pixels(map, pixels.bytes_to_read(row * layout.width + done, size, chunk), size,
                        out);
            packed.store_filled(packed_at, out, packed_size);
            done += size;
        }
    }
}

// The four blocks, of their first sizes; too little memory for them ends
// the run under the failure convention, before anything is read.
void reserve_blocks(PictureBlocks& blocks) {
    blocks.header.allocate(kBmpHeaderSize);
    blocks.palette.allocate(kPaletteBlockSize);
    blocks.pixels.allocate(kPixelBlockSize);
    blocks.packed.allocate(kPackedBlockSize);
}

void release_blocks(PictureBlocks& blocks) {
    blocks.header.release();
    blocks.palette.release();
    blocks.pixels.release();
    blocks.packed.release();
}

// The first 54 bytes, through the header block, and what they say.
constexpr char kLinePicture[] = " is a line-colour picture (GFL), not a BMP.";

// The verdict on the header; `line_picture` tells a line-colour picture,
// which is refused whatever its bytes at the BMP's fields say.
BmpVerdict read_bmp_header(suite::File& input, suite::Block& block, BmpLayout& layout,
                           bool& line_picture) {
    std::uint8_t header[kBmpHeaderSize];
    read_into_block(input, block, kBmpHeaderSize);
    block.read(0, header, kBmpHeaderSize);
    line_picture = formats::starts_line_picture(header, kBmpHeaderSize);
    return line_picture ? BmpVerdict::bad_header : decode_bmp_header(header, layout);
}

void write_gfx_header(suite::File& output, const BmpLayout& layout) {
    std::uint8_t header[kGfxHeaderSize];
    build_gfx_header(layout.width, layout.height, header);
    output.write(header, kGfxHeaderSize);
}

}  // namespace

int picquad::run(const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        suite::show_usage(console, "PICQUAD v1.0", "Convert *.BMP file into *.GFX file",
                          "Use:  PICQUAD  file.bmp file.gfx");
        return suite::kExitUsage;
    }
    const char* bmp_name = words[0];
    const char* gfx_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, bmp_name, console)) {
        return suite::kExitFailure;
    }
    suite::File output;
    if (!suite::create_or_report(output, gfx_name, console)) {
        return suite::kExitFailure;
    }

    PictureBlocks blocks;
    reserve_blocks(blocks);
    BmpLayout layout{};
    bool line_picture = false;
    BmpVerdict verdict = read_bmp_header(input, blocks.header, layout, line_picture);

    // A larger picture is held when the input has all of it and memory
    // allows. A stored file too short for it is never given the memory. A
    // pipe tells its length only by ending: it is given the memory and meets
    // its end, if early, while its rows are read. Where memory is short, it
    // is read through to the picture's end first, so that a short one ends
    // as the same bytes in a file do, and only a whole one is too large.
    bool cut_short = false;
    if (verdict == BmpVerdict::ok && !blocks_hold(blocks, layout)) {
        const bool size_is_known = input.size_is_known();
        if (size_is_known && input.size() < bmp_end_of_picture(layout)) {
            cut_short = true;
        } else if (!grow_blocks(blocks, layout)) {
            if (size_is_known || input_holds(input, bmp_end_of_picture(layout) - kBmpHeaderSize)) {
                verdict = BmpVerdict::too_large;
            } else {
                cut_short = true;
            }
        }
    }
    if (verdict != BmpVerdict::ok) {
        // Neither a new file nor an older one of that name remains.
        output.close();
        suite::File::erase(gfx_name);
        suite::show_refusal(console, bmp_name,
                            line_picture ? kLinePicture : refusal_ending(verdict));
        return suite::kExitFailure;
    }

    write_gfx_header(output, layout);
    output.flush();
    // An input that ends inside its picture leaves the GFX header alone in
    // the output: so the header is stored first, and an input already known
    // to be too short meets its read failure only now.
    if (cut_short) {
        suite::fail(suite::kReadFailure, suite::Operation::read);
    }

    const Palette palette = read_palette(input, layout, blocks.palette);
    const UsageCount usage = read_pixels(input, layout, blocks.pixels);
    const ColourMap map = reduce_to_four_colours(palette, usage);
    pack_picture(layout, map, blocks.pixels, blocks.packed);
    suite::write_from_block(output, blocks.packed, 0, gfx_row_size(layout.width) * layout.height);
    // Every byte is on the disk before the success is shown.
    output.flush();

    release_blocks(blocks);
    input.close();
    output.close();
    suite::show_success(console, suite::Success::ok);
    return suite::kExitSuccess;
}

}  // namespace picture
