/*
 * Ties a state folder to the run log and the kept-output folder. Each method returns an empty
 * result when no state folder is set. Failures come back as text or through the out-parameters.
 */
#include "record/run_journal.h"

#include <cstring>

#include "platform/paths.h"
#include "record/kept_output.h"
#include "record/run_log.h"

namespace ostrel {

std::string RunJournal::OutputPathFor(std::time_t started, long pid) const {
  if (!Enabled()) return "";
  const std::string folder = KeptOutputFolder(stateDir_);
  // The state folder is made before its runs/ child.
  if (!MakePrivateFolder(stateDir_) || !MakePrivateFolder(folder)) return "";
  return folder + KeptOutputName(started, pid);
}

std::string RunJournal::Keep(const RunRecord& record, const std::vector<std::string>& secrets) const {
  if (!Enabled()) return "";
  const std::string log = RunLogPath(stateDir_);
  if (!MakePrivateFolder(stateDir_)) return "cannot make the folder " + stateDir_ + " private";
  // The record is masked before its line is formed. Pruning runs only after the append succeeded.
  if (int err = AppendRunRecord(log, RecordLine(WithoutSecrets(record, secrets))); err != 0)
    return log + ": " + std::strerror(err);
  PruneKeptOutputs(KeptOutputFolder(stateDir_));
  return "";
}

std::vector<RunRecord> RunJournal::Records(int* damagedLines, std::string* error) const {
  if (!Enabled()) return {};
  RunLogRead read = ReadRunLog(RunLogPath(stateDir_));
  if (damagedLines) *damagedLines = read.damagedLines;
  // error is left untouched on success; a missing log reads as no records and no error.
  if (error && read.error != 0) *error = RunLogPath(stateDir_) + ": " + std::strerror(read.error);
  return std::move(read.records);
}

}  // namespace ostrel
