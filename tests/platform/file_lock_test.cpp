// The run record: the lock a run holds on its script and the process number
// written into it for the message that names the run in the way.
#include "platform/file_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/file_writer.h"
#include "support/temp_dir.h"

namespace ostrel {
namespace {

TEST(RunRecord, HoldsOnlyThisRunsProcessWhateverAnEarlierRunLeft) {
  const std::string own = std::to_string(getpid()) + "\n";
  const std::string leftovers[] = {"", "7\n", "12345678901234567890\n", "no number, no line end"};
  for (const std::string& left : leftovers) {
    SCOPED_TRACE(left);
    test::TempDir dir;
    dir.Write("job.spt.lock", left);
    FileLock lock;
    ASSERT_EQ(lock.TryLock(dir.File("job.spt.lock"), false), FileLock::Result::Locked);
    std::string record;
    ASSERT_TRUE(ReadWholeFile(dir.File("job.spt.lock"), record));
    EXPECT_EQ(record, own);
    EXPECT_EQ(LockRecordOwner(dir.File("job.spt.lock")), getpid());
  }
}

}  // namespace
}  // namespace ostrel
