// The sample content, and choosing the current job when the store has no
// FTP ID or no job.
#include "store/sample_content.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <set>
#include <sstream>

#include "job_store_fixture.h"
#include "util/strbox.h"

namespace ostrel::test {
namespace {

// line with every alias reference "<...>" replaced by word, as the
// substitution would put one word there.
std::string WithAliasesAs(const std::string& line, const std::string& word) {
  std::string out;
  for (size_t at = 0; at < line.size();) {
    size_t open = line.find('<', at), close = line.find('>', open);
    if (open == std::string::npos || close == std::string::npos) {
      out += line.substr(at);
      break;
    }
    out += line.substr(at, open - at) + word;
    at = close + 1;
  }
  return out;
}

TEST_F(JobStoreTest, EmptyStoreGetsTheSampleContentAndOpensOnItsFirstJob) {
  Load("");
  const CurrentJob current = jobs->SelectCurrentJob("", false);
  const std::string key = current.key;
  EXPECT_EQ(key, "Debian index|DownLoadDebian archive");
  EXPECT_TRUE(dialogs.shown.empty());

  const std::string home = context.sample.homeDir;
  EXPECT_THAT(Keys("Alias"),
              ElementsAre("DL Dir", "Ed", "DOS", "EMail", "GetExt", "ScriptFile", "Tmp Dir"));
  EXPECT_EQ(Value("Alias", "DL Dir"), home);
  EXPECT_EQ(Value("Alias", "ScriptFile"), "ostrel.spt") << "in each user's own script folder";
  EXPECT_EQ(Value("Alias", "Tmp Dir"), "/tmp");
  EXPECT_EQ(Value("Alias", "GetExt"), ":Enter local file extension (txt, exe, ...)");
  // Each sample is named after the archive it reaches.
  EXPECT_THAT(Keys("Addr"), ElementsAre("Debian archive", "GNU archive", "University archive",
                                        "University mirror list"));
  EXPECT_EQ(Value("Addr", "Debian archive"), "ftp.se.debian.org");
  EXPECT_EQ(Value("Addr", "GNU archive"), "ftp.gnu.org");
  EXPECT_EQ(Value("Addr", "University archive"), "ftp.acc.umu.se");
  EXPECT_EQ(Value("Addr", "University mirror list"), "ftp.acc.umu.se");
  EXPECT_EQ(Value("FtpUserID", "University archive"), "anonymous");
  EXPECT_EQ(Value("Password", "University mirror list"), "<EMail>");
  EXPECT_THAT(Keys("Scripts"), ElementsAre(key, "Debian file download|DownLoadDebian archive",
                                           "Index download|DownLoadGNU archive",
                                           "Splash image download|DownLoadUniversity archive",
                                           "Mirror list dir|DownLoadUniversity mirror list",
                                           "FTP Sites|DownLoadUniversity mirror list"));
  EXPECT_EQ(Value("Scripts", key), "2");
  EXPECT_EQ(Value("Scripts", "Debian file download|DownLoadDebian archive"), "0");
  // Line values as given, "lcd" without the final slash, quotes kept in keys.
  const auto lines = Keys(key);
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "lcd " + home.substr(0, home.size() - 1));
  EXPECT_EQ(Value(key, lines[0]), "0");
  EXPECT_EQ(Value(key, "get /debian/dists/stable/Release deb_index.txt"), "1");
  EXPECT_EQ(Keys("Debian file download|DownLoadDebian archive").back(),
            "get /debian/<:Enter file name from \"Debian index\" list> "
            "<:Enter file name from \"Debian index\" list>");
  EXPECT_EQ(Keys("FTP Sites|DownLoadUniversity mirror list")[5], "mget  README.mirrors.*");
  // No sample names a maker or place it does not reach, in its names or files.
  for (const std::string& job : Keys("Scripts")) {
    std::string all = job;
    for (const std::string& line : Keys(job)) all += "\n" + line;
    for (const char* gone : {"microsoft", "ms ", "ms_", "symantec", "smntc", "mit", "usenet"})
      EXPECT_EQ(LowerCase(all).find(gone), std::string::npos) << gone << " in " << all;
  }

