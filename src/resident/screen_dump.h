// The dump of SCRSNAP: the 320 x 200 screen of mode 13h and the VGA colour
// table as a new BMP file, 00000001.bmp, 00000002.bmp and so on, always
// 65,078 bytes:
//
//   offset  size   content
//        0    54   fixed header (file and info header, 8 bits, no compression)
//       54  1024   colour table: 256 x (blue, green, red, 0), DAC values x 4
//     1078 64000   200 rows of 320 pixels, the screen's bottom row first
#pragma once

#include <cstdint>

#include "dump_files.h"
#include "dump_output.h"
#include "hot_key_frame.h"
#include "vga.h"

namespace resident {

inline constexpr std::uint32_t kPictureFileSize = 65078;
inline constexpr std::uint32_t kPictureHeaderSize = 54;

// The fixed header that starts every picture.
void fill_picture_header(std::uint8_t (&header)[kPictureHeaderSize]);

// The name of a picture file: eight decimal digits and ".bmp".
class PictureName {
public:
    // 00000001.bmp
    PictureName();
    const char* text() const { return text_; }
    // Moves to the next number; false after 99999999.bmp.
    bool advance();

private:
    static constexpr int kDigits = 8;
    char text_[kDumpNameSize];
};

// Creates the first NNNNNNNN.bmp that no directory entry has taken, without
// ever replacing a file. False when every name is taken or creation failed.
bool create_next_picture(DumpFiles& files, DumpOutput& output);

// Creates the next picture file and writes the header, the colour table and
// the screen, leaving the file open; the DAC selection of the interrupted
// program is put back. False when the file could not be created or written
// (it is then deleted).
bool write_screen_dump(Vga& vga, DumpFiles& files, DumpOutput& output);

class ScreenDump final : public Dump {
public:
    constexpr ScreenDump(Vga& vga, DumpFiles& files) : vga_(vga), files_(files), output_(files) {}

    bool write() override { return write_screen_dump(vga_, files_, output_); }
    // The picture is closed after the tone has stopped.
    bool finish() override { return output_.close(); }

private:
    Vga& vga_;
    DumpFiles& files_;
    DumpOutput output_;
};

}  // namespace resident
