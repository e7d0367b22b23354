#include "recording_input.h"

namespace sound {

void RefusalText::say(const char* first, const char* second, const char* third) {
    std::size_t length = 0;
    const char* const pieces[] = {first, second, third};
    for (const char* piece : pieces) {
        for (const char* at = piece; *at != 0 && length < kCapacity; ++at) {
            const auto byte = static_cast<unsigned char>(*at);
            text_[length++] = byte < 32 || byte == 127 ? ' ' : *at;
        }
    }
    text_[length] = 0;
}

}  // namespace sound
