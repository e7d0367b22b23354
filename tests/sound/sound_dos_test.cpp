// SNDPACK.EXE and SNDNYBL.EXE in DOSBox: the same files, texts and exit codes
// as the host programs, and the screen as DOS shows it (code page 852 bytes
// and attributes in text memory).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "attributes.h"
#include "cp852.h"
#include "dos_machine.h"
#include "host_comparison.h"
#include "noise.h"
#include "process.h"
#include "wav_fixture.h"

namespace suite::test {
namespace {

using namespace suite::test::attributes;

// Attributes seen on the screen.

using sound::test::wav_file;

// The host program on the same input, typed with the same name.
HostRun run_on_host(const std::string& program, const std::string& typed_name,
                    const std::string& input, const std::string& output_name) {
    return suite::test::run_on_host(program, {typed_name, output_name}, typed_name, input,
                                    output_name);
}

// 32-bit float stereo at 44100 Hz with a LIST chunk of 4 bytes before the
// data: something for every warning.
std::string recorded_song() {
    std::string song = wav_file(2, 44100, 4, noise(24));
    song[20] = 3;   // format: float
    song[34] = 32;  // bits per sample
    song.replace(36, 4, "LIST");
    return song;
}

// dos_name and typed may differ in case: DOS finds ODD.WAV when odd.wav is typed, yet the name
// field and the report must show the typed form.
struct Conversion {
    const char* what;
    const char* dos_name;  // as stored on drive C:
    const char* typed;     // the first word as typed
    std::string input;
};

TEST(SoundOnDos, ConvertsAndReportsLikeTheHost) {
    const Conversion conversions[] = {
        {"header only", "EMPTY.WAV", "EMPTY.WAV", wav_file(1, 44100, 0, "")},
        {"odd data, lower-case name", "ODD.WAV", "odd.wav",
         wav_file(2, 8000, 1000, std::string("\x12\x34\x80\x80\x05\x0F\x9A", 7))},
        {"one byte", "A.WAV", "a.wav", wav_file(0, 11025, 100000, "\x0C")},
        {"data size of all ones", "ONES.WAV", "ONES.WAV", wav_file(4, 16000, -1, "\x01\x02")},
        {"long recording, 64-bit duration", "LONG.WAV", "LONG.WAV",
         wav_file(1, 22050, 123456789, noise(3))},
        {"sample rate 0", "ZERO.WAV", "ZERO.WAV", wav_file(1, 0, 500, "\x55\x66")},
        {"float stereo, a LIST chunk: every warning", "SONG.WAV", "SONG.WAV", recorded_song()},
        {"not a WAV", "PHOTO.JPG", "PHOTO.JPG", sound::test::kJpegStart + noise(20)},
        {"many buffers of data", "BIG.WAV", "BIG.WAV", wav_file(1, 32000, 100000, noise(100001))},
    };
    const std::pair<const char*, const char*> programs[] = {{"SNDPACK.EXE", "sndpack"},
                                                            {"SNDNYBL.EXE", "sndnybl"}};
    DosMachine dos;
    std::vector<int> steps;
    for (const Conversion& c : conversions) {
        dos.put_file(c.dos_name, c.input);
        for (const auto& program : programs) {
            dos.clear_screen(kGreyOnBlack);
            std::string output = "OUT" + std::to_string(steps.size()) + ".BIN";
            steps.push_back(dos.run(program.first, std::string(c.typed) + " " + output));
        }
    }
    dos.start();

    std::size_t next = 0;
    for (const Conversion& c : conversions) {
        for (const auto& program : programs) {
            SCOPED_TRACE(std::string(c.what) + ", " + program.second);
            std::string output = "OUT" + std::to_string(next) + ".BIN";
            int step = steps[next++];
            HostRun host = run_on_host(program.second, c.typed, c.input, output);
            ASSERT_EQ(host.result.exit_code, 0);
            EXPECT_EQ(dos.exit_code(step), host.result.exit_code);
            EXPECT_EQ(dos.file(output), host.output_file);
            EXPECT_EQ(screen_as_host_text(dos.screen(step)), host.result.output)
                << dos.screen(step).dump();
        }
    }
}

TEST(SoundOnDos, NameFieldKeepsDriveAndFolderAsTyped) {
    DosMachine dos;
    dos.make_folder("SOUNDS");
    // The folder is separated by a slash here and by backslashes on the DOS command line. Both
    // commands open this one file, though the second is typed in mixed case.
    dos.put_file("SOUNDS/LONGNAME.WAV", wav_file(1, 8000, 2, "\x80\x80"));
    int smp = dos.run("SNDPACK.EXE", "C:\\SOUNDS\\LONGNAME.WAV LONG.SMP");
    int dig = dos.run("SNDNYBL.EXE", "C:\\Sounds\\LongName.wav LONG.DIG");
    dos.start();
    ASSERT_EQ(dos.exit_code(smp), 0);
    ASSERT_EQ(dos.exit_code(dig), 0);
    // Magic, name field, length word 2, rate byte 8000 / 124 = 64, samples.
    EXPECT_EQ(dos.file("LONG.SMP"), std::string("DIGC:\\SOUNDS\\LON\x02\x00\x40\x88\x00", 21));
    // 16 characters of the typed path fit here, against 13 in the other format. The explicit
    // lengths are needed because the expected bytes contain zeros, and 0x80 0x80 packs to 0x88.
    EXPECT_EQ(dos.file("LONG.DIG"), std::string("DIGC:\\Sounds\\LongNa\x02\x00\x40\x88", 23));
}

TEST(SoundOnDos, UsageScrollsInItsColoursAndEndsInTheStartingColour) {
    DosMachine dos;
    // The cursor on the last row: every line end scrolls the screen and fills
    // the new row in the colour of the moment.
    dos.clear_screen(kGreyOnBlue, 24);
    int pack = dos.run("SNDPACK.EXE", "");
    dos.clear_screen(kGreyOnBlue, 24);
    // Three words are as wrong as none, so the usage screen appears and no word is taken as a file
    // name.
    int nybl = dos.run("SNDNYBL.EXE", "ONE TWO THREE");
    dos.start();

    ASSERT_EQ(dos.exit_code(pack), 0);
    ScreenSnapshot screen = dos.screen(pack);
    // The text has six line ends, so what began on row 24 is scrolled up to row 18.
    EXPECT_EQ(screen.runs(18), (std::vector<TextRun>{{kLightRedOnBlue, "SNDPACK v1.0"}}));
    EXPECT_EQ(screen.runs(19),
              (std::vector<TextRun>{{kLightRedOnBlue, "Convert *.WAV file into *.SMP file"}}));
    EXPECT_EQ(screen.text(20), "");
    // The row is empty but coloured: it was filled by the scroll after the "Convert" line, while
    // light red was in force.
    EXPECT_EQ(screen.attribute(20, 0), kLightRedOnBlue);
    EXPECT_EQ(screen.runs(21),
              (std::vector<TextRun>{{kYellowOnBlue, "Use:  SNDPACK  file.wav file.smp"}}));
    // Two empty lines: the first still yellow, the second in the starting colour.
    EXPECT_EQ(screen.attribute(22, 0), kYellowOnBlue);
    // The last column shows that the scroll filled the full width of the row.
    EXPECT_EQ(screen.attribute(23, 79), kYellowOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
    EXPECT_EQ(screen.cursor_row(), 24);
    EXPECT_EQ(screen.cursor_column(), 0);

    ASSERT_EQ(dos.exit_code(nybl), 0);
    screen = dos.screen(nybl);
    // One row lower than in the other program, because this text has five line ends instead of
    // six.
    EXPECT_EQ(screen.runs(19), (std::vector<TextRun>{{kLightRedOnBlue, "SNDNYBL v1.0"}}));
    EXPECT_EQ(screen.runs(20),
              (std::vector<TextRun>{{kLightRedOnBlue, "Convert *.WAV file into *.DIG file"}}));
    EXPECT_EQ(screen.runs(22),
              (std::vector<TextRun>{{kYellowOnBlue, "Use:  SNDNYBL  file.wav file.dig"}}));
    // One empty line, in the starting colour.
    EXPECT_EQ(screen.attribute(23, 0), kYellowOnBlue);
    EXPECT_EQ(screen.attribute(24, 0), kGreyOnBlue);
    EXPECT_FALSE(dos.has_file("ONE"));
    EXPECT_FALSE(dos.has_file("TWO"));
}

TEST(SoundOnDos, ReportInItsColoursOnTheStartingBackground) {
    DosMachine dos;
    dos.put_file("DRUM.WAV", wav_file(1, 44100, 100000, noise(10)));
    // A blinking starting colour: the programs take it without the blink.
    dos.clear_screen(0x80 | kGreyOnBlue, 5);
    int run = dos.run("SNDPACK.EXE", "DRUM.WAV DRUM.SMP");
    dos.start();

    ASSERT_EQ(dos.exit_code(run), 0);
    ScreenSnapshot screen = dos.screen(run);
    using Runs = std::vector<TextRun>;
    EXPECT_EQ(screen.text(0), "");
    EXPECT_EQ(screen.runs(1),
              (Runs{{kLightBlueOnBlue, "File          : "}, {kWhiteOnBlue, "DRUM.WAV"}}));
    EXPECT_EQ(screen.runs(2),
              (Runs{{kLightBlueOnBlue, "Typ           : "}, {kWhiteOnBlue, "MONO"}}));
    // "Częstotliwość" and "Ilość bajtów" as code page 852 bytes.
    EXPECT_EQ(screen.runs(3),
              (Runs{{kLightBlueOnBlue, "Cz\xA9stotliwo\x98\x86 : "}, {kWhiteOnBlue, "43 kHz"}}));
    EXPECT_EQ(screen.runs(4),
              (Runs{{kLightBlueOnBlue, "Ilo\x98\x86 bajt\xA2w  : "}, {kWhiteOnBlue, "100000"}}));
    EXPECT_EQ(screen.runs(5),
              (Runs{{kLightBlueOnBlue, "Czas [s]      :"}, {kWhiteOnBlue, " 2.27"}}));
    EXPECT_EQ(screen.text(6), "");
    // 44100 Hz is no multiple of 124: a warning between the empty lines.
    EXPECT_EQ(screen.runs(7),
              (Runs{{kYellowOnBlue,
                     "Warning: the ATARI plays it at 12276 Hz, not 44100 (sox -r 31620)."}}));
    EXPECT_EQ(screen.text(8), "");
    EXPECT_EQ(screen.runs(9), (Runs{{kGreenOnBlue, "Convert: O.K."}}));
    EXPECT_EQ(screen.cursor_row(), 11);
    // The screen was cleared in light blue on the starting background.
    EXPECT_EQ(screen.attribute(24, 79), kLightBlueOnBlue);
}

TEST(SoundOnDos, GraphicsScreenBecomesColourTextFirst) {
    DosMachine dos;
    // The 320 x 200 graphics mode with 256 colours.
    dos.set_video_mode(0x13);
    int run = dos.run("SNDNYBL.EXE", "");
    dos.start();
    ASSERT_EQ(dos.exit_code(run), 0);
    ScreenSnapshot screen = dos.screen(run);
    EXPECT_EQ(screen.runs(0), (std::vector<TextRun>{{kLightRedOnBlack, "SNDNYBL v1.0"}}));
    // Five line ends counted from row 0, so the change to text mode left the cursor at the top.
    EXPECT_EQ(screen.cursor_row(), 5);
}

TEST(SoundOnDos, FileErrorsAndTheFailureLine) {
    DosMachine dos;
    dos.put_file("IN.WAV", wav_file(1, 8000, 0, ""));
    dos.put_file("SHORT.WAV", wav_file(1, 8000, 0, "").substr(0, 43));
    dos.clear_screen(kGreyOnBlack);
    int missing = dos.run("SNDPACK.EXE", "NOFILE.WAV OUT.SMP");
    dos.clear_screen(kGreyOnBlack);
    int no_folder = dos.run("SNDNYBL.EXE", "IN.WAV NODIR\\OUT.DIG");
    dos.clear_screen(kGreyOnBlack);
    DosMachine::RunOptions capture;
    capture.capture_output = true;
    int short_input = dos.run("SNDPACK.EXE", "SHORT.WAV SHORT.SMP", capture);
    dos.clear_screen(kGreyOnBlack, 3);
    int on_screen = dos.run("SNDNYBL.EXE", "SHORT.WAV SHORT.DIG");
    dos.start();

    EXPECT_EQ(dos.exit_code(missing), 0);
    ScreenSnapshot screen = dos.screen(missing);
    EXPECT_EQ(screen.runs(0),
              (std::vector<TextRun>{{kLightRedOnBlack, "Error by opening file : NOFILE.WAV"}}));
    EXPECT_EQ(screen.cursor_row(), 2);
    EXPECT_FALSE(dos.has_file("OUT.SMP"));

    EXPECT_EQ(dos.exit_code(no_folder), 0);
    EXPECT_EQ(
        dos.screen(no_folder).runs(0),
        (std::vector<TextRun>{{kLightRedOnBlack, "Error by creating file : NODIR\\OUT.DIG"}}));

    // The header cannot be read: the failure line on standard output with CR
    // LF, exit code 100, nothing on the screen and an empty output.
    HostRun host =
        run_on_host("sndpack", "SHORT.WAV", wav_file(1, 8000, 0, "").substr(0, 43), "S.SMP");
    ASSERT_EQ(host.result.exit_code, 100);
    EXPECT_EQ(dos.exit_code(short_input), 100);
    EXPECT_EQ(dos.output(short_input), with_crlf(host.result.output));
    EXPECT_EQ(dos.file("SHORT.SMP"), "");
    EXPECT_EQ(dos.screen(short_input).text(0), "");
    EXPECT_EQ(dos.screen(short_input).cursor_row(), 0);

    // Without redirection DOS shows the line where the cursor stood.
    EXPECT_EQ(dos.exit_code(on_screen), 100);
    screen = dos.screen(on_screen);
    EXPECT_EQ(screen.text(3) + "\r\n", dos.output(short_input));
    EXPECT_EQ(dos.file("SHORT.DIG"), "");
}

TEST(SoundOnDos, FullDiskEndsWithWriteFailureAndKeepsWhatWasWritten) {
    const std::string input = wav_file(1, 8000, 3000, noise(3000));
    HostRun host = run_on_host("sndpack", "IN.WAV", input, "OUT.SMP");
    // 19 header bytes, 3000 / 2 packed samples and the end byte. The file must be larger than the
    // 512 bytes the floppy can still take, or the disk would not run full.
    ASSERT_EQ(host.output_file.size(), 1520u);

    DosMachine dos;
    dos.put_file("IN.WAV", input);
    dos.mount_floppy('A', 1);
    DosMachine::RunOptions capture;
    capture.capture_output = true;
    int run = dos.run("SNDPACK.EXE", "IN.WAV A:\\OUT.SMP", capture);
    // Brings the partial file to drive C:, where dos.file() looks for it. The command is queued
    // behind the run, so it copies what the failed program left.
    dos.command("COPY A:\\OUT.SMP C:\\FULL.SMP >NUL");
    dos.start();

    EXPECT_EQ(dos.exit_code(run), 101);
    // The first 25 characters end before the colon. The colon and its four digits take positions
    // 25 to 29 and are not checked, so the rest starts at 30.
    EXPECT_EQ(dos.output(run).substr(0, 25), "Runtime error 101 at 0004");
    EXPECT_EQ(dos.output(run).substr(30), ".\r\n");
    // The one free cluster holds the first 512 bytes of the file.
    EXPECT_EQ(dos.file("FULL.SMP"), host.output_file.substr(0, 512));
}

}  // namespace
}  // namespace suite::test
