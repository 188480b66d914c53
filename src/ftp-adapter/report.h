// The adapter's own lines ("ostrel-ftp: ..."): to standard error, where the
// person or the scheduler sees them, and, when Ostrel names a file for them
// in OSTREL_REPORT_FILE, there too. Ostrel reads that file after the run, so
// that the reason for a failure (a size that differs, a refused login) and
// each connection try reach its log even when nobody watched the output.
#pragma once

namespace ostrel_ftp {

void Report(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace ostrel_ftp
