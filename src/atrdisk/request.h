// What atrdisk's command line asks for: the command's words read into one
// request (see command_line.h), which the commands (commands.h) carry out.
#pragma once

#include "dos2.h"
#include "words.h"

namespace atrdisk {

inline constexpr int kMostNames = suite::Words::kMaxWords;

struct Request {
    const formats::Dos2Layout* layout = nullptr;  // create's density, when one is asked for
    bool boot = false;                            // create's --boot: the loader in the boot sectors
    const char* image = nullptr;
    const char* directory = nullptr;  // extract's -C
    const char* names[kMostNames] = {};
    int name_count = 0;
};

}  // namespace atrdisk
