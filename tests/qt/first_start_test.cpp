// The real main window driven by its rules, offscreen: a first start on an
// empty store, and the window's placement kept across two starts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <filesystem>
#include <memory>

#include "qt/app_controller.h"
#include "qt/form_main.h"
#include "qt/qt_controls.h"
#include "qt/qt_dialogs.h"
#include "qt/qt_text.h"
#include "store/ini_file.h"
#include "support/fresh_dirs.h"
#include "support/temp_dir.h"
#include "ui/main/form_main_rules.h"
#include "util/clock.h"

namespace ostrel {
namespace {

class FirstStart : public ::testing::Test {
 protected:
  test::TempDir tmp;
  QtDialogs dialogs;
  QtScreen screen;
  SystemClock clock;
  ProgramPaths paths;

  void SetUp() override { paths = test::FreshProgramPaths(tmp); }

  struct Program {
    TFormMain window;
    std::unique_ptr<FormMainRules> rules;
    std::unique_ptr<AppController> controller;
  };

  std::unique_ptr<Program> Start() {
    auto p = std::make_unique<Program>();
    FormMainRules::Environment env;
    env.paths = paths;
    p->rules = std::make_unique<FormMainRules>(p->window, dialogs, clock, screen, env);
    p->controller = std::make_unique<AppController>(p->window, *p->rules);
    p->rules->FormCreate({});
    return p;
  }
};

TEST_F(FirstStart, EmptyStoreOpensOnTheSampleJob) {
  auto p = Start();
  auto* ftp = p->window.findChild<QComboBox*>("ComboBoxFtp");
  auto* jobs = p->window.findChild<QListWidget*>("ListBoxJobName");
  ASSERT_TRUE(ftp && jobs);
  EXPECT_EQ("MicroSoft FTP site", FromQ(ftp->currentText()));
  EXPECT_EQ(4, ftp->count());
  EXPECT_EQ(1, p->window.RadioGroupUpDown().ItemIndex()) << "Download";
  EXPECT_EQ("T&o PC from:", p->window.LabelFtp().Caption());
  ASSERT_EQ(2, jobs->count());
  std::vector<std::string> selected;
  for (auto* item : jobs->selectedItems()) selected.push_back(FromQ(item->text()));
  EXPECT_EQ(std::vector<std::string>{"MS Software Library Index"}, selected);
  EXPECT_EQ("Ostrel", FromQ(p->window.windowTitle()));

  TIniFile store(tmp.File("prog/ostrel.ini"));
  EXPECT_EQ(7u, store.ReadSection("Alias").size());
  EXPECT_EQ(4u, store.ReadSection("Addr").size());
  EXPECT_EQ(6u, store.ReadSection("Scripts").size());
  EXPECT_EQ(
      "2", store.ReadString("Scripts", "MS Software Library Index|DownLoadMicroSoft FTP site", ""));
}

TEST_F(FirstStart, PlacementIsKeptAcrossStarts) {
  {
    auto p = Start();
    p->window.show();
    p->window.Form().SetBounds({37, 41, 1, 1});
    p->rules->BitBtnCancelClick();  // Exit: keeps the placement and closes
    EXPECT_FALSE(p->window.isVisible());
  }
  TIniFile store(tmp.File("prog/ostrel.ini"));
  const std::string saved = store.ReadString("Options", "MainForm", "ERROR");
  ASSERT_NE("ERROR", saved);
  EXPECT_EQ("41,37,", saved.substr(0, 6));
  auto p = Start();
  EXPECT_EQ(37, p->window.Form().Bounds().left);
  EXPECT_EQ(41, p->window.Form().Bounds().top);
}

}  // namespace
}  // namespace ostrel
