// The verb table: every verb, and every start of its name that the adapter
// accepts, through the one reading of a script and both writers.
#include "ftp-adapter/verbs.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/plain_script.h"
#include "ftp-adapter/script_parse.h"

namespace ostrel_ftp {
namespace {

const char kLogin[] = "open h\nann\npw\n";

// What the two writers make of "VERB ARGS" after the login, for a verb in
// any spelling: the plain clients' line ("" for nothing sent), lftp's lines
// ("" for nothing; "REFUSED" when lftp cannot run it).
struct Expected {
  // What follows the verb on its line; empty means the verb is written alone, with no trailing
  // blank.
  std::string args;
  // May hold the word LISTING, which the test replaces with plainOptions.listingFile; its presence
  // also says the step must carry a listing file.
  std::string plain;
  std::string lftp;
};

// Keyed by full verb name. Every verb from Verbs() other than "!", "open" and "user" needs an
// entry, or the test stops at its ASSERT. Each Expected is tried with every spelling: for example,
// "dir" with no arguments must write "dir . /tmp/o/listing\n" for the plain clients and "ls" for
// lftp.
const std::map<std::string, std::vector<Expected>> kExpected = {
    {"?", {{"", "help", ""}, {"get", "help get", ""}}},
    {"append", {{"a.txt", "append a.txt", "REFUSED"}, {"a.txt b.txt", "append a.txt b.txt", "REFUSED"}}},
    {"ascii", {{"", "ascii", ""}}},
    {"bell", {{"", "bell", ""}}},
    {"binary", {{"", "binary", ""}}},
    {"bye", {{"", "bye", "bye"}}},
    {"cd", {{"pub", "cd pub", "cd \"pub\""}, {"-x", "cd -x", "cd \"./-x\""}}},
    {"cdup", {{"", "cdup", "cd .."}}},
    {"chmod", {{"644 a.txt", "chmod 644 a.txt", "chmod -- \"644\" \"a.txt\""}}},
    {"close", {{"", "close", "close"}}},
    {"debug", {{"", "debug", ""}}},
    {"delete", {{"a.txt", "delete a.txt", "rm -- \"a.txt\""}}},
    {"dir", {{"", "dir . LISTING", "ls"}, {"pub", "dir pub LISTING", "ls \"pub\""},
             {"pub long.txt", "dir pub long.txt", "ls \"pub\" > \"long.txt\""}}},
    {"disconnect", {{"", "close", "close"}}},
    {"get", {{"a.txt", "get a.txt", "get -- \"a.txt\""},
             {"a.txt b.txt", "get a.txt b.txt", "get -- \"a.txt\" -o \"b.txt\""}}},
    {"glob", {{"", "glob", "REFUSED"}}},
    {"hash", {{"", "hash", ""}}},
    {"help", {{"", "help", ""}}},
    {"image", {{"", "binary", ""}}},
    {"lcd", {{"", "lpwd", "lpwd"}, {"/tmp/in", "lcd /tmp/in", "lcd \"/tmp/in\""}}},
    {"literal", {{"SITE CHMOD 644 a", "quote SITE CHMOD 644 a",
                  "quote \"SITE\" \"CHMOD\" \"644\" \"a\""}}},
    {"lpwd", {{"", "lpwd", "lpwd"}}},
    {"ls", {{"", "ls . LISTING", "cls -1"}, {"pub", "ls pub LISTING", "cls -1 -- \"pub\""},
            {"- names.txt", "ls - names.txt", "cls -1 > \"names.txt\""}}},
    {"mdelete", {{"*.bak", "mdelete *.bak", "mrm -- \"*.bak\""}}},
    {"mdir", {{"a b", "mdir a b", "REFUSED"}, {"a -", "mdir a LISTING", "REFUSED"}}},
    {"mget", {{"*.csv *.txt", "mget *.csv *.txt", "mget -- \"*.csv\" \"*.txt\""}}},
    {"mkdir", {{"new", "mkdir new", "mkdir -- \"new\""}}},
    {"mls", {{"a b", "mls a b", "REFUSED"}}},
    {"modtime", {{"a", "modtime a", "REFUSED"}}},
    {"mput", {{"out/*", "mput out/*", "mput -- \"out/*\""}}},
    {"nlist", {{"", "nlist . LISTING", "cls -1"}}},
    {"passive", {{"", "passive", ""}}},
    {"prompt", {{"", "", ""}}},
    {"put", {{"a.txt", "put a.txt", "put -- \"a.txt\""},
             {"a.txt up/a.txt", "put a.txt up/a.txt", "put -- \"a.txt\" -o \"up/a.txt\""}}},
    {"pwd", {{"", "pwd", "pwd"}}},
    {"quit", {{"", "bye", "bye"}}},
    {"quote", {{"NOOP", "quote NOOP", "quote \"NOOP\""}}},
    {"recv", {{"a.txt", "get a.txt", "get -- \"a.txt\""}}},
    {"remotehelp", {{"", "rhelp", "quote HELP"}, {"STOR", "rhelp STOR", "quote HELP \"STOR\""}}},
    {"rename", {{"a b", "rename a b", "mv \"a\" \"b\""}, {"-a -b", "rename -a -b", "mv \"./-a\" \"./-b\""}}},
    {"rhelp", {{"", "rhelp", "quote HELP"}}},
    {"rmdir", {{"old", "rmdir old", "rmdir -- \"old\""}}},
    {"rstatus", {{"", "rstatus", "quote STAT"}}},
    {"send", {{"a.txt", "put a.txt", "put -- \"a.txt\""}}},
    {"site", {{"CHMOD 644 a", "site CHMOD 644 a", "site \"CHMOD\" \"644\" \"a\""}}},
    {"size", {{"a", "size a", "REFUSED"}}},
    {"status", {{"", "status", ""}}},
    {"system", {{"", "system", "quote SYST"}}},
    {"trace", {{"", "trace", ""}}},
    {"type", {{"", "type", ""}, {"ascii", "type ascii", ""}}},
    {"verbose", {{"", "", "set cmd:verbose no"}}},
};

// Every start of name that FindVerb takes for it, from the shortest.
std::vector<std::string> Spellings(const Verb& v) {
  // Spellings run from ShortestName up to the full name, plus one all-capitals form. For a verb
  // "mkdir" whose shortest accepted start were "mk", this gives mk, mkd, mkdi, mkdir and MKDIR.
  std::vector<std::string> out;
  const std::string name = v.name;
  for (size_t n = ShortestName(v).size(); n <= name.size(); ++n) out.push_back(name.substr(0, n));
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Names with no letters, such as "?", equal their capitals and get no second entry.
  if (upper != name) out.push_back(upper);  // the Windows client ignores letter case
  return out;
}

std::string Replace(std::string text, const std::string& what, const std::string& by) {
  // Each round searches again from the start of the text, and the loop ends once no occurrence is
  // left.
  for (size_t at; (at = text.find(what)) != std::string::npos;) text.replace(at, what.size(), by);
  return text;
}

TEST(VerbsTest, EveryVerbAndAbbreviationThroughBothWriters) {
  PlainOptions plainOptions;
  plainOptions.listingFile = "/tmp/o/listing";
  for (const Verb& v : Verbs()) {
    const std::string name = v.name;
    // These three are left out because the parser reads them itself.
    if (name == "!" || name == "open" || name == "user") continue;  // read by the parser itself
    auto expected = kExpected.find(name);
    ASSERT_NE(expected, kExpected.end()) << name << " has no expectations in this test";
    for (const std::string& spelling : Spellings(v)) {
      for (const Expected& e : expected->second) {
        const std::string line = spelling + (e.args.empty() ? "" : " " + e.args);
        ParsedScript parsed = ParseScript(std::string(kLogin) + line + "\n", {});
        ASSERT_EQ(parsed.error, "") << line;
        ASSERT_EQ(parsed.commands.size(), 3u) << line;
        // The comparison is by address, so every spelling, capitals included, must resolve to the
        // very same table entry.
        EXPECT_EQ(parsed.commands[2].verb, &v) << line;

        std::vector<Step> plain = WritePlain(parsed, plainOptions);
        ASSERT_EQ(plain.size(), 3u) << line;
        // An empty plain expectation still leaves the third step in place, with empty text, as for
        // "prompt".
        const std::string plainWanted =
            e.plain.empty() ? "" : Replace(e.plain, "LISTING", plainOptions.listingFile) + "\n";
        EXPECT_EQ(plain[2].text, plainWanted) << line;
        EXPECT_EQ(plain[2].verb, &v) << line;
        EXPECT_EQ(plain[2].line, 4u) << line;
        // A step has a listing exactly when its expected text names LISTING. For "dir pub
        // long.txt" the output file is the user's own, so no listing is set.
        EXPECT_EQ(!plain[2].listing.empty(), e.plain.find("LISTING") != std::string::npos) << line;

        LftpScript lftp = WriteLftp(parsed, {});
        if (e.lftp == "REFUSED") {
          // The message names the full verb even when an abbreviation or the capital spelling was
          // written.
          EXPECT_TRUE(lftp.error.starts_with("line 4: " + name + ": this command cannot be run"))
              << line << ": " << lftp.error;
          continue;
        }
        ASSERT_EQ(lftp.error, "") << line;
        // The settings, the open, the login, and the command when it makes one.
        const size_t count = e.lftp.empty() ? 3 : 4;
        ASSERT_EQ(lftp.steps.size(), count) << line;
        if (!e.lftp.empty()) {
          EXPECT_EQ(lftp.steps[3].text, e.lftp + "\n") << line;
        }
      }
    }
  }
}

TEST(VerbsTest, UnknownAndAmbiguousWordsAreRefusedNamingTheLine) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"gett report.bin", "line 4: unknown command \"gett\""},
      {"re report.bin", "line 4: ambiguous command \"re\" (recv, remotehelp, rename)"},
      {"m x", "line 4: ambiguous command \"m\""},
      {"$macro", "line 4: unknown command \"$macro\""},
      {"get", "line 4: get: too few arguments (get REMOTE [LOCAL])"},
      {"get a b c", "line 4: get: too many arguments"},
      {"get \"\"", "line 4: get: an empty argument"},
      {"quote \"\"", "line 4: quote: an empty argument"},
      {"!", "line 4: \"!\" alone starts an interactive shell"},
      {"  !  ", "line 4: \"!\" alone"},
  };
  for (const Case& c : cases) {
    // A valid "get x" follows the bad line. The empty commands list then shows that one error
    // discards the whole script, not just the bad line.
    ParsedScript parsed = ParseScript(std::string(kLogin) + c.line + "\nget x\n", {});
    // Only the start of each message is checked. The candidate list after "m" and any text after
    // "\"!\" alone" are left free.
    EXPECT_TRUE(parsed.error.starts_with(c.error)) << c.line << "\ngot: " << parsed.error;
    EXPECT_TRUE(parsed.commands.empty()) << c.line;
  }
}

