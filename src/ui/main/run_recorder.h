// The record of the run request under way: begun when the FTP program is
// about to start (or would, in a TestOnly run), ended once the request has
// said how it went. It keeps the last fault the request reported, which is
// the record's reason, as the log has it.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "record/run_journal.h"
#include "record/run_record.h"

namespace ostrel {

class RunRecorder {
 public:
  explicit RunRecorder(const RunJournal* journal) : journal_(journal) {}

  struct Start {
    std::string store;
    std::string user;
    std::string ftpId;
    std::string address;
    std::string directionKey;  // the job keys' direction ("UpLoad", "DownLoad")
    std::vector<std::string> jobs;
  };

  // Begins the record; returns where the FTP program's output is to be kept
  // ("" when nothing is kept).
  std::string Begin(const Start& start);
  // Where ostrel-ftp lists the files it moved ("" when nothing is kept).
  const std::string& TransferListPath() const { return transferList_; }
  bool Begun() const { return record_.has_value(); }

  // The FTP program has ended: the record's end is now, not when the
  // person has read the message about it.
  void MarkEnded() { ended_ = std::time(nullptr); }

  // A fault the request reported; the last one before End is the reason.
  void NoteFault(const std::string& text);
  const std::string& Reason() const { return reason_; }

  struct End {
    int exitStatus = 0;
    std::optional<int> clientStatus;
    RecordOutcome outcome = RecordOutcome::Ok;
  };
  // Where the FTP program's output of the begun run is kept ("" when none).
  std::string OutputPath() const { return record_ ? record_->output : ""; }

  // Keeps the record with secrets masked and forgets it. Returns "" or what
  // went wrong keeping it; kept, when given, gets the record as the run log
  // now holds it (only when it was kept), so that the run can be found there.
  std::string Finish(const End& end, const std::vector<std::string>& secrets,
                     std::optional<RunRecord>* kept = nullptr);

  // Forgets any record begun, for a request that starts over.
  void Clear() {
    record_.reset();
    reason_.clear();
    ended_.reset();
  }

 private:
  const RunJournal* journal_;
  std::optional<RunRecord> record_;
  std::string reason_;
  std::optional<std::time_t> ended_;
  std::string transferList_;
};

}  // namespace ostrel
