/*
 * Creates a fresh directory for one test with mkdtemp under $TMPDIR, or under /tmp when that is
 * unset or empty. It offers whole-file binary read and write helpers relative to that directory,
 * and deletes the whole tree on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace ostrel::test {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/ostrel-test-XXXXXX";
  // mkdtemp rewrites the trailing XXXXXX in place, so it needs a writable NUL-terminated buffer
  // rather than the string's own data.
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = std::string(buf.data()) + "/";
}

TempDir::~TempDir() {
  std::error_code ec;
  // Owner rights are added back first so that a test which locked the directory does not stop
  // remove_all; errors land in ec instead of being thrown.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(File(name), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + File(name));
}

// A missing file yields "" here, while ReadFile reports the failure.
std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bytes = s.str();
  return true;
}

}  // namespace ostrel::test