TEST(VerbsTest, ShortestNamesAreUnambiguousAndOneLetterLessIsNot) {
  for (const Verb& v : Verbs()) {
    const std::string shortest = ShortestName(v);
    std::string why;
    EXPECT_EQ(FindVerb(shortest, why), &v) << v.name;
    if (shortest.size() > 1) {
      // One letter shorter may find another verb or none; it only must not find this one.
      EXPECT_NE(FindVerb(shortest.substr(0, shortest.size() - 1), why), &v) << v.name;
    }
  }
}

TEST(VerbsTest, HelpListsEveryVerbAndTheFailuresComeFromTheReadings) {
  const std::string table = VerbTable();
  for (const Verb& v : Verbs()) {
    const std::string shortest = ShortestName(v);
    const std::string name = v.name;
    // A verb whose shortest start were "mk" for "mkdir" would be shown as "mk[dir]". A verb with
    // no shorter start is shown by its name alone.
    const std::string shown =
        shortest.size() < name.size() ? shortest + "[" + name.substr(shortest.size()) + "]" : name;
    // The entry must begin a line after two blanks and be followed by a blank, so a name found
    // inside another name or its description does not count.
    EXPECT_NE(table.find("\n  " + shown + " "), std::string::npos) << shown;
  }
  // These words are only required to appear somewhere in the failure table; their order and
  // wording around them are not checked.
  const std::string failures = FailureTable();
  for (const char* words : {"400 to 599", "Not connected.", "Login failed.", "Connected to",
                            "standard error", "mget", "quote"})
    EXPECT_NE(failures.find(words), std::string::npos) << words;
}

}  // namespace
}  // namespace ostrel_ftp
