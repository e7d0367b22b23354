// GFX2XEX: a GFX picture becomes a self-running file that shows it. The code
// is GFXRUN, GFXSHOW's display behind a main of its own (atari/gfxshow/): it
// finds the picture's header in GFXSHOW's `header` and its rows, one after the
// other as the GFX file holds them, at the end of the program, where GFXSHOW
// would load them. The rows take the memory GFXSHOW gives a picture: 40
// bytes a row for one narrower than the screen (160 pixels), else its own
// rows; they must fit between the end of the program and the spare lines
// below the display list, as GFXSHOW places them under MEMTOP on a 64 KB
// ATARI with BASIC off. A line-colour picture (GFL) carries its table too,
// right after those lines, where GFXSHOW would load it.
#include <cstdint>

#include "block.h"
#include "block_file.h"
#include "console.h"
#include "exit_codes.h"
#include "file.h"
#include "gfx.h"
#include "gfxrun.h"
#include "line_picture.h"
#include "messages.h"
#include "programs.h"
#include "self_running_file.h"
#include "words.h"

namespace xex {

namespace {

using namespace suite::colour;
namespace code = atari_code::gfxrun;

constexpr AtariCode kViewer{code::kCodeAddress, code::kCode, sizeof code::kCode, code::kRunAddress};
// The room for the picture's lines on a 64 KB ATARI.
constexpr std::uint32_t kFreeBytes = code::kRowsTop - code::kRowsAddress;

// GFXSHOW's screen: a line of 160 pixels in 40 bytes.
constexpr std::uint16_t kScreenWidth = 160;
constexpr std::uint32_t kScreenBytes = 40;

// The bytes of the lines GFXSHOW shows the picture in.
std::uint32_t lines_size(const formats::GfxHeader& gfx) {
    const std::uint32_t line =
        gfx.width < kScreenWidth ? kScreenBytes : formats::gfx_row_size(gfx.width);
    return line * gfx.height;
}

// The bytes the picture takes in the ATARI's memory, as GFXSHOW lays it out.
std::uint32_t memory_needed(const formats::PictureHeader& picture) {
    return lines_size(picture.gfx) +
           (picture.lines ? formats::line_table_size(picture.gfx.height) : 0);
}

}  // namespace

int gfx2xex::run(const suite::Words& words, suite::Console& console) {
    if (words.count() != 2) {
        suite::show_usage(console, "GFX2XEX v1.0",
                          "Convert *.GFX file into self-running *.XEX file",
                          "Use:  GFX2XEX  file.gfx file.xex");
        return suite::kExitUsage;
    }
    const char* gfx_name = words[0];
    const char* xex_name = words[1];

    suite::File input;
    if (!suite::open_or_report(input, gfx_name, console)) {
        return suite::kExitFailure;
    }
    // The header goes into the file as it was read.
    std::uint8_t header[formats::kGfxHeaderSize] = {};
    formats::PictureHeader picture{};
    formats::PictureFault fault =
        formats::read_picture_header(header, input.read_up_to(header, sizeof header), picture);
    const formats::GfxHeader& gfx = picture.gfx;
    if (fault == formats::PictureFault::none && memory_needed(picture) > kFreeBytes) {
        show_too_large(console, gfx_name, memory_needed(picture), kFreeBytes);
        return suite::kExitFailure;
    }
    // A picture that fits is held whole before the output is created, so a
    // refused file leaves none (and an older file of that name as it was).
    suite::Block rows;
    suite::Block table;
    if (fault == formats::PictureFault::none) {
        rows.allocate(formats::gfx_row_size(gfx.width) * gfx.height);
        table.allocate(picture.lines ? formats::line_table_size(gfx.height) : 0);
        if (!suite::read_into_block(input, rows, 0, rows.size()) ||
            !suite::read_into_block(input, table, 0, table.size())) {
            fault = formats::PictureFault::too_short;
        }
    }
    if (fault != formats::PictureFault::none) {
        suite::show_refusal(console, gfx_name, formats::picture_refusal(fault));
        return suite::kExitFailure;
    }

    // The file is written beside an older file of its name and takes its
    // place only when whole.
    suite::File output;
    if (!suite::create_replacing_or_report(output, xex_name, console)) {
        return suite::kExitFailure;
    }
    write_start(output, kViewer);
    write_segment(output, code::kHeaderAddress, header, sizeof header);
    // A picture of no pixels has no rows to load.
    if (rows.size() != 0) {
        write_segment_header(output, code::kRowsAddress, rows.size());
        suite::write_from_block(output, rows, 0, rows.size());
    }
    if (table.size() != 0) {
        write_segment_header(
            output, static_cast<std::uint16_t>(code::kRowsAddress + lines_size(gfx)), table.size());
        suite::write_from_block(output, table, 0, table.size());
    }
    write_end(output, kViewer);
    output.put_in_place();

    rows.release();
    table.release();
    input.close();
    suite::show_success(console, suite::Success::ok);
    return suite::kExitSuccess;
}

}  // namespace xex
