// The exit codes of a run that ends on a path the program handles itself.
//
// On the host and Windows (and any later PC target) they follow the habit
// of the system's own tools, so that `picquad a.bmp a.gfx && gfx2bmp a.gfx
// a.bmp` and a Makefile stop at a failure. DOS keeps 0 on every such path, as the
// batch files written for these programs expect. A failure the program does
// not handle ends it with the DOS error number instead (see failure.h).
#pragma once

#include "error.h"
#include "platform_config.h"

namespace suite {

inline constexpr int kExitSuccess = 0;
// An input that cannot be opened, an output that cannot be created, a file
// the program refuses.
inline constexpr int kExitFailure = kTargetIsDos ? 0 : 1;
// The usage screen: the program was called with the wrong number of words.
inline constexpr int kExitUsage = kTargetIsDos ? 0 : 2;

// A failure the program handles but shows as the failure line
// (show_failure_line() in failure.h): DOS ends with its error number, as the
// batch files written for the program expect of that line; the other
// targets end as on any handled failure, so that an error number of 2 is
// not taken for the usage screen.
constexpr int shown_failure_exit_code(DosError error) {
    return kTargetIsDos ? static_cast<int>(error) : kExitFailure;
}

}  // namespace suite
