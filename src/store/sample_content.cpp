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
// and the GNU archive. A new user's first Run should reach a server that
// answers, and each sample is named after the archive it reaches.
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
  const std::string pickFile = "<:Enter file name from \"Debian index\" list>";
  const std::vector<Site> sites = {
      {"Debian archive",
       "ftp.se.debian.org",
       "guest",
       "anonymous",
       {{"Debian index",
         2,
         {{lcd, false},
          {"<DOS> echo Download Index and Readme files.", false},
          {"get /debian/dists/stable/Release deb_index.txt", true},
          {"get /debian/README deb_read.txt", true},
          {"<DOS> echo Combine two downloaded files into DebIndex.txt", true},
          {"<DOS> cat deb_read.txt deb_index.txt > DebIndex.txt", true},
          {"<DOS> rm deb_read.txt", true},
          {"<DOS> rm deb_index.txt", true},
          {"<DOS> echo Open new file with xdg-open", true},
          {"<DOS> xdg-open DebIndex.txt", true}}},
        {"Debian file download",
         0,
         {{lcd, false}, {"binary", false}, {"get /debian/" + pickFile + " " + pickFile, false}}}}},
      {"GNU archive",
       "ftp.gnu.org",
       "<EMail>",
       "anonymous",
       {{"Index download", 1,
         AllOf({"! echo 'Download and print a text file (txt).'",
                std::string("get ") + kToolIndexPath + " " + toolFile, "! xdg-open " + toolFile,
                printLine},
               false)}}},
      {"University archive",
       "ftp.acc.umu.se",
       "<EMail>",
       "anonymous",
       {{"Splash image download",
         1,
         {{"<DOS> echo 'Download and display a graphics file (png).'", false},
          {"binary", true},
          {std::string("get ") + kSplashPath + " <DL Dir>splash.png", false},
          {"<DOS> echo 'This uses the file association for \"png\" files'", false},
          {"<DOS> xdg-open <DL Dir>splash.png", false}}}}},
      // The same university archive; Debian's list of mirror sites is the
      // list of FTP sites. "prompt" turns off the client's question
      // before "dir" and "ls" write a local file, which would otherwise take
      // the next script line as its answer.
      {"University mirror list",
       "ftp.acc.umu.se",
       "<EMail>",
       "anonymous",
       {{"Mirror list dir", 1,
         AllOf({"<DOS> echo Download multiple files and display.", "lcd <Tmp Dir>",
                "get /debian/README.mirrors.txt mirrors.txt", "get /debian/README internet.txt",
                "prompt", "dir /debian/ dir.txt", "ls /debian/ ls.txt",
                "<DOS> echo This will display four files with <Ed>.", "<DOS> pause",
                "<DOS> <Ed> mirrors.txt", "<DOS> <Ed> internet.txt", "<DOS> <Ed> dir.txt",
                "<DOS> <Ed> ls.txt"},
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
