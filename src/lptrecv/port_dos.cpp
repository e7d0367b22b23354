// LPT1 on DOS: the port's registers, read and written directly.
#include "port.h"
#include "port_io.h"

namespace lptrecv {

namespace {

class DirectPort final : public Port {
public:
    std::uint8_t read_status() override { return suite::dos::port_in(kStatusRegister); }
    // The data register of a standard port reads back what was written.
    std::uint8_t read_data() override { return suite::dos::port_in(kDataRegister); }
    void write_data(std::uint8_t value) override { suite::dos::port_out(kDataRegister, value); }
};

}  // namespace

Port* open_first_port(const char*&) {
    static DirectPort first;
    return &first;
}

void close_first_port() {}

}  // namespace lptrecv
