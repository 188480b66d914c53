// The start-up parameters as they arrive on a command line: any number of
// arguments of any bytes (separated by NUL in the input), examined over a
// small store with jobs on two FTP IDs. Examining never fails; a rejection
// is one message and run status 4, an acceptance leaves the run going on.
#include "startup/startup_parameters.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "startup/startup_effects.h"
#include "store/ini_file.h"
#include "store/job_store.h"
#include "store/store_context.h"

namespace {

const char kStore[] =
    "[Options]\nViewScript=1\n"
    "[Users]\nann=1\nbob=0\n"
    "[Addr]\nAlpha=alpha.example.org\nBeta=beta.example.org\n"
    "[FtpUserID]\nAlpha=alphauser\nBeta=\n"
    "[Password]\nAlpha=alphapw\nBeta=betapw\n"
    "[Parms]\n-n=1\n"
    "[Scripts]\nBackup|UpLoadAlpha=1\nFetch|DownLoadAlpha=0\nFetch|DownLoadBeta=1\n"
    "[Backup|UpLoadAlpha]\nput backup.tar=1\n"
    "[Fetch|DownLoadAlpha]\nget a.txt=1\n"
    "[Fetch|DownLoadBeta]\nget b.txt=1\n";

std::string storePath;

// The window as the parameters change it, reduced to what they ask of it.
class Effects : public ostrel::StartupEffects {
 public:
  std::string user = "ann";
  std::string ftp = "Alpha";
  void SetStartupPassword(const std::string&) override {}
  std::string ShownUser() const override { return user; }
  std::string ShowUser(const std::string& u) override { return user = u; }
  void ShowJobListOf(const std::string& key) override {
    const auto bar = key.find('|');
    const std::string dirFtp = bar == std::string::npos ? key : key.substr(bar + 1);
    for (const char* word : {ostrel::kUpLoad, ostrel::kDownLoad}) {
      const std::string w = word;
      if (dirFtp.compare(0, w.size(), w) == 0) ftp = dirFtp.substr(w.size());
    }
  }
  std::string ShownFtpId() const override { return ftp; }
  void ShowDirection(bool) override {}
  void RefillJobList() override {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char dir[] = "/tmp/ostrel-fuzz-XXXXXX";
  if (!mkdtemp(dir)) std::abort();
  storePath = std::string(dir) + "/ostrel.ini";
  std::ofstream(storePath) << kStore;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel;
  FuzzedDataProvider in(data, size);

  Session state;
  state.store = std::make_unique<TIniFile>(storePath);
  // Nothing is saved: every input starts from the same store.
  state.readOnlyMode = true;
  state.viewScriptOption = in.ConsumeBool();
  state.searchList = {"/nonexistent/ostrel-fuzz/"};
  TIniVal values;
  values.currentUser = "ann";
  values.currentFtp = "Alpha";
  values.currentDirFtp = in.ConsumeBool() ? "UpLoadAlpha" : "DownLoadBeta";
  values.currentParms = in.ConsumeBool() ? "-n" : "";
  TPrmVal prm;
  fuzz::AnsweringDialogs dialogs;
  fuzz::StillClock clock;
  fuzz::NoLog log;
  MessageHelper messages(dialogs, clock, log);
  StoreContext context;
  context.readOnlyMode = true;
  context.messages = &messages;
  JobStore jobs(*state.store, values, context);
  jobs.LoadStore();
  Effects effects;

  std::vector<std::string> args;
  std::string rest = in.ConsumeRemainingBytesAsString();
  for (std::size_t from = 0; from <= rest.size() && args.size() < 32;) {
    const std::size_t nul = rest.find('\0', from);
    const std::size_t end = nul == std::string::npos ? rest.size() : nul;
    args.push_back(rest.substr(from, end - from));
    from = end + 1;
  }
  for (const std::string& a : args) {
    const SplitParameter p = SplitStartupParameter(a);
    if (a.find('=') != std::string::npos && a.substr(a.find('=') + 1) != p.value) std::abort();
  }

  StartupParameters parameters(
      {state, values, prm, jobs, effects, messages, "/usr/bin/ostrel-ftp", ""});
  const bool accepted = parameters.Examine(args);
  if (accepted != parameters.Message().empty() ||
      accepted != (state.runStatus != rsParametersRejected)) {
    std::fprintf(stderr, "accepted=%d but message [%s], status %d\n", accepted,
                 parameters.Message().c_str(), state.runStatus);
    std::abort();
  }
  return 0;
}
