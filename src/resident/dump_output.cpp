#include "dump_output.h"

namespace resident {

using suite::DosError;
using suite::kOk;

DosError DumpOutput::create(const char* name) {
    return adopt(files_.create(name), name);
}

DosError DumpOutput::create_new(const char* name) {
    return adopt(files_.create_new(name), name);
}

DosError DumpOutput::adopt(DosError error, const char* name) {
    if (error != kOk) {
        return error;
    }
    std::size_t i = 0;
    for (; name[i] != 0 && i + 1 < kDumpNameSize; ++i) {
        name_[i] = name[i];
    }
    name_[i] = 0;
    open_ = true;
    error_ = kOk;
    length_ = 0;
    return kOk;
}

void DumpOutput::put_bytes(const std::uint8_t* bytes, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
        put(bytes[i]);
    }
}

void DumpOutput::put_text(const char* text) {
    for (; *text != 0; ++text) {
        put(static_cast<std::uint8_t>(*text));
    }
}

void DumpOutput::flush() {
    if (error_ == kOk && length_ != 0) {
        error_ = files_.write(buffer_, length_);
    }
    length_ = 0;
}

bool DumpOutput::close() {
    flush();
    if (error_ != kOk) {
        abandon();
        return false;
    }
    open_ = false;
    DosError error = files_.close();
    if (error != kOk) {
        files_.erase(name_);
        return false;
    }
    return true;
}

void DumpOutput::abandon() {
    if (open_) {
        files_.close();
        files_.erase(name_);
        open_ = false;
    }
    length_ = 0;
}

}  // namespace resident
