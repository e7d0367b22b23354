// The recording through libsndfile: WAV of every layout, FLAC, Ogg Vorbis
// and the other formats it reads. A file on a disk is read where it lies;
// a pipe is read whole into memory first, since the readers seek.
#include <sndfile.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "failure.h"
#include "recording_input.h"

namespace sound {

struct RecordingReader::Source {
    suite::File* file = nullptr;
    bool in_memory = false;
    unsigned char* bytes = nullptr;  // a pipe's, from malloc()
    sf_count_t size = 0;
    sf_count_t position = 0;
    SNDFILE* sound = nullptr;
    SF_INFO info{};
};

namespace {

using Source = RecordingReader::Source;

sf_count_t file_length(void* user) { return static_cast<Source*>(user)->size; }

sf_count_t seek_to(sf_count_t offset, int whence, void* user) {
    auto& source = *static_cast<Source*>(user);
    sf_count_t target = offset;
    if (whence == SEEK_CUR) {
        target += source.position;
    } else if (whence == SEEK_END) {
        target += source.size;
    }
    if (target < 0) {
        return -1;
    }
    target = target > source.size ? source.size : target;
    if (!source.in_memory && target != source.position) {
        source.file->seek(static_cast<std::uint64_t>(target));
    }
    source.position = target;
    return target;
}

sf_count_t read_into(void* out, sf_count_t count, void* user) {
    auto& source = *static_cast<Source*>(user);
    const sf_count_t left = source.size - source.position;
    const sf_count_t wanted = count < left ? count : left;
    if (wanted <= 0) {
        return 0;
    }
    if (source.in_memory) {
        std::memcpy(out, source.bytes + source.position, static_cast<std::size_t>(wanted));
        source.position += wanted;
        return wanted;
    }
    const std::size_t got =
        source.file->read_up_to(static_cast<std::uint8_t*>(out), static_cast<std::size_t>(wanted));
    source.position += static_cast<sf_count_t>(got);
    return static_cast<sf_count_t>(got);
}

sf_count_t write_nothing(const void*, sf_count_t, void*) { return 0; }

sf_count_t position_of(void* user) { return static_cast<Source*>(user)->position; }

}  // namespace

// The source and a pipe's bytes come from malloc(): the program needs
// nothing of the C++ library beyond its headers.
RecordingReader::~RecordingReader() {
    if (source_ != nullptr) {
        if (source_->sound != nullptr) {
            sf_close(source_->sound);
        }
        std::free(source_->bytes);
        source_->~Source();
        std::free(source_);
    }
}

bool RecordingReader::open(suite::File& file, RefusalText& refusal) {
    void* room = std::malloc(sizeof(Source));
    if (room == nullptr) {
        suite::fail(suite::kOutOfMemory, suite::Operation::memory);
    }
    source_ = new (room) Source;
    source_->file = &file;
    if (file.size_is_known()) {
        source_->size = static_cast<sf_count_t>(file.size());
    } else {
        source_->in_memory = true;
        std::size_t capacity = 0;
        std::size_t held = 0;
        std::uint8_t block[64 * 1024];
        while (std::size_t got = file.read_some(block, sizeof block)) {
            if (held + got > capacity) {
                capacity = capacity == 0 ? 1 << 20 : 2 * capacity;
                void* larger = std::realloc(source_->bytes, capacity);
                if (larger == nullptr) {
                    suite::fail(suite::kOutOfMemory, suite::Operation::memory);
                }
                source_->bytes = static_cast<unsigned char*>(larger);
            }
            std::memcpy(source_->bytes + held, block, got);
            held += got;
        }
        source_->size = static_cast<sf_count_t>(held);
    }
    SF_VIRTUAL_IO io{file_length, seek_to, read_into, write_nothing, position_of};
    source_->sound = sf_open_virtual(&io, SFM_READ, &source_->info, source_);
    if (source_->sound == nullptr) {
        if (source_->size == 0) {
            refusal.say(" is empty.");
        } else {
            refusal.say(" is not a recording snd2smp reads (", sf_strerror(nullptr), ").");
        }
        return false;
    }
    channels_ = source_->info.channels;
    rate_ = source_->info.samplerate;
    return true;
}

std::size_t RecordingReader::read(float* out, std::size_t frames) {
    const sf_count_t got = sf_readf_float(source_->sound, out, static_cast<sf_count_t>(frames));
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

void RecordingReader::rewind() { sf_seek(source_->sound, 0, SEEK_SET); }

// libsndfile reads a WAV whose data chunk runs past the end of the file up
// to that end, and notes it in its log as "data : SIZE (should be FOUND)".
// Sizes from 2 GB up are the stand-ins of a WAV written to a pipe, whose
// writer could not go back to set them: such a file is whole.
bool RecordingReader::cut_short() const {
    static char log[16 * 1024];
    log[0] = 0;
    sf_command(source_->sound, SFC_GET_LOG_INFO, log, sizeof log);
    const char* data = std::strstr(log, "\ndata : ");
    unsigned long long stated = 0;
    unsigned long long found = 0;
    if (data == nullptr ||
        std::sscanf(data, "\ndata : %llu (should be %llu)", &stated, &found) != 2) {
        return false;
    }
    return stated > found && stated < 0x80000000ull;
}

}  // namespace sound
