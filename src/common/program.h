// The one wrapper around a program's main sequence.
//
// main() hands its program and its name to run_program() (or
// run_plain_program()), which prepares the process (platform::begin_run()),
// gives the program its command-line words and console, and hands back the
// exit code for main() to return. Every other ending goes through the
// failure layer (failure.h).
//
// On Linux and Windows the one word --version does not run the program: it
// shows the program's name, the suite's version and its licence in one line
// on standard output and ends with 0. DOS keeps every word for the program
// (there --version is one word, and so the usage screen).
#pragma once

namespace suite {

class Console;
class Words;

// A program's main sequence: the command-line words and the console in, the
// exit code out.
using Program = int (*)(const Words& words, Console& console);

// Runs `program`, called `name` (its command, "sndpack"), with this run's
// words and console; the console is left as it was found before the exit
// code is returned.
int run_program(int argc, char** argv, const char* name, Program program);

// The same for a program that shows only plain lines on standard output: it
// is handed the words alone and never takes the text screen, so the screen
// stays as it was found, in whatever mode.
using PlainProgram = int (*)(const Words& words);
int run_plain_program(int argc, char** argv, const char* name, PlainProgram program);

}  // namespace suite
