/*
 * Builds the environment settings and the shell command that tell the FTP adapter how the server
 * of an FTP ID is trusted.
 */
#include "script/trust_environment.h"

#include <cctype>

#include "store/certificate_pins.h"

namespace ostrel {
namespace {

// Words of letters, digits and the listed punctuation pass unquoted; any other word, the empty one
// too, is wrapped in single quotes with each quote written as '\'' (it's becomes 'it'\''s').
std::string ShellWord(const std::string& word) {
  bool plain = !word.empty();
  for (char c : word)
    if (!std::isalnum(static_cast<unsigned char>(c)) &&
        std::string("-_=./:,+@%").find(c) == std::string::npos)
      plain = false;
  if (plain) return word;
  std::string out = "'";
  for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

std::string TrustCommand(const std::string& ftpId, const std::string& storeFile) {
  return "ostrel " + ShellWord("--trust=" + ftpId) + " " + ShellWord("/I=" + storeFile);
}

std::vector<std::string> TrustEnvironment(const TIniFile& store, const std::string& ftpId,
                                          const std::string& reportFile) {
  std::vector<std::string> settings;
  // No OSTREL_TRUST_PIN is set when the FTP ID has no pin.
  if (const std::string pin = ReadCertificatePin(store, ftpId); !pin.empty())
    settings.push_back("OSTREL_TRUST_PIN=" + pin);
  settings.push_back("OSTREL_TRUST_COMMAND=" + TrustCommand(ftpId, store.FileName()));
  if (!reportFile.empty()) settings.push_back("OSTREL_TRUST_REPORT=" + reportFile);
  return settings;
}

}  // namespace ostrel