  // The main window opens on the current job: its FTP ID, Download.
  EXPECT_EQ(current.ftpIds.size(), 4u);
  EXPECT_EQ(current.ftpId, "Debian archive");
  EXPECT_EQ(current.direction, 1);
  EXPECT_TRUE(current.sampleAdded);
  EXPECT_EQ(values.currentFtp, "Debian archive");
  EXPECT_EQ(jobs->Index().Size(), 6u);
  EXPECT_EQ(jobs->JobsOf("DownLoadDebian archive").current, "Debian index");
}

TEST_F(JobStoreTest, RemovingEveryFtpIdBringsTheSamplesBackWithAMessage) {
  Load("[Alias]\nEd=vi\n[Addr]\n[Scripts]\nJob|UpLoadGone=1\n");
  ini->EraseSection("Addr");
  const CurrentJob current = jobs->SelectCurrentJob("Job|UpLoadGone", true);

  ASSERT_EQ(dialogs.shown.size(), 1u);
  EXPECT_EQ(dialogs.shown[0].text,
            "All FTP IDs have been removed in Setup form.\rAdding default setup FTP IDs...");
  EXPECT_EQ(dialogs.shown[0].caption, "Default FTP ID");
  EXPECT_EQ(dialogs.shown[0].kind, MsgKind::Information);
  EXPECT_EQ(dialogs.shown[0].buttons, static_cast<unsigned>(mbOK));
  EXPECT_EQ(current.ftpIds.size(), 5u);  // the samples, and Gone from its job
  EXPECT_EQ(current.ftpId, "Debian archive");
  EXPECT_TRUE(current.sampleAdded);
  EXPECT_EQ(Value("Alias", "Ed"), "vi");
  EXPECT_EQ(Value("Alias", "DOS"), "!");
}

TEST_F(JobStoreTest, StoreWithFtpIdsButNoJobGetsTheSampleJobs) {
  Load("[Addr]\nMine=m\n");
  ini->EraseSection("Scripts");  // even the placeholder went
  EXPECT_TRUE(jobs->SelectCurrentJob("", false).sampleAdded);
  EXPECT_EQ(Value("Scripts", kSampleCurrentJob), "2");
  EXPECT_EQ(Value("Addr", "Mine"), "m");
}

TEST_F(JobStoreTest, GivenKeyChoosesFtpIdAndDirection) {
  Load("[Addr]\nS=a\nT=b\n[Scripts]\nUp|UpLoadt=0\nDown|DownLoadS=2\n");
  CurrentJob current = jobs->SelectCurrentJob("Up|UpLoadT", false);
  EXPECT_EQ(current.key, "Up|UpLoadT");
  EXPECT_EQ(current.ftpId, "T");
  EXPECT_EQ(current.direction, 0);
  EXPECT_FALSE(current.sampleAdded);
  // No key: the store's current job, with the stray "NotFound" key removed.
  ini->WriteString("Scripts", "NotFound", "1");
  current = jobs->SelectCurrentJob("", false);
  EXPECT_EQ(current.key, "Down|DownLoadS");
  EXPECT_FALSE(ini->KeyExists("Scripts", "NotFound"));
  EXPECT_EQ(values.currentFtp, "S");
  EXPECT_EQ(current.direction, 1);
}

TEST(SampleContentTest, PrintLineFollowsTheVersionText) {
  struct Case {
    const char* version;
    const char* line;
  } cases[] = {
      {"NT 6.1.0-18-amd64", "! lp /h/ToolNdx.<GetExt>"},
      {"95 4.0", "! cp /h/ToolNdx.<GetExt> /dev/lp0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    TempDir dir;
    TIniFile ini(dir.File("s.ini"));
    WriteSampleContent(ini, {"/h/", "/", c.version});
    auto lines = ini.ReadSection("Index download|DownLoadGNU archive");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "get /README /h/ToolNdx.<GetExt>");
    EXPECT_EQ(lines[3], c.line);
    // A temporary directory of one character gives an empty "Tmp Dir".
    EXPECT_EQ(ini.ReadString("Alias", "Tmp Dir", "<missing>"), "");
  }
}

// Every line of every sample job, "<DOS>" read as the "!" it stands for.
std::vector<std::string> SampleLines(TIniFile& ini) {
  std::vector<std::string> lines;
  for (const std::string& key : ini.ReadSection("Scripts"))
    for (std::string line : ini.ReadSection(key)) {
      if (line.rfind("<DOS>", 0) == 0) line = "!" + line.substr(5);
      lines.push_back(line);
    }
  return lines;
}

TEST(SampleContentTest, TheSampleJobsRunAsTheyAreOnLinux) {
  TempDir dir;
  TIniFile ini(dir.File("s.ini"));
  WriteSampleContent(ini, {"/h/", "/tmp/", "NT 6.1.0-18-amd64"});
  // The servers the first samples named are gone: a first Run must not go there.
  for (const char* gone :
       {"ftp.microsoft.com", "ftp.borland.com", "ftp.symantec.com", "rtfm.mit.edu"}) {
    for (const std::string& ftpId : ini.ReadSection("Addr"))
      EXPECT_NE(ini.ReadString("Addr", ftpId, ""), gone) << ftpId;
  }
  // Unix FTP servers take the anonymous login in lower case only.
  for (const std::string& ftpId : ini.ReadSection("FtpUserID"))
    EXPECT_EQ(ini.ReadString("FtpUserID", ftpId, ""), "anonymous") << ftpId;
  EXPECT_EQ(ini.ReadString("Alias", "Ed", ""), "xdg-open");

  const std::set<std::string> commands = {"echo",     "cat",  "rm",    "cp", "lp",
                                          "xdg-open", "<Ed>", "pause", "#"};
  const std::vector<std::string> lines = SampleLines(ini);
  ASSERT_EQ(lines.size(), 44u) << "six jobs";
  for (const std::string& line : lines) {
    std::istringstream words(line[0] == '!' ? line.substr(1) : line);
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    ASSERT_FALSE(w.empty()) << line;
    if (line[0] == '!') {
      // A Windows command (notepad, copy, del, Pause, rem) is not found here;
      // the shell tells letter case apart, so "Echo" is not "echo" either.
      EXPECT_TRUE(commands.count(w[0])) << line;
      // Only a bare "!pause" is the adapter's wait for Enter.
      if (w[0] == "pause") {
        EXPECT_EQ(w.size(), 1u) << line;
      }
      EXPECT_EQ(line.find("lpt1"), std::string::npos) << line;
      // The client hands the rest of the line, aliases substituted, to the shell.
      dir.Write("command.sh", WithAliasesAs(line.substr(1), "x") + "\n");
      EXPECT_EQ(std::system(("/bin/sh -n '" + dir.File("command.sh") + "' 2>/dev/null").c_str()), 0)
          << line;
    } else if (w[0] == "get") {
      // Without a local name the client writes to the remote path, folders and
      // all. An alias reference counts as one word, blanks and all.
      std::istringstream plain(WithAliasesAs(line, "A"));
      std::vector<std::string> g{std::istream_iterator<std::string>(plain), {}};
      EXPECT_TRUE(g.size() == 3 || g[1].find('/') == std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace ostrel::test
