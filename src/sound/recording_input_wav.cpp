// The recording on Windows: WAV through the program's own reader
// (wav_recording.h); FLAC and Ogg are named for the Linux program.
#include "recording_input.h"
#include "wav_recording.h"

namespace sound {

struct RecordingReader::Source {
    WavRecording wav;
};

RecordingReader::~RecordingReader() { delete source_; }

bool RecordingReader::open(suite::File& file, RefusalText& refusal) {
    source_ = new Source;
    if (!source_->wav.open(file, refusal)) {
        return false;
    }
    channels_ = source_->wav.channels();
    rate_ = source_->wav.rate();
    return true;
}

std::size_t RecordingReader::read(float* out, std::size_t frames) {
    return source_->wav.read(out, frames);
}

void RecordingReader::rewind() { source_->wav.rewind(); }

bool RecordingReader::cut_short() const { return source_->wav.cut_short(); }

}  // namespace sound
