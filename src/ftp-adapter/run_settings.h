// What ostrel tells the adapter about a run beyond the script, in its
// environment (ostrel sets each from a key of the store's [Options]).
#pragma once

namespace ostrel_ftp {

struct RunSettings {
  bool verifySize = true;       // OSTREL_VERIFY_SIZE: "0" turns it off (VerifySize)
  bool uploadTempName = false;  // OSTREL_UPLOAD_TEMP_NAME: "1" (UploadTempName)
  int connectRetries = 0;       // OSTREL_CONNECT_RETRIES (ConnectRetries)
  int connectRetryDelay = 10;   // OSTREL_CONNECT_RETRY_DELAY, seconds (ConnectRetryDelay)
};

// The settings from the environment. A number that is not a whole number
// from 0 up (a delay from 1 up) is said on standard error and left at its
// default.
RunSettings ReadRunSettings();

}  // namespace ostrel_ftp
