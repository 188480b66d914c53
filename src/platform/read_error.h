// Why a file cannot be read, for a report that names the system's reason
// when a lower layer only said that reading failed.
#pragma once

#include <string>

namespace ostrel {

// The errno with which opening path, or reading its first byte, fails; EIO
// when both succeed now (the failure came and went).
int ReadError(const std::string& path);

}  // namespace ostrel
