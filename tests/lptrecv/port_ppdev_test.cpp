// The line that says why /dev/parport0 cannot be had.
#include "port_ppdev.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace lptrecv {
namespace {

// Checks the whole message for pairs of failed step and errno value, without needing a parallel
// port, since port_problem takes both as arguments.
TEST(PortProblem, NamesTheDeviceTheReasonAndTheUsualRemedy) {
    struct Case {
        PortStep step;
        int error;
        const char* line;
    };
    // The remedy hangs on the step as well as the error: ENXIO brings the modprobe hint when
    // opening but none when claiming. EBUSY shows an open failure with the bare reason.
    const Case cases[] = {
        {PortStep::open, ENOENT,
         "lptrecv: cannot open /dev/parport0: No such file or directory (load the ppdev module: "
         "modprobe ppdev)"},
        {PortStep::open, ENXIO,
         "lptrecv: cannot open /dev/parport0: No such device or address (load the ppdev "
         "module: modprobe ppdev)"},
        {PortStep::open, EACCES,
         "lptrecv: cannot open /dev/parport0: Permission denied (it needs write access: add "
         "yourself to the lp group)"},
        {PortStep::open, EPERM,
         "lptrecv: cannot open /dev/parport0: Operation not permitted (it needs write access: "
         "add yourself to the lp group)"},
        {PortStep::open, EBUSY, "lptrecv: cannot open /dev/parport0: Device or resource busy"},
        {PortStep::claim, ENXIO, "lptrecv: cannot claim /dev/parport0: No such device or address"},
    };
    for (const Case& c : cases) {
        // The std::string makes this compare characters, not pointers.
        EXPECT_EQ(std::string(port_problem(c.step, c.error)), c.line);
    }
}

}  // namespace
}  // namespace lptrecv
