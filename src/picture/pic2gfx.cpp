// PIC2GFX: a picture (PNG, JPEG or BMP) becomes a GFX picture for the ATARI
// in four colours of the ATARI's own, fitted to the screen and dithered; with
// --lines, a line-colour picture (GFL) with four colours of its own on every
// line.
#include <cstdint>

#include "block.h"
#include "colour_choice.h"
#include "console.h"
#include "dithering.h"
#include "exit_codes.h"
#include "file.h"
#include "fitting.h"
#include "gfx.h"
#include "line_colours.h"
#include "line_picture.h"
#include "line_picture_output.h"
#include "messages.h"
#include "palette_choice.h"
#include "picture_input.h"
#include "programs.h"
#include "word_reader.h"
#include "words.h"

namespace picture {

namespace {

using namespace suite::colour;

// The screen of graphics mode 15.
constexpr std::uint16_t kScreenWidth = 160;
constexpr std::uint16_t kScreenHeight = 192;
// The least a row takes in GFXSHOW's memory (formats::kGfxshowFreeBytes):
// a line of the screen.
constexpr std::uint32_t kGfxshowLeastRow = 40;

constexpr char kDitherWord[] = "--dither=";
constexpr char kSizeWord[] = "--size=";
constexpr char kLinesWord[] = "--lines";
constexpr char kPaletteWord[] = "--palette=";

struct PictureSize {
    std::uint16_t width;
    std::uint16_t height;
};

struct Call {
    const char* picture_name = nullptr;
    const char* gfx_name = nullptr;
    Dithering dithering = Dithering::diffusion;
    PictureSize size{kScreenWidth, kScreenHeight};
    bool lines = false;           // a line-colour picture
    const char* palette = "pal";  // the ATARI's colour table: pal, ntsc or a file
};

// A whole number from 1 to 65535 up to `end`; 0 when it is none.
std::uint32_t side_of(const char* digits, const char* end) {
    if (digits == end) {
        return 0;
    }
    std::uint32_t value = 0;
    for (const char* at = digits; at != end; ++at) {
        if (*at < '0' || *at > '9') {
            return 0;
        }
        value = value * 10 + static_cast<std::uint32_t>(*at - '0');
        if (value > 0xFFFF) {
            return 0;
        }
    }
    return value;
}

// WxH, each side from 1 to 65535.
bool read_size(const char* text, PictureSize& size) {
    const char* times = text;
    while (*times != 0 && *times != 'x') {
        ++times;
    }
    if (*times == 0) {
        return false;
    }
    const char* end = times + 1;
    while (*end != 0) {
        ++end;
    }
    const std::uint32_t width = side_of(text, times);
    const std::uint32_t height = side_of(times + 1, end);
    if (width == 0 || height == 0) {
        return false;
    }
    size = PictureSize{static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height)};
    return true;
}

bool names_something(const char* text) { return *text != 0; }

constexpr suite::Choice<Dithering> kDitherings[] = {{"diffusion", Dithering::diffusion},
                                                    {"ordered", Dithering::ordered},
                                                    {"none", Dithering::none}};

// The options (each at most once), then the two names.
suite::WordsRead read_call(const suite::Words& words, Call& call) {
    suite::WordReader reader;
    reader.add_choice(kDitherWord, kDitherings, call.dithering,
                      "the dithering is diffusion, ordered or none");
    reader.add_value(kSizeWord, read_size, call.size,
                     "the size is WIDTHxHEIGHT, each from 1 to 65535, as 320x384");
    reader.add_switch(kLinesWord, call.lines);
    reader.add_text(kPaletteWord, call.palette,
                    "the colour table is pal, ntsc or a palette file's name", names_something);
    const suite::WordsRead read = reader.read(words, 0, 2, 2);
    if (read.ok()) {
        call.picture_name = read.names[0];
        call.gfx_name = read.names[1];
    }
    return read;
}

// A line-colour picture holds its lines' registers in memory too.
std::uint32_t gfxshow_bytes(const Call& call) {
    const std::uint32_t row = formats::gfx_row_size(call.size.width);
    const std::uint32_t registers = call.lines ? formats::kLineRegisters : 0;
    return ((row < kGfxshowLeastRow ? kGfxshowLeastRow : row) + registers) * call.size.height;
}

void show_size_refusal(suite::Console& console, const Call& call) {
    console.set_foreground(kLightRed);
    console.text("A picture of ");
    console.number(call.size.width);
    console.text(" x ");
    console.number(call.size.height);
    console.text(" takes ");
    console.number(gfxshow_bytes(call));
    console.text(" bytes on the ATARI; GFXSHOW has ");
    console.number(formats::kGfxshowFreeBytes);
    console.line(".");
    console.restore_starting_colour();
    console.end_line();
}

bool read_picture(suite::File& input, Fitter& fitter, Refusal& refusal) {
    PictureFile file(input);
    bool read = false;
    switch (format_of(file)) {
        case PictureFormat::png:
            read = read_png(file, fitter, refusal);
            break;
        case PictureFormat::jpeg:
            read = read_jpeg(file, fitter, refusal);
            break;
        case PictureFormat::bmp:
            read = read_bmp(file, fitter, refusal);
            break;
        case PictureFormat::unknown:
            read = read_other(file, fitter, refusal);
            break;
    }
    return read && fitter.is_complete();
}

// The GFX value of each of the four colours: 0, the background, is the
// colour most of the picture's edge shows (the margins and the screen's
// border take it, so the picture runs into them), the darker of equals; the
// other three follow in the order of their colour values.
struct Order {
    std::uint8_t value_of[kChosenCount];
    std::uint8_t registers[formats::kGfxColours];
};

Order order_colours(const suite::Block& indices, const Placement& place,
                    const ChosenColours& colours) {
    std::uint32_t edge[kChosenCount] = {};
    const std::uint32_t width = place.width;
    const std::uint32_t height = place.height;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            if (y == 0 || y + 1 == height || x == 0 || x + 1 == width) {
                ++edge[indices.get(y * width + x)];
            }
        }
    }
    int background = 0;
    for (int k = 1; k < kChosenCount; ++k) {
        if (edge[k] > edge[background] ||
            (edge[k] == edge[background] && colours.lab[k].l < colours.lab[background].l)) {
            background = k;
        }
    }
    Order order{};
    order.value_of[background] = 0;
    order.registers[0] = colours.value[background];
    std::uint8_t next = 1;
    for (int pass = 0; pass < 256 && next < kChosenCount; ++pass) {
        for (int k = 0; k < kChosenCount; ++k) {
            if (k != background && colours.value[k] == pass) {
                order.value_of[k] = next;
                order.registers[next++] = colours.value[k];
            }
        }
    }
    return order;
}

