// The Setup dialog opened on the two-site store and held in memory, with
// the means to work its grids as a person would: select a cell (which the
// grid may refuse), type into it, leave the grid, press OK or Cancel.
#pragma once

#include <memory>
#include <string>

#include "startup/two_site_fixture.h"
#include "store/store_routines.h"
#include "ui/main/setup_opening.h"
#include "ui/setup/memory_setup_view.h"
#include "ui/setup/setup_rules.h"

namespace ostrel::test {

class SetupGridFixture : public TwoSiteFixture {
 protected:
  std::unique_ptr<MainSetupHost> host;
  std::unique_ptr<SetupRules> setup;
  MemSetupView view;
  bool closed = false;

  void SetUp() override {
    TwoSiteFixture::SetUp();
    Start();
    OpenSetup();
  }

  // A new start of the program on the two-site store, with the dialog
  // open; the old dialog goes first, as it refers to the old program.
  void Restart() {
    setup.reset();
    StartFresh("", {});
    OpenSetup();
  }

  void OpenSetup() {
    setup.reset();
    // As the main window does once a Setup dialog has gone.
    rules->Selection().Edit().setupLoaded = false;
    view = MemSetupView();
    closed = false;
    host = std::make_unique<MainSetupHost>(*rules);
    setup = std::make_unique<SetupRules>("2,0", *host, dialogs, &help);
    setup->Attach(view);
    view.form.onClose = [this] { closed = setup->FormClose(); };
    // What the Script Detail page's loader leaves for the FTP ID page: the
    // FTP IDs listed and the current job's direction chosen.
    setup->StorePresenter().SelectCurrentJob("", false);
    setup->Handle([&] { setup->TabbedNotebook1Enter(); });
  }

  // One grid of the dialog, driven through its events.
  struct Driver {
    SetupRules& setup;
    MemGrid& grid;
    bool tcp;

    // Moves to (col, row) unless the rules refuse; true when it moved.
    bool Go(int col, int row) {
      bool moved = false;
      setup.Handle([&] {
        moved = tcp ? setup.FtpId().StringGridTcpSelectCell(col, row)
                    : setup.Alias().StringGridAliasSelectCell(col, row);
      });
      if (moved) grid.SetCurrent(col, row);
      return moved;
    }
    void Type(const std::string& text) {
      grid.SetCell(grid.col, grid.row, text);
      setup.Handle([&] {
        if (tcp)
          setup.FtpId().StringGridTcpSetEditText(grid.col, grid.row, text);
        else
          setup.Alias().StringGridAliasSetEditText(grid.col, grid.row, text);
      });
    }
    void At(int col, int row, const std::string& text) {
      ASSERT_TRUE(Go(col, row)) << col << "," << row;
      Type(text);
    }
    void Leave(const std::string& next) {
      setup.Handle([&] {
        if (tcp)
          setup.FtpId().StringGridTcpExit(next);
        else
          setup.Alias().StringGridAliasExit(next);
      });
    }
    std::vector<std::string> Column(int col) const {
      std::vector<std::string> out;
      for (int r = 0; r < grid.RowCount(); ++r) out.push_back(grid.Cell(col, r));
      return out;
    }
  };

  Driver Tcp() { return {*setup, view.stringGridTcp, true}; }
  Driver Alias() { return {*setup, view.stringGridAlias, false}; }

  // The focus goes from the grid to OK, which is then pressed.
  void PressOk(Driver grid) {
    view.focused = "OKBtn";
    grid.Leave("OKBtn");
    setup->Handle([&] { setup->OKBtnClick(); });
  }
  void PressCancel() {
    view.focused = "CancelBtn";
    setup->Handle([&] { setup->CancelBtnClick(); });
  }

  // The job as the index knows it now (renames wait for a commit).
  bool HasJob(const std::string& key, bool exactCase = false) const {
    return rules->Jobs().FindJob(key, KeyField::Current, exactCase, Lookup::ByJobKey) != nullptr;
  }
  // The keys of a store section as written on disk.
  std::vector<std::string> OnDisk(const std::string& section) const {
    TIniFile ini(Store());
    return ini.ReadSection(section);
  }
};

}  // namespace ostrel::test
