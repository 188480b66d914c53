// The check that a file moved whole: after each binary transfer the adapter
// asks the server for the file's size and compares it with the local file's.
// A server that keeps half of an upload, or a download cut short while the
// client still says "226", is then a failed run instead of a silent loss.
// ASCII transfers are not checked: their line ends change the size.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace ostrel_ftp {

// A file a transfer moved, as the adapter checks it.
struct MovedFile {
  std::string local;   // as the client names it (relative to its folder, or absolute)
  std::string remote;  // as the server names it
};

// The command that asks for remote's size: the plain clients' "quote SIZE"
// (their own "size" prints the answer in a different form each), lftp's
// listing of the one file in bytes (it works for FTP and SFTP alike).
std::string SizeCommand(const std::string& remote, bool lftp);

// What a line of the answer to SizeCommand says.
struct SizeAnswer {
  enum Kind { None, Size, Unsupported, Refused } kind = None;
  std::uint64_t bytes = 0;  // Size
};
SizeAnswer ReadSizeAnswer(const std::string& line, bool lftp);

// "NAME: N bytes on the server, M bytes here"
std::string SizeMismatch(const std::string& name, std::uint64_t server, std::uint64_t here);

// The names in a plain client's "local: L remote: R" line, printed before
// each file of mput and mget; nullopt for any other line.
std::optional<MovedFile> ReadLocalRemote(const std::string& line);

// A client that names no file before its "N bytes sent in ..." or "N bytes
// received in ..." line (inetutils-ftp) leaves the output without a sign of
// which file moved: the line with the file in front, "FROM -> TO: N bytes
// sent in ...", from the direction the line gives. nullopt for any other line.
std::optional<std::string> NamedTransferLine(const std::string& line, const MovedFile& file);

// A line of lftp's transfer log (xfer:log-file):
//   "DATE TIME SOURCE -> TARGET FROM-TO RATE"
// one side a local path, the other a URL.
struct LoggedTransfer {
  MovedFile file;  // remote: the URL's path, decoded
  bool upload = false;
  std::uint64_t bytes = 0;  // TO - FROM
  std::string rate;         // as lftp wrote it: "51.8 KiB/s"
};
std::optional<LoggedTransfer> ReadTransferLog(const std::string& line);

// How long bytes took at rate ("51.8 KiB/s"); nullopt for a rate it cannot read.
std::optional<double> TransferSeconds(std::uint64_t bytes, const std::string& rate);

}  // namespace ostrel_ftp
