// The passes of alias substitution and the value of a user alias.
#include "script/alias_engine.h"

#include "script/alias_messages.h"
#include "script/date_pattern.h"
#include "script/text_find.h"
#include "store/ini_file.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

// A line may hold this many resolutions; one more means the values keep
// producing references, which is reported as a circular reference.
constexpr int kMaxResolutions = 15;

constexpr std::string_view kPasswordRef = "<PASSWORD>";

// Whether text may hold a built-in reference: one look at each "<" instead of
// a scan of the whole line for each of them, on every pass over every line.
bool HoldsBuiltInReference(std::string_view text) {
  for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1)) {
    // The letter after "<" tells which of them it can be.
    std::string_view reference;
    switch (at + 1 < text.size() ? FoldAscii(text[at + 1]) : '\0') {
      case 'P':
        reference = kPasswordRef;
        break;
      case 'A':
        reference = "<ADDR>";
        break;
      case 'U':
        reference = "<USERID>";
        break;
      case 'S':
        reference = "<SCRIPTFILE>";
        break;
      default:
        continue;
    }
    if (SameText(text.substr(at, reference.size()), reference)) return true;
  }
  return false;
}

// Blanks are bytes up to ' ', as Trim takes them.
std::string_view TrimmedView(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

// Replaces up to 9999 occurrences of find, as ReplaceCount does, building the
// result in spare and swapping it in, so that the buffers are reused from
// pass to pass and line to line instead of made anew for each replacement.
void ReplaceInPlace(std::string& text, std::string_view find, std::string_view repl,
                    std::string& spare) {
  std::size_t at = text.find(find);
  if (at == std::string::npos || find == repl) return;
  spare.clear();
  std::size_t copied = 0;
  for (int replaced = 0; at != std::string::npos && replaced < 9999;
       at = text.find(find, at + find.size()), ++replaced) {
    spare.append(text, copied, at - copied);
    spare.append(repl);
    copied = at + find.size();
  }
  spare.append(text, copied, std::string::npos);
  text.swap(spare);
}

}  // namespace

std::string InReferenceCase(std::string_view reference, std::string_view value) {
  switch (CaseKind(reference)) {
    case 'U':
      return UpperCase(value);
    case 'L':
      return LowerCase(value);
    default:
      return std::string(value);
  }
}

AliasEngine::AliasEngine(const ScriptContext& context) : ctx_(context) {}

std::string AliasEngine::SubstituteAliases(const std::string& line, bool allowPasswordPrompt) {
  return Substitute(line, allowPasswordPrompt, line);
}

std::string AliasEngine::Substitute(const std::string& line, bool allowPasswordPrompt,
                                    const std::string& shownLine) {
  std::string result = line;
  unsigned char& status = ctx_.state.runStatus;
  int count = 0;
  if (line.find('<') != std::string::npos && status == rsGoOn) {
    std::string reference;
    std::string written;
    for (;;) {
      if (HoldsBuiltInReference(result)) {
        PasswordStage(result, count, allowPasswordPrompt);
        BuiltInStage(result, count, "<ADDR>", [this] { return ctx_.values.runAddress; });
        BuiltInStage(result, count, "<USERID>", [this] { return UserIdValue(); });
        BuiltInStage(result, count, "<SCRIPTFILE>", [this] { return ctx_.values.scriptFile; });
      }
      // A cancelled password dialog stops the run; asking for more values
      // after that would only bother the user.
      if (status != rsGoOn) break;

      // The first "<" and the ">" after it enclose the name this pass resolves.
      const std::size_t open = result.find('<');
      if (open == std::string::npos) break;
      const std::size_t close = result.find('>', open + 1);
      if (close == std::string::npos) break;
      const std::string_view between(result.data() + open + 1, close - open - 1);
      const std::string_view trimmed = TrimmedView(between);
      // A password reference left for viewing ends the passes: it is the
      // first reference, and everything after it waits for the rewrite.
      if (trimmed.empty() || SameText(trimmed, "PASSWORD")) break;
      ++count;
      const std::string name(trimmed);
      // "< X >" names X too; replacing only "<X>" would leave the reference in
      // place and end, pass after pass, in a false circular reference. Both
      // are taken before the line changes under them.
      reference.assign(1, '<').append(name).push_back('>');
      written.assign(1, '<').append(between).push_back('>');
      const std::string value = UserAliasValue(name, shownLine);
      if (value != reference) ReplaceInPlace(result, reference, value, spare_);
      if (written != reference && value != written) {
        ReplaceInPlace(result, written, value, spare_);
      }
      if (status != rsGoOn || count > kMaxResolutions) break;
    }
    if (count > kMaxResolutions) {
      Report("Circular reference", CircularReferenceText(shownLine));
      status = ctx_.Unattended() ? rsEndProgram : rsKeepWindow;
    }
  }
  if (result.find(kEmptyValueMarker) != std::string::npos) {
    result = ReplaceCount(result, kEmptyValueMarker, "", 1 << 30, 1);
  }
  return result;
}

bool AliasEngine::KeyLogin() const {
  return ctx_.values.runPassword.empty() && startupPassword_.empty() &&
         StartsWithText(Trim(ctx_.values.runAddress), "sftp://");
}

