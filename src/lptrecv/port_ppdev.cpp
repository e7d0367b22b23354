// LPT1 on the host: /dev/parport0 through the kernel's ppdev interface.
#include "port_ppdev.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "failure.h"
#include "port.h"

namespace lptrecv {

namespace {

// Turns the receiver's register reads and writes into ppdev ioctls on one descriptor.
// open_first_port opens the device and claims it before any register is touched; on failure it
// hands back a line from port_problem instead of a port. The port variable remembers what was
// opened so that close_first_port can let it go.
class PpdevPort final : public Port {
public:
    explicit PpdevPort(int descriptor) : descriptor_(descriptor) {}
    ~PpdevPort() = default;

    std::uint8_t read_status() override { return read_register(PPRSTATUS); }
    std::uint8_t read_data() override { return read_register(PPRDATA); }
    void write_data(std::uint8_t value) override {
        unsigned char byte = value;
        if (::ioctl(descriptor_, PPWDATA, &byte) != 0) {
            suite::fail(suite::kWriteFault, suite::Operation::write);
        }
    }

    // Releases the claim while the descriptor is still open, as the ioctl needs it. The destructor
    // closes nothing, so the port is given back here.
    void close() {
        ::ioctl(descriptor_, PPRELEASE);
        ::close(descriptor_);
    }

private:
    std::uint8_t read_register(unsigned long request) {
        unsigned char byte = 0;
        if (::ioctl(descriptor_, request, &byte) != 0) {
            suite::fail(suite::kReadFault, suite::Operation::read);
        }
        return byte;
    }

    int descriptor_;
};

PpdevPort* port = nullptr;
// Shared by all calls of port_problem; snprintf cuts a longer line to 255 characters plus the
// null.
char problem_line[256];

// The usual way out of a port that would not open: the device appears with
// the ppdev module, and it belongs to the group lp, which may read and write
// it.
const char* remedy(PortStep step, int error) {
    // A claim is tried only after a successful open, so the device was there and access was
    // granted: neither remedy below would apply.
    if (step != PortStep::open) {
        return nullptr;
    }
    switch (error) {
        case ENOENT:
        case ENODEV:
        case ENXIO:
            return "load the ppdev module: modprobe ppdev";
        case EACCES:
        case EPERM:
            return "it needs write access: add yourself to the lp group";
        default:
            return nullptr;
    }
}

}  // namespace

const char* port_problem(PortStep step, int error) {
    const char* what = step == PortStep::open ? "open" : "claim";
    const char* way_out = remedy(step, error);
    if (way_out != nullptr) {
        std::snprintf(problem_line, sizeof problem_line, "lptrecv: cannot %s %s: %s (%s)", what,
                      kPortDevice, std::strerror(error), way_out);
    } else {
        std::snprintf(problem_line, sizeof problem_line, "lptrecv: cannot %s %s: %s", what,
                      kPortDevice, std::strerror(error));
    }
    return problem_line;
}

Port* open_first_port(const char*& problem) {
    int descriptor = ::open(kPortDevice, O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        problem = port_problem(PortStep::open, errno);
        return nullptr;
    }
    if (::ioctl(descriptor, PPCLAIM) != 0) {
        // The line is built before the descriptor is closed, because close may overwrite errno.
        problem = port_problem(PortStep::claim, errno);
        ::close(descriptor);
        return nullptr;
    }
    static PpdevPort first(descriptor);
    port = &first;
    return port;
}

// Does nothing when the open failed or the port was closed already, since port is null then.
void close_first_port() {
    if (port != nullptr) {
        port->close();
        port = nullptr;
    }
}

}  // namespace lptrecv
