/*
 * Maps each FTP ID, direction and job to the outcome of the newest record that is not a test. The
 * constructor walks records in order, so a later record overwrites an earlier one. Of looks the
 * key up and falls back to a NeverRun default, which Tip shows as "Not run yet".
 */
#include "record/job_results.h"

#include "record/iso_time.h"

namespace ostrel {

namespace {

// FTP IDs, directions and job names cannot hold a newline.
std::string Key(const std::string& ftpId, const std::string& direction, const std::string& job) {
  // The newline keeps different triples from joining into the same key.
  return ftpId + "\n" + direction + "\n" + job;
}

}  // namespace

JobResults::JobResults(const std::vector<RunRecord>& records) {
  for (const RunRecord& r : records) {
    if (r.outcome == RecordOutcome::Test) continue;
    LastJobRun last;
    // Every outcome other than Ok, tests being skipped above, counts as Failed.
    last.result = r.outcome == RecordOutcome::Ok ? JobResult::Ok : JobResult::Failed;
    last.started = r.started;
    last.reason = r.reason;
    for (const std::string& job : r.jobs) last_[Key(r.ftpId, r.direction, job)] = last;
  }
}

LastJobRun JobResults::Of(const std::string& ftpId, const std::string& direction,
                          const std::string& job) const {
  auto it = last_.find(Key(ftpId, direction, job));
  return it == last_.end() ? LastJobRun{} : it->second;
}

std::string JobResults::Tip(const LastJobRun& last) {
  if (last.result == JobResult::NeverRun) return "Not run yet";
  const std::string when = ShownTime(last.started);
  if (last.result == JobResult::Ok) return "Last run " + when + ": ok";
  // The reason goes on a second line of the tooltip only when the record has one.
  return "Last run " + when + ": failed" + (last.reason.empty() ? "" : "\n" + last.reason);
}

}  // namespace ostrel
