/*
 * Moves values between the main window's controls and the job store. Each method reads the
 * direction radio group, the FTP ID box, the job list or the user ID box, passes plain values to
 * the JobStore, and writes the store's answer back into those controls. DirFtp builds the
 * direction-plus-FTP key that most other methods hand to the store. FillJobList marks the job list
 * as being filled, so its change events are not taken for the user's.
 */
#include "ui/main/job_list_presenter.h"

#include "view/list_selection.h"

namespace ostrel {

std::string JobListPresenter::DirFtp(bool withFtp, int direction) {
  // A negative direction means the radio group's choice is used; its ItemIndex is negative while
  // nothing is chosen, which returns "" and leaves the label untouched.
  const int d = direction >= 0 ? direction : view_.RadioGroupUpDown().ItemIndex();
  if (d < 0) return "";
  view_.LabelFtp().SetCaption(DirectionCaption(d));
  // With withFtp the result is the direction word directly followed by the FTP ID box's text, with
  // no separator in between.
  return withFtp ? DirectionWord(d) + view_.ComboBoxFtp().Text() : DirectionWord(d);
}

std::string JobListPresenter::FillJobList(const std::string& dirFtp) {
  const JobList list = jobs_.JobsOf(dirFtp.empty() ? DirFtp(true) : dirFtp);
  std::vector<ListEntry> entries;
  entries.reserve(list.jobs.size());
  for (const JobLine& job : list.jobs) entries.push_back({job.name, job.selected});
  // Filling is the program's doing: the list's change events are not the user's.
  const ChangeMark mark = context_.marks.jobList;
  context_.marks.jobList = ChangeMark::Filling;
  view_.ListBoxJobName().Assign(entries);
  context_.marks.jobList = mark;
  return list.current;
}

std::vector<JobLine> JobListPresenter::Lines() const {
  ListBox& list = view_.ListBoxJobName();
  std::vector<JobLine> lines;
  lines.reserve(list.Count());
  for (int i = 0; i < list.Count(); ++i) lines.push_back({list.Item(i), list.Selected(i)});
  return lines;
}

void JobListPresenter::TakeListSelection(const std::string& dirFtp) {
  jobs_.TakeListSelection(dirFtp, Lines());
}

void JobListPresenter::CommitChanges(bool commit) {
  ShownJobs shown;
  shown.from = ShownJobs::From::JobList;
  shown.selected = SelectedItems(view_.ListBoxJobName());
  // The dir FTP is read from the controls at commit time, not passed in by the caller.
  shown.dirFtp = DirFtp(true);
  jobs_.CommitChanges(commit, shown);
}

std::string JobListPresenter::SelectCurrentJob(const std::string& key, bool showMessage) {
  const CurrentJob current = jobs_.SelectCurrentJob(key, showMessage);
  ComboBox& box = view_.ComboBoxFtp();
  box.Clear();
  for (const std::string& ftp : current.ftpIds) box.AddItem(ftp);
  if (!current.ftpId.empty()) box.SetText(current.ftpId);
  if (current.direction >= 0) view_.RadioGroupUpDown().SetItemIndex(current.direction);
  // The box's text may have been typed rather than picked; the item index is set only when that
  // text matches a listed entry.
  const int item = box.IndexOf(box.Text());
  if (item >= 0) box.SetItemIndex(item);
  // When the store added a sample job, Run and View script are enabled for it.
  if (current.sampleAdded) {
    view_.BitBtnRun().SetEnabled(true);
    view_.BitBtnEditScript().SetEnabled(true);
  }
  return current.key;
}

void JobListPresenter::SaveUsers(const std::string& currentUser) {
  ComboBox& users = view_.ComboBoxUserID();
  std::vector<std::string> listed;
  for (int i = 0; i < users.Count(); ++i) listed.push_back(users.Item(i));
  const auto saved = jobs_.SaveUsers(listed, currentUser);
  // No value means the store did not rewrite [Users], and the box is left as it was.
  if (!saved) return;
  users.Clear();
  for (const std::string& user : *saved) users.AddItem(user);
  const int index = users.IndexOf(currentUser);
  if (index >= 0) users.SetItemIndex(index);
  // The text is set after the index, so the box shows currentUser even when it is not among the
  // saved IDs.
  users.SetText(currentUser);
}

}  // namespace ostrel
