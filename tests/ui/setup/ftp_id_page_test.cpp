// The FTP ID grid writes each row to the store as the user leaves the cell
// that changed; a rename moves the jobs, a rename onto another FTP ID merges
// the two, a blanked name deletes the FTP ID with its jobs, and Cancel of
// the dialog undoes all of it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "setup_grid_fixture.h"
#include "support/temp_dir.h"

namespace ostrel::test {
namespace {

class FtpIdPageTest : public SetupGridFixture {};

// The fixture holds Alpha and Beta; row 0 is the header, one blank row follows the two FTP IDs and
// the current row starts at 1.
TEST_F(FtpIdPageTest, LoadListsEveryFtpIdAboveABlankRow) {
  Driver grid = Tcp();
  EXPECT_EQ((std::vector<std::string>{"FTP ID", "Alpha", "Beta", ""}), grid.Column(0));
  EXPECT_EQ((std::vector<std::string>{"FTP address", "alpha.example.org", "beta.example.org", ""}),
            grid.Column(1));
  EXPECT_EQ((std::vector<std::string>{"Ftp UserID", "alphauser", "", ""}), grid.Column(2));
  EXPECT_EQ((std::vector<std::string>{"Password", "alphapw", "betapw", ""}), grid.Column(3));
  EXPECT_EQ(1, view.stringGridTcp.row);
  EXPECT_FALSE(grid.Go(1, 0)) << "the header row is not selectable";
}

// The first character typed in blank row 3 adds a blank row 4, giving 5 rows; clearing the text
// takes it away, and nothing reaches the store since the cell was never left.
TEST_F(FtpIdPageTest, ANameTypedIntoTheBlankRowKeepsABlankRowUnderIt) {
  Driver grid = Tcp();
  grid.At(0, 3, "G");
  EXPECT_EQ(5, grid.grid.RowCount());
  grid.Type("Ga");
  EXPECT_EQ(5, grid.grid.RowCount()) << "one blank row, not one per keystroke";
  grid.Type("");
  EXPECT_EQ(4, grid.grid.RowCount());
  EXPECT_TRUE(view.okBtn.enabled);
  EXPECT_EQ(std::vector<std::string>({"Alpha", "Beta"}), Live().ReadSection("Addr"));
}

// Undo follows whether the cell's text differs from what it held when entered: typing the original
// address back turns it off, and moving to another cell starts afresh.
TEST_F(FtpIdPageTest, UndoIsOfferedOnlyWhileTheCellDiffersFromWhatItHeld) {
  Driver grid = Tcp();
  auto& undo = window.editMenuUndo.enabled;
  grid.At(1, 1, "x");
  EXPECT_TRUE(undo);
  grid.Type("alpha.example.org");
  EXPECT_FALSE(undo);
  grid.Type("other.example.org");
  ASSERT_TRUE(grid.Go(2, 1));
  EXPECT_FALSE(undo) << "a new cell starts without Undo";
}

// Outer blanks and one pair of enclosing angle brackets are dropped, then the blanks inside them,
// so "< Gamma >" becomes Gamma; a lone bracket is kept as typed.
TEST_F(FtpIdPageTest, ANewFtpIdIsStoredCleanedWithAFirstJob) {
  struct Case {
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {
      {"Gamma", "Gamma"},     {"<Gamma>", "Gamma"}, {"  Gamma ", "Gamma"},
      {"< Gamma >", "Gamma"}, {"<Gamma", "<Gamma"}, {"Gamma>", "Gamma>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Restart();
    Driver grid = Tcp();
    grid.At(0, 3, c.typed);
    grid.At(1, 3, "gamma.example.org");
    // Moving to the user ID cell writes the row: the address, an empty user ID and password, a
    // first upload job New Job, the changed marker and the backup flag.
    ASSERT_TRUE(grid.Go(2, 3));

    EXPECT_EQ(c.stored, grid.grid.Cell(0, 3));
    EXPECT_EQ("gamma.example.org", Read(Store(), "Addr", c.stored));
    EXPECT_EQ("", Read(Store(), "FtpUserID", c.stored));
    EXPECT_EQ("", Read(Store(), "Password", c.stored));
    EXPECT_TRUE(HasJob(std::string("New Job|UpLoad") + c.stored, true));
    EXPECT_EQ(ChangeMark::Changed, setup->FtpId().Entry().changed);
    EXPECT_TRUE(rules->Values().ftpBackupFlag);

    // Leaving the grid for the Script Detail FTP ID box lists the new name there and makes it
    // current.
    grid.Leave("ComboBoxSuFtp");
    EXPECT_GE(view.comboBoxSuFtp.IndexOf(c.stored), 0) << "the Script Detail page lists it";
    EXPECT_EQ(c.stored, rules->Values().currentFtp);
  }
}

// With its brackets dropped, "<beta>" matches Beta regardless of case, so the add is refused: no
// combine dialog, and the grid and store are unchanged.
TEST_F(FtpIdPageTest, ANewNameThatIsTakenIsRefused) {
  Driver grid = Tcp();
  grid.At(0, 3, "<beta>");
  ASSERT_TRUE(grid.Go(1, 3));
  EXPECT_EQ(std::vector<std::string>{"Duplicate ID: Duplicate FTP ID entered.\rAdd ignored."},
            Shown());
  EXPECT_EQ((std::vector<std::string>{"FTP ID", "Alpha", "Beta", ""}), grid.Column(0));
  EXPECT_EQ(std::vector<std::string>({"Alpha", "Beta"}), OnDisk("Addr"));
  EXPECT_EQ(0, dialogs.combines);
}

// A rename writes the keys again under the new name, so it follows Beta in Addr and Password;
// "ALPHA" matches only its own row and so is a plain rename, not a merge.
TEST_F(FtpIdPageTest, ARenameMovesTheKeysAndTheJobs) {
  struct Case {
    const char* typed;
    const char* name;
  };
  const Case cases[] = {{"Gamma", "Gamma"}, {"ALPHA", "ALPHA"}, {"<Gamma>", "Gamma"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Restart();
    Driver grid = Tcp();
    grid.At(0, 1, c.typed);
    ASSERT_TRUE(grid.Go(1, 1));

    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(0, dialogs.combines) << "a change of letter case finds only its own row";
    EXPECT_EQ(std::vector<std::string>({"Beta", c.name}), OnDisk("Addr"));
    EXPECT_EQ(std::vector<std::string>({"Beta", c.name}), OnDisk("Password"));
    EXPECT_EQ("alpha.example.org", Read(Store(), "Addr", c.name));
    EXPECT_EQ("alphauser", Read(Store(), "FtpUserID", c.name));
    EXPECT_EQ("alphapw", Read(Store(), "Password", c.name));
    // Each of Alpha's jobs moves to the new name.
    for (const char* job : {"Backup|UpLoad", "Fetch|DownLoad", "Logs|DownLoad"}) {
      EXPECT_TRUE(HasJob(job + std::string(c.name), true)) << job;
    }
  }
}

// The pin is stored under the FTP ID's name, so the rename moves it to Gamma and deleting Beta
// removes Beta's.
TEST_F(FtpIdPageTest, TheTrustedCertificateFollowsARenameAndGoesWithADelete) {
  rules->State().store->WriteString("Certificate pins", "Alpha", "AA:11");
  rules->State().store->WriteString("Certificate pins", "Beta", "BB:22");
  Driver grid = Tcp();
  grid.At(0, 1, "Gamma");
  ASSERT_TRUE(grid.Go(1, 1));
  EXPECT_EQ(std::vector<std::string>({"Beta", "Gamma"}), OnDisk("Certificate pins"));
  EXPECT_EQ("AA:11", Read(Store(), "Certificate pins", "Gamma"));

  // A new FTP ID of a deleted one's name must not inherit its certificate.
  dialogs.answers = {mrYes};
  // A single blank trims to an empty name, which asks to delete Beta; Yes confirms it.
  grid.At(0, 2, " ");
  ASSERT_TRUE(grid.Go(0, 1));
  EXPECT_EQ(std::vector<std::string>({"Gamma"}), OnDisk("Certificate pins"));
}

TEST_F(FtpIdPageTest, ARenameOntoAnotherFtpIdCombinesOrIsUndone) {
  struct Case {
    const char* name;
    std::function<std::uint16_t(CombineRules&)> user;
    std::vector<std::string> ftpIds;
    const char* addr;
    const char* user_;
    const char* password;
  };
  // ok builds a handler that sets only the address choice, 0 for Alpha's and 1 for Beta's, then
  // presses OK; the other choices stay on Beta's values.
  const auto ok = [](int originalAddress) {
    return [originalAddress](CombineRules& r) {
      r.Choices()[0].itemIndex = originalAddress;
      r.BitBtnOKClick();
      return std::uint16_t{mrOk};
    };
  };
  const Case cases[] = {
      {"OK keeps the existing values", ok(1), {"Beta"}, "beta.example.org", "", "betapw"},
      {"OK with the original address", ok(0), {"Beta"}, "alpha.example.org", "", "betapw"},
      {"Cancel",
       [](CombineRules&) { return std::uint16_t{mrCancel}; },
       {"Alpha", "Beta"},
       "beta.example.org",
       "",
       "betapw"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    dialogs.onCombine = c.user;
    Driver grid = Tcp();
    // Typing "beta" over Alpha matches the existing Beta, which opens the combine dialog once.
    grid.At(0, 1, "beta");
    grid.Go(1, 1);

    EXPECT_EQ(1, dialogs.combines);
    std::vector<std::string> shown = c.ftpIds;
    shown.insert(shown.begin(), "FTP ID");
    shown.push_back("");
    EXPECT_EQ(shown, grid.Column(0));
    EXPECT_EQ(c.ftpIds, OnDisk("Addr"));
    EXPECT_EQ(c.addr, Read(Store(), "Addr", "Beta"));
    EXPECT_EQ(c.user_, Read(Store(), "FtpUserID", "Beta"));
    EXPECT_EQ(c.password, Read(Store(), "Password", "Beta"));
    // A merge leaves only Beta: Alpha's jobs move into it and its Fetch, clashing with Beta's own,
    // becomes Fetch~1; Cancel keeps Alpha and its jobs.
    const bool merged = c.ftpIds.size() == 1;
    EXPECT_EQ(merged, HasJob("Backup|UpLoadBeta"));
    EXPECT_EQ(merged, HasJob("Fetch~1|DownLoadBeta")) << "a job of the same name is kept apart";
    EXPECT_EQ(!merged, HasJob("Backup|UpLoadAlpha"));
    EXPECT_TRUE(HasJob("Fetch|DownLoadBeta"));
    EXPECT_TRUE(Shown().empty());
  }
}

TEST_F(FtpIdPageTest, ABlankedNameDeletesTheFtpIdOnlyWhenConfirmed) {
  struct Case {
    const char* name;
    const char* typed;
    std::uint16_t answer;
    bool deleted;
  };
  // Brackets around nothing leave an empty name, not a match for the blank row.
  const Case cases[] = {
      {"Yes", " ", mrYes, true}, {"No", " ", mrNo, false}, {"brackets, Yes", "< >", mrYes, true}};
  // Yes removes the row (4 rows become 3), Beta's keys and its Report job; No restores the name;
  // Alpha's jobs stay either way.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    dialogs.answers = {c.answer};
    Driver grid = Tcp();
    grid.At(0, 2, c.typed);
    ASSERT_TRUE(grid.Go(0, 1));

    EXPECT_EQ(std::vector<std::string>{"Delete record: Delete \"Beta\"?"}, Shown());
    EXPECT_EQ(0, dialogs.combines);
    EXPECT_EQ(c.deleted ? 3 : 4, grid.grid.RowCount());
    EXPECT_EQ(c.deleted ? "" : "Beta", grid.grid.Cell(0, 2));
    const std::vector<std::string> left =
        c.deleted ? std::vector<std::string>{"Alpha"} : std::vector<std::string>{"Alpha", "Beta"};
    EXPECT_EQ(left, OnDisk("Addr"));
    // The "<missing>" reading shows the key is gone, not emptied.
    EXPECT_EQ(c.deleted ? "<missing>" : "betapw", Read(Store(), "Password", "Beta"));
    EXPECT_EQ(!c.deleted, HasJob("Report|DownLoadBeta"));
    EXPECT_TRUE(HasJob("Backup|UpLoadAlpha"));
  }
}

// The single Yes is used up deleting Beta; the shown list is then cleared so only the refusal for
// Alpha, now the last FTP ID, is checked.
TEST_F(FtpIdPageTest, TheLastFtpIdCannotBeDeleted) {
  dialogs.answers = {mrYes};
  Driver grid = Tcp();
  grid.At(0, 2, "");
  ASSERT_TRUE(grid.Go(0, 1));
  dialogs.shown.clear();

  grid.Type("");
  ASSERT_TRUE(grid.Go(1, 1));
  EXPECT_EQ(
      std::vector<std::string>{
          "Delete last FTP ID: At least one FTP ID is required. Cannot delete \"Alpha\"."},
      Shown());
  // The refused delete puts the name back, keeps its jobs and leaves OK enabled.
  EXPECT_EQ("Alpha", grid.grid.Cell(0, 1));
  EXPECT_EQ(std::vector<std::string>{"Alpha"}, OnDisk("Addr"));
  EXPECT_TRUE(HasJob("Backup|UpLoadAlpha"));
  EXPECT_TRUE(view.okBtn.enabled);
}

// Clearing the address leaves the key with an empty value, while a cleared user ID or password
// removes the key; the FTP ID and its jobs stay.
TEST_F(FtpIdPageTest, AClearedCellDropsOrEmptiesItsValue) {
  struct Case {
    int col;
    const char* section;
    const char* left;  // what the store then reads for Alpha
  };
  const Case cases[] = {
      {1, "Addr", ""},
      {2, "FtpUserID", "<missing>"},
      {3, "Password", "<missing>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Restart();
    Driver grid = Tcp();
    grid.At(c.col, 1, "");
    ASSERT_TRUE(grid.Go(0, 2));
    EXPECT_EQ(c.left, Read(Store(), c.section, "Alpha"));
    EXPECT_EQ(std::vector<std::string>({"Alpha", "Beta"}), OnDisk("Addr"));
    EXPECT_TRUE(HasJob("Backup|UpLoadAlpha"));
  }
}

// A rename, a password change and a new FTP ID are all written before Cancel, which then restores
// the store, the new ID's placeholder in [Scripts] included.
TEST_F(FtpIdPageTest, CancelRestoresTheFtpIdsAndTheirJobs) {
  Driver grid = Tcp();
  grid.At(0, 1, "Gamma");
  grid.At(3, 2, "secret");
  grid.At(0, 3, "Delta");
  ASSERT_TRUE(grid.Go(1, 3));
  ASSERT_EQ(std::vector<std::string>({"Beta", "Gamma", "Delta"}), OnDisk("Addr"));

  PressCancel();
  EXPECT_TRUE(closed);
  EXPECT_EQ(std::vector<std::string>({"Alpha", "Beta"}), OnDisk("Addr"));
  EXPECT_EQ("alphauser", Read(Store(), "FtpUserID", "Alpha"));
  EXPECT_EQ("betapw", Read(Store(), "Password", "Beta"));
  EXPECT_TRUE(HasJob("Backup|UpLoadAlpha"));
  EXPECT_FALSE(HasJob("Backup|UpLoadGamma"));
  EXPECT_FALSE(HasJob("New Job|UpLoadDelta"));
  EXPECT_EQ("<missing>", Read(Store(), "Scripts", "New Job|UpLoadDelta"));
}

// Moving to Beta's row and leaving for another Script Detail control makes Beta current and marks
// the FTP ID box changed; leaving for Cancel keeps Alpha and leaves it unchanged. The store is
// untouched either way.
TEST_F(FtpIdPageTest, LeavingTheGridShowsItsFtpIdOnTheScriptDetailPage) {
  struct Case {
    const char* next;
    const char* shown;  // the current FTP ID afterwards
    ChangeMark marker;  // the Script Detail FTP ID box's changed marker
  };
  const Case cases[] = {
      {"RadioGroupSuUpDown", "Beta", ChangeMark::Changed},
      {"CancelBtn", "Alpha", ChangeMark::Unchanged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.next);
    Restart();
    Driver grid = Tcp();
    ASSERT_TRUE(grid.Go(0, 2));
    grid.Leave(c.next);
    EXPECT_EQ(c.shown, rules->Values().currentFtp);
    EXPECT_EQ(c.marker, rules->Context().marks.setupFtpId);
    EXPECT_EQ(std::vector<std::string>({"Alpha", "Beta"}), OnDisk("Addr"));
  }
}

TEST_F(FtpIdPageTest, LeavingTheGridKeepsTheDirectionChosen) {
  // Gamma's first job is a download; the page then shows uploads, of which
  // Gamma has none.
  view.radioGroupSuUpDown.index = 1;
  Driver grid = Tcp();
  grid.At(0, 3, "Gamma");
  ASSERT_TRUE(grid.Go(1, 3));
  ASSERT_TRUE(HasJob("New Job|DownLoadGamma"));
  // The direction is switched after Gamma is written and before the grid is left.
  view.radioGroupSuUpDown.index = 0;
  grid.Leave("ComboBoxSuFtp");
  EXPECT_EQ(0, view.radioGroupSuUpDown.index);
  EXPECT_EQ("Gamma", view.comboBoxSuFtp.text);
}

// OK takes the address still being edited in Beta's row before the dialog is accepted.
TEST_F(FtpIdPageTest, LeavingForOkCommitsTheCellBeingEdited) {
  Driver grid = Tcp();
  grid.At(1, 2, "new.example.org");
  PressOk(grid);
  EXPECT_EQ("new.example.org", Read(Store(), "Addr", "Beta"));
  EXPECT_EQ(SetupOutcome::Accepted, setup->Outcome());
}

// A new FTP ID typed row by row, Tab after each cell, leaves the grid on
// the blank row below it: the Script Detail page must list it even so.
TEST_F(FtpIdPageTest, ANewFtpIdIsListedOnScriptDetailWhateverRowTheGridIsLeftOn) {
  Driver grid = Tcp();
  grid.At(0, 3, "Gamma");
  // Each cell is entered with Go and then typed, so the row is written cell by cell.
  for (int col = 1; col < 4; ++col) {
    ASSERT_TRUE(grid.Go(col, 3));
    grid.Type(col == 1 ? "gamma.example.org" : col == 2 ? "gammauser" : "gammapw");
  }
  // Row 4 is the blank row added under Gamma; the password is committed on leaving its cell.
  ASSERT_TRUE(grid.Go(0, 4));
  grid.Leave("RadioGroupSuUpDown");
  EXPECT_GE(view.comboBoxSuFtp.IndexOf("Gamma"), 0);
  EXPECT_EQ("gammapw", Read(Store(), "Password", "Gamma"));
}

// A new FTP ID starts with the placeholder job "New Job". The first name
// typed into the Job Name box renames it (no second job beside an empty
// one), and a later merge of another new FTP ID into it brings no
// "New Job~1": an empty placeholder has nothing to bring.
TEST_F(FtpIdPageTest, ANewFtpIdsPlaceholderJobIsRenamedByTheFirstNameTyped) {
  Driver grid = Tcp();
  grid.At(0, 3, "Gamma");
  grid.At(1, 3, "gamma.example.org");
  ASSERT_TRUE(grid.Go(2, 3));
  ASSERT_TRUE(HasJob("New Job|UpLoadGamma"));
  // Leaving for the Job Name box shows Gamma on the Script Detail page with its one job.
  grid.Leave("ComboBoxJobName");
  ASSERT_EQ("Gamma", view.comboBoxSuFtp.text);
  ASSERT_EQ(std::vector<std::string>{"New Job"}, view.comboBoxJobName.items);

  // Typing Nightly and leaving the box renames the placeholder instead of adding a second job.
  setup->Handle([&] {
    view.comboBoxJobName.SetText("Nightly");
    setup->ScriptDetail().ComboBoxJobNameChange();
    setup->ScriptDetail().ComboBoxJobNameExit();
  });
  EXPECT_EQ(std::vector<std::string>{"Nightly"}, view.comboBoxJobName.items);
  EXPECT_TRUE(HasJob("Nightly|UpLoadGamma"));
  EXPECT_FALSE(HasJob("New Job|UpLoadGamma")) << "the placeholder is renamed, not left behind";
  EXPECT_TRUE(Shown().empty()) << "a rename asks nothing";

  // Another new FTP ID, renamed onto Gamma and merged into it.
  dialogs.onCombine = [](CombineRules& r) {
    r.BitBtnOKClick();
    return std::uint16_t{mrOk};
  };
  // Focus is put back on the grid before it is edited again.
  view.focused = "StringGridTcp";
  // Delta is added in row 4 with its own placeholder, then renamed onto Gamma; the combine handler
  // presses OK with every choice as it starts.
  grid.At(0, 4, "Delta");
  grid.At(1, 4, "delta.example.org");
  ASSERT_TRUE(grid.Go(0, 4));
  ASSERT_TRUE(HasJob("New Job|UpLoadDelta"));
  grid.Type("Gamma");
  grid.Go(1, 3);
  EXPECT_EQ(1, dialogs.combines);
  EXPECT_FALSE(HasJob("New Job~1|UpLoadGamma"));
  EXPECT_FALSE(HasJob("New Job|UpLoadGamma"));
  EXPECT_FALSE(HasJob("New Job|UpLoadDelta"));

  // After OK only Nightly remains among the jobs of Gamma or Delta, so neither placeholder
  // survives the merge.
  setup->Handle([&] { setup->OKBtnClick(); });
  std::vector<std::string> gammaJobs;
  for (const std::string& key : OnDisk("Scripts"))
    if (key.ends_with("Gamma") || key.ends_with("Delta")) gammaJobs.push_back(key);
  EXPECT_EQ(std::vector<std::string>{"Nightly|UpLoadGamma"}, gammaJobs);
}

// What each FTP ID trusts, under the grid, and Forget. Ostrel's own
// known_hosts is a file of the test's, named as the adapter would be told.
class FtpIdPinTest : public SetupGridFixture {
 protected:
  static constexpr char kBetaKey[] =
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIHA60qYxkMpLKEdBBt1wPSYWhEGidGGe98VpSjOCBCzs";
  static constexpr char kBetaFingerprint[] = "SHA256:za3EHLe45QUuQ9PSMMdBtOwnZb4hAGAxclt6HZpFPvw";
  static constexpr char kOtherKey[] =
      "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIEl/3NJb0Vag933RHXyfuMdRGTiZ0ArsaH4z4B68yzRY";
  TempDir known;

  // The known_hosts file is written, set to mode 0600 and named in the environment before the base
  // SetUp; one line is for port 2222 in the bracketed host:port form, the other for the bare host
  // name.
  void SetUp() override {
    // Port 2222 holds Beta's key; the same host's port 22 another one.
    known.Write("known_hosts", std::string("[beta.example.org]:2222 ") + kBetaKey + "\n" +
                                   "beta.example.org " + kOtherKey + "\n");
    chmod(KnownHosts().c_str(), 0600);
    setenv("OSTREL_KNOWN_HOSTS", KnownHosts().c_str(), 1);
    SetupGridFixture::SetUp();
  }
  // The variable is removed so later tests do not read this file.
  void TearDown() override {
    unsetenv("OSTREL_KNOWN_HOSTS");
    SetupGridFixture::TearDown();
  }
  std::string KnownHosts() const { return known.File("known_hosts"); }

  // The dialog opened again on the store as it is now, Beta's row current.
  void ReopenOnBeta(const std::string& betaAddress) {
    // The address is written before reopening so the grid loads it; Go(1, 2) makes Beta's row
    // current.
    rules->State().store->WriteString("Addr", "Beta", betaAddress);
    OpenSetup();
    ASSERT_TRUE(Tcp().Go(1, 2));
  }
  void Forget(std::uint16_t answer) {
    dialogs.answers = {answer};
    setup->Handle([&] { setup->FtpId().BitBtnForgetPinClick(); });
  }
};

TEST_F(FtpIdPinTest, TheLineUnderTheGridShowsWhatTheCurrentRowsFtpIdTrusts) {
  const std::string nothing = "Nothing trusted for this FTP ID yet.";
  struct Case {
    const char* what;
    const char* betaAddress;
    const char* betaPin;  // "" for none
    bool readOnly;
    std::string shown;
    bool forget;
  };
  // The address picks the line: ftpes shows the stored certificate pin, sftp in either letter case
  // the known_hosts key for that host and port, and port 2200 or plain FTP shows nothing. Forget
  // is enabled only with something trusted and a writable store.
  const Case cases[] = {
      {"a pinned certificate", "ftpes://beta.example.org", "BB:22", false,
       "Trusted certificate (SHA-256):\nBB:22", true},
      {"a host key on its own port", "sftp://beta.example.org:2222", "", false,
       std::string("Trusted host key of [beta.example.org]:2222:\nED25519 ") + kBetaFingerprint,
       true},
      {"the port's own key, not another port's", "SFTP://beta.example.org:22", "", false,
       std::string("Trusted host key of beta.example.org:\nED25519 ") +
           "SHA256:BuPBlAyTuq58LbV4BPs+mf62exFF54VXDYUtRp65dao",
       true},
      {"no key for that port", "sftp://beta.example.org:2200", "", false, nothing, false},
      {"nothing pinned", "ftpes://beta.example.org", "", false, nothing, false},
      {"plain FTP", "beta.example.org", "", false, nothing, false},
      {"a Read Only store", "ftpes://beta.example.org", "BB:22", true,
       "Trusted certificate (SHA-256):\nBB:22", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules->Context().readOnlyMode = c.readOnly;
    // Beta's pin is deleted first so no case sees the one before it.
    DeleteKey(*rules->State().store, "Certificate pins", "Beta", DeleteBy::Key);
    if (*c.betaPin) rules->State().store->WriteString("Certificate pins", "Beta", c.betaPin);
    ReopenOnBeta(c.betaAddress);
    EXPECT_EQ(c.shown, view.labelTrustedPin.Caption());
    EXPECT_EQ(c.forget, view.bitBtnForgetPin.Enabled());
  }
  // Read-only mode is turned off again after the last case, which set it.
  rules->Context().readOnlyMode = false;
}

// Alpha's row shows its pin; the blank row shows an empty line and disables Forget.
TEST_F(FtpIdPinTest, TheLineFollowsTheRowAndNamesNothingOnTheBlankRow) {
  rules->State().store->WriteString("Certificate pins", "Alpha", "AA:11");
  ReopenOnBeta("sftp://beta.example.org:2222");
  Driver grid = Tcp();
  ASSERT_TRUE(grid.Go(1, 1));
  EXPECT_EQ("Trusted certificate (SHA-256):\nAA:11", view.labelTrustedPin.Caption());
  ASSERT_TRUE(grid.Go(1, 3));
  EXPECT_EQ("", view.labelTrustedPin.Caption());
  EXPECT_FALSE(view.bitBtnForgetPin.Enabled());
}

// No leaves both pins, and the question warns that the next run shows the certificate again; Yes
// removes only Beta's and disables Forget.
TEST_F(FtpIdPinTest, ForgetTakesAwayOnlyThatFtpIdsCertificateOnceConfirmed) {
  rules->State().store->WriteString("Certificate pins", "Alpha", "AA:11");
  rules->State().store->WriteString("Certificate pins", "Beta", "BB:22");
  ReopenOnBeta("ftpes://beta.example.org");

  Forget(mrNo);
  EXPECT_EQ(std::vector<std::string>({"Alpha", "Beta"}), OnDisk("Certificate pins"));
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_NE(std::string::npos, dialogs.shown.back().text.find(
                                   "The next run will show the server's certificate again"));

  Forget(mrYes);
  EXPECT_EQ(std::vector<std::string>({"Alpha"}), OnDisk("Certificate pins"));
  EXPECT_FALSE(view.bitBtnForgetPin.Enabled());
  // Forget acts at once: Cancel of the dialog does not bring the pin back.
  PressCancel();
  EXPECT_EQ(std::vector<std::string>({"Alpha"}), OnDisk("Certificate pins"));
}

// Yes removes only the [beta.example.org]:2222 line; the port 22 line stays, the file keeps mode
// 0600 and no .old copy is written.
TEST_F(FtpIdPinTest, ForgetTakesOnlyThatHostAndPortOutOfOstrelsKnownHosts) {
  ReopenOnBeta("sftp://beta.example.org:2222");
  Forget(mrYes);
  std::string left;
  ASSERT_TRUE(TempDir::ReadFile(KnownHosts(), left));
  EXPECT_EQ(std::string::npos, left.find(kBetaKey));
  EXPECT_NE(std::string::npos, left.find(std::string("beta.example.org ") + kOtherKey));
  struct stat st {};
  ASSERT_EQ(0, stat(KnownHosts().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 07777);
  EXPECT_NE(0, access((KnownHosts() + ".old").c_str(), F_OK))
      << "no copy of the forgotten key is left behind";
  // With the key gone, the line shows nothing trusted.
  EXPECT_EQ("Nothing trusted for this FTP ID yet.", view.labelTrustedPin.Caption());
}

}  // namespace
}  // namespace ostrel::test
