// The one wrapper around a program's main sequence.
//
// main() hands its program to run_program() (or run_plain_program()), which
// prepares the process (platform::begin_run()), gives the program its
// command-line words and console, and hands back the exit code for main()
// to return. Every other ending goes through the failure layer (failure.h).
#pragma once

namespace suite {

class Console;
class Words;

// A program's main sequence: the command-line words and the console in, the
// exit code out.
using Program = int (*)(const Words& words, Console& console);

// Runs `program` with this run's words and console; the console is left as
// it was found before the exit code is returned.
int run_program(int argc, char** argv, Program program);

// The same for a program that shows only plain lines on standard output: it
// is handed the words alone and never takes the text screen, so the screen
// stays as it was found, in whatever mode.
using PlainProgram = int (*)(const Words& words);
int run_plain_program(int argc, char** argv, PlainProgram program);

}  // namespace suite
