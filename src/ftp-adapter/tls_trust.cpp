/*
 * Checks a SHA-1 fingerprint and puts it in lftp's form, and writes a CA bundle that joins the
 * system's certificates with one extra CA file into a fresh file under $TMPDIR.
 */
#include "ftp-adapter/tls_trust.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace ostrel_ftp {
namespace {

// Where Debian keeps the system's certificates as one file.
const char kSystemBundle[] = "/etc/ssl/certs/ca-certificates.crt";

bool ReadAll(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream all;
  all << in.rdbuf();
  bytes = all.str();
  return true;
}

}  // namespace

std::optional<std::string> Sha1Fingerprint(const std::string& text) {
  std::string hex;
  for (char c : text) {
    // Colons and spaces are skipped; any other character that is not a hex digit refuses the whole
    // text.
    if (c == ':' || c == ' ') continue;
    if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  if (hex.size() != 40) return std::nullopt;
  std::string out;
  // The 40 upper-case digits are joined in pairs: "ab01..." becomes "AB:01:...".
  for (size_t i = 0; i < hex.size(); i += 2) {
    if (!out.empty()) out += ':';
    out += hex.substr(i, 2);
  }
  return out;
}

std::string MakeCaBundle(const std::string& caFile, std::string& error) {
  std::string extra;
  if (!ReadAll(caFile, extra)) {
    error = "cannot read the CA file " + caFile + " (TlsCaFile): " + std::strerror(errno);
    return "";
  }
  if (extra.find("-----BEGIN CERTIFICATE-----") == std::string::npos) {
    error = "the CA file " + caFile + " (TlsCaFile) holds no PEM certificate";
    return "";
  }
  std::string system;
  // An unreadable system bundle is not an error; the bundle then holds caFile's certificates
  // alone.
  ReadAll(kSystemBundle, system);
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/ostrel-ftp-ca-XXXXXX";
  // mkstemp replaces XXXXXX with a unique name and creates the file 0600.
  int fd = mkstemp(path.data());
  if (fd < 0) {
    error = "cannot write a CA bundle in " + path + ": " + std::strerror(errno);
    return "";
  }
  std::string bundle = system + "\n" + extra + "\n";
  bool ok = write(fd, bundle.data(), bundle.size()) == static_cast<ssize_t>(bundle.size());
  // A short write or a failed close removes the file, so no partial bundle is left behind.
  if (close(fd) != 0 || !ok) {
    error = "cannot write a CA bundle in " + path;
    unlink(path.c_str());
    return "";
  }
  return path;
}

}  // namespace ostrel_ftp
