#include "ui/main/job_list_presenter.h"

#include <cctype>

#include "view/list_selection.h"

namespace ostrel {

namespace {

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
  return true;
}

EntryMark MarkFor(JobResult result) {
  switch (result) {
    case JobResult::Ok:
      return EntryMark::Ok;
    case JobResult::Failed:
      return EntryMark::Failed;
    case JobResult::NeverRun:
      break;
  }
  return EntryMark::NeverRun;
}

}  // namespace

std::string JobListPresenter::DirFtp(bool withFtp, int direction) {
  const int d = direction >= 0 ? direction : view_.RadioGroupUpDown().ItemIndex();
  if (d < 0) return "";
  view_.LabelFtp().SetCaption(DirectionCaption(d));
  return withFtp ? DirectionWord(d) + view_.ComboBoxFtp().Text() : DirectionWord(d);
}

std::string JobListPresenter::FillJobList(const std::string& dirFtp) {
  shownDirFtp_ = dirFtp.empty() ? DirFtp(true) : dirFtp;
  const JobList list = jobs_.JobsOf(shownDirFtp_);
  std::vector<ListEntry> entries;
  entries.reserve(list.jobs.size());
  for (const JobLine& job : list.jobs) {
    entries.emplace_back(job.name, job.selected);
    MarkOf(shownDirFtp_, job.name, entries.back());
  }
  // Filling is the program's doing: the list's change events are not the user's.
  const ChangeMark mark = context_.marks.jobList;
  context_.marks.jobList = ChangeMark::Filling;
  view_.ListBoxJobName().Assign(entries);
  context_.marks.jobList = mark;
  return list.current;
}

void JobListPresenter::MarkOf(const std::string& dirFtp, const std::string& job,
                              ListEntry& entry) const {
  if (!results_) return;
  // The list's key puts the direction word before the FTP ID, as the run
  // record's direction and FTP ID were taken from it.
  std::string direction;
  std::size_t word = 0;
  if (StartsWithNoCase(dirFtp, "upload")) {
    direction = "upload";
    word = 6;
  } else if (StartsWithNoCase(dirFtp, "download")) {
    direction = "download";
    word = 8;
  } else {
    return;
  }
  const LastJobRun last = results_->Of(dirFtp.substr(word), direction, job);
  entry.mark = MarkFor(last.result);
  entry.tip = JobResults::Tip(last);
}

void JobListPresenter::ShowResults(std::shared_ptr<const JobResults> results) {
  results_ = std::move(results);
  ListBox& list = view_.ListBoxJobName();
  for (int i = 0; i < list.Count(); ++i) {
    ListEntry entry{list.Item(i)};
    MarkOf(shownDirFtp_, entry.text, entry);
    list.SetMark(i, entry.mark, entry.tip);
  }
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
  const int item = box.IndexOf(box.Text());
  if (item >= 0) box.SetItemIndex(item);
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
  if (!saved) return;
  users.Clear();
  for (const std::string& user : *saved) users.AddItem(user);
  const int index = users.IndexOf(currentUser);
  if (index >= 0) users.SetItemIndex(index);
  users.SetText(currentUser);
}

}  // namespace ostrel
