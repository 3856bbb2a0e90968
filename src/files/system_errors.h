#pragma once

#include <string>

namespace mikropic {

// The system's error numbers as the file writer names them and as the user reads them. Kept apart from the
// file system's calls: the texts are facts of the platform, needed wherever its error numbers are shown.

// System error numbers the writer itself needs to name.
int FileExistsError();    // createNew or giveName found a file under that name
int AccessDeniedError();  // the target may not be written
int DiskFullError();      // a write made no progress
int NotSupportedError();  // createUnnamed is not available here

// The user's text for a system error number: "File not found", "Invalid filename", "Too many open files",
// "File access denied", where the system has it "No reader on the pipe, or no device behind the name", or
// "I/O error <number>".
std::string IoErrorText(int systemError);

}  // namespace mikropic
