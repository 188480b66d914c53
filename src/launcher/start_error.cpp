/*
 * Turns the errno of a failed start into a start error code, and a code into a message naming the
 * program. StartErrorCode folds errno values into the small table codes or 1000 + errno.
 * StartErrorText picks its text by code range, from the fixed table or from strerror, and puts the
 * program's bare file name from ProgramName in front of it.
 */
#include "launcher/start_error.h"

#include <cerrno>
#include <cstring>

#include "launcher/command_text.h"
#include "util/strbox.h"

namespace ostrel {
namespace {

// Codes with no case here, such as 1 or 7, still lie in 0 to 31, so they get "Unspecified error"
// rather than an empty message.
const char* TableText(int code) {
  switch (code) {
    case 0:
      return "System out of memory, corrupt executable file, or invalid relocations";
    case 2:
      return "File not found";
    case 3:
      return "Path not found";
    case 5:
      return "Attempt to dynamically link to a task, sharing or network-protection error";
    case 6:
      return "Library required separate data segments for each task";
    case 8:
      return "Insufficient memory to start the application";
    case 10:
      return "Incorrect Windows version";
    case 11:
      return "Invalid executable file (not a Windows application or error in .EXE image)";
    case 12:
      return "Application designed for a different operating system";
    case 13:
      return "Application designed for MS-DOS 4.0";
    case 14:
      return "Type of executable file unknown";
    case 15:
      return "Attempt to load a real-mode application (developed for an earlier version of "
             "Windows)";
    case 16:
      return "Attempt to load a second instance of an executable file containing multiple data "
             "segments that were not marked read-only";
    case 19:
      return "Attempt to load a compressed executable file. The file must be decompressed before "
             "it can be loaded";
    case 20:
      return "Dynamic-link library (DLL) file was invalid. One of the DLLs required to run this "
             "application was corrupt";
    case 21:
      return "Application requires Windows 32-bit extensions";
    case 31:
      return "No association for specified file";
    default:
      return "Unspecified error";
  }
}

// The program's file name: no shell call, no parameters, no directory, no quotes.
std::string ProgramName(std::string_view command) {
  std::string name = StripCommandInterpreter(command);
  // Cuts off the part CommandTail returns for the name, leaving only the program part before its
  // directory is stripped below.
  name.resize(name.size() - CommandTail(name).size());
  size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  std::erase(name, '"');
  return Trim(name);
}

}  // namespace

int StartErrorCode(int err) {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
      return 5;
    case ENOMEM:
      return 8;
    case ENOEXEC:
      return 11;
    default:
      // Anything unmapped stays readable: ELOOP, for example, becomes 1000 + ELOOP, which
      // StartErrorText turns back into strerror(ELOOP).
      return 1000 + err;
  }
}

std::string StartErrorText(std::string_view command, int code) {
  std::string text;
  if (code >= 0 && code <= 31) {
    text = TableText(code);
  } else if (code >= 1000) {
    text = std::strerror(code - 1000);
  } else {
    // Codes from 32 to 999 and negative codes match neither range, so no message is built.
    return "";
  }
  return "Error " + std::to_string(code) + " running " + ProgramName(command) + ": " + text;
}

}  // namespace ostrel
