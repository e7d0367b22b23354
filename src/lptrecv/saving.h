// Saving a transfer under the first free name atari.000, atari.001, ...
//
// A name is free when no directory entry of that name exists at all (a
// read-only file or a directory takes a name as much as any file), and the
// file is created only if it does not exist, so nothing is ever overwritten.
#pragma once

#include <cstddef>

#include "receive_store.h"

namespace lptrecv {

inline constexpr std::size_t kFileNameLength = 9;  // "atari." and three digits
using FileName = char[kFileNameLength + 1];

// The name atari.NNN for `number` (0 to 999).
void make_file_name(unsigned number, FileName& name);

// The first free name from atari.`number` on, with its number; false when
// all up to atari.999 are taken.
bool find_free_name(unsigned& number, FileName& name);

// Creates the first free atari.NNN and writes every stored byte to it; a
// name taken between the search and the creation is passed over. False,
// with nothing written, when no name is free. A failure to create, write or
// close the file ends the program under the failure convention.
bool save_transfer(const ReceiveStore& store, FileName& name);

}  // namespace lptrecv
