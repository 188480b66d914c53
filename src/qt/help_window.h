// Ostrel's help window: the HTML help pages in a browser with Contents and
// Index buttons, opened on a page or on the topic of a help context. One
// window serves the whole program; it is not modal, so it can stay open
// beside the window it explains.
#pragma once

#include <QTextBrowser>
#include <QWidget>
#include <map>
#include <memory>
#include <string>

#include "view/controls.h"

namespace ostrel {

// Where the help pages are, ending in "/": $OSTREL_HELP_DIR, else the
// installed {program dir}/../share/ostrel/help/. A program run from its
// build tree is given the source tree's docs/help/ through $OSTREL_HELP_DIR,
// so that no path of the build machine is compiled into the program. Empty
// when none holds the contents page.
std::string HelpDirectory();

class HelpWindow : public QWidget, public HelpViewer {
  Q_OBJECT
 public:
  // dir: the help folder; empty looks it up with HelpDirectory().
  explicit HelpWindow(const std::string& dir = {}, QWidget* parent = nullptr);

  void ShowContents() override;
  void ShowIndex() override;
  // A context without a topic opens the contents.
  void ShowTopic(int helpContext) override;

  // The page shown, relative to the help folder ("viewer.html#viewer").
  std::string CurrentPage() const;
  const std::map<int, std::string>& Topics() const { return topics_; }

 private:
  void Open(const std::string& page);

  std::string dir_;
  std::map<int, std::string> topics_;
  QTextBrowser* browser_;
};

}  // namespace ostrel

namespace ostrel {

// The help window made on its first use: most runs never open it, and an
// unattended run should not pay for building it.
class LazyHelpWindow : public HelpViewer {
 public:
  void ShowContents() override { Window().ShowContents(); }
  void ShowIndex() override { Window().ShowIndex(); }
  void ShowTopic(int helpContext) override { Window().ShowTopic(helpContext); }

 private:
  HelpWindow& Window() {
    if (!window_) window_ = std::make_unique<HelpWindow>();
    return *window_;
  }
  std::unique_ptr<HelpWindow> window_;
};

}  // namespace ostrel
