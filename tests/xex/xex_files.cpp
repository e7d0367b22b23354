#include "xex_files.h"

#include <sstream>
#include <stdexcept>

#include "temp_dir.h"

namespace xex::test {

namespace {

std::uint16_t le16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
}

}  // namespace

std::vector<Segment> read_segments(const std::string& xex) {
    if (xex.size() < 2 || xex.compare(0, 2, "\xFF\xFF") != 0) {
        throw std::runtime_error("no $FF $FF at the start");
    }
    std::vector<Segment> segments;
    std::size_t at = 2;
    while (at < xex.size()) {
        if (xex.size() - at >= 2 && xex.compare(at, 2, "\xFF\xFF") == 0) {
            at += 2;
        }
        if (xex.size() - at < 4) {
            throw std::runtime_error("a segment's addresses cut short at " + std::to_string(at));
        }
        const std::uint16_t first = le16(xex, at);
        const std::uint16_t last = le16(xex, at + 2);
        if (last < first) {
            throw std::runtime_error("a segment ending before it starts at " + std::to_string(at));
        }
        const std::size_t size = std::size_t{last} - first + 1;
        at += 4;
        if (xex.size() - at < size) {
            throw std::runtime_error("a segment's bytes cut short at " + std::to_string(at));
        }
        segments.push_back({first, xex.substr(at, size)});
        at += size;
    }
    return segments;
}

std::string address_bytes(std::uint16_t address) {
    return std::string{static_cast<char>(address & 0xFF), static_cast<char>(address >> 8)};
}

std::string binary_load_file(const std::vector<Segment>& segments) {
    std::string xex = "\xFF\xFF";
    for (const Segment& segment : segments) {
        xex += address_bytes(segment.first);
        xex += address_bytes(static_cast<std::uint16_t>(segment.first + segment.bytes.size() - 1));
        xex += segment.bytes;
    }
    return xex;
}

std::uint16_t Runner::label(const std::string& name) const {
    auto found = labels.find(name);
    if (found == labels.end()) {
        throw std::runtime_error("the runner has no label " + name);
    }
    return found->second;
}

Runner runner(const std::string& name) {
    const std::vector<Segment> segments =
        read_segments(suite::test::read_file(SUITE_ATARI_DIR "/runners/" + name + ".XEX"));
    if (segments.size() != 2 || segments[1].first != kRunad || segments[1].bytes.size() != 2) {
        throw std::runtime_error(name + ".XEX is not one segment of code and RUNAD");
    }
    Runner linked{segments[0], le16(segments[1].bytes, 0), {}};
    // ld65's labels: "al 00345C .header".
    std::istringstream lines(suite::test::read_file(SUITE_ATARI_OBJECT_DIR "/" + name + ".labels"));
    std::string al;
    std::string value;
    std::string label;
    while (lines >> al >> value >> label) {
        linked.labels[label.substr(1)] = static_cast<std::uint16_t>(std::stoul(value, nullptr, 16));
    }
    return linked;
}

}  // namespace xex::test
