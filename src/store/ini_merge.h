// Two processes may hold one store open at a time (a window and a cron run,
// or two runs started together). When the file changed under us, our changes
// are replayed on what the other writer saved instead of writing our whole
// copy over theirs.
#pragma once

#include <string>
#include <vector>

#include "store/ini_document.h"

namespace ostrel::ini {

// Applies to fresh (the file as another writer left it) every change that
// ours made to base (the file as we last read or wrote it), key by key: keys
// we set or erased, and sections we erased, take our state; everything we
// did not change keeps the other writer's. A section erased and written back
// as it was is no change, so keys the other writer added to it stay.
//
// A section whose keys carry one mark between them ([Users]: the current
// user is "1", the others "0") stays so: when ours set the mark on a key,
// the other writer's marks in it are taken off, so that the last writer's
// choice stands alone.
struct OneMark {
  std::string section;
  std::string on;   // the value that marks a key
  std::string off;  // the value of every other key
};
void ReplayChanges(const IniDocument& base, const IniDocument& ours, IniDocument& fresh,
                   const std::vector<OneMark>& oneMarks = {});

}  // namespace ostrel::ini
