/*
 * Reads a pin by opening a fresh TIniFile on the store's file. It falls back to the loaded store
 * when there is no file name, no file, or the read throws. Pinning only changes the store in
 * memory.
 */
#include "store/certificate_pins.h"

#include "platform/file_writer.h"
#include "util/errors.h"
#include "util/strbox.h"

namespace ostrel {

std::string ReadCertificatePin(const TIniFile& store, const std::string& ftpId) {
  // An empty FTP ID gives no pin, without reading anything.
  if (ftpId.empty()) return "";
  if (!store.FileName().empty() && FileExists(store.FileName())) {
    try {
      const TIniFile onDisk(store.FileName());
      return Trim(onDisk.ReadString(kCertificatePinsSection, ftpId, ""));
    } catch (const FileIoError&) {
      // Falls through: what this instance read at start-up is the best left.
    }
  }
  return Trim(store.ReadString(kCertificatePinsSection, ftpId, ""));
}

void PinCertificate(TIniFile& store, const std::string& ftpId, const std::string& fingerprint) {
  store.WriteString(kCertificatePinsSection, ftpId, fingerprint);
}

}  // namespace ostrel
