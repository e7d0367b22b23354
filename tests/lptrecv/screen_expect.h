// Checks of what stands on the text screen model, at the PC's positions
// (column and row from 1).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

#include "text_screen.h"

namespace lptrecv::test {

// Every character of `cp852` stands from (column, row) on, in `attribute`;
// a text running past column 80 goes on in the next row.
inline ::testing::AssertionResult shows(const suite::TextScreen& screen, unsigned column,
                                        unsigned row, const std::string& cp852,
                                        std::uint8_t attribute) {
    unsigned at = (row - 1) * suite::kScreenColumns + (column - 1);
    for (std::size_t i = 0; i < cp852.size(); ++i, ++at) {
        suite::Cell cell = screen.cell(at % suite::kScreenColumns, at / suite::kScreenColumns);
        if (cell.character != static_cast<std::uint8_t>(cp852[i]) || cell.attribute != attribute) {
            std::ostringstream message;
            message << "at column " << (at % suite::kScreenColumns + 1) << ", row "
                    << (at / suite::kScreenColumns + 1) << ": character 0x" << std::hex
                    << int{cell.character} << " attribute 0x" << int{cell.attribute}
                    << ", expected 0x" << int{static_cast<std::uint8_t>(cp852[i])}
                    << " attribute 0x" << int{attribute};
            return ::testing::AssertionFailure() << message.str();
        }
    }
    return ::testing::AssertionSuccess();
}

inline std::string times(std::size_t count, char character) {
    return std::string(count, character);
}

}  // namespace lptrecv::test
