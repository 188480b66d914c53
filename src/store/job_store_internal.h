// Small helpers shared by the job store's source files.
#pragma once

#include <string>

#include "util/strbox.h"

namespace ostrel::jobstore_internal {

// The direction word at the start of a dir FTP, in its usual spelling, or "".
inline std::string DirWordOf(const std::string& dirFtp) {
  if (StartsWithText(dirFtp, "DownLoad")) return "DownLoad";
  if (StartsWithText(dirFtp, "UpLoad")) return "UpLoad";
  return "";
}

// The FTP ID of a dir FTP: what follows the direction word.
inline std::string FtpOf(const std::string& dirFtp) {
  return dirFtp.substr(DirWordOf(dirFtp).size());
}

// A dir FTP in the direction word's usual spelling: "downloadSite" comes from
// a hand-edited store and is the same job as "DownLoadSite".
inline std::string NormalDirFtp(const std::string& dirFtp) {
  std::string word = DirWordOf(dirFtp);
  return word + dirFtp.substr(word.size());
}

// Exact comparison of names and dir FTPs; the letter case of a direction word
// is never significant, so it is compared without it.
inline bool SameDirFtpExact(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::string wa = DirWordOf(a), wb = DirWordOf(b);
  return !wa.empty() && wa == wb && a.compare(wa.size(), std::string::npos, b, wb.size()) == 0;
}

}  // namespace ostrel::jobstore_internal
