// One run as it is kept afterwards: who ran what against which FTP ID, how it
// ended and what moved. A record is one line of JSON in the run log, so that
// a person's tools (jq, a spreadsheet import) read it as readily as Ostrel's
// history does.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// How a run ended, in the one word a record keeps.
enum class RecordOutcome { Ok, Failed, TimedOut, Stopped, Refused, Test };

std::string_view OutcomeWord(RecordOutcome outcome);
std::optional<RecordOutcome> OutcomeFromWord(std::string_view word);

// One file the FTP program reported as moved.
struct TransferRecord {
  std::string file;
  std::string direction;  // "upload" or "download"
  long long bytes = 0;
  double seconds = 0;
  bool operator==(const TransferRecord&) const = default;
};

struct RunRecord {
  std::string started;  // ISO 8601 with the UTC offset
  std::string ended;
  std::string store;    // the store's path
  std::string user;     // the login user ID of the FTP ID
  std::string ftpId;
  std::string address;  // as stored, without credentials
  std::string direction;  // "upload" or "download"
  std::vector<std::string> jobs;
  int exitStatus = 0;                // Ostrel's
  std::optional<int> clientStatus;   // the FTP program's, when it ran
  RecordOutcome outcome = RecordOutcome::Ok;
  std::string reason;  // why it did not end well, as the log says it
  std::vector<TransferRecord> transfers;
  std::string output;  // the kept output's path, "" when none was kept
  bool operator==(const RunRecord&) const = default;
};

// The record as one line of JSON, ending in '\n'.
std::string RecordLine(const RunRecord& record);

// A line of the run log read back; nullopt for a line that is not a whole
// record (a damaged or foreign line is skipped, never fatal).
std::optional<RunRecord> ParseRecordLine(std::string_view line);

// The files ostrel-ftp listed as moved, one per line:
// "DIRECTION<TAB>BYTES<TAB>SECONDS<TAB>NAME"; lines not of that form are
// skipped.
std::vector<TransferRecord> ParseTransferList(std::string_view text);

// text with each secret's every occurrence replaced by "********".
std::string Masked(std::string text, const std::vector<std::string>& secrets);

// The record with each secret's every occurrence replaced in its texts, the
// way the log never shows a password.
RunRecord WithoutSecrets(RunRecord record, const std::vector<std::string>& secrets);

}  // namespace ostrel
