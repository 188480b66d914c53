// Every help context that a window of the program carries opens a topic that
// exists; the help window opens the contents, the index and a topic.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QWidget>
#include <set>
#include <string>

#include "platform/file_writer.h"
#include "qt/about_box.h"
#include "qt/form_ed.h"
#include "qt/form_main.h"
#include "qt/help_window.h"
#include "qt/history_window.h"
#include "qt/password_dlg.h"
#include "qt/qt_text.h"
#include "qt/schedule_dialog.h"
#include "ui/help/help_map.h"

namespace ostrel {
namespace {

// The context numbers on a window and everything in it, widgets and actions.
void CollectContexts(const QObject& root, std::map<int, std::string>& found) {
  auto add = [&found](const QObject* o) {
    const int context = o->property("helpContext").toInt();
    if (context) found.emplace(context, FromQ(o->objectName()));
  };
  add(&root);
  for (const QObject* o : root.findChildren<QObject*>()) add(o);
}

// Whether page ("file.html#anchor") names a file in dir holding that anchor.
bool TopicExists(const std::string& dir, const std::string& page) {
  const auto hash = page.find('#');
  std::string html;
  if (!ReadWholeFile(dir + page.substr(0, hash), html)) return false;
  return hash == std::string::npos ||
         html.find("id=\"" + page.substr(hash + 1) + "\"") != std::string::npos;
}

// The Schedule dialog with no schedules and every calendar refused: enough
// to build it and read its controls' topics.
class NoSchedules : public ScheduleHost {
 public:
  CalendarCheck CheckCalendar(const std::string&, int) override { return {}; }
  ScheduleRequest RequestFor(const ScheduleTarget&, const std::string&) override { return {}; }
  ScheduleResult Schedule(const ScheduleTarget&, const std::string&) override { return {}; }
  std::vector<ScheduleEntry> Schedules() override { return {}; }
  RemoveResult Unschedule(const std::string&) override { return {}; }
  std::uint16_t Message(const std::string&, MsgKind, unsigned, const std::string&) override {
    return mrOk;
  }
};

TEST(Help, EveryContextOfEveryWindowHasATopic) {
  const std::string dir = HelpDirectory();
  ASSERT_FALSE(dir.empty());
  HelpWindow help(dir);
  ASSERT_FALSE(help.Topics().empty());

  std::map<int, std::string> used;
  TFormMain main;
  TFormEd viewer;
  TPasswordDlg password;
  TAboutBox about;
  THistoryWindow history(HistoryRules({}, ""));
  NoSchedules none;
  ScheduleRules scheduleRules({}, none, nullptr);
  TScheduleDialog schedule(scheduleRules);
  for (const QObject* w : std::initializer_list<const QObject*>{&main, &viewer, &password, &about,
                                                                &history, &schedule})
    CollectContexts(*w, used);
  // The collection itself works: the main window's, viewer's and dialog's own.
  for (int context : {73, 113, 116, 110, 111, 140, 170, 171, 173})
    ASSERT_TRUE(used.count(context)) << context;
  for (const auto& [context, control] : used) {
    auto it = help.Topics().find(context);
    ASSERT_NE(it, help.Topics().end()) << "no topic for " << context << " (" << control << ")";
    EXPECT_TRUE(TopicExists(dir, it->second)) << context << " -> " << it->second;
  }
  // The map may name topics for windows not built yet; they must exist too.
  for (const auto& [context, page] : help.Topics())
    EXPECT_TRUE(TopicExists(dir, page)) << context << " -> " << page;
}

TEST(Help, TheWindowOpensContentsIndexAndTopics) {
  HelpWindow help(HelpDirectory());
  help.ShowContents();
  EXPECT_EQ(help.CurrentPage(), kHelpContentsPage);
  help.ShowIndex();
  EXPECT_EQ(help.CurrentPage(), kHelpIndexPage);
  help.ShowTopic(116);
  EXPECT_EQ(help.CurrentPage(), "viewer.html#cancel");
  help.ShowTopic(9999);  // no topic: the contents
  EXPECT_EQ(help.CurrentPage(), kHelpContentsPage);
  help.close();
}

TEST(Help, TheFolderIsFoundInOrder) {
  const std::string source = HelpDirectory();
  EXPECT_EQ(FindHelpDirectory({"", "/nonexistent/", source}), source);
  EXPECT_EQ(FindHelpDirectory({"/nonexistent/"}), "");
}

TEST(HelpMap, ReadsNumbersAndPagesAndSkipsTheRest) {
  auto map = ParseHelpMap(
      "# comment\n\n113  viewer.html  the viewer\n78 main-window.html#run\nx12 bad.html\n"
      "113 other.html\n7\n");
  EXPECT_EQ(map, (std::map<int, std::string>{{78, "main-window.html#run"}, {113, "viewer.html"}}));
}

}  // namespace
}  // namespace ostrel
