#include "saving.h"

#include <algorithm>
#include <cstdint>

#include "file.h"
#include "platform.h"

namespace lptrecv {

namespace {

constexpr char kNameStem[] = "atari.";
constexpr std::size_t kStemLength = sizeof kNameStem - 1;
constexpr unsigned kNames = 1000;
constexpr std::size_t kPieceSize = 512;

}  // namespace

void make_file_name(unsigned number, FileName& name) {
    std::copy(kNameStem, kNameStem + kStemLength, name);
    name[kStemLength] = static_cast<char>('0' + number / 100 % 10);
    name[kStemLength + 1] = static_cast<char>('0' + number / 10 % 10);
    name[kStemLength + 2] = static_cast<char>('0' + number % 10);
    name[kFileNameLength] = 0;
}

bool find_free_name(unsigned& number, FileName& name) {
    for (; number < kNames; ++number) {
        make_file_name(number, name);
        if (!suite::platform::entry_exists(name)) {
            return true;
        }
    }
    return false;
}

bool save_transfer(const ReceiveStore& store, FileName& name) {
    suite::File file;
    unsigned number = 0;
    while (true) {
        if (!find_free_name(number, name)) {
            return false;
        }
        if (file.create_new_or_fail(name)) {
            break;
        }
        ++number;  // taken since the search
    }
    std::uint8_t piece[kPieceSize];
    for (std::uint32_t at = 0; at < store.stored();) {
        std::size_t count = std::min<std::uint32_t>(kPieceSize, store.stored() - at);
        store.read(at, piece, count);
        file.write(piece, count);
        at += static_cast<std::uint32_t>(count);
    }
    file.close();
    return true;
}

}  // namespace lptrecv
