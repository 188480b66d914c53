/*
 * A table of the three whole-number boxes of the Options page, with helpers over it.
 * FindOptionNumberBox looks a box up by its control name, and ShownNumber turns the stored text
 * into what the box shows. SaveNumber writes a value, or erases the key when the value equals what
 * the box's parser gives for empty text.
 */
#include "ui/setup/option_number_boxes.h"

#include "startup/connect_retries.h"
#include "startup/run_time_out.h"

namespace ostrel {

// Only the run time-out shows 0 as an empty box.
const OptionNumberBox kOptionNumberBoxes[3] = {
    {"EditRunTimeOut", "RunTimeOut", ParseRunTimeOut,
     "The run time-out must be a whole number of seconds.\rEmpty or 0 means no limit.",
     "Run time-out", &SetupView::EditRunTimeOut, true},
    {"EditConnectRetries", "ConnectRetries", ParseConnectRetries,
     "The connection retries must be a whole number from 0 up.\r0 means a connection that "
     "failed is not tried again.",
     "Connection retries", &SetupView::EditConnectRetries, false},
    {"EditConnectRetryDelay", "ConnectRetryDelay", ParseConnectRetryDelay,
     "The retry delay must be a whole number of seconds from 1 to 300.\rEmpty means 10.",
     "Retry delay", &SetupView::EditConnectRetryDelay, false},
};

const OptionNumberBox* FindOptionNumberBox(const std::string& control) {
  for (const OptionNumberBox& box : kOptionNumberBoxes)
    if (control == box.control) return &box;
  return nullptr;
}

std::string ShownNumber(const OptionNumberBox& box, const TIniFile& store) {
  const std::string stored = store.ReadString("Options", box.key, "");
  const std::optional<int> value = box.parse(stored);
  // Stored text the parser refuses is shown exactly as stored.
  if (!value) return stored;
  return *value == 0 && box.zeroShownEmpty ? "" : std::to_string(*value);
}

void SaveNumber(const OptionNumberBox& box, int value, TIniFile& store) {
  // If parse("") yields nothing, the comparison is false and the value is always written. If it
  // yields 10, as the delay's message says, saving 10 erases the key.
  if (value == box.parse(""))
    store.EraseKey("Options", box.key);
  else
    store.WriteString("Options", box.key, std::to_string(value));
}

}  // namespace ostrel
