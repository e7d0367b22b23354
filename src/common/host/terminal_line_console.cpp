#include "terminal_line_console.h"

#include "terminal_restore.h"

namespace suite {

LineDrawing line_drawing_for(const TerminalAbilities& abilities) {
    LineDrawing drawing;
    if (abilities.moves_cursor) {
        drawing.colours = abilities.colours == ColourDepth::none
                              ? LineDrawing::Colours::vt_blink_only
                              : LineDrawing::Colours::vt;
        drawing.clearing = LineDrawing::Clearing::vt;
    }
    drawing.shows_words = abilities.terminal;
    drawing.line_end = "\n";
    return drawing;
}

bool DescriptorOutput::write(const char* bytes, std::size_t length) {
    return terminal::write_all(descriptor_, bytes, length);
}

}  // namespace suite
