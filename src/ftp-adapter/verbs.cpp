/*
 * Holds the one command table and answers questions about it: which verb a script word names, its
 * shortest accepted abbreviation, the kind of each argument, and the two help texts. FindVerb
 * walks the table in order and accepts either an exact name or a start that only one name has.
 * ShortestName calls FindVerb with growing starts of a name. VerbTable and FailureTable walk the
 * same table, so the help follows any change to its rows. ShellVerb depends on "!" staying the
 * first row.
 */
#include "ftp-adapter/verbs.h"

#include <algorithm>
#include <cstring>

#include "ftp-adapter/script_text.h"

namespace ostrel_ftp {
namespace {

using F = LftpForm;
using R = Reading;

// The Windows client's commands, and the ones tnftp and inetutils-ftp both
// have that scripts written on Linux use. "open" and "user" are read by the
// script parser itself (the login lines after them) but are verbs all the
// same, so that "o" and "use" find them.
const std::vector<Verb> kVerbs = {
    {"!", 0, -1, "T", "!", F::Plain, "!", R::Shell, 0, "COMMAND", "!COMMAND"},
    {"?", 0, 1, "T", "help", F::Dropped, "", R::Local, 0, "[COMMAND]", "-"},
    {"append", 1, 2, "LR", "append", F::None, "", R::Transfer, 0, "LOCAL [REMOTE]", ""},
    {"ascii", 0, 0, "T", "ascii", F::Mode, "", R::Command, 0, "", "-a on later transfers"},
    {"bell", 0, 0, "T", "bell", F::Dropped, "", R::Local, 0, "", "-"},
    {"binary", 0, 0, "T", "binary", F::Mode, "", R::Command, 0, "", "no -a on later transfers"},
    {"bye", 0, 0, "T", "bye", F::Plain, "bye", R::Command, 0, "", "bye"},
    {"cd", 1, 1, "R", "cd", F::NoDashes, "cd", R::Command, kChangesFolder, "REMOTE", "cd R"},
    {"cdup", 0, 0, "T", "cdup", F::NoDashes, "cd ..", R::Command, kChangesFolder, "", "cd .."},
    {"chmod", 2, 2, "TR", "chmod", F::Plain, "chmod", R::Command, 0, "MODE REMOTE",
     "chmod -- MODE R"},
    {"close", 0, 0, "T", "close", F::NoDashes, "close", R::Command, 0, "", "close"},
    {"debug", 0, 1, "T", "debug", F::Dropped, "", R::Local, 0, "[LEVEL]", "-"},
    {"delete", 1, 1, "R", "delete", F::Plain, "rm", R::Command, 0, "REMOTE", "rm -- R"},
    {"dir", 0, 2, "RL", "dir", F::Long, "ls", R::Transfer, kListing, "[REMOTE [LOCAL]]",
     "ls R > L"},
    {"disconnect", 0, 0, "T", "close", F::NoDashes, "close", R::Command, 0, "", "close"},
    {"get", 1, 2, "RL", "get", F::Get, "get", R::Transfer, 0, "REMOTE [LOCAL]",
     "get -- R -o L"},
    {"glob", 0, 0, "T", "glob", F::None, "", R::Local, 0, "", ""},
    {"hash", 0, 0, "T", "hash", F::Dropped, "", R::Local, 0, "", "-"},
    {"help", 0, 1, "T", "help", F::Dropped, "", R::Local, 0, "[COMMAND]", "-"},
    {"image", 0, 0, "T", "binary", F::Mode, "", R::Command, 0, "", "as binary"},
    {"lcd", 0, 1, "L", "lcd", F::Lcd, "lcd", R::Local, kChangesFolder, "[LOCAL]",
     "lcd L (alone: lpwd)"},
    {"literal", 1, -1, "T", "quote", F::Raw, "quote", R::Command, 0, "TEXT...", "quote TEXT"},
    {"lpwd", 0, 0, "T", "lpwd", F::NoDashes, "lpwd", R::Local, 0, "", "lpwd"},
    {"ls", 0, 2, "RL", "ls", F::Names, "cls -1", R::Transfer, kListing, "[REMOTE [LOCAL]]",
     "cls -1 -- R > L"},
    {"mdelete", 1, -1, "R", "mdelete", F::Plain, "mrm", R::Transfer, kRemoteGlob, "REMOTE...",
     "mrm -- R..."},
    {"mdir", 2, -1, "R", "mdir", F::None, "", R::Transfer, kListing, "REMOTE... LOCAL", ""},
    {"mget", 1, -1, "R", "mget", F::Multi, "mget", R::Transfer, kRemoteGlob, "REMOTE...",
     "mget -- R..."},
    {"mkdir", 1, 1, "R", "mkdir", F::Plain, "mkdir", R::Command, 0, "REMOTE", "mkdir -- R"},
    {"mls", 2, -1, "R", "mls", F::None, "", R::Transfer, kListing, "REMOTE... LOCAL", ""},
    {"modtime", 1, 1, "R", "modtime", F::None, "", R::Command, 0, "REMOTE", ""},
    {"mput", 1, -1, "L", "mput", F::Multi, "mput", R::Transfer, 0, "LOCAL...", "mput -- L..."},
    {"nlist", 0, 2, "RL", "nlist", F::Names, "cls -1", R::Transfer, kListing,
     "[REMOTE [LOCAL]]", "cls -1 -- R > L"},
    // After "open" and the login the clients try commands on their own
    // (SYST, FEAT, OPTS UTF8).
    {"open", 0, 2, "T", "open", F::None, "", R::Transfer, 0, "[HOST [PORT]]",
     "open SCHEME://HOST:PORT"},
    {"passive", 0, 0, "T", "passive", F::Dropped, "", R::Local, 0, "", "-"},
    // The plain clients run with -i: a prompt before each file would read
    // the script's next line as its answer.
    {"prompt", 0, 0, "T", "", F::Dropped, "", R::Local, 0, "", "-"},
    {"put", 1, 2, "LR", "put", F::Put, "put", R::Transfer, 0, "LOCAL [REMOTE]",
     "put -- L -o R"},
    {"pwd", 0, 0, "T", "pwd", F::NoDashes, "pwd", R::Command, 0, "", "pwd (password hidden)"},
    {"quit", 0, 0, "T", "bye", F::Plain, "bye", R::Command, 0, "", "bye"},
    {"quote", 1, -1, "T", "quote", F::Raw, "quote", R::Command, 0, "TEXT...", "quote TEXT"},
    {"recv", 1, 2, "RL", "get", F::Get, "get", R::Transfer, 0, "REMOTE [LOCAL]",
     "get -- R -o L"},
    {"remotehelp", 0, 1, "T", "rhelp", F::Raw, "quote HELP", R::Command, 0, "[COMMAND]",
     "quote HELP"},
    {"rename", 2, 2, "RR", "rename", F::NoDashes, "mv", R::Command, 0, "FROM TO", "mv FROM TO"},
    {"rhelp", 0, 1, "T", "rhelp", F::Raw, "quote HELP", R::Command, 0, "[COMMAND]",
     "quote HELP"},
    {"rmdir", 1, 1, "R", "rmdir", F::Plain, "rmdir", R::Command, 0, "REMOTE", "rmdir -- R"},
    {"rstatus", 0, 1, "R", "rstatus", F::Raw, "quote STAT", R::Command, 0, "[REMOTE]",
     "quote STAT"},
    {"send", 1, 2, "LR", "put", F::Put, "put", R::Transfer, 0, "LOCAL [REMOTE]",
     "put -- L -o R"},
    {"site", 1, -1, "T", "site", F::Raw, "site", R::Command, 0, "TEXT...", "site TEXT"},
    {"size", 1, 1, "R", "size", F::None, "", R::Command, 0, "REMOTE", ""},
    {"status", 0, 0, "T", "status", F::Dropped, "", R::Local, 0, "", "-"},
    {"system", 0, 0, "T", "system", F::Raw, "quote SYST", R::Command, 0, "", "quote SYST"},
    {"trace", 0, 0, "T", "trace", F::Dropped, "", R::Local, 0, "", "-"},
    {"type", 0, 1, "T", "type", F::Mode, "", R::Command, 0, "[TYPE]",
     "as ascii or binary"},
    {"user", 1, 2, "T", "user", F::None, "", R::Transfer, 0, "NAME [PASSWORD]",
     "user NAME PASSWORD; cd ."},
    // The adapter hides the server's good replies itself (as -v does): the
    // client must go on showing them.
    {"verbose", 0, 0, "T", "", F::Verbose, "", R::Local, 0, "", "set cmd:verbose"},
};

// "!" and "?" are words of their own only at the start of a line; no other
// verb starts with them.
bool Starts(const char* name, const std::string& word) {
  // Only word.size() characters are compared, and name's terminating NUL ends a match. Name "ls"
  // against word "lsx" fails at '\0' versus 'x'. An empty word would match every name, so FindVerb
  // turns it away before calling this.
  return std::strncmp(name, word.c_str(), word.size()) == 0;
}

}  // namespace

const std::vector<Verb>& Verbs() { return kVerbs; }

// The first row is "!", so moving it would change what a local command is read as.
const Verb& ShellVerb() { return kVerbs.front(); }

const Verb* FindVerb(const std::string& word, std::string& why) {
  // Letter case is ignored for matching, but the messages below quote the word as the script wrote
  // it.
  const std::string lower = Lower(word);
  if (lower.empty()) {
    why = "no command";
    return nullptr;
  }
  const Verb* found = nullptr;
  std::string candidates;
  int matches = 0;
  for (const Verb& v : kVerbs) {
    // An exact name wins even when it is also the start of other names. "cd" returns cd, not an
    // ambiguity with cdup, even when earlier rows already matched as starts.
    if (lower == v.name) return &v;
    if (Starts(v.name, lower)) {
      found = &v;
      ++matches;
      // Candidates keep table order for the message. For example, "a" gives "ambiguous command "a"
      // (append, ascii)".
      candidates += std::string(candidates.empty() ? "" : ", ") + v.name;
    }
  }
  // One start match is enough; a word such as "asc" resolves to ascii.
  if (matches == 1) return found;
  // No match, as with "x", is unknown; two or more is ambiguous. Either way nullptr goes back with
  // why set.
  why = matches == 0 ? "unknown command \"" + word + "\""
                     : "ambiguous command \"" + word + "\" (" + candidates + ")";
  return nullptr;
}

// Tries starts of length 1 up to one short of the full name and returns the first that FindVerb
// resolves to this very verb. For "ascii", "a" is ambiguous and "as" is taken. For "cd", "c" is
// ambiguous and the loop ends before length 2, so the full name comes back. Any name of one
// letter, such as "!", comes back whole.
std::string ShortestName(const Verb& verb) {
  const std::string name = verb.name;
  // FindVerb needs somewhere to write its reason; the reason is not used here.
  std::string ignored;
  for (size_t n = 1; n < name.size(); ++n)
    if (FindVerb(name.substr(0, n), ignored) == &verb) return name.substr(0, n);
  return name;
}

// The last letter stands for every later argument. With "RL", n = 0 gives 'R', and n = 1 or n = 5
// gives 'L'. args must not be empty, or count - 1 would wrap around.
char ArgumentKind(const Verb& verb, size_t n) {
  const size_t count = std::strlen(verb.args);
  return verb.args[n < count ? n : count - 1];
}

std::string VerbTable() {
  std::string out =
      "  COMMAND (shortest) ARGUMENTS        PLAIN CLIENTS  LFTP\n";
  for (const Verb& v : kVerbs) {
    const std::string shortest = ShortestName(v);
    std::string name = v.name;
    // Shows the abbreviation with the optional rest in brackets, as "as[cii]". A name with no
    // shorter start is shown plain.
    if (shortest.size() < name.size()) name = shortest + "[" + name.substr(shortest.size()) + "]";
    std::string line = "  " + name;
    // Pads the name column to 21, usage to 38 and plain to 53, always leaving at least one blank.
    // A 25-character name still gets one blank before its usage instead of running into it.
    line.resize(std::max<size_t>(line.size() + 1, 21), ' ');
    line += v.usage;
    line.resize(std::max<size_t>(line.size() + 1, 38), ' ');
    // An empty plain command sends nothing to the plain clients and is shown as "-". An empty
    // withLftp is shown as "(refused)".
    std::string plain = *v.plain ? v.plain : "-";
    // lcd's plain field names only lcd, while the help describes both of its forms.
    if (std::strcmp(v.name, "lcd") == 0) plain = "lcd/lpwd";
    line += plain;
    line.resize(std::max<size_t>(line.size() + 1, 53), ' ');
    line += *v.withLftp ? v.withLftp : "(refused)";
    out += line + "\n";
  }
  out +=
      "  Arguments: blanks separate them, double quotes group (\"my file.txt\"), a\n"
      "  backslash takes the next character as it is. A file name that begins with\n"
      "  \"-\" is never an option: lftp gets \"--\" or \"./\" before it; a local file\n"
      "  \"-\" is a file of that name (for a listing: the screen). A command the\n"
      "  table does not know, too few or too many arguments, an empty one (\"\"),\n"
      "  or a command lftp cannot run (refused) stop the run before anything is\n"
      "  sent (exit 2). The plain clients run with -i (no prompts). \"!pause\"\n"
      "  waits for Enter at a terminal and is dropped without one; \"!\" alone is\n"
      "  refused; a local command runs with /bin/sh, its input cut off from the\n"
      "  script (\"!exec </dev/null; COMMAND\").\n";
  return out;
}

std::string FailureTable() {
  // Joins, in table order, the names of the verbs that pick accepts. "open" and "user" are left
  // out because the two fixed items below describe their failures. Aliases are listed each on
  // their own, as quit beside bye.
  auto names = [](auto pick) {
    std::string text;
    for (const Verb& v : kVerbs) {
      if (!pick(v) || std::strcmp(v.name, "open") == 0 || std::strcmp(v.name, "user") == 0)
        continue;
      text += std::string(text.empty() ? "" : ", ") + v.name;
    }
    return text;
  };
  // Lines of at most 78 characters: "  " before the first, "    " before the
  // others (or "  " for a paragraph that is no item).
  auto wrap = [](const std::string& text) {
    // Items that begin with "- " continue under their text with four blanks; plain paragraphs
    // continue with two.
    const std::string more = text.starts_with("- ") ? "    " : "  ";
    std::string out, line = "  ";
    bool empty = true;  // no word on line yet
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find(' ', start);
      if (end == std::string::npos) end = text.size();
      const std::string word = text.substr(start, end - start);
      // Greedy wrapping: a word moves to a new line only when the line already holds one. A
      // 75-character line and a 3-character word make 79, so the word starts the next line. A
      // single word longer than the limit stays over 78 on its own line.
      if (!empty && line.size() + 1 + word.size() > 78) {
        out += line + "\n";
        line = more;
        empty = true;
      }
      line += (empty ? "" : " ") + word;
      empty = false;
      // At the last word, end is text.size(), so start passes the end and the loop stops. Two
      // blanks in a row give an empty word, which adds one extra blank.
      start = end + 1;
    }
    return out + line + "\n";
  };
  std::string out;
  out += "  - an \"open\" after which the client does not say \"Connected to\" (a refused\n"
         "    connection, an unknown host);\n"
         "  - a login that does not end in reply 230 or 232 (\"530 Login incorrect\",\n"
         "    \"Login failed.\");\n";
  // The Command-reading verbs, such as cd, delete, mkdir and quote, are the ones where any 4xx or
  // 5xx reply counts.
  out += wrap("- a server reply from 400 to 599 to a command the script sent: " +
              names([](const Verb& v) { return v.reading == Reading::Command; }) + ";");
  out += wrap("- a server reply from 400 to 599 during a transfer, except 500, 501, 502 "
              "and 504, the answers to commands the client tries on its own (EPSV, "
              "FEAT ...), and those to SIZE and MDTM: " +
              names([](const Verb& v) { return v.reading == Reading::Transfer; }) + ";");
  // Picks the kRemoteGlob verbs (mdelete and mget), whose name listing can be refused without a
  // reply code.
  out += wrap("- a refused listing of the names for " +
              names([](const Verb& v) { return (v.flags & kRemoteGlob) != 0; }) +
              " (the client prints the reply's words only);");
  out += "  - anything the client prints on standard error: a local file that cannot\n"
         "    be read or written (\"local: FILE: ...\", \"Can't open `FILE'\"), a full\n"
         "    disk, a folder that cannot be entered; and \"FILE: not a plain file.\",\n"
         "    \"Not connected.\", \"?Invalid command\";\n";
  // Raw lftp forms print the server's reply as it comes, so their 4xx and 5xx replies are listed
  // for lftp as well.
  out += wrap("- with lftp, every failure lftp reports (it stops there), and a reply "
              "from 400 to 599 to " +
              names([](const Verb& v) { return v.lftpForm == LftpForm::Raw; }) + ".");
  // The kChangesFolder verbs here are cd, cdup and lcd, matching the rule that a failed folder
  // change stops the run.
  out += wrap("A listing (" + names([](const Verb& v) { return (v.flags & kListing) != 0; }) +
              ") is no reply: it goes to a file and is shown after the command's outcome. "
              "What a local command (!) prints never counts. After a failed " +
              names([](const Verb& v) { return (v.flags & kChangesFolder) != 0; }) +
              " nothing more is sent: what follows would act in the wrong folder.");
  return out;
}

}  // namespace ostrel_ftp
