// Ostrel's help window: the HTML help pages in a browser with Contents and
// Index buttons, opened on a page or on the topic of a help context. One
// window serves the whole program; it is not modal, so it can stay open
// beside the window it explains. Opened while a modal dialog is up, it
// becomes that dialog's own window for as long as the dialog is shown: it
// stays above it and takes the keyboard and the mouse, which a modal dialog
// denies every other window. Escape closes it.
#pragma once

#include <QPointer>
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

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Open(const std::string& page);
  // Goes beside the modal dialog that is up (a window of its own again when none is).
  void StayBeside(QWidget* modal);

  std::string dir_;
  std::map<int, std::string> topics_;
  QTextBrowser* browser_;
  QPointer<QWidget> beside_;  // the modal dialog the window belongs to now
};

}  // namespace ostrel

namespace ostrel {

// The help window made on its first use: most runs never open it, and an
// unattended run should not pay for building it.
class LazyHelpWindow : public HelpViewer {
 public:
  LazyHelpWindow() = default;
  LazyHelpWindow(const LazyHelpWindow&) = delete;
  LazyHelpWindow& operator=(const LazyHelpWindow&) = delete;
  // The window may belong to a modal dialog for a while: it goes only if
  // it is still there.
  ~LazyHelpWindow() override { delete window_.data(); }

  void ShowContents() override { Window().ShowContents(); }
  void ShowIndex() override { Window().ShowIndex(); }
  void ShowTopic(int helpContext) override { Window().ShowTopic(helpContext); }
  // The window, once made (null before).
  HelpWindow* Made() const { return window_.data(); }

 private:
  HelpWindow& Window() {
    if (!window_) window_ = new HelpWindow;
    return *window_;
  }
  QPointer<HelpWindow> window_;
};

}  // namespace ostrel
