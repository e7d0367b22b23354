#include "dump_output.h"

namespace resident {

using suite::DosError;
using suite::kOk;

DosError DumpOutput::create(const char* name, std::uint32_t size) {
    return adopt(files_.create(name), name, size);
}

DosError DumpOutput::create_new(const char* name, std::uint32_t size) {
    return adopt(files_.create_new(name), name, size);
}

// The room is looked at once the file exists, so that what a truncated file
// gave back counts. A file that cannot fit is never written to: a write to
// an empty file on a full disk is not always refused (DOSBox's disk images
// take it as done and put the bytes over the root folder).
DosError DumpOutput::adopt(DosError error, const char* name, std::uint32_t size) {
    if (error != kOk) {
        return error;
    }
    if (!files_.has_room(size)) {
        files_.close();
        files_.erase(name);
        return suite::kWriteFailure;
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
