#include "terminal_abilities.h"

#include <cstdlib>
#include <cstring>

namespace suite {

namespace {

bool is(const char* value, const char* wanted) {
    return value != nullptr && std::strcmp(value, wanted) == 0;
}

}  // namespace

TerminalAbilities abilities_of(bool is_terminal, const TerminalEnvironment& environment) {
    TerminalAbilities abilities;
    if (!is_terminal) {
        return abilities;
    }
    abilities.terminal = true;
    if (is(environment.term, "dumb")) {
        return abilities;
    }
    abilities.moves_cursor = true;
    if (environment.no_colour != nullptr && environment.no_colour[0] != 0) {
        abilities.colours = ColourDepth::none;
    } else if (is(environment.colour_term, "truecolor") || is(environment.colour_term, "24bit")) {
        abilities.colours = ColourDepth::true_colour;
    } else if (environment.term != nullptr &&
               std::strstr(environment.term, "256color") != nullptr) {
        abilities.colours = ColourDepth::palette256;
    } else {
        abilities.colours = ColourDepth::sixteen;
    }
    return abilities;
}

TerminalEnvironment this_environment() {
    return TerminalEnvironment{std::getenv("TERM"), std::getenv("COLORTERM"),
                               std::getenv("NO_COLOR")};
}

}  // namespace suite
