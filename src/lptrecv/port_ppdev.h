// LPT1 on the host, /dev/parport0 through the kernel's ppdev interface: the
// line that says why it cannot be had.
#pragma once

namespace lptrecv {

inline constexpr char kPortDevice[] = "/dev/parport0";

// What the receiver tried when the port refused.
enum class PortStep { open, claim };

// One line (without its end) naming the device, the step, the system's
// reason for `error`, and where there is a usual one, the remedy:
//
//     lptrecv: cannot open /dev/parport0: No such file or directory (load the
//     ppdev module: modprobe ppdev)
//
// The text is kept until the next call.
const char* port_problem(PortStep step, int error);

}  // namespace lptrecv
