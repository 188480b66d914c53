// The Setup dialog's pages driven through their rules on the two-site store:
// the dialog is opened by the main window's Setup command, what the person
// does happens inside it, and it is left by OK, Cancel or a store change.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "startup/two_site_fixture.h"

namespace ostrel::test {

class SetupPagesFixture : public TwoSiteFixture {
 protected:
  using Body = std::function<void(SetupRules&, MemSetupView&)>;

  void SetUp() override {
    TwoSiteFixture::SetUp();
    Start();
    ASSERT_EQ(rsGoOn, rules->State().runStatus);
  }

  // Opens Setup on the page memory, runs body as one operation of the
  // dialog, then leaves the dialog as `how` says.
  SetupOutcome InSetup(const Body& body, SetupOutcome how = SetupOutcome::Accepted,
                       const std::string& page = "0,0") {
    dialogs.inSetup = [&body](SetupRules& r, MemSetupView& v) { r.Handle([&] { body(r, v); }); };
    dialogs.setupOutcome = how;
    const SetupOutcome outcome = rules->Commands()->SetupOn(page);
    dialogs.inSetup = nullptr;
    return outcome;
  }

  // What typing into the detail memo does: the first key, the new text,
  // then the focus leaving for next.
  static void TypeDetailLines(SetupRules& r, MemSetupView& v, const std::string& text,
                              const std::string& next = "OKBtn") {
    r.ScriptDetail().MemoFtpCommandsKeyDown(KeyStroke{'A'});
    v.memoFtpCommands.SelectAll();
    v.memoFtpCommands.Type(text);
    r.ScriptDetail().MemoFtpCommandsExit(next);
  }

  // A section's keys as the next start reads them from the file.
  std::vector<std::string> KeysOnDisk(const std::string& section) const {
    TIniFile ini(Store());
    return ini.ReadSection(section);
  }
};

}  // namespace ostrel::test
