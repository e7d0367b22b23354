#include "command_line.h"

#include "commands.h"
#include "dos2.h"

namespace atrdisk {

namespace {

using namespace suite::colour;

// What the options of a command are read into.
struct Options {
    bool enhanced = false;
    bool double_density = false;
};

void create_options(suite::WordReader& reader, Request& request, Options& options) {
    reader.add_switch("--enhanced", options.enhanced);
    reader.add_switch("--double", options.double_density);
    reader.add_switch("--boot", request.boot);
}

void extract_options(suite::WordReader& reader, Request& request, Options&) {
    reader.add_next_word("-C", request.directory, "the folder to extract the files into");
}

struct CommandRule {
    const char* word;
    Command run;
    // The image and the files or names after it.
    int least_names;
    int most_names;
    void (*options)(suite::WordReader& reader, Request& request, Options& options);
    const char* usage;  // its line of the usage screen, after "ATRDISK "
};

constexpr CommandRule kCommands[] = {
    {"create", create_image, 1, kMostNames, create_options,
     "create [--enhanced | --double] [--boot] image.atr [file ...]"},
    {"add", add_to_image, 2, kMostNames, nullptr, "add image.atr file ..."},
    {"list", list_image, 1, 1, nullptr, "list image.atr"},
    {"extract", extract_files, 1, kMostNames, extract_options,
     "extract image.atr [name ...] [-C dir]"},
    {"delete", delete_files, 2, kMostNames, nullptr, "delete image.atr name ..."},
    {"boot", make_bootable, 1, 1, nullptr, "boot image.atr"},
};

// `word` is `lower` in any case.
bool is_word(const char* word, const char* lower) {
    for (; *lower != 0; ++word, ++lower) {
        const char c = *word >= 'A' && *word <= 'Z' ? static_cast<char>(*word - 'A' + 'a') : *word;
        if (c != *lower) {
            return false;
        }
    }
    return *word == 0;
}

}  // namespace

Command read_request(const suite::Words& words, Request& request, suite::WordsRead& read) {
    read = suite::WordsRead{};
    read.fault = suite::WordsRead::Fault::names;
    const CommandRule* rule = nullptr;
    for (const CommandRule& known : kCommands) {
        if (words.count() > 0 && is_word(words[0], known.word)) {
            rule = &known;
        }
    }
    if (rule == nullptr) {
        return nullptr;
    }
    Options options;
    suite::WordReader reader(suite::WordReader::Placement::anywhere, suite::WordReader::Case::any);
    if (rule->options != nullptr) {
        rule->options(reader, request, options);
    }
    read = reader.read(words, 1, rule->least_names, rule->most_names);
    if (!read.ok() || (options.enhanced && options.double_density)) {
        read.fault = read.ok() ? suite::WordsRead::Fault::names : read.fault;
        return nullptr;
    }
    if (options.enhanced) {
        request.layout = &formats::kEnhancedDensity;
    } else if (options.double_density) {
        request.layout = &formats::kDoubleDensity;
    }
    request.image = read.names[0];
    for (int i = 1; i < read.name_count; ++i) {
        request.names[request.name_count++] = read.names[i];
    }
    return rule->run;
}

void show_usage(suite::Console& console) {
    console.set_foreground(kLightRed);
    console.line("ATRDISK v1.0");
    console.line("Files on ATR disk images of DOS 2.0S and DOS 2.5");
    console.end_line();
    console.set_foreground(kYellow);
    bool first = true;
    for (const CommandRule& rule : kCommands) {
        console.text(first ? "Use:  ATRDISK " : "      ATRDISK ");
        console.line(rule.usage);
        first = false;
    }
    console.end_line();
    console.restore_starting_colour();
    console.end_line();
}

}  // namespace atrdisk