// The header, then every row from the top: the margins in value 0.
void write_gfx(suite::File& output, const Placement& place, const Order& order,
               const suite::Block& indices) {
    std::uint8_t header[formats::kGfxHeaderSize];
    formats::build_gfx_header(place.gfx_width, place.gfx_height, order.registers, header);
    output.write(header, sizeof header);
    write_placed_rows(output, place, indices, order.value_of);
}

}  // namespace

int pic2gfx::run(const suite::Words& words, suite::Console& console) {
    Call call;
    const suite::WordsRead read = read_call(words, call);
    if (!read.ok()) {
        suite::show_fault(console, read);
        suite::show_usage(console, "PIC2GFX v1.0",
                          "Convert a PNG, JPEG or BMP picture into a *.GFX file",
                          "Use:  PIC2GFX  [--dither=ordered|none] [--size=WxH] [--lines] "
                          "[--palette=pal|ntsc|FILE] picture file.gfx");
        return suite::kExitUsage;
    }
    if (!formats::choose_atari_colours(call.palette, console)) {
        return suite::kExitFailure;
    }
    if (call.lines && !makes_line_pictures()) {
        console.set_foreground(kLightRed);
        console.line(
            "PIC2GFX.EXE makes no line-colour pictures: pic2gfx on Linux or Windows does.");
        console.restore_starting_colour();
        console.end_line();
        return suite::kExitFailure;
    }
    if (gfxshow_bytes(call) > formats::kGfxshowFreeBytes) {
        show_size_refusal(console, call);
        return suite::kExitFailure;
    }

    suite::File input;
    if (!suite::open_or_report(input, call.picture_name, console)) {
        return suite::kExitFailure;
    }
    Fitter fitter(call.size.width, call.size.height);
    Refusal refusal;
    // The output is created only for a picture read whole, so a refused file
    // leaves none (and an older file of that name as it was).
    if (!read_picture(input, fitter, refusal)) {
        suite::show_refusal(console, call.picture_name, refusal.text());
        return suite::kExitFailure;
    }
    fitter.release_scaling();

    const Placement& place = fitter.placement();
    suite::Block indices;
    suite::Block line_registers;
    Order order{};
    if (call.lines) {
        suite::Block rows;
        choose_line_colours(fitter.fitted(), place, call.dithering, line_registers, rows);
        dither_lines(fitter.fitted(), place.width, place.height, place.left, rows, call.dithering,
                     indices);
    } else {
        const ChosenColours colours = choose_colours(
            fitter.fitted(), std::uint32_t{place.width} * place.height, call.dithering);
        dither_picture(fitter.fitted(), place.width, place.height, colours, call.dithering,
                       indices);
        order = order_colours(indices, place, colours);
    }

    // Written beside an older file of its name, which it replaces only when
    // whole.
    suite::File output;
    if (!suite::create_replacing_or_report(output, call.gfx_name, console)) {
        return suite::kExitFailure;
    }
    if (call.lines) {
        write_line_picture(output, place, indices, line_registers);
    } else {
        write_gfx(output, place, order, indices);
    }
    output.put_in_place();

    input.close();
    suite::show_success(console, suite::Success::ok);
    return suite::kExitSuccess;
}

}  // namespace picture
