// The "FTP  ID" page: the grid of FTP IDs with their address, user ID and
// password. It has no saver: a row reaches the store the moment the user
// leaves the cell that changed (the row commit). Renaming an FTP ID to the
// name of another hands over to the combine dialog.
#pragma once

#include <string>

#include "ui/setup/grid_entry.h"
#include "view/controls.h"

namespace ostrel {

class ScriptDetailPage;
class SetupStoreServices;

class FtpIdPage {
 public:
  // detail: the Script Detail page, whose detail lines follow the FTP ID
  // this page makes current.
  FtpIdPage(SetupStoreServices& frame, ScriptDetailPage& detail) : frame_(frame), detail_(detail) {}

  // Fills the grid from the Script Detail page's FTP ID list and the store.
  // dialogLoad: part of the dialog's load (the changed marker ends Unchanged);
  // otherwise the page is entered after the FTP ID box changed (it stays Changed).
  void Load(bool dialogLoad);

  // The grid's events. SetEditText: the user typed into cell (col, row) of
  // the open editor, which now holds text. SelectCell: the user moves to
  // (col, row); false refuses the move. Exit: the focus leaves the grid for
  // the named control.
  void StringGridTcpSetEditText(int col, int row, const std::string& text);
  bool StringGridTcpSelectCell(int col, int row);
  void StringGridTcpEnter();
  void StringGridTcpExit(const std::string& nextFocus);

  // Forget: after a confirmation, takes away what the current row's FTP ID
  // trusts. It acts at once, like Trust in the trust dialog: pins have no
  // "~" backup, so Cancel could not bring it back, and a half-forgotten pin
  // waiting for OK would still be trusted by a run started meanwhile.
  void BitBtnForgetPinClick();

  TGridEntryVal& Entry() { return entry_; }

 private:
  Grid& GridView();
  // Renamed onto an existing name (combine) or a new name that is taken.
  void DuplicateCheck();
  // The commit of the remembered cell, which the user leaves for (col, row).
  void RowCommit(int col, int row);
  // Deletes the row's FTP ID from the grid after the checks; false when it
  // stays (the last FTP ID, or the user said No).
  bool DeleteRow(const std::string& name, bool ask, int row);
  void WriteStore(int rememberedRow, const std::string& nowText);
  // The line under the grid for the FTP ID of the current row, and whether
  // Forget has anything to take away (never in a Read Only store).
  void ShowPin(int row);
  std::string FtpIdOfRow(int row);

  SetupStoreServices& frame_;
  ScriptDetailPage& detail_;
  TGridEntryVal entry_;
  bool okFocus_ = false;  // the focus is going to OK: a commit runs even for an unchanged cell
  // The FTP ID whose row this visit of the grid last wrote: the one the
  // person worked on, whichever row Tab has moved on to since.
  std::string workedOn_;
};

}  // namespace ostrel
