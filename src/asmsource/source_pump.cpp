#include "source_pump.h"

namespace asmsource {

namespace {

// Zeroed storage: taken at the start of the run, no room in the file.
PumpBlocks blocks;

}  // namespace

PumpBlocks& pump_blocks() { return blocks; }

}  // namespace asmsource
