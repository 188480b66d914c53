/*
 * Maps each box kind to its new-entry placeholder; both FTP ID kinds share one, and the final
 * empty return is reached only by values outside the enum.
 */
#include "ui/setup/combo_commit.h"

namespace ostrel {

const char* BoxBinding::Placeholder() const {
  switch (kind) {
    case BoxKind::MainFtp:
    case BoxKind::SetupFtp:
      return "New FTP ID";
    case BoxKind::MainUser:
      return "New User ID";
    case BoxKind::SetupJob:
      return "New Job";
    case BoxKind::SetupParm:
      return "New Parm";
  }
  return "";
}

}  // namespace ostrel
