// The real windows, each put on the screen with sample content for a
// screenshot (docs/screenshots/), and closed again after Milliseconds().
#pragma once

namespace ostrel::show {

// OSTREL_SHOW_SECONDS as milliseconds; 5 seconds when it is not set.
int Milliseconds();

void MainWindow();
void ScriptViewer();
void PasswordDialog();
void AboutBox();
void Help();
// The Setup dialog opened on a page, given as the store's "SetUpPage" value.
void Setup(const char* pageMemory);
void CombineDialog();

}  // namespace ostrel::show
