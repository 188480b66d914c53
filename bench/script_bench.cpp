// Building the script of one large job: every detail line holds five aliases
// (four user aliases and a date), framed by opening commands with the
// built-in aliases. Run with 10,000 and 100,000 lines in one program run to
// see that the cost grows with the number of lines and no faster.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "platform/log_file.h"
#include "script/alias_engine.h"
#include "script/script_builder.h"
#include "store/ini_file.h"

namespace {

class QuietDialogs : public ostrel::Dialogs {
 public:
  std::uint16_t ShowMessage(const ostrel::MessageRequest&) override { return ostrel::mrOk; }
};

class StoppedClock : public ostrel::Clock {
 public:
  std::tm Now() const override {
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 2;
    t.tm_mday = 5;
    t.tm_hour = 14;
    return t;
  }
};

std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/ostrel-bench-XXXXXX";
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern + "/";
}

void BM_BuildScript(benchmark::State& bench) {
  const int lines = static_cast<int>(bench.range(0));
  const std::string dir = MakeTempDir();
  const std::string job = "Nightly|UpLoadMy site";

  ostrel::Session state;
  state.store = std::make_unique<ostrel::TIniFile>(dir + "store.ini");
  ostrel::TIniFile& store = *state.store;
  store.WriteString("Addr", "My site", "ftp.example.org");
  store.WriteString("FtpUserID", "My site", "backup");
  store.WriteString("Password", "My site", "s3cret");
  store.WriteString("ScriptConstants", "Open0", "open <Addr>");
  store.WriteString("ScriptConstants", "Open1", "<UserID>");
  store.WriteString("ScriptConstants", "Open2", "<Password>");
  store.WriteString("ScriptConstants", "Close0", "quit");
  store.WriteString("Alias", "Src", "/srv/data/exports");
  store.WriteString("Alias", "Dst", "/incoming/nightly");
  store.WriteString("Alias", "Name", "report");
  store.WriteString("Alias", "Ext", "csv");
  for (int i = 0; i < lines; ++i) {
    const std::string n = std::to_string(i);
    store.WriteString(job, "put <Src>/<Name>-" + n + ".<Ext> <Dst>/<DATE,yymmdd>-" + n, "1");
  }

  ostrel::TIniVal values;
  values.currentFtp = "My site";
  values.runAddress = "ftp.example.org";
  values.scriptFile = dir + "ostrel.spt";
  ostrel::TPrmVal params;
  QuietDialogs dialogs;
  StoppedClock clock;
  ostrel::MessageHelper messages(dialogs, clock, ostrel::DefaultLogAppender());
  ostrel::ScriptContext context{state, values, params, dialogs, messages, clock};
  ostrel::AliasEngine aliases(context);
  ostrel::ScriptBuilder builder(context, aliases, dir + "default.spt");
  const std::vector<std::string> selected{job};

  for (auto _ : bench) {
    state.runStatus = ostrel::rsGoOn;
    aliases.ClearPasswordSeen();
    aliases.LoadRunAliases();
    aliases.PrepareRunPassword("My site");
    builder.OpenScript(false);
    builder.WriteScriptConstants("Open", true);
    builder.WriteDetailLines(selected, true);
    builder.WriteScriptConstants("Close", true);
    builder.CloseScript(false);
    // A run wipes its script after the FTP program, which is no part of
    // building it; left in place, the next round's create would wipe it.
    bench.PauseTiming();
    ::unlink(values.scriptFile.c_str());
    bench.ResumeTiming();
  }
  if (state.runStatus != ostrel::rsGoOn) bench.SkipWithError("the run stopped");
  bench.SetItemsProcessed(bench.iterations() * lines);

  ::unlink(values.scriptFile.c_str());
  ::rmdir(dir.c_str());
}
BENCHMARK(BM_BuildScript)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
