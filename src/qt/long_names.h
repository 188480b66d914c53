// Names longer than the box that shows them (an FTP ID or a job name of 80
// characters in the fixed-size windows): the whole name shows in a tooltip
// wherever it is cut, and an edit field shows the name's start, not its end,
// while the person is not typing in it.
#pragma once

class QComboBox;
class QListView;

namespace ostrel {

// Tooltips with the whole name for the box's field and for the entries of
// its drop-down list, and the field's start in view once the focus leaves.
void ShowLongNames(QComboBox* box);
// Tooltips with the whole name for each entry that is cut.
void ShowLongNames(QListView* list);
// Puts the start of the edit field's text in view, unless the person is
// typing there.
void ShowNameStart(QComboBox* box);

}  // namespace ostrel
