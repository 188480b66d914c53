/*
 * Turns a run record into one compact JSON line and back, parses the FTP program's tab-separated
 * transfer list into transfer records, and masks secrets in a record's texts. RecordLine writes
 * each field under a fixed key in a fixed order. ParseRecordLine reads those keys back: it
 * requires the times, FTP ID, jobs, exit status, outcome and transfers, defaults the rest, and
 * returns nullopt instead of throwing. Outcomes go both ways through one word table, so a written
 * word reads back to the same value. WithoutSecrets returns a copy whose texts have passed through
 * Masked.
 */
#include "record/run_record.h"

#include <array>
#include <nlohmann/json.hpp>
#include <utility>

namespace ostrel {

namespace {

// Fields in the order people read them, not sorted.
using Json = nlohmann::ordered_json;

// The one table for both directions, so a word added here is written and read alike. Each word
// must stay unique for OutcomeFromWord to give one value.
constexpr std::array<std::pair<RecordOutcome, std::string_view>, 6> kOutcomeWords{{
    {RecordOutcome::Ok, "ok"},
    {RecordOutcome::Failed, "failed"},
    {RecordOutcome::TimedOut, "timed-out"},
    {RecordOutcome::Stopped, "stopped"},
    {RecordOutcome::Refused, "refused"},
    {RecordOutcome::Test, "test"},
}};

}  // namespace

std::string_view OutcomeWord(RecordOutcome outcome) {
  for (const auto& [value, word] : kOutcomeWords)
    if (value == outcome) return word;
  // An outcome value missing from the table is written as "failed".
  return "failed";
}

std::optional<RecordOutcome> OutcomeFromWord(std::string_view word) {
  for (const auto& [value, known] : kOutcomeWords)
    if (known == word) return value;
  // An unknown word makes ParseRecordLine reject the whole line.
  return std::nullopt;
}

std::string RecordLine(const RunRecord& r) {
  Json transfers = Json::array();
  for (const TransferRecord& t : r.transfers)
    transfers.push_back(
        {{"file", t.file}, {"direction", t.direction}, {"bytes", t.bytes}, {"seconds", t.seconds}});
  // An absent client status and an empty output path are written as null rather than left out, so
  // every line carries the same keys.
  Json j = {{"started", r.started},
            {"ended", r.ended},
            {"store", r.store},
            {"user", r.user},
            {"ftp_id", r.ftpId},
            {"address", r.address},
            {"direction", r.direction},
            {"jobs", r.jobs},
            {"exit_status", r.exitStatus},
            {"client_status", r.clientStatus ? Json(*r.clientStatus) : Json(nullptr)},
            {"outcome", OutcomeWord(r.outcome)},
            {"reason", r.reason},
            {"transfers", std::move(transfers)},
            {"output", r.output.empty() ? Json(nullptr) : Json(r.output)}};
  // A store or job name is whatever bytes the store holds; replacing what is
  // not UTF-8 keeps the line valid JSON instead of losing the record.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::optional<RunRecord> ParseRecordLine(std::string_view line) {
  // With exceptions off, text that is not JSON yields a discarded value, which is not an object;
  // the next line refuses it just as it refuses a JSON array or number.
  Json j = Json::parse(line, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  // Keys read with at() are required, and a missing key or one of the wrong type throws, so the
  // line becomes nullopt. Keys read with value() fall back to "" or 0 when absent.
  try {
    RunRecord r;
    r.started = j.at("started").get<std::string>();
    r.ended = j.at("ended").get<std::string>();
    r.store = j.value("store", "");
    r.user = j.value("user", "");
    r.ftpId = j.at("ftp_id").get<std::string>();
    r.address = j.value("address", "");
    r.direction = j.value("direction", "");
    r.jobs = j.at("jobs").get<std::vector<std::string>>();
    r.exitStatus = j.at("exit_status").get<int>();
    // A null or non-integer client status leaves it empty, matching how RecordLine writes an
    // absent one.
    if (j.contains("client_status") && j["client_status"].is_number_integer())
      r.clientStatus = j["client_status"].get<int>();
    auto outcome = OutcomeFromWord(j.at("outcome").get<std::string>());
    if (!outcome) return std::nullopt;
    r.outcome = *outcome;
    r.reason = j.value("reason", "");
    // Each transfer needs its file and byte count, while its direction and seconds may be missing.
    for (const Json& t : j.at("transfers"))
      r.transfers.push_back({t.at("file").get<std::string>(), t.value("direction", ""),
                             t.at("bytes").get<long long>(), t.value("seconds", 0.0)});
    // A null output reads back as "", so an empty output path survives a round trip.
    if (j.contains("output") && j["output"].is_string()) r.output = j["output"].get<std::string>();
    return r;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

std::vector<TransferRecord> ParseTransferList(std::string_view text) {
  std::vector<TransferRecord> transfers;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // a line cut short is not a transfer
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    // The name is everything after the third tab, so it may itself hold tabs. A line with fewer
    // than three tabs is skipped.
    const size_t a = line.find('\t'), b = line.find('\t', a + 1), c = line.find('\t', b + 1);
    if (a == std::string::npos || b == std::string::npos || c == std::string::npos) continue;
    TransferRecord t;
    t.direction = line.substr(0, a);
    if (t.direction != "upload" && t.direction != "download") continue;
    try {
      size_t used = 0;
      t.bytes = std::stoll(line.substr(a + 1, b - a - 1), &used);
      // used must cover the whole field, so "12kB" is refused rather than read as 12 (stoll stops
      // after 2 of 4 characters).
      if (used != b - a - 1 || t.bytes < 0) continue;
      t.seconds = std::stod(line.substr(b + 1, c - b - 1), &used);
      if (used != c - b - 1) continue;
    } catch (const std::exception&) {
      continue;
    }
    t.file = line.substr(c + 1);
    if (t.file.empty()) continue;
    transfers.push_back(std::move(t));
  }
  return transfers;
}

std::string Masked(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    // An empty secret would match at every position, so it is ignored.
    if (secret.empty()) continue;
    // The next search starts past the 8 inserted asterisks, so the replacement itself is never
    // searched again. Each secret is masked in the text that the previous secrets left.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 8)) {
      text.replace(at, secret.size(), "********");
    }
  }
  return text;
}

RunRecord WithoutSecrets(RunRecord r, const std::vector<std::string>& secrets) {
  // Every string field except the start time, end time and direction goes through Masked, and so
  // does each job name and transfer file name.
  for (std::string* text : {&r.store, &r.user, &r.ftpId, &r.address, &r.reason, &r.output})
    *text = Masked(std::move(*text), secrets);
  for (std::string& job : r.jobs) job = Masked(std::move(job), secrets);
  for (TransferRecord& t : r.transfers) t.file = Masked(std::move(t.file), secrets);
  return r;
}

}  // namespace ostrel
