// The size of the blocks in which the converters read their input.
#pragma once

#include <cstddef>

#include "platform_config.h"

namespace lineends {

// As large as a file's own buffer, so that on the host whole blocks go
// straight between the system and the converter.
inline constexpr std::size_t kInputBlockSize = suite::kFileBufferSize;

}  // namespace lineends
