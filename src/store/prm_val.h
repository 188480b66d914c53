// The values given by the start-up parameters.
#pragma once

#include <string>
#include <vector>

namespace ostrel {

struct TPrmVal {
  std::string ftpProgram;                   // /X
  std::string address;                      // the /<ADDR> override
  std::string jobSelection;                 // /J
  std::string password;                     // /P
  std::string userId;                       // /U
  std::string storeFile;                    // /I
  char runMode = ' ';                       // ' ', 'R', 'E' or 'B'
  std::vector<std::string> aliasOverrides;  // "|<Name>=value", names as typed
  bool startedWithS = false;
};

}  // namespace ostrel
