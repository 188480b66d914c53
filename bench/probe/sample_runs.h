// A run of the kind a scheduled site backup makes: a few jobs, a few files
// each, now and then one that failed (one in 25). Run i started 15 minutes
// after run i - 1, its kept output in stateDir's runs/ folder.
#pragma once

#include <string>

#include "record/iso_time.h"
#include "record/kept_output.h"
#include "record/run_record.h"

namespace ostrel::bench {

inline RunRecord SampleRun(int i, const std::string& stateDir) {
  RunRecord r;
  const std::time_t started = 1797148800 + static_cast<std::time_t>(i) * 900;
  r.started = IsoTime(started);
  r.ended = IsoTime(started + 4 + i % 7);
  r.store = "/home/ann/.config/ostrel/ostrel.ini";
  r.user = "ann";
  r.ftpId = i % 3 == 0 ? "Backup site" : "Web";
  r.address = i % 3 == 0 ? "ftpes://backup.example.org" : "www.example.org 2121";
  r.direction = i % 4 == 0 ? "download" : "upload";
  r.jobs = {"Nightly reports", i % 2 ? "Logs" : "Photos"};
  r.output = KeptOutputFolder(stateDir) + KeptOutputName(started, 4000 + i % 30000);
  if (i % 25 == 7) {
    r.outcome = RecordOutcome::Failed;
    r.exitStatus = 3;
    r.clientStatus = 4;
    r.reason =
        "Job \"Nightly reports\" on FTP ID \"Web\" failed: the FTP program ended with exit "
        "status 4.\nReason: the server refused the login: check the user ID and the password.";
  } else {
    r.clientStatus = 0;
    for (int f = 0; f < 3; ++f)
      r.transfers.push_back(
          {"report-2026-12-" + std::to_string(10 + f) + "-" + std::to_string(i) + ".pdf",
           r.direction, 20000 + (i * 7919LL + f * 104729LL) % 900000, 0.05 + f * 0.02});
  }
  return r;
}

}  // namespace ostrel::bench
