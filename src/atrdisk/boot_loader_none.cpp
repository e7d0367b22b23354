// A build without cc65 has no boot loader to write: atrdisk says so.
#include "boot_code.h"

namespace atrdisk {

unsigned loader_sectors() { return 0; }

void write_boot_loader(Disk&, const formats::Dos2Layout&) {}

}  // namespace atrdisk
