#include "store/sample_content.h"

#include <vector>

#include "util/strbox.h"

namespace ostrel {
namespace {

struct Line {
  std::string text;
  bool value;
};

struct Job {
  std::string name;
  int scriptsValue;
  std::vector<Line> lines;
};

struct Site {
  std::string ftpId, address, password, userId;
  std::vector<Job> jobs;
};

// Public anonymous FTP archives that have served for decades: Debian (the
// system's own vendor) through the Swedish university mirror that carries it,
// and the GNU archive. The old sample hosts no longer exist, and a new user's
// first Run should reach a server that answers.
constexpr const char* kMailDomain = "example.com";
constexpr const char* kToolIndexPath = "/README";
constexpr const char* kSplashPath =
    "/debian/dists/stable/main/installer-amd64/current/images/netboot/debian-installer/amd64/"
    "boot-screens/splash.png";

std::string WithoutFinalSlash(const std::string& dir) {
  if (!dir.empty() && dir.back() == '/') return dir.substr(0, dir.size() - 1);
  return dir;
}

void WriteAliasIfMissing(TIniFile& store, const std::string& name, const std::string& value) {
  if (store.ReadString("Alias", name, "Error") == "Error") store.WriteString("Alias", name, value);
}

std::vector<Line> AllOf(const std::vector<std::string>& texts, bool value) {
  std::vector<Line> lines;
  for (const auto& t : texts) lines.push_back({t, value});
  return lines;
}

}  // namespace

std::string WriteSampleContent(TIniFile& store, const SampleSettings& settings) {
  const std::string home = settings.homeDir;
  const std::string lcd = "lcd " + WithoutFinalSlash(home);
  // A temporary directory of one character ("/") gives no useful "lcd".
  const std::string tmp = settings.tempDir.size() <= 1 ? "" : WithoutFinalSlash(settings.tempDir);

  WriteAliasIfMissing(store, "DL Dir", home);
  // The desktop's own viewer for each file: an editor in the terminal would
  // read the FTP client's standard input, which is the rest of the script.
  WriteAliasIfMissing(store, "Ed", "xdg-open");
  WriteAliasIfMissing(store, "DOS", "!");
  WriteAliasIfMissing(store, "EMail", std::string("<UserID>@") + kMailDomain);
  WriteAliasIfMissing(store, "GetExt", ":Enter local file extension (txt, exe, ...)");
  // Without a folder: in each user's own script folder (it holds passwords).
  WriteAliasIfMissing(store, "ScriptFile", "ostrel.spt");
  WriteAliasIfMissing(store, "Tmp Dir", tmp);

  const std::string toolFile = home + "ToolNdx.<GetExt>";
  const std::string printLine = StartsWithText(settings.versionText, "NT")
                                    ? "! lp " + toolFile
                                    : "! cp " + toolFile + " /dev/lp0";

  // The FTP clients name a downloaded file after the whole remote path, so
  // every "get" of a file in a folder gives a local name. Local commands run
  // in the shell: texts with parentheses or quotes are quoted.
  const std::string pickFile = "<:Enter file name from \"MS Software Library Index\" list>";
  const std::vector<Site> sites = {
      {"MicroSoft FTP site",
       "ftp.se.debian.org",
       "guest",
       "anonymous",
       {{"MS Software Library Index",
         2,
         {{lcd, false},
          {"<DOS> echo Download Index and Readme files.", false},
          {"get /debian/dists/stable/Release ms_index.txt", true},
          {"get /debian/README ms_read.txt", true},
          {"<DOS> echo Combine two downloaded files into SoftLib.txt", true},
          {"<DOS> cat ms_read.txt ms_index.txt > SoftLib.txt", true},
          {"<DOS> rm ms_read.txt", true},
          {"<DOS> rm ms_index.txt", true},
          {"<DOS> echo Open new file with xdg-open", true},
          {"<DOS> xdg-open SoftLib.txt", true}}},
        {"MS Software Library Download",
         0,
         {{lcd, false}, {"binary", false}, {"get /debian/" + pickFile + " " + pickFile, false}}}}},
      {"Developer tools FTP site",
       "ftp.gnu.org",
       "<EMail>",
       "anonymous",
       {{"Index download", 1,
         AllOf({"! echo 'Download and print a text file (txt).'",
                std::string("get ") + kToolIndexPath + " " + toolFile, "! xdg-open " + toolFile,
                printLine},
               false)}}},
      {"Symantec FTP site",
       "ftp.acc.umu.se",
       "<EMail>",
       "anonymous",
       {{"Logo download",
         1,
         {{"<DOS> echo 'Download and display a graphics file (png).'", false},
          {"binary", true},
          {std::string("get ") + kSplashPath + " <DL Dir>SmntcLogo.png", false},
          {"<DOS> echo 'This uses the file association for \"png\" files'", false},
          {"<DOS> xdg-open <DL Dir>SmntcLogo.png", false}}}}},
      // A university archive; Debian's list of mirror sites stands in for the
      // Usenet list of FTP sites. "prompt" turns off the client's question
      // before "dir" and "ls" write a local file, which would otherwise take
      // the next script line as its answer.
      {"MIT",
       "ftp.acc.umu.se",
       "<EMail>",
       "anonymous",
       {{"Usenet dir", 1,
         AllOf({"<DOS> echo Download multiple files and display.", "lcd <Tmp Dir>",
                "get /debian/README.mirrors.txt mit_ftp.txt", "get /debian/README internet.txt",
                "prompt", "dir /debian/ mit_dir.txt", "ls /debian/ mit_ls.txt",
                "<DOS> echo This will display four files with <Ed>.", "<DOS> pause",
                "<DOS> <Ed> mit_ftp.txt", "<DOS> <Ed> internet.txt", "<DOS> <Ed> mit_dir.txt",
                "<DOS> <Ed> mit_ls.txt"},
               false)},
        {"FTP Sites", 1,
         AllOf({"! # Download multiple files and combine into one file.",
                "! # Processing can take a while", "prompt", "cd /debian", "lcd <Tmp Dir>",
                "mget  README.mirrors.*", "! cat README.mirrors.* > ftp_site.txt",
                "! rm README.mirrors.*", "! <Ed> ftp_site.txt"},
               false)}}},
  };

  for (const auto& site : sites) {
    if (!site.address.empty()) store.WriteString("Addr", site.ftpId, site.address);
    if (!site.password.empty()) store.WriteString("Password", site.ftpId, site.password);
    if (!site.userId.empty()) store.WriteString("FtpUserID", site.ftpId, site.userId);
    for (const auto& job : site.jobs) {
      const std::string key = job.name + "|DownLoad" + site.ftpId;
      store.WriteInteger("Scripts", key, job.scriptsValue);
      for (const auto& line : job.lines) store.WriteBool(key, line.text, line.value);
    }
  }
  return kSampleCurrentJob;
}

}  // namespace ostrel
