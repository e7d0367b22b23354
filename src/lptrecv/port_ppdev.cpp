// LPT1 on the host: /dev/parport0 through the kernel's ppdev interface.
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

constexpr char kDevice[] = "/dev/parport0";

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
char problem_line[160];

const char* describe(const char* what, int error) {
    std::snprintf(problem_line, sizeof problem_line, "lptrecv: cannot %s %s: %s", what, kDevice,
                  std::strerror(error));
    return problem_line;
}

}  // namespace

Port* open_first_port(const char*& problem) {
    int descriptor = ::open(kDevice, O_RDWR | O_CLOEXEC);
    if (descriptor < 0) {
        problem = describe("open", errno);
        return nullptr;
    }
    if (::ioctl(descriptor, PPCLAIM) != 0) {
        problem = describe("claim", errno);
        ::close(descriptor);
        return nullptr;
    }
    static PpdevPort first(descriptor);
    port = &first;
    return port;
}

void close_first_port() {
    if (port != nullptr) {
        port->close();
        port = nullptr;
    }
}

}  // namespace lptrecv
