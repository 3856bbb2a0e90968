/*
 * Checks on real files in a temporary folder that WriteTapeImage either stores the exact bytes or
 * reports a fault and leaves the folder as it was. Successful writes are compared byte by byte,
 * and entry counts reveal leftover files. Failures go through FailureText, which turns the thrown
 * Error into text to compare. The FailedWrite suite runs each row of kFaults twice, once over an
 * existing file and once without one, with FailingFileSystem supplying the fault.
 */
#include "conversion/tape_file.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable
#endif
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif
#include <filesystem>
#include <string>

#include "core/error.h"
#include "support/bytes_matchers.h"
#include "support/failing_file_system.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using test_support::FailingFileSystem;
using test_support::ReadFile;
using test_support::SameBytes;
using test_support::TemporaryFolder;
using test_support::WriteFile;
namespace fs = std::filesystem;

// The length is given because the image contains zero bytes. The 0A, 0D and 1A bytes are ones that
// text-mode file access on Windows can alter, so a write that is not binary would show.
const std::string kImage("\x76\xD0\x00\x0A\x0D\x1A\x0D\x0A\x00\x00\xFF\x00\x00", 13);
// Being longer than kImage, it would leave a tail behind if the old file were overwritten without
// being cut.
const std::string kPrevious = "the user's previous tape image, longer than the new one";

// Returns the message of the Error thrown by the write. A write that succeeds gives "(no
// failure)", which matches no expected text, so a missing fault fails the comparison. Without a
// third argument the real file system is used.
std::string FailureText(const std::string& path, const Bytes& image, FileSystem& fileSystem = SystemFileSystem()) {
    try {
        WriteTapeImage(path, image, fileSystem);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no failure)";
}

TEST(WriteTapeImage, WritesEveryByteUnchangedAndNothingMore) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteTapeImage(path, kImage);
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    // A second entry would be a temporary file left behind.
    EXPECT_EQ(1u, folder.entryCount());
}

TEST(WriteTapeImage, ReplacesALongerFileWithExactlyTheImage) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    WriteTapeImage(path, kImage);
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    // The second write goes the other way, from 13 bytes to 26, so growing a file is covered as
    // well as shrinking it.
    WriteTapeImage(path, kImage + kImage);
    EXPECT_TRUE(SameBytes(kImage + kImage, ReadFile(path)));
    EXPECT_EQ(1u, folder.entryCount());
}

#ifndef _WIN32
// Permission bits, the file creation mask and symbolic links as POSIX systems have them.
TEST(WriteTapeImage, KeepsThePermissionBitsOfAReplacedFile) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    // These bits are 0640, unlike the 0644 a new file gets under mask 022, so a replacement that
    // merely took the defaults would be noticed.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteTapeImage(path, kImage);
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(path).permissions() & fs::perms::all);
}

TEST(WriteTapeImage, GivesANewFileTheUsualPermissions) {
    TemporaryFolder folder;
    const std::string path = folder.file("new.rkm");
    // The mask belongs to the whole process, so it is fixed for this one write and put back before
    // the check. Mask 022 takes the write bit from group and others: 0666 becomes 0644.
    const mode_t mask = ::umask(022);
    WriteTapeImage(path, kImage);
    ::umask(mask);
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
              fs::status(path).permissions() & fs::perms::all);
}

TEST(WriteTapeImage, ReplacesWhatASymbolicLinkPointsToAndKeepsTheLink) {
    TemporaryFolder folder;
    fs::create_directory(folder.path() / "real");
    const std::string target = folder.file("real/screen.rkm");
    WriteFile(target, kPrevious);
    // The link text is relative, so it must be resolved from the folder that holds the link, not
    // from the current directory.
    fs::create_symlink("real/screen.rkm", folder.path() / "link.rkm");
    WriteTapeImage(folder.file("link.rkm"), kImage);
    // Renaming a new file onto the link's own path would have turned the link into a plain file.
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.rkm"));
    EXPECT_TRUE(SameBytes(kImage, ReadFile(target)));
    EXPECT_EQ(1u, static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.path() / "real"), {})));
}
#endif

// On POSIX systems a rename over a file depends on the folder's permissions, not the file's, so a
// read-only file is refused only if the writer looks at the file itself.
TEST(WriteTapeImage, RefusesAReadOnlyFileAndLeavesItAlone) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ("File access denied", FailureText(path, kImage));
    EXPECT_EQ(kPrevious, ReadFile(path));
    EXPECT_EQ(1u, folder.entryCount());
}

TEST(WriteTapeImage, NamesTheFaultOfAPathThatCannotBeAFile) {
    TemporaryFolder folder;
    fs::create_directory(folder.path() / "a folder");
    WriteFile(folder.file("plain file"), kPrevious);
    struct Case {
        std::string path;
        const char* text;
    };
    // The cases are a missing parent folder, a parent that is a plain file, and a path that is
    // itself a folder. Only the last counts as denied access.
    for (const Case& c : {Case{folder.file("missing/screen.rkm"), "Invalid filename"},
                          Case{folder.file("plain file/screen.rkm"), "Invalid filename"},
                          Case{folder.file("a folder"), "File access denied"}}) {
        EXPECT_EQ(c.text, FailureText(c.path, kImage)) << c.path;
    }
    // The two entries are the folder and the plain file made above; no refused write may add a
    // third.
    EXPECT_EQ(2u, folder.entryCount());
    EXPECT_EQ(kPrevious, ReadFile(folder.file("plain file")));
}

