// What the store hands to the windows and takes from them: plain values, so
// that the store never reaches into a window. A window's presenter reads its
// controls into these and puts the store's answers back.
#pragma once

#include <string>
#include <vector>

namespace ostrel {

// A job as a list shows it.
struct JobLine {
  std::string name;
  bool selected = false;
};

// The jobs of one direction and FTP ID in list order, and the current one:
// the alphabetically first selected name ("" when none is selected).
struct JobList {
  std::vector<JobLine> jobs;
  std::string current;
};

// The names for the Setup dialog's job name box and the one it shows ("" when
// the box stays empty).
struct JobChoice {
  std::vector<std::string> names;
  std::string shown;
};

// What a window starts showing: the FTP IDs for its FTP ID box, the one to
// show, and the direction of the current job.
struct CurrentJob {
  std::string key;                  // the current job key
  std::vector<std::string> ftpIds;  // in store order
  std::string ftpId;                // "" leaves the box's text as it is
  int direction = -1;               // 0 upload, 1 download, -1 leaves it as it is
  bool sampleAdded = false;         // the sample content was written: there are jobs to run
};

// What the window that commits shows of the jobs; the current job follows it.
struct ShownJobs {
  enum class From { Nothing, JobList, JobBox };
  From from = From::Nothing;
  std::vector<std::string> selected;  // JobList: the selected names, in list order
  std::string dirFtp;                 // JobList: the direction and FTP ID it lists
  std::string jobBox;                 // JobBox: the name the Setup dialog shows
};

// The direction word of a direction choice (0 upload, 1 download); "" when
// there is no choice.
std::string DirectionWord(int direction);

// The caption of the label beside the FTP ID box, which says which way the
// files go.
std::string DirectionCaption(int direction);

}  // namespace ostrel
