// Loading the store into the job index and the repairs it makes, and the
// saved-address protocol across a run that ends without shutting down.
#include <gtest/gtest.h>

#include "job_store_fixture.h"

namespace ostrel::test {
namespace {

TEST_F(JobStoreTest, LoadRegistersJobsInScriptsOrderWithTheirSelection) {
  Load("[Addr]\nS=a\n[Scripts]\nB|UpLoadS=0\nA|DownLoadS=2\n");
  EXPECT_THAT(Entries(), ElementsAre("B|UpLoadS Nochange", "A|DownLoadS Nochange sel"));
  EXPECT_EQ(writer.writes.size(), 0u);  // nothing to repair, nothing written
}

TEST_F(JobStoreTest, LoadRepairsWhatItFinds) {
  Load(
      "[Addr]\nMy site=a\nEmpty=\n"
      "[Scripts]\n"
      "Keep|UpLoadMy site=1\n"
      "Cur|DownLoadMY SITE=2\n"  // FTP ID spelled in other letters
      "Lost|UpLoadNowhere=0\n"   // FTP ID without [Addr] key
      "[Cur|DownLoadMY SITE]\nget c=1\n"
      "[|DownLoadMy site]\nget x=1\n"          // no job name
      "[New Job|UpLoadMy site]\nget y=1\n"     // placeholder leftover
      "[Orphan|UpLoadMy site]\nget o=1\n"      // lines without [Scripts] key
      "[~Keep|UpLoadMy site]\nget backup=1\n"  // a backup left by a run that died
      "[Notes|no direction]\ntext=1\n");

  EXPECT_THAT(Entries(),
              ElementsAre("Keep|UpLoadMy site Nochange sel", "Cur|DownLoadMy site Nochange sel",
                          "Lost|UpLoadNowhere Nochange", "Orphan|UpLoadMy site Nochange sel",
                          "New Job|DownLoadEmpty Nochange sel"));
  // The job moved to the store's spelling, and stays the current job.
  EXPECT_EQ(Keys("Cur|DownLoadMy site"), std::vector<std::string>{"get c"});
  EXPECT_THAT(Keys("Scripts"),
              ElementsAre("Keep|UpLoadMy site", "Cur|DownLoadMy site", "Lost|UpLoadNowhere",
                          "Orphan|UpLoadMy site", "New Job|DownLoadEmpty"));
  EXPECT_EQ(Value("Scripts", "Cur|DownLoadMy site"), "2");
  EXPECT_EQ(Value("Scripts", "Orphan|UpLoadMy site"), "1");
  EXPECT_EQ(Value("Scripts", "New Job|DownLoadEmpty"), "1");
  EXPECT_FALSE(ini->SectionExists("New Job|DownLoadEmpty"));
  // The unknown FTP ID is created empty in all three sections.
  for (const char* section : {"Addr", "FtpUserID", "Password"})
    EXPECT_EQ(Value(section, "Nowhere"), "") << section;
  EXPECT_FALSE(ini->SectionExists("|DownLoadMy site"));
  EXPECT_FALSE(ini->SectionExists("New Job|UpLoadMy site"));
  EXPECT_TRUE(ini->SectionExists("~Keep|UpLoadMy site"));
  EXPECT_TRUE(ini->SectionExists("Notes|no direction"));
  EXPECT_EQ(writer.writes.size(), 1u);
}

TEST_F(JobStoreTest, PlaceholderTakesAFreeNameAndReplacesABarKey) {
  Load("[Addr]\nS=a\nT=b\n[Scripts]\nNew Job|DownLoadS=0\n|DownLoadT=0\n");
  EXPECT_THAT(Entries(),
              ElementsAre("New Job|DownLoadS Nochange", "New Job|DownLoadT Nochange sel"));
  // The bar key gave its value to the placeholder and went.
  EXPECT_THAT(Keys("Scripts"), ElementsAre("New Job|DownLoadS", "New Job|DownLoadT"));
  EXPECT_EQ(Value("Scripts", "New Job|DownLoadT"), "0");
}

TEST_F(JobStoreTest, SavedAddressSurvivesARunThatDiesAndIsRestoredAtTheNextStart) {
  const char* store = "[Addr]\nSite=real.example\nOther=o\n[Scripts]\nJob|UpLoadSite=2\n";
  Load(store);
  values.currentFtp = "Site";
  values.runAddress = "override.example";
  jobs->SavedAddress(AddressOp::Apply);
  // Applied twice (a restart of the same run): the real address stays saved.
  jobs->SavedAddress(AddressOp::Apply);

  // The process dies here: only what was flushed exists for the next start.
  Restart().LoadStore();
  EXPECT_EQ(Value("Addr", "Site"), "override.example");
  EXPECT_EQ(Value("~~Addr", "Site"), "real.example");
  jobs->SavedAddress(AddressOp::Restore);
  EXPECT_EQ(Value("Addr", "Site"), "real.example");
  EXPECT_FALSE(ini->SectionExists("~~Addr"));

  Restart();
  EXPECT_EQ(Value("Addr", "Site"), "real.example");
  EXPECT_FALSE(ini->SectionExists("~~Addr"));
}

TEST_F(JobStoreTest, SavedAddressFollowsARenamedFtpIdAndAnEmptyOneIsRestoredToo) {
  Load("[Addr]\nSite=\n[Scripts]\nJob|UpLoadSite=2\n");
  values.currentFtp = "Site";
  values.runAddress = "override.example";
  jobs->SavedAddress(AddressOp::Apply);
  // The FTP ID is renamed in the main window while the override is in force.
  ini->EraseSection("Addr");
  ini->WriteString("Addr", "Renamed", "override.example");
  jobs->ChangeFtpJobs("Site", JobChange::Of(kFtpRenamed).MovedTo("Renamed"));
  jobs->CommitChanges(true);
  EXPECT_EQ(Keys("~~Addr"), std::vector<std::string>{"Renamed"});

  jobs->SavedAddress(AddressOp::Restore);
  EXPECT_EQ(Value("Addr", "Renamed"), "");
}

}  // namespace
}  // namespace ostrel::test
