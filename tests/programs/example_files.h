// The example files the suite ships with, and what its programs make of
// them: inputs for the programs run as whole processes.
#pragma once

#include <string>

#include "process.h"
#include "temp_dir.h"

namespace suite::test {

// The bytes of examples/`name`.
inline std::string example(const std::string& name) {
    return read_file(std::string(SUITE_EXAMPLES_DIR) + "/" + name);
}

// Whether the build made the makers of self-running files (it does where
// cc65 is), which then join the tables of every program.
inline constexpr bool kXexMakersBuilt = SUITE_XEX_MAKERS_BUILT != 0;

// What `program` makes of `input`: the input of a program that reads what
// another one writes.
inline std::string made_by(const char* program, const std::string& input) {
    TempDir dir;
    write_file(dir / "in", input);
    run_process(program_path(program), {"in", "out"}, dir.path());
    return read_file(dir / "out");
}

}  // namespace suite::test
