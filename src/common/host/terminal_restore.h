// Taking the terminal over, and putting it back on every way out: the normal
// end, a failure, and the signals that end a program (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT).
//
// What the terminal must get back is kept as plain data in one place, and
// restore() uses write() and tcsetattr() only, so a signal handler can call
// it: the handlers put the terminal back, then end the program as the signal
// would have. A signal ignored by whoever started the program (nohup, a
// background job) stays ignored.
#pragma once

#include <cstddef>

namespace suite::terminal {

// Writes every byte to `descriptor`, again after an interruption; gives up
// at the first failure (false). Async-signal-safe.
bool write_all(int descriptor, const char* bytes, std::size_t length);

// Installs the handlers that restore the terminal before a signal ends the
// program; remove_handlers() puts the previous ones back.
void install_handlers();
void remove_handlers();

// Puts the terminal on `input` into raw mode: keys arrive one by one without
// echo, and Ctrl-Z is switched off. The modes it had are saved first. Does
// nothing when the modes cannot be read.
void take_keys(int input);
// Switches the terminal on `output` to its alternate screen.
void take_screen(int output);

// Puts back what take_keys() and take_screen() changed: colours reset,
// cursor shown, the normal screen with its cursor, the saved input modes.
// Async-signal-safe; a second call does nothing.
void restore();

}  // namespace suite::terminal
