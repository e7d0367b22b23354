#include "self_running_file.h"

#include "xex.h"

namespace xex {

void write_start(suite::File& output, const AtariCode& code) {
    output.write(formats::kXexMark, formats::kXexMarkSize);
    write_segment(output, code.address, code.bytes, code.size);
}

void write_segment_header(suite::File& output, std::uint16_t first, std::uint32_t size) {
    std::uint8_t header[formats::kSegmentHeaderSize];
    formats::build_segment_header(first, size, header);
    output.write(header, sizeof header);
}

void write_segment(suite::File& output, std::uint16_t first, const std::uint8_t* bytes,
                   std::size_t size) {
    write_segment_header(output, first, static_cast<std::uint32_t>(size));
    output.write(bytes, size);
}

void write_end(suite::File& output, const AtariCode& code) {
    std::uint8_t segment[formats::kRunSegmentSize];
    formats::build_run_segment(code.run_address, segment);
    output.write(segment, sizeof segment);
}

void show_too_large(suite::Console& console, const char* name, std::uint64_t needed,
                    std::uint32_t free) {
    console.set_foreground(suite::colour::kLightRed);
    console.text("File ");
    console.write_word(name);
    console.text(" is too large for the ATARI: ");
    console.number(needed);
    console.text(" bytes needed, ");
    console.number(free);
    console.line(" free.");
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace xex
