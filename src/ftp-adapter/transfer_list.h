// The files a run moved, for Ostrel's run record: one line per file in the
// file named by $OSTREL_RUN_TRANSFERS, "DIRECTION<TAB>BYTES<TAB>SECONDS<TAB>NAME"
// (DIRECTION "upload" or "download"). Ostrel reads it after the run; nothing
// is written without the variable.
#pragma once

#include <cstdint>
#include <string>

namespace ostrel_ftp {

void ListTransfer(bool upload, std::uint64_t bytes, double seconds, const std::string& name);

}  // namespace ostrel_ftp
