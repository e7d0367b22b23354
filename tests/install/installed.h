// What the build declares it installs, for the tests of the install: the
// suite's programs as suite_program() listed them, and where the build keeps
// what goes with them.
#pragma once

#include <string>
#include <vector>

#include "process.h"

namespace suite::test {

// The host programs (sndpack, ...) and the DOS programs' file names
// (SNDPACK.EXE, ..., VGAREGS.COM).
std::vector<std::string> suite_programs();
std::vector<std::string> dos_programs();

std::string build_dir();
std::string source_dir();
std::string cmake_command();
// The DOS floppy image; empty when the build makes no DOS programs.
std::string dos_floppy();
// build/atari, where the ATARI programs are; empty without them.
std::string atari_dir();

// floppy/README.TXT as the floppy holds it: code page 852, CR LF.
std::string dos_readme();

// `text` quoted for the shell.
std::string shell_quoted(const std::string& text);
// Runs `script` with /bin/sh in `directory`; what it writes to standard
// output (a script that wants its errors too says 2>&1).
ProcessResult run_shell(const std::string& script, const std::string& directory);

}  // namespace suite::test
