// Numbers kept in a block (block.h), each at its index: the memory of the
// program's larger tables, which on DOS lie outside its own segment. They
// never reach a file, so they keep the processor's own byte order.
#pragma once

#include <cstdint>

#include "block.h"

namespace picture {

template <typename T>
T value_at(const suite::Block& block, std::uint32_t index) {
    T value{};
    block.read(index * sizeof(T), reinterpret_cast<std::uint8_t*>(&value), sizeof(T));
    return value;
}

template <typename T>
void set_value_at(suite::Block& block, std::uint32_t index, T value) {
    block.write(index * sizeof(T), reinterpret_cast<const std::uint8_t*>(&value), sizeof(T));
}

}  // namespace picture