// One row of the fault table: the file system call that fails, the system's own error number for
// it, and the message expected from the save. The name becomes part of the test name, so it must
// be unique and use only letters, digits and underscores.
struct InjectedFault {
    const char* name;
    FailingFileSystem::Call call;
    int error;
    const char* text;
};

class FailedWrite : public ::testing::TestWithParam<InjectedFault> {};

TEST_P(FailedWrite, ReportsTheFaultAndKeepsThePreviousFile) {
    const InjectedFault& fault = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    FailingFileSystem failing(fault.call, fault.error);
    // The fault may strike at any stage from creating the new file to the final replace, so the
    // old content survives only if the image is not written straight over it.
    EXPECT_EQ(fault.text, FailureText(path, Bytes(100000, '\x17'), failing));
    EXPECT_EQ(kPrevious, ReadFile(path));
    EXPECT_EQ(1u, folder.entryCount()) << "a temporary file was left behind";
}

TEST_P(FailedWrite, LeavesNoFileWhereThereWasNone) {
    const InjectedFault& fault = GetParam();
    TemporaryFolder folder;
    FailingFileSystem failing(fault.call, fault.error);
    EXPECT_EQ(fault.text, FailureText(folder.file("screen.rkm"), kImage, failing));
    // Zero entries rules out both a partly written target and a forgotten temporary file.
    EXPECT_EQ(0u, folder.entryCount());
}

// Each system's own error numbers for the faults a save meets, with the texts the user reads.
const InjectedFault kFaults[] = {
#ifdef _WIN32
    {"TooManyOpenFiles", FailingFileSystem::Call::CreateNew, ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {"FolderNotWritable", FailingFileSystem::Call::CreateNew, ERROR_ACCESS_DENIED, "File access denied"},
    {"FolderMissing", FailingFileSystem::Call::CreateNew, ERROR_PATH_NOT_FOUND, "Invalid filename"},
    {"HeldOpenByAnotherProgram", FailingFileSystem::Call::Status, ERROR_SHARING_VIOLATION, "I/O error 32"},
    {"DiskFull", FailingFileSystem::Call::Write, ERROR_DISK_FULL, "I/O error 112"},
    {"DiskFullAtEndOfFile", FailingFileSystem::Call::Write, ERROR_HANDLE_DISK_FULL, "I/O error 39"},
    {"FlushFails", FailingFileSystem::Call::Flush, ERROR_WRITE_FAULT, "I/O error 29"},
    {"CloseFails", FailingFileSystem::Call::Close, ERROR_INVALID_HANDLE, "I/O error 6"},
    {"TemporaryFileVanished", FailingFileSystem::Call::Replace, ERROR_FILE_NOT_FOUND, "File not found"},
    {"ReplaceMeetsAnOpenFile", FailingFileSystem::Call::Replace, ERROR_SHARING_VIOLATION, "I/O error 32"},
#else
    {"TooManyOpenFiles", FailingFileSystem::Call::CreateNew, EMFILE, "Too many open files"},
    {"SystemFileTable", FailingFileSystem::Call::CreateNew, ENFILE, "Too many open files"},
    {"FolderNotWritable", FailingFileSystem::Call::CreateNew, EACCES, "File access denied"},
    {"ReadOnlyDisk", FailingFileSystem::Call::CreateNew, EROFS, "I/O error 30"},
    {"DiskFull", FailingFileSystem::Call::Write, ENOSPC, "I/O error 28"},
    {"QuotaExceeded", FailingFileSystem::Call::Write, EDQUOT, "I/O error 122"},
    {"FlushFails", FailingFileSystem::Call::Flush, EIO, "I/O error 5"},
    {"CloseFails", FailingFileSystem::Call::Close, EIO, "I/O error 5"},
    {"ReplaceFails", FailingFileSystem::Call::Replace, EXDEV, "I/O error 18"},
#endif
};

INSTANTIATE_TEST_SUITE_P(Faults, FailedWrite, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// This fault is kept out of kFaults because rows there must also fail when no file exists yet,
// while this case sets up a file to replace.
TEST(FailedWrite, ReportsAFaultWhenReplacingAnExistingFile) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
#ifdef _WIN32
    FailingFileSystem failing(FailingFileSystem::Call::SetPermissions, ERROR_ACCESS_DENIED);
#else
    FailingFileSystem failing(FailingFileSystem::Call::SetPermissions, EPERM);
#endif
    EXPECT_EQ("File access denied", FailureText(path, kImage, failing));
    EXPECT_EQ(kPrevious, ReadFile(path));
    EXPECT_EQ(1u, folder.entryCount());
}

}  // namespace
}  // namespace mikropic