void AliasEngine::PasswordStage(std::string& result, int& count, bool allowPasswordPrompt) {
  enum class Action { Insert, Remove, Keep };
  unsigned char& status = ctx_.state.runStatus;
  std::string& password = ctx_.values.runPassword;
  for (;;) {
    const std::size_t at = FindText(result, kPasswordRef);
    if (at == std::string::npos) return;
    ++count;
    // Only the first password reference of a run receives the password.
    const Action action = passwordSeen_         ? Action::Remove
                          : allowPasswordPrompt ? Action::Insert
                                                : Action::Keep;
    if (action == Action::Insert && !KeyLogin() &&
        (password.empty() || ContainsText(password, kPasswordRef) ||
         ContainsText(startupPassword_, kPasswordRef))) {
      // In a "B" run a cancelled dialog goes on with whatever password there is.
      if (!AskRunPassword() && !ctx_.Unattended()) status = rsKeepWindow;
    }
    if (status != rsGoOn) return;
    passwordSeen_ = true;
    if (action == Action::Insert) {
      result.replace(
          at, kPasswordRef.size(),
          InReferenceCase(std::string_view(result).substr(at, kPasswordRef.size()), password));
    } else if (action == Action::Remove) {
      result.erase(at, kPasswordRef.size());
      result = Trim(result);
    }
    if (action == Action::Keep || count > kMaxResolutions) return;
  }
}

template <typename ValueOf>
void AliasEngine::BuiltInStage(std::string& result, int& count, std::string_view reference,
                               ValueOf valueOf) {
  for (std::size_t at = FindText(result, reference);
       at != std::string::npos && count <= kMaxResolutions; at = FindText(result, reference)) {
    const std::string written = result.substr(at, reference.size());
    result.replace(at, reference.size(), InReferenceCase(written, valueOf()));
    ++count;
  }
}

std::string AliasEngine::UserIdValue() const {
  if (!ctx_.params.userId.empty()) return ctx_.params.userId;
  std::string id = ctx_.Store().ReadString("FtpUserID", ctx_.values.currentFtp, "");
  if (id.empty() || SameText(id, "<USERID>")) return ctx_.values.currentUser;
  return id;
}

std::string AliasEngine::UserAliasValue(const std::string& name, const std::string& shownLine) {
  unsigned char& status = ctx_.state.runStatus;
  std::string value = LookupStartupAlias(name);
  if (value.empty()) {
    value = LookupRunAlias(name);
  } else if (value[0] == ':') {
    // An answer already given in this run, or a stored value, beats a
    // start-up prompt.
    std::string stored = LookupRunAlias(name);
    if (!stored.empty()) value = stored;
  }
  if (value.empty() && name[0] == ':') value = name;

  std::string prompt;
  if (!value.empty() && value[0] == ':') {
    value.erase(0, 1);
    // "::x" is the literal ":x"; ":text" asks with the prompt "text".
    if (value.empty() || value[0] != ':') {
      prompt = value;
      value.clear();
    }
  }

  if (value.empty()) {
    if (StartsWithText(name, "DATE,")) {
      value = FormatDateAlias(Trim(std::string_view(name).substr(5)));
      StoreRunAlias(name, value);
    } else if (ctx_.state.runMode == 'R') {
      Report("Run validation", UnattendedPromptText(shownLine));
      status = rsEndProgram;
    } else {
      const std::string question = prompt.empty() ? "Enter replacement value for " + name : prompt;
      TextAnswer answer = ctx_.dialogs.InputBox("Enter alias value", question, "");
      if (answer.result == mrOk && HoldsLineBreak(answer.text)) {
        // Pasted lines would each become a line of the script (a "!"
        // command among them): refused before anything takes the value.
        Report("Enter alias value", LineBreakAnswerText(name));
        status = ctx_.Unattended() ? rsEndProgram : rsKeepWindow;
      } else if (answer.result == mrOk) {
        StoreRunAlias(name, answer.text);
        value = answer.text;
      } else {
        status = rsKeepWindow;
      }
    }
  } else if (status == rsGoOn && StartsWithText(value, "DATE,")) {
    // A date held as a value is computed at each use, not kept.
    value = FormatDateAlias(Trim(std::string_view(value).substr(5)));
  }
  return value;
}

void AliasEngine::LoadRunAliases() { runAliases_.Load(ctx_.Store()); }

std::string AliasEngine::LookupStartupAlias(std::string_view name) const {
  // Each entry is "|<Name>=value" as typed on the command line. Matching whole
  // entries keeps a value that happens to hold "<Other>=" from answering for
  // Other, and lets a value hold "|<".
  for (const std::string& entry : ctx_.params.aliasOverrides) {
    std::string_view e = entry;
    if (!e.empty() && e[0] == '|') e.remove_prefix(1);
    const std::size_t eq = e.find('=');
    if (eq != name.size() + 2 || e[0] != '<' || e[eq - 1] != '>') continue;
    if (SameText(e.substr(1, name.size()), name)) return std::string(e.substr(eq + 1));
  }
  return {};
}

std::string AliasEngine::LookupRunAlias(std::string_view name) const {
  return runAliases_.Lookup(name);
}

void AliasEngine::StoreRunAlias(std::string_view name, std::string_view value) {
  runAliases_.Store(name, value);
}

std::string AliasEngine::FormatDateAlias(std::string_view pattern) const {
  return ostrel::FormatDateAlias(pattern, ctx_.clock.Now());
}

std::string AliasEngine::ScriptFileOverride() const { return LookupStartupAlias("SCRIPTFILE"); }

void AliasEngine::Report(const std::string& title, const std::string& text) {
  ctx_.messages.Show(text, MsgKind::Error, mbOK, 0, title, ctx_.state.logFile);
}

}  // namespace ostrel
