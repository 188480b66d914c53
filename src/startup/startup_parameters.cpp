/*
 * Splits each start-up argument into a letter, a key and a value, then examines the arguments in
 * two passes: first the run-mode letters R, E and S, then J, P, U, I, X, A and the <alias> forms,
 * so the run mode is settled before a job is chosen. The first message stops the examination; it
 * is prefixed with the offending argument and shown once, and the run status becomes rejected. Job
 * selection resolves a job name, a direction, an FTP ID or a name|FTP ID pair against the job
 * store and moves the window through StartupEffects.
 */
#include "startup/startup_parameters.h"

#include "platform/file_writer.h"
#include "startup/run_environment.h"
#include "startup/search_list.h"
#include "util/strbox.h"

namespace ostrel {

namespace {

constexpr const char* kNoValue = "passed without any value.";
constexpr const char* kJobExamples =
    "\rExample: /J=MyJobName|DownLoadMicrosoft\r      or /J=\"My Job Name|DownLoadMicrosoft\"\r"
    "      or /J=\"My Job Name\"\r      or /J=DownLoadMicrosoft\r      or /J=DownLoad\r"
    "      or /J=Microsoft\r";

// Two double quotes or two single quotes stand for an empty value.
bool IsEmptyQuotes(const std::string& v) { return v == "\"\"" || v == "''"; }

bool IsPrefix(char c) { return c == '/' || c == '-' || c == '%'; }

}  // namespace

SplitParameter SplitStartupParameter(const std::string& argument) {
  SplitParameter p;
  const auto eq = argument.find('=');
  if (eq != std::string::npos) {
    p.key = argument.substr(0, eq);
    p.value = argument.substr(eq + 1);
  } else {
    // Without "=", text glued to E, R or S becomes the value: "/ex" gives key "/EX" and value "X",
    // which /E then refuses; the second character is checked, so a one-character prefix is
    // presumed.
    p.key = UpperCase(argument);
    if (p.key.size() > 1 && (p.key[1] == 'E' || p.key[1] == 'R' || p.key[1] == 'S'))
      p.value = p.key.substr(2);
  }
  // With no "=", typed is the whole argument, in its original case.
  p.typed = argument.substr(0, eq);
  // A GNU-style option's two dashes are one prefix; naming it without one
  // of them would name an option nobody typed.
  if (!p.typed.empty() && IsPrefix(p.typed[0]) && p.typed.compare(0, 2, "--") != 0)
    p.typed.erase(0, 1);
  if (!p.key.empty() && IsPrefix(p.key[0])) {
    // A lone "/" leaves letter 0 and an empty key, which Examine skips.
    p.letter = p.key.size() > 1 ? UpperCase(p.key.substr(1, 1))[0] : 0;
    p.key.erase(0, 1);
  } else if (!p.key.empty()) {
    // Without a prefix the first character is still the letter, so "j=x" acts as /J=x.
    p.letter = UpperCase(p.key.substr(0, 1))[0];
  }
  // Alias forms whose key starts with <PASSWORD> or <USERID>, in any case, are handled as /P and
  // /U, so "/<password>=x" sets the password "x".
  if (p.letter == '<') {
    const std::string up = UpperCase(p.key);
    if (up.compare(0, 10, "<PASSWORD>") == 0) p.letter = 'P';
    if (up.compare(0, 8, "<USERID>") == 0) p.letter = 'U';
  }
  return p;
}

StartupParameters::StartupParameters(Inputs inputs) : in_(std::move(inputs)) {}

bool StartupParameters::Examine(const std::vector<std::string>& args) {
  // Values from an earlier examination are reset, so calling Examine again starts over, apart from
  // the session's /S flag.
  TPrmVal& prm = in_.prm;
  prm.jobSelection.clear();
  prm.password.clear();
  prm.storeFile.clear();
  prm.ftpProgram.clear();
  prm.aliasOverrides.clear();
  prm.address.clear();
  prm.runMode = ' ';
  prm.startedWithS = in_.state.startedWithS;
  in_.state.runMode = ' ';
  // The /J count restarts, so the one-job limit applies per examination.
  jobParameters_ = 0;

  // A store problem found earlier is the whole report: nothing else is
  // examined, and it is reported as the first argument's, the one that would
  // have been examined next.
  message_ = in_.state.pendingStartupMessage;
  // With no arguments the pending store message is reported as it stands, without a parameter
  // name.
  if (!message_.empty() && !args.empty())
    message_ = "Start up parameter " + args.front() + "\r" + message_;
  // A line break in a value would become a line of its own in the script
  // (a "!" command of the user's choosing) or in the store; such an argument
  // is refused before any argument has an effect.
  for (std::size_t i = 0; i < args.size() && message_.empty(); ++i)
    if (args[i].find_first_of("\r\n") != std::string::npos)
      message_ = InvalidParameter(SplitStartupParameter(args[i]));
  // Pass 1 sees only R, E and S and pass 2 only the rest, so "/J=x /R" already has run mode 'R'
  // when the job is looked up.
  for (int pass = 1; pass <= 2 && message_.empty(); ++pass) {
    for (std::size_t i = 0; i < args.size() && message_.empty(); ++i) {
      const SplitParameter p = SplitStartupParameter(args[i]);
      const bool firstClass = p.letter == 'R' || p.letter == 'E' || p.letter == 'S';
      if (p.key.empty() && p.letter == 0) continue;
      if ((pass == 1) != firstClass) continue;
      message_ = pass == 1 ? FirstPass(p, args, i) : SecondPass(p);
      // Letters that SecondPass does not handle get InvalidParameter's text unprefixed, since it
      // already names the key as typed.
      const bool invalidLetter =
          pass == 2 && std::string_view("JPUIXA<").find(p.letter) == std::string_view::npos;
      if (!message_.empty() && !invalidLetter)
        message_ = "Start up parameter " + args[i] + "\r" + message_;
    }
  }
  // The run mode reaches prm even when an argument was rejected.
  prm.runMode = in_.state.runMode;

  if (message_.empty()) {
    // An <ADDR> value becomes the run address, and the saved address is applied only when nothing
    // was rejected.
    if (!prm.address.empty()) {
      in_.values.runAddress = prm.address;
      in_.jobs.SavedAddress(AddressOp::Apply);
    }
    return true;
  }
  in_.messages.Show(message_, MsgKind::Error, mbOK, 0, "Invalid run parm", in_.state.logFile);
  in_.state.runStatus = rsParametersRejected;
  return false;
}

std::string StartupParameters::FirstPass(const SplitParameter& p,
                                         const std::vector<std::string>& args, std::size_t index) {
  Session& state = in_.state;
  switch (p.letter) {
    case 'R':
      // /R after /E gives 'B'; /R alone, or repeated, stays 'R'.
      state.runMode = state.runMode == 'E' ? 'B' : 'R';
      return "";
    case 'S':
      state.startedWithS = true;
      in_.prm.startedWithS = true;
      return "";
    case 'E':
      // Pass 1 meets /E before any later /S, so the following arguments are searched ahead for one
      // whose second character is 'S' or 's', letting "/E /S" through when the view-script option
      // is off.
      if (!ViewScriptOption()) {
        for (std::size_t j = index + 1; j < args.size(); ++j) {
          if (args[j].size() > 1 && (args[j][1] == 'S' || args[j][1] == 's')) {
            state.startedWithS = true;
            in_.prm.startedWithS = true;
            break;
          }
        }
      }
      // A value such as the "X" of "/ex" means two parameters were run together, which is refused.
      if (!TrimLeft(p.value).empty())
        return "No value expected for /E parameter.\rStart up parameters must be separated by a "
               "space,\rExample: \"/e /p=MyPW\"";
      if (!ViewScriptOption() && !state.startedWithS)
        return "View script authorization required.\rContact your system administrator\rto "
               "change the \"Enable View script button\" option.";
      // /E after /R, or a second /E, gives 'B'.
      if (state.runMode == ' ') {
        state.runMode = 'E';
        // Someone is there to view the script: messages are shown, not logged.
        state.logFile.clear();
      } else {
        state.runMode = 'B';
      }
      return "";
  }
  return "";
}

std::string StartupParameters::SecondPass(const SplitParameter& p) {
  switch (p.letter) {
    case 'J':
      return JobSelection(p.value);
    case 'P':
      return Password(p.value);
    case 'U':
      return UserId(p.value);
    case 'I':
      return StoreFile(p.value);
    case 'X':
      return FtpProgram(p.value);
    case 'A':
      return ParameterLine(p.value);
    case '<':
      return Alias(p);
  }
  return InvalidParameter(p);
}

std::string StartupParameters::InvalidParameter(const SplitParameter& p) {
  // "/?" gives only the list of valid parameters, without an "Invalid parameter" line.
  std::string text = p.letter == '?' ? "" : "Invalid parameter \"" + p.typed + "\" passed.\r";
  return text + ValidParametersText();
}

bool StartupParameters::UseFilePassword(const std::string& password) {
  // After Examine, an empty prm.password means no /P= was given; the file's password then takes
  // the same path as /P=, including StartupEffects.
  if (in_.prm.password.empty()) {
    Password(password);
    return true;
  }
  message_ =
      "Start up parameter --password-file\rThe password is given twice, by --password-file and "
      "by /P=.\rGive it one way only (--password-file keeps it out of the process list).";
  in_.messages.Show(message_, MsgKind::Error, mbOK, 0, "Invalid run parm", in_.state.logFile);
  in_.state.runStatus = rsParametersRejected;
  return false;
}

std::string StartupParameters::Password(const std::string& value) {
  if (value.empty())
    return std::string(kNoValue) +
           "\rEliminate spaces or enclose with double quotes.\rExample: /P=DbYkkotnfh\r         "
           "/P=\"My Pass word\"\r";
  in_.prm.password = value;
  // StartupEffects passes it on to the run's password alias.
  in_.effects.SetStartupPassword(value);
  return "";
}

std::string StartupParameters::UserId(const std::string& raw) {
  if (raw.empty()) return std::string(kNoValue) + "\rExample: /U=MyUserID";
  // The two quote characters stand for an empty value, which clears the user.
  const std::string value = IsEmptyQuotes(raw) ? "" : raw;
  in_.prm.userId = value;
  // Nothing is written when the user box already shows this user.
  if (value == in_.effects.ShownUser()) return "";
  const std::string shown = in_.effects.ShowUser(value);
  TIniFile& store = *in_.state.store;
  // Users keeps one current user: the previous one is marked "0" and the new one "1"; the file is
  // written only outside Read Only mode.
  if (!in_.values.currentUser.empty()) store.WriteString("Users", in_.values.currentUser, "0");
  if (!value.empty()) store.WriteString("Users", value, "1");
  // currentUser takes the spelling the box holds, which may differ in case from the typed value.
  in_.values.currentUser = shown;
  if (!in_.state.readOnlyMode) store.Flush();
  return "";
}

std::string StartupParameters::StoreFile(const std::string& value) {
  // The store already opened under exactly this name needs no check.
  if (value == in_.state.defaultStoreName) return "";
  // The /I value found by the store choice, when it is not blank, is checked in place of this one.
  std::string path = !Trim(in_.earlyStoreFile).empty() ? in_.earlyStoreFile : value;
  if (path.empty()) return std::string(kNoValue) + "\rExample: /I=$HOME/ftpjobs/ostrel.ini";
  // A bare name is resolved on the search list; when it is not found there, it is checked relative
  // to the current directory.
  if (!HasDirectoryPart(path)) {
    const std::string found = FindOnSearchList(path, in_.state.searchList);
    if (!found.empty()) path = found;
  }
  if (!FileExists(path)) return "INI file not found.\rExample: /I=$HOME/ftpjobs/ostrel.ini";
  // prm keeps the value as typed, not the resolved path.
  in_.prm.storeFile = value;
  return "";
}

std::string StartupParameters::FtpProgram(const std::string& value) {
  if (value.empty()) return std::string(kNoValue) + "\rExample: /X=/usr/bin/ostrel-ftp";
  if (!FileExists(value)) return "executable file not found.\rExample: /X=/usr/bin/ostrel-ftp";
  // A program that matches the one loaded at start-up, ignoring case, leaves prm.ftpProgram empty,
  // so no change is requested.
  if (!SameText(value, in_.startupFtpProgram)) in_.prm.ftpProgram = value;
  return "";
}

std::string StartupParameters::ParameterLine(const std::string& raw) {
  if (raw.empty()) return std::string(kNoValue) + "\rExample: /A=-s:$HOME/ftpjobs/ostrel.spt";
  const std::string value = IsEmptyQuotes(raw) ? "" : raw;
  TIniFile& store = *in_.state.store;
  std::string& current = in_.values.currentParms;
  // Parms keeps one line marked "1". For example, with current "a" and /A=b, "a" becomes "0" and
  // "b" becomes "1"; /A="" only unmarks "a".
  if (current.empty()) {
    if (!value.empty()) store.WriteString("Parms", value, "1");
  } else if (current != value) {
    store.WriteString("Parms", current, "0");
    if (!value.empty()) store.WriteString("Parms", value, "1");
  }
  current = value;
  if (!in_.state.readOnlyMode) store.Flush();
  return "";
}

std::string StartupParameters::Alias(const SplitParameter& p) {
  // The key has already lost its prefix, so "/<Host>=x" reaches here as key "<Host>" and value
  // "x".
  if (p.key.empty() || p.key.back() != '>')
    return "Invalid format.\rExample: /\"<My Alias>=My replacement value\"";
  // <ADDR>, in any case, sets the run address, which Examine applies only when nothing was
  // rejected.
  if (UpperCase(p.key) == "<ADDR>") {
    in_.prm.address = p.value;
    return "";
  }
  // Each override is kept with a leading "|": "/<Host>=x" gives "|<Host>=x".
  in_.prm.aliasOverrides.push_back("|" + p.key + "=" + p.value);
  return "";
}

std::string StartupParameters::JobSelection(const std::string& value) {
  if (value.empty()) return std::string(kNoValue) + kJobExamples;
  // A second /J is refused even when it names the same job.
  if (++jobParameters_ > 1)
    return std::string("Only one JobName Start up parm allowed.\rPlease delete the multiples.") +
           kJobExamples;

  JobStore& jobs = in_.jobs;
  TIniVal& values = in_.values;
  StartupEffects& effects = in_.effects;
  // The direction of the list on show decides which direction word is tried first.
  const std::string currentWord =
      StartsWithText(values.currentDirFtp, kUpLoad) ? kUpLoad : kDownLoad;
  const std::string otherWord = currentWord == kUpLoad ? kDownLoad : kUpLoad;

  std::string jobName = jobs.JobKeyPart(value, KeyPart::JobName, false);
  std::string dirPart = jobs.JobKeyPart(value, KeyPart::AfterBar, false);
  // When the value yields neither a job name nor a part after the bar, a name|FTP ID pair is tried
  // with the direction on show and then with the other; a value without a bar is tried as an FTP
  // ID alone.
  if (jobName.empty() && dirPart.empty()) {
    const auto bar = value.find('|');
    if (bar != std::string::npos) {
      const std::string name = jobs.JobKeyPart(value.substr(0, bar), KeyPart::JobName, true);
      const std::string ftp = jobs.JobKeyPart(value.substr(bar + 1), KeyPart::FtpId, true);
      for (const std::string& word : {currentWord, otherWord}) {
        if (const TDataRcd* e =
                jobs.FindJob(name + "|" + word + ftp, KeyField::Either, false, Lookup::ByJobKey)) {
          jobName = e->name;
          dirPart = e->dirFtp;
          break;
        }
      }
    } else if (jobs.FindJob(value, KeyField::Either, false, Lookup::ByFtp)) {
      dirPart = value;
    }
  }

  // A bare job name means the entry of that name in the list on show, when
  // there is one, before a job of the same name elsewhere.
  if (!jobName.empty() && dirPart.empty() &&
      jobs.FindJob(jobName + "|" + values.currentDirFtp, KeyField::Either, false,
                   Lookup::ByJobKey)) {
    dirPart = values.currentDirFtp;
  }

  std::string selected;
  bool found = false;
  if (!jobName.empty()) {
    // Without a direction part the job is looked up by name alone; with one, by the full
    // name|direction+FTP ID key.
    const TDataRcd* e =
        dirPart.empty()
            ? jobs.FindJob(jobName, KeyField::Either, false, Lookup::ByName)
            : jobs.FindJob(jobName + "|" + dirPart, KeyField::Either, false, Lookup::ByJobKey);
    if (e) {
      found = true;
      selected = e->name;
      const std::string key = e->name + "|" + e->dirFtp;
      // The window switches lists only when the job belongs to a list other than the one on show.
      if (!SameText(e->dirFtp, values.currentDirFtp)) effects.ShowJobListOf(key);
      // The FTP ID is read back from the window after any switch, so currentFtp follows what is
      // shown.
      values.currentFtp = effects.ShownFtpId();
      jobs.SelectOne(key);
      effects.RefillJobList();
      values.currentJob = selected;
    }
  } else if (!dirPart.empty()) {
    const std::string up = UpperCase(dirPart);
    // A bare direction word, in any case, only sets the direction buttons and refills the list.
    if (up == "UPLOAD" || up == "DOWNLOAD") {
      effects.ShowDirection(up == "UPLOAD");
      effects.RefillJobList();
      found = true;
    } else {
      std::string dirFtp = dirPart;
      // An FTP ID without a direction gets the direction on show; when no such list exists, the
      // same FTP ID with the opposite direction is tried.
      if (!StartsWithText(dirFtp, kUpLoad) && !StartsWithText(dirFtp, kDownLoad))
        dirFtp = currentWord + dirFtp;
      const TDataRcd* e = jobs.FindJob(dirFtp, KeyField::Either, false, Lookup::ByDirFtp);
      if (!e) {
        const std::string ftp = jobs.JobKeyPart(dirFtp, KeyPart::FtpId, true);
        const std::string word = StartsWithText(dirFtp, kUpLoad) ? kDownLoad : kUpLoad;
        e = jobs.FindJob(word + ftp, KeyField::Either, false, Lookup::ByDirFtp);
      }
      if (e) {
        effects.ShowJobListOf(e->dirFtp);
        values.currentFtp = effects.ShownFtpId();
        effects.RefillJobList();
        found = true;
      }
    }
    selected = values.currentJob;
    // Showing a list is enough for an interactive start, but run modes 'R' and 'B' need a selected
    // job, so a list with no current job counts as not found.
    const bool needsJob = in_.state.runMode == 'R' || in_.state.runMode == 'B';
    if (found && selected.empty() && needsJob) found = false;
  }
  if (!found) return std::string("JobName not found.") + kJobExamples;
  // For a direction or FTP ID selection this is the job already current in that list.
  in_.prm.jobSelection = selected;
  return "";
}

}  // namespace ostrel
