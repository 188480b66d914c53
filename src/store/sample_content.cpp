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

// The servers are public anonymous archives of the kind each sample shows.
constexpr const char* kMailDomain = "example.com";
constexpr const char* kToolIndexPath = "/pub/techinfo/index.txt";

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
  WriteAliasIfMissing(store, "Ed", "notepad");
  WriteAliasIfMissing(store, "DOS", "!");
  WriteAliasIfMissing(store, "EMail", std::string("<UserID>@") + kMailDomain);
  WriteAliasIfMissing(store, "GetExt", ":Enter local file extension (txt, exe, ...)");
  WriteAliasIfMissing(store, "ScriptFile", home + "ostrel.spt");
  WriteAliasIfMissing(store, "Tmp Dir", tmp);

  const std::string toolFile = home + "ToolNdx.<GetExt>";
  const std::string printLine = StartsWithText(settings.versionText, "NT")
                                    ? "! Print " + toolFile
                                    : "! Copy " + toolFile + " > lpt1:";

  const std::vector<Site> sites = {
      {"MicroSoft FTP site",
       "ftp.microsoft.com",
       "guest",
       "Anonymous",
       {{"MS Software Library Index",
         2,
         {{lcd, false},
          {"<DOS> echo Download Index and Readme files.", false},
          {"get /SoftLib/index.txt ms_index.txt", true},
          {"get /SoftLib/README.TXT ms_read.txt", true},
          {"<DOS> echo Combine two downloaded files into SoftLib.txt", true},
          {"<DOS> copy ms_read.txt+ms_index.txt SoftLib.txt", true},
          {"<DOS> del ms_read.txt", true},
          {"<DOS> del ms_index.txt", true},
          {"<DOS> echo Open new file in Notepad", true},
          {"<DOS> notepad SoftLib.txt", true}}},
        {"MS Software Library Download",
         0,
         {{lcd, false},
          {"binary", false},
          {"get /SoftLib/MSLFILES/<:Enter file name from \"MS Software Library Index\" list>",
           false}}}}},
      {"Developer tools FTP site",
       "ftp.borland.com",
       "<EMail>",
       "Anonymous",
       {{"Index download", 1,
         AllOf({"! echo Download and print a text file (txt).",
                std::string("get ") + kToolIndexPath + " " + toolFile, "! Notepad " + toolFile,
                printLine},
               false)}}},
      {"Symantec FTP site",
       "ftp.symantec.com",
       "<EMail>",
       "anonymous",
       {{"Logo download",
         1,
         {{"<DOS> echo Download and display a graphics file (gif).", false},
          {"binary", true},
          {"get /public/symantec_logo/symlogo.gif <DL Dir>SmntcLogo.gif", false},
          {"<DOS> Echo This uses the file association for \"gif\" files", false},
          {"<DOS> <DL Dir>SmntcLogo.gif", false}}}}},
      {"MIT",
       "rtfm.mit.edu",
       "<EMail>",
       "Anonymous",
       {{"Usenet dir", 1,
         AllOf({"<DOS> echo Download multiple files and display.", "lcd <Tmp Dir>",
                "get /pub/usenet-by-hierarchy/news/answers/ftp-list/faq mit_ftp.txt",
                "get /pub/net/internet.text", "dir /pub/ mit_dir.txt", "ls /pub/ mit_ls.txt",
                "<DOS> Pause This will display four files.  CLOSE <ED> AFTER VIEWING EACH FILE.",
                "<DOS> <Ed> mit_ftp", "<DOS> <Ed> internet.text", "<DOS> <Ed> mit_dir.txt",
                "<DOS> <Ed> mit_ls.txt"},
               false)},
        {"FTP Sites", 1,
         AllOf(
             {"! rem Download multiple files and combine into one file.",
              "! rem Processing can take a while", "prompt",
              "cd /pub/usenet-by-hierarchy/news/answers/ftp-list", "lcd <Tmp Dir>",
              "mget  sitelist", "! copy part* ftp_site.txt", "! del part*", "! <Ed> ftp_site.txt"},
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
