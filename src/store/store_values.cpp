/*
 * Maps a direction choice to the store's direction word and to the caption of the FTP ID label.
 */
#include "store/store_values.h"

namespace ostrel {

std::string DirectionWord(int direction) {
  if (direction < 0) return "";
  return direction == 0 ? "UpLoad" : "DownLoad";
}

std::string DirectionCaption(int direction) {
  return direction == 0 ? "Fr&om PC to:" : "T&o PC from:";
}

}  // namespace ostrel
