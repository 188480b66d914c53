// The in-memory controls, under the names the tests use.
#pragma once

#include "ui/main/memory_main_window.h"
#include "view/memory_controls.h"

namespace ostrel::test {

using ostrel::MemButton;
using ostrel::MemCheckBox;
using ostrel::MemClipboard;
using ostrel::MemComboBox;
using ostrel::MemControl;
using ostrel::MemEditField;
using ostrel::MemForm;
using ostrel::MemGrid;
using ostrel::MemGroupBox;
using ostrel::MemHelpViewer;
using ostrel::MemLabel;
using ostrel::MemListBox;
using ostrel::MemMainWindow;
using ostrel::MemMemo;
using ostrel::MemMenuItem;
using ostrel::MemPageControl;
using ostrel::MemRadioGroup;
using ostrel::MemScreen;
using ostrel::MemTextEditor;
using ostrel::SortedInsert;

}  // namespace ostrel::test
