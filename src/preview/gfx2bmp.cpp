// GFX2BMP: a GFX picture, or a line-colour picture (GFL), becomes a BMP
// picture of what the ATARI shows for it. The picture is held whole, since the GFX file stores its
// rows from the top and the BMP from the bottom; so an input on a pipe converts as well as a file.
#include <cstdint>

#include "block.h"
#include "block_file.h"
#include "bmp_header.h"
#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "gfx.h"
#include "gfx_preview.h"
#include "line_picture.h"
#include "line_preview.h"
#include "messages.h"
#include "palette_choice.h"
#include "programs.h"
#include "word_reader.h"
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

constexpr char kTooLarge[] = " is too large.";

// What the file holds: the header of a GFX picture or of a line-colour
// one, whose registers (4 a line) are then in `table`.
struct Picture {
    formats::PictureHeader header;
    suite::Block rows;
    suite::Block table;
};

std::uint32_t smaller(std::uint32_t a, std::uint32_t b) { return a < b ? a : b; }

// The whole picture: its header, its rows and (of a GFL) its line table;
// the ending of the refusal when the file cannot give it, else nullptr.
const char* read_picture(suite::File& input, Picture& picture) {
    const char* const too_short = formats::picture_refusal(formats::PictureFault::too_short);
    std::uint8_t bytes[formats::kGfxHeaderSize] = {};
    const std::size_t got = input.read_up_to(bytes, sizeof bytes);
    const formats::PictureFault fault = formats::read_picture_header(bytes, got, picture.header);
    if (fault != formats::PictureFault::none) {
        return formats::picture_refusal(fault);
    }
    const formats::GfxHeader& gfx = picture.header.gfx;
    if (!preview_fits(gfx)) {
        return kTooLarge;
    }
    const std::uint32_t rows_size = formats::gfx_row_size(gfx.width) * gfx.height;
    const std::uint32_t table_size =
        picture.header.lines ? formats::line_table_size(gfx.height) : 0;
    // A file too short for its rows is never given the memory. A pipe's
    // size is 0 (a file that gave a header has more), and a pipe is read to
    // its end instead.
    const std::uint64_t stored = input.size();
    if (stored != 0 && stored < formats::kGfxHeaderSize + std::uint64_t{rows_size} + table_size) {
        return too_short;
    }
    if (!picture.rows.try_allocate(rows_size) || !picture.table.try_allocate(table_size)) {
        return kTooLarge;
    }
    return suite::read_into_block(input, picture.rows, 0, rows_size) &&
                   suite::read_into_block(input, picture.table, 0, table_size)
               ? nullptr
               : too_short;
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
void write_bmp_rows(suite::File& output, const Picture& picture) {
    const formats::GfxHeader& gfx = picture.header.gfx;
    const suite::Block& rows = picture.rows;
    const ShownColours shown = shown_colours(gfx);
    const std::uint32_t row_size = formats::gfx_row_size(gfx.width);
    const std::uint32_t width = preview_width(gfx);
    const std::uint8_t padding[4] = {};
    for (std::uint32_t row = gfx.height; row-- > 0;) {
        std::uint8_t line[formats::kGfxColours] = {};
        std::uint8_t above[formats::kGfxColours] = {};
        if (picture.header.lines) {
            for (int value = 0; value < formats::kGfxColours; ++value) {
                line[value] =
                    picture.table.get(formats::line_register_offset(gfx.height, row, value));
                above[value] = picture.table.get(
                    formats::line_register_offset(gfx.height, row == 0 ? 0 : row - 1, value));
            }
        }
        std::uint32_t written = 0;
        for (std::uint32_t done = 0; done < row_size;) {
            const std::uint32_t size = smaller(row_size - done, kChunkSize);
            rows.read(row * row_size + done, packed_chunk, size);
            if (picture.header.lines) {
                widen_line_pixels(above, line, done * formats::kPixelsPerByte, packed_chunk, size,
                                  wide_chunk);
            } else {
                widen_pixels(shown, packed_chunk, size, wide_chunk);
            }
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
    // The ATARI's colour table (PAL's unless --palette= names another), then
    // the two names.
    const char* palette = nullptr;
    suite::WordReader reader;
    reader.add_text("--palette=", palette, "the colour table is pal, ntsc or a palette file's name",
                    [](const char* text) { return *text != 0; });
    const suite::WordsRead read = reader.read(words, 0, 2, 2);
    if (!read.ok()) {
        suite::show_fault(console, read);
        suite::show_usage(console, "GFX2BMP v1.0", "Convert *.GFX file into *.BMP file",
                          "Use:  GFX2BMP  [--palette=pal|ntsc|FILE] file.gfx file.bmp");
        return suite::kExitUsage;
    }
    if (palette != nullptr && !formats::choose_atari_colours(palette, console)) {
        return suite::kExitFailure;
    }
    const char* gfx_name = read.names[0];
    const char* bmp_name = read.names[1];

    suite::File input;
    if (!suite::open_or_report(input, gfx_name, console)) {
        return suite::kExitFailure;
    }
    Picture picture{};
    const char* refusal = read_picture(input, picture);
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
    write_bmp_start(output, picture.header.gfx);
    write_bmp_rows(output, picture);
    // Every byte is on the disk, under its name, before the success is shown.
    output.put_in_place();

    picture.rows.release();
    picture.table.release();
    input.close();
    suite::show_success(console, suite::Success::ok);
    return suite::kExitSuccess;
}

}  // namespace preview
