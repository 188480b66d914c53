/*
 * Keeps one run record at a time. Begin stamps the start, copies the run's names and asks the
 * journal for an output path. NoteFault keeps the latest fault as the reason. Finish stamps the
 * end, drops an output file that was never written, reads and deletes the transfer list, masks
 * secrets and hands the record to the journal. Finish without a begun record returns "" and keeps
 * nothing.
 */
#include "ui/main/run_recorder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/fd_io.h"
#include "record/iso_time.h"

namespace ostrel {

namespace {

std::string DirectionWord(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
  // Lower-cased first, so "UpLoad" and "upload" both start with "up"; any other key, empty
  // included, is a download.
  return key.rfind("up", 0) == 0 ? "upload" : "download";
}

}  // namespace

std::string RunRecorder::Begin(const Start& start) {
  RunRecord r;
  const std::time_t now = std::time(nullptr);
  r.started = IsoTime(now);
  r.store = start.store;
  r.user = start.user;
  r.ftpId = start.ftpId;
  r.address = start.address;
  r.direction = DirectionWord(start.directionKey);
  r.jobs = start.jobs;
  // Without a journal the output path stays empty, so the transfer list path is empty too and
  // Finish skips both.
  if (journal_) r.output = journal_->OutputPathFor(now, static_cast<long>(getpid()));
  transferList_ = r.output.empty() ? "" : r.output + ".transfers";
  record_ = std::move(r);
  reason_.clear();
  ended_.reset();
  return record_->output;
}

void RunRecorder::NoteFault(const std::string& text) {
  if (!record_) return;
  reason_ = text;
  // The log writes "\r" as a line break; the record keeps one line of text.
  std::replace(reason_.begin(), reason_.end(), '\r', '\n');
}

std::string RunRecorder::Finish(const End& end, const std::vector<std::string>& secrets,
                                std::optional<RunRecord>* kept) {
  if (!record_) return "";
  RunRecord r = std::move(*record_);
  record_.reset();
  r.ended = IsoTime(ended_.value_or(std::time(nullptr)));
  ended_.reset();
  r.exitStatus = end.exitStatus;
  r.clientStatus = end.clientStatus;
  r.outcome = end.outcome;
  // An Ok or Test run keeps no reason, even when a fault was noted.
  r.reason = end.outcome == RecordOutcome::Ok || end.outcome == RecordOutcome::Test ? "" : reason_;
  // Only an output the FTP program wrote is named: another program than
  // ostrel-ftp keeps none.
  struct stat st {};
  if (!r.output.empty() && stat(r.output.c_str(), &st) != 0) r.output.clear();
  if (!transferList_.empty()) {
    std::string listed;
    if (ReadWhole(transferList_, listed) == 0) r.transfers = ParseTransferList(listed);
    // The list file is deleted even when it could not be read.
    unlink(transferList_.c_str());
    transferList_.clear();
  }
  reason_.clear();
  // The recorder's state is already cleared here, so a disabled journal still forgets the record.
  if (!journal_ || !journal_->Enabled()) return "";
  r = WithoutSecrets(std::move(r), secrets);
  std::string fault = journal_->Keep(r, secrets);
  if (fault.empty() && kept) *kept = std::move(r);
  return fault;
}

}  // namespace ostrel
