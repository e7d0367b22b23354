// A DOS machine for end-to-end tests: DOSBox, headless, with a fresh folder
// as drive C:.
//
// A test stages files, adds steps (each step runs one command line in a
// batch file, records its exit code and, if asked, what it wrote to standard
// output and the text screen after it), boots DOSBox once to run them all,
// and then reads back files, exit codes and screens:
//
//     DosMachine dos;
//     dos.put_file("IN.WAV", wav);
//     dos.clear_screen(0x17);
//     int run = dos.run("SNDPACK.EXE", "IN.WAV OUT.SMP");
//     dos.start();
//     EXPECT_EQ(dos.exit_code(run), 0);
//     EXPECT_EQ(dos.file("OUT.SMP"), expected);
//     EXPECT_EQ(dos.screen(run).text(1), "File          : IN.WAV");
//
// Programs named in run() are copied onto the drive from build/dos/ (or
// build/dos-test/, the helpers) the first time they are used; a program
// named with its drive (A:\SNDPACK.EXE) is run from there. DOSBox takes
// about 0.7 s to start, so batch many steps into one machine.
//
// Programs that wait for keys (ESC, the resident tools' hot key) run with a
// keyboard script: DOSBox then runs on a virtual X display, and the script
// runs while it does, waiting for files the DOS programs write and pressing
// keys in DOSBox's window.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "recording_console.h"
#include "temp_dir.h"

namespace suite::test {

// The 80 x 25 text screen as a step left it: every cell's character (code
// page 852) and attribute, and the cursor.
class ScreenSnapshot {
public:
    static constexpr int kRows = 25;
    static constexpr int kColumns = 80;

    // `snapshot` is what the DOS helper TXTSNAP saves: 4000 bytes of cells,
    // then the cursor's row and column.
    explicit ScreenSnapshot(std::string snapshot);

    std::uint8_t character(int row, int column) const;
    std::uint8_t attribute(int row, int column) const;
    // The characters of a row, without the blanks at its end.
    std::string text(int row) const;
    // The row as runs of equal attribute, up to its last non-blank character.
    std::vector<TextRun> runs(int row) const;
    int cursor_row() const;
    int cursor_column() const;
    // All rows as text, for failure messages.
    std::string dump() const;

private:
    std::string cells_;
};

// What a keyboard script can do while DOSBox runs.
class KeyboardSession {
public:
    // Waits until the DOS side has written `name` (upper case) on drive C:.
    // False when it has not appeared within `limit`.
    virtual bool wait_for_file(const std::string& name,
                               std::chrono::milliseconds limit = std::chrono::seconds(20)) = 0;
    // Presses and releases a key given by its X key name ("grave", "Escape",
    // "a"), holding it down for `hold`.
    virtual void press_key(const std::string& key_name,
                           std::chrono::milliseconds hold = std::chrono::milliseconds(250)) = 0;

protected:
    ~KeyboardSession() = default;
};

class DosMachine {
public:
    struct RunOptions {
        // Send standard output to a file, read back with output().
        bool capture_output = false;
        // Save the text screen after the step, read back with screen().
        bool snapshot = true;
    };

    DosMachine();
    ~DosMachine();
    DosMachine(const DosMachine&) = delete;
    DosMachine& operator=(const DosMachine&) = delete;

    // The folder that DOS sees as C:\.
    const std::string& drive() const { return drive_; }
    // A folder on drive C: ("SOUNDS", "SOUNDS/DRUMS").
    void make_folder(const std::string& name);
    // A file on drive C:, by its DOS name (8.3, upper case; "SOUNDS/A.WAV").
    void put_file(const std::string& name, const std::string& bytes);
    // Copies a program (or helper) from the DOS build onto drive C:.
    void put_program(const std::string& file_name);

    // Mounts a new 1.44 MB floppy as drive `letter` (A or B) at this point of
    // the batch, with only `free_clusters` clusters of 512 bytes free: a full
    // disk on demand. Files on it are read back by copying them to C: with
    // command("COPY A:\\NAME C:\\NAME").
    void mount_floppy(char letter, int free_clusters);
    // Mounts the floppy image at `image_path` on the host (a copy of it) as
    // drive `letter` at this point of the batch.
    void mount_image(char letter, const std::string& image_path);
    // A batch file line, as is.
    void command(const std::string& line);
    // Fills the screen with blanks of `attribute` and puts the cursor at the
    // start of `cursor_row`: the starting colour of the next program.
    void clear_screen(std::uint8_t attribute, int cursor_row = 0);
    void set_video_mode(std::uint8_t mode);
    // A step whose exit code is the video mode at this point of the batch.
    int video_mode();
    // Runs `program` (its DOS file name) with the command tail `tail`; returns
    // the step's number for exit_code(), output() and screen().
    int run(const std::string& program, const std::string& tail);
    int run(const std::string& program, const std::string& tail, RunOptions options);

    // Runs DOSBox on a virtual display with `script` alongside (see above).
    void set_keyboard_script(std::function<void(KeyboardSession&)> script);

    // Boots DOSBox and runs every step; returns when DOSBox has ended. Throws
    // when DOSBox did not finish the batch in time.
    void start(std::chrono::seconds limit = std::chrono::seconds(60));

    int exit_code(int step) const;
    std::string output(int step) const;
    ScreenSnapshot screen(int step) const;
    // A file on drive C: (files that DOS creates have upper-case names).
    std::string file(const std::string& name) const;
    bool has_file(const std::string& name) const;
    // DOSBox's own messages of the last start(), for failure messages.
    std::string log() const;

private:
    std::string host_path(const std::string& name) const { return drive_ + "/" + name; }
    // Puts the floppy `image` on drive C: as `name` and mounts it as `letter`.
    void mount_image_file(char letter, const std::string& name, const std::string& image);
    // Copies `program` onto the drive unless it is there already.
    void ensure_staged(const std::string& program);
    void write_batch_files() const;
    std::string configuration() const;
    void run_headless(std::chrono::seconds limit);
    void run_on_display(std::chrono::seconds limit);

    TempDir root_;
    std::string drive_;
    std::vector<std::string> batch_;
    int steps_ = 0;
    std::function<void(KeyboardSession&)> keyboard_script_;
};

// The DOS build's program folder (build/dos), and that of the tests' helper
// programs (build/dos-test).
std::string dos_program_dir();
std::string dos_helper_dir();

}  // namespace suite::test
