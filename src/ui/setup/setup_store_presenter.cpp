/*
 * Connects the Setup dialog's direction radio group, FTP ID box and job name box to JobStore. Each
 * method reads those controls, passes plain values to the store and writes the store's answer back
 * into the boxes. FillJobCombo and SelectShownJob read the job name box, so they depend on what
 * SelectCurrentJob and DirFtp left in the direction and FTP ID controls.
 */
#include "ui/setup/setup_store_presenter.h"

namespace ostrel {

std::string SetupStorePresenter::DirFtp(bool withFtp, int direction) {
  // A direction of 0 or more overrides the radio group. With the default -1 and no radio item
  // chosen, d is -1, so "" is returned and the label is left as it was.
  const int d = direction >= 0 ? direction : view_.RadioGroupSuUpDown().ItemIndex();
  if (d < 0) return "";
  view_.LabelFtp().SetCaption(DirectionCaption(d));
  return withFtp ? DirectionWord(d) + view_.ComboBoxSuFtp().Text() : DirectionWord(d);
}

std::string SetupStorePresenter::FillJobCombo(const std::string& preferred) {
  // Without a direction chosen the box lists the downloads.
  const int d = view_.RadioGroupSuUpDown().ItemIndex() == 0 ? 0 : 1;
  // The store's key is the direction word followed directly by the FTP ID box's text.
  const JobChoice choice =
      jobs_.ChooseSetupJob(DirectionWord(d) + view_.ComboBoxSuFtp().Text(), preferred);
  ComboBox& box = view_.ComboBoxJobName();
  // Filling is the program's doing: the box's change events are not the user's.
  const ChangeMark mark = context_.marks.setupJobName;
  context_.marks.setupJobName = ChangeMark::Filling;
  box.Clear();
  for (const std::string& name : choice.names) box.AddItem(name);
  if (!choice.shown.empty()) {
    box.SetItemIndex(box.IndexOf(choice.shown));
    box.SetText(choice.shown);
  }
  context_.marks.setupJobName = mark;
  return choice.shown;
}

CurrentJob SetupStorePresenter::SelectCurrentJob(const std::string& key, bool showMessage) {
  const CurrentJob current = jobs_.SelectCurrentJob(key, showMessage);
  ComboBox& box = view_.ComboBoxSuFtp();
  box.Clear();
  for (const std::string& ftp : current.ftpIds) box.AddItem(ftp);
  if (!current.ftpId.empty()) box.SetText(current.ftpId);
  if (current.direction >= 0) view_.RadioGroupSuUpDown().SetItemIndex(current.direction);
  // The index is matched to whatever text the box ends with, so an FTP ID that is not in the list
  // leaves the index unchanged.
  const int item = box.IndexOf(box.Text());
  if (item >= 0) box.SetItemIndex(item);
  return current;
}

void SetupStorePresenter::CommitChanges(bool commit) {
  ShownJobs shown;
  shown.from = ShownJobs::From::JobBox;
  shown.jobBox = view_.ComboBoxJobName().Text();
  jobs_.CommitChanges(commit, shown);
}

void SetupStorePresenter::SelectShownJob(const std::string& dirFtp) {
  jobs_.SetupSelectShown(dirFtp, view_.ComboBoxJobName().Text());
}

}  // namespace ostrel
