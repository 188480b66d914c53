// An SFTP login with an empty password: ssh is started for keys only, with
// the user's key files named when ssh would not find them by itself.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ftp-adapter/lftp_script.h"
#include "ftp-adapter/ssh_identities.h"

namespace ostrel_ftp {
namespace {

// The connect-program lines and user lines lftp gets, in order.
std::vector<std::string> SshAndLogins(const std::string& script, const LftpOptions& options) {
  ParsedScript parsed = ParseScript(script, {});
  EXPECT_EQ(parsed.error, "") << script;
  LftpScript out = WriteLftp(parsed, options);
  std::vector<std::string> picked;
  for (const Step& step : out.steps) {
    size_t start = 0;
    for (size_t end; (end = step.text.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = step.text.substr(start, end - start);
      if (line.starts_with("set sftp:connect-program") || line.starts_with("user ") ||
          line.starts_with("open "))
        picked.push_back(line);
    }
  }
  return picked;
}

TEST(SshKeyLogin, AnEmptyPasswordStartsSshForKeysOnly) {
  LftpOptions o;
  o.knownHosts = "/h/kh";
  o.sshKeys = {"/h/.ssh/id_ed25519", "/h/.ssh/id rsa"};
  o.sshConfig = "/h/.ssh/config";
  const std::string plain =
      "set sftp:connect-program \"ssh -a -x -o StrictHostKeyChecking=yes -o "
      "UserKnownHostsFile='/h/kh'\"";
  const std::string keysOnly =
      "set sftp:connect-program \"ssh -a -x -o StrictHostKeyChecking=yes -o "
      "UserKnownHostsFile='/h/kh' -o BatchMode=yes -o PasswordAuthentication=no -o "
      "KbdInteractiveAuthentication=no -F '/h/.ssh/config' -i '/h/.ssh/id_ed25519' -i '/h/.ssh/id "
      "rsa'\"";
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::string> lines;
  } cases[] = {
      {"a password logs in as before",
       "open sftp://h\nann\npw\n",
       {plain, "open \"sftp://h:22\"", "user \"ann\" \"pw\""}},
      {"no password: keys only",
       "open sftp://h\nann\n\n",
       {plain, "open \"sftp://h:22\"", keysOnly, "user \"ann\" \"\""}},
      // An FTP server with no password is not an SSH login.
      {"ftpes:// with no password",
       "open ftpes://h\nann\n\n",
       {plain, "open \"ftp://h:21\"", "user \"ann\" \"\""}},
      // The next SFTP server of the script gets its password asked as usual.
      {"a later server with a password",
       "open sftp://h\nann\n\nopen sftp://g\nbob\npw\n",
       {plain, "open \"sftp://h:22\"", keysOnly, "user \"ann\" \"\"", plain, "open \"sftp://g:22\"",
        "user \"bob\" \"pw\""}},
  };
  for (const Case& c : cases) EXPECT_EQ(SshAndLogins(c.script, o), c.lines) << c.what;
}

class SshIdentitiesTest : public ::testing::Test {
 protected:
  SshIdentitiesTest() {
    char pattern[] = "/tmp/ostrel-ssh-ids-XXXXXX";
    root_ = mkdtemp(pattern);
    std::filesystem::create_directories(root_ + "/home/.ssh");
    std::filesystem::create_directories(root_ + "/passwd/.ssh");
  }
  ~SshIdentitiesTest() override { std::filesystem::remove_all(root_); }
  void Touch(const std::string& name) { std::ofstream(root_ + "/home/.ssh/" + name) << "x"; }

  std::string root_;
};

TEST_F(SshIdentitiesTest, NamesThePrivateKeysAndConfigOfAnotherHome) {
  for (const char* name : {"id_rsa", "id_rsa.pub", "id_ed25519", "known_hosts", "config"})
    Touch(name);
  std::filesystem::create_directory(root_ + "/home/.ssh/id_dir");
  const SshIdentities found = FindSshIdentities(root_ + "/home", root_ + "/passwd");
  EXPECT_EQ(found.keys, (std::vector<std::string>{root_ + "/home/.ssh/id_ed25519",
                                                  root_ + "/home/.ssh/id_rsa"}));
  EXPECT_EQ(found.config, root_ + "/home/.ssh/config");
}

TEST_F(SshIdentitiesTest, NamesNothingWhereSshLooksByItself) {
  Touch("id_rsa");
  Touch("config");
  // The same folder under another spelling is still the one ssh reads.
  const SshIdentities same = FindSshIdentities(root_ + "/home", root_ + "/home/.ssh/..");
  EXPECT_TRUE(same.keys.empty());
  EXPECT_EQ(same.config, "");
  const SshIdentities none = FindSshIdentities("", root_ + "/passwd");
  EXPECT_TRUE(none.keys.empty());
}

}  // namespace
}  // namespace ostrel_ftp
