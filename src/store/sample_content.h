// The sample content: aliases, four FTP IDs and six download jobs that show
// what a job can do. It is written into a store that has no FTP ID or no job,
// since the main window always needs a current FTP ID and job.
#pragma once

#include <string>

#include "store/ini_file.h"
#include "store/store_context.h"

namespace ostrel {

// The job that the sample content makes current.
inline constexpr const char* kSampleCurrentJob = "Debian index|DownLoadDebian archive";

// Writes the sample content into the store (not flushed) and returns the job
// key of the job to make current. Existing aliases keep their values; the
// sample FTP IDs' values and the sample jobs' lines are written over any of
// the same name, and other lines of such a job stay.
std::string WriteSampleContent(TIniFile& store, const SampleSettings& settings);

}  // namespace ostrel
