// Alias substitution over script lines, stored aliases, start-up values and
// answers that all come from the input. It must end (the resolution limit
// stops values that refer to each other), never fail, leave a line without
// references as it was, and never let the empty-value marker through.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "script/alias_engine.h"
#include "script/run_alias_table.h"
#include "script/script_context.h"
#include "store/ini_file.h"

namespace {

// Short texts drawn mostly from the bytes that make references, so that
// names meet each other and values refer to other aliases.
std::string Piece(FuzzedDataProvider& in) {
  static const char* const kWords[] = {"<",
                                       ">",
                                       "a",
                                       "B",
                                       "<a>",
                                       "<A>",
                                       "<PASSWORD>",
                                       "<password>",
                                       "<ADDR>",
                                       "<UserID>",
                                       "<SCRIPTFILE>",
                                       ":",
                                       "::",
                                       "<:Ask>",
                                       "DATE,",
                                       "<DATE,yyyy>",
                                       " ",
                                       "\xFC\xFD\xFE",
                                       "#Y",
                                       "'"};
  std::string text;
  const int parts = in.ConsumeIntegralInRange(0, 6);
  for (int i = 0; i < parts; ++i) {
    if (in.ConsumeBool())
      text += kWords[in.ConsumeIntegralInRange<size_t>(0, std::size(kWords) - 1)];
    else
      text += in.ConsumeRandomLengthString(8);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ostrel;
  FuzzedDataProvider in(data, size);

  Session state;
  // A store that does not exist is an empty one, and nothing here flushes it.
  state.store = std::make_unique<TIniFile>("/nonexistent/ostrel-fuzz/store.ini");
  static const char kModes[] = {' ', 'R', 'B', 'E'};
  state.runMode = kModes[in.ConsumeIntegralInRange(0, 3)];
  TIniVal values;
  values.currentFtp = "Site";
  values.currentUser = Piece(in);
  values.runAddress = Piece(in);
  values.scriptFile = Piece(in);
  TPrmVal params;
  params.userId = Piece(in);
  fuzz::AnsweringDialogs dialogs;
  dialogs.answer = Piece(in);
  dialogs.cancel = in.ConsumeBool();
  fuzz::StillClock clock;
  clock.now = fuzz::LocalTime(in);
  fuzz::NoLog log;
  MessageHelper messages(dialogs, clock, log);
  ScriptContext context{state, values, params, dialogs, messages, clock};

  for (int i = in.ConsumeIntegralInRange(0, 4); i > 0; --i) {
    const std::string name = Piece(in);
    const std::string value = Piece(in);
    try {
      state.store->WriteString("Alias", name, value);
    } catch (const std::exception&) {
      // A line break cannot be stored: the store keeps no such alias.
    }
  }
  for (int i = in.ConsumeIntegralInRange(0, 3); i > 0; --i)
    params.aliasOverrides.push_back("|<" + Piece(in) + ">=" + Piece(in));
  if (in.ConsumeBool())
    state.store->WriteString("Password", "Site", in.ConsumeBool() ? "<PASSWORD>" : "pw<a>");

  AliasEngine aliases(context);
  if (in.ConsumeBool()) aliases.SetStartupPassword(Piece(in));
  aliases.LoadRunAliases();
  aliases.PrepareRunPassword(values.currentFtp);

  while (in.remaining_bytes() > 0) {
    const bool prompt = in.ConsumeBool();
    const std::string line = Piece(in);
    const std::string result = aliases.SubstituteAliases(line, prompt);
    if (result.find(kEmptyValueMarker) != std::string::npos) {
      std::fprintf(stderr, "the empty-value marker got through: [%s]\n", line.c_str());
      std::abort();
    }
    if (line.find('<') == std::string::npos && line.find(kEmptyValueMarker) == std::string::npos &&
        result != line) {
      std::fprintf(stderr, "a line without references changed: [%s] -> [%s]\n", line.c_str(),
                   result.c_str());
      std::abort();
    }
    if (state.runStatus != rsGoOn && in.ConsumeBool()) {
      // The next run starts afresh, as a run request does.
      state.runStatus = rsGoOn;
      aliases.ClearPasswordSeen();
      aliases.LoadRunAliases();
      aliases.PrepareRunPassword(values.currentFtp);
    }
  }
  return 0;
}
