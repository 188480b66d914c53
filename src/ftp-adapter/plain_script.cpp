#include "ftp-adapter/plain_script.h"

#include <cstring>

namespace ostrel_ftp {
namespace {

bool Is(const Verb* verb, const char* name) { return verb && std::strcmp(verb->name, name) == 0; }

// A local file "-" is standard input or output to the clients; the Windows
// client and lftp's translation take it as a file of that name.
std::string LocalName(const std::string& name) { return name == "-" ? "./-" : name; }

// The transfer mode after c, given the one before it.
bool AsciiAfter(const Command& c, bool ascii) {
  if (Is(c.verb, "ascii")) return true;
  if (Is(c.verb, "binary") || Is(c.verb, "image")) return false;
  if (Is(c.verb, "type") && !c.args.empty()) {
    const std::string type = c.args[0];
    if (type == "ascii" || type == "a" || type == "A") return true;
    if (type == "binary" || type == "image" || type == "i" || type == "I") return false;
  }
  return ascii;
}

// The files of a put or get, as the clients name them when the script
// leaves out the second name: the same name on both sides.
void NoteTransfer(const Command& c, Step& step) {
  const LftpForm form = c.verb->lftpForm;
  step.transfer = form == LftpForm::Put || form == LftpForm::Get || form == LftpForm::Multi;
  if (form == LftpForm::Put) {
    step.moved.push_back({LocalName(c.args[0]), c.args.size() == 2 ? c.args[1] : c.args[0]});
    step.uploads = step.moved;
  }
  if (Is(c.verb, "mput")) {
    for (const std::string& pattern : c.args) step.uploads.push_back({pattern, ""});
    step.uploadPatterns = true;
  }
  if (form == LftpForm::Get)
    step.moved.push_back({LocalName(c.args.size() == 2 ? c.args[1] : c.args[0]), c.args[0]});
}

Step VerbStep(const Command& c, const PlainOptions& o) {
  Step step;
  step.verb = c.verb;
  step.line = c.line;
  const Verb& verb = *c.verb;
  NoteTransfer(c, step);
  if (!*verb.plain) {
    step.toggleVerbose = Is(c.verb, "verbose");
    return step;
  }
  if (Is(c.verb, "lcd") && c.args.empty()) {
    step.text = "lpwd\n";
    return step;
  }
  std::vector<std::string> args = c.args;
  if (verb.flags & kListing) {
    // ls, dir, nlist: [REMOTE [LOCAL]]; mls, mdir: REMOTE... LOCAL. A local
    // "-" (or none) is the screen.
    const bool lastIsLocal = verb.minArgs >= 2;
    const bool toScreen = lastIsLocal ? args.back() == "-" : args.size() < 2 || args[1] == "-";
    if (toScreen && !o.listingFile.empty()) {
      if (lastIsLocal) {
        args.back() = o.listingFile;
      } else {
        if (args.empty() || args[0] == "-") args.assign(1, ".");
        args.resize(2);
        args[1] = o.listingFile;
      }
      step.listing = o.listingFile;
    }
  } else {
    for (size_t i = 0; i < args.size(); ++i)
      if (ArgumentKind(verb, i) == 'L') args[i] = LocalName(args[i]);
  }
  step.text = verb.plain;
  for (const std::string& a : args) step.text += " " + ClientArgument(a);
  step.text += "\n";
  return step;
}

}  // namespace

std::string ClientArgument(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '"' || c == '\'' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

std::string LocalCommand(const std::string& text) { return "!exec </dev/null; " + text; }

std::vector<Step> WritePlain(const ParsedScript& script, const PlainOptions& options) {
  std::vector<Step> steps;
  bool ascii = false;
  for (const Command& c : script.commands) {
    Step step;
    step.verb = c.verb;
    step.line = c.line;
    switch (c.kind) {
      case CommandKind::Open:
        step.role = StepRole::Open;
        step.text = "open " + ClientArgument(c.address.host) +
                    (c.address.port ? " " + std::to_string(c.address.port) : "") + "\n";
        break;
      case CommandKind::Login:
        step.role = StepRole::Login;
        step.text = "user " + ClientArgument(c.user) +
                    (c.password.empty() ? "\n\n" : " " + ClientArgument(c.password) + "\n");
        break;
      case CommandKind::Shell:
        step.text = LocalCommand(c.text) + "\n";
        break;
      case CommandKind::Pause:
        if (options.pauseCommand.empty()) continue;
        step.text = options.pauseCommand + "\n";
        break;
      case CommandKind::Verb:
        step = VerbStep(c, options);
        step.ascii = ascii;
        ascii = AsciiAfter(c, ascii);
        break;
    }
    steps.push_back(step);
  }
  return steps;
}

}  // namespace ostrel_ftp
