/*
 * Exercises WriteTapeImage against real files in a temporary folder, checking what is on disk
 * after a save that works and after one that fails. Most tests compare three things: the error
 * text, the bytes at the path, and the number of entries in the folder, which shows whether a
 * temporary file stayed behind. Faults that are hard to provoke come from a FailingFileSystem
 * passed in place of the system's own, set to fail one kind of call with a chosen error number.
 * The same class stands in for file systems that cannot create unnamed files, so both ways of
 * writing are covered.
 */
#include "files/tape_file.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#endif
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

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

// The length is given because the text holds zero bytes; without it the string would end after
// two. The bytes 0D, 0A and 1A are ones that a file opened in text mode would alter on Windows.
const std::string kImage("\x76\xD0\x00\x0A\x0D\x1A\x0D\x0A\x00\x00\xFF\x00\x00", 13);
const char* const kNoReaderText = "No reader on the pipe, or no device behind the name";
// Must stay longer than kImage: writing over the old file without cutting it would then leave a
// tail that the comparisons catch.
const std::string kPrevious = "the user's previous tape image, longer than the new one";

// Turns the outcome into text that can be compared. A save that succeeds gives a text that matches
// no expected message, and exceptions other than Error pass through to the test.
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
    // A count of one means that the image is the only entry, with no temporary file beside it.
    EXPECT_EQ(1u, folder.entryCount());
}

TEST(WriteTapeImage, ReplacesALongerFileWithExactlyTheImage) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    WriteTapeImage(path, kImage);
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    // The second save goes the other way, from 13 bytes to 26, so growing is covered as well as
    // shrinking.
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
    // Mode 0640 differs from the 0644 that a new file gets under the common mask 022, so bits that
    // were not carried over would show.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    WriteTapeImage(path, kImage);
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
              fs::status(path).permissions() & fs::perms::all);
}

TEST(WriteTapeImage, GivesANewFileTheUsualPermissions) {
    TemporaryFolder folder;
    const std::string path = folder.file("new.rkm");
    // The mask belongs to the whole process, so the old one is kept and put back. With 022 a
    // request for 0666 gives 0644, whatever mask the tests were started under.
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
    // The target is relative and is resolved from the link's own folder, not from the current
    // directory.
    fs::create_symlink("real/screen.rkm", folder.path() / "link.rkm");
    WriteTapeImage(folder.file("link.rkm"), kImage);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.rkm"));
    EXPECT_TRUE(SameBytes(kImage, ReadFile(target)));
    // Counts the target's folder, as a temporary file left by a save through the link could lie
    // there and not beside the link.
    EXPECT_EQ(1u, static_cast<std::size_t>(std::distance(fs::directory_iterator(folder.path() / "real"), {})));
}

// A name as long as the file system allows (255 bytes) is saved, new or replaced: the temporary name is never longer.
TEST(WriteTapeImage, SavesUnderTheLongestName) {
    TemporaryFolder folder;
    // 251 letters and the 4 of ".rkm" make the 255 bytes.
    const std::string path = folder.file(std::string(251, 'n') + ".rkm");
    // One round uses the ordinary calls, the other has the creation of unnamed files refused. Each
    // saves twice, first to a free name and then over the file just made.
    for (FailingFileSystem::Call call : {FailingFileSystem::Call::None, FailingFileSystem::Call::CreateUnnamed}) {
        FailingFileSystem fileSystem(call, NotSupportedError());
        WriteTapeImage(path, kImage, fileSystem);
        WriteTapeImage(path, kImage + kImage, fileSystem);
        EXPECT_TRUE(SameBytes(kImage + kImage, ReadFile(path)));
        EXPECT_EQ(1u, folder.entryCount());
        // Frees the name, so that the next round begins with a new file again.
        fs::remove(path);
    }
}

// The word struct is needed in the type, since the function stat hides the structure of the same
// name. The call follows symbolic links and so describes what a link points to.
struct stat StatusOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(0, ::stat(path.c_str(), &info)) << path;
    return info;
}

// A device node made in the test's own folder: the system's null device, which takes any bytes.
bool MakeNullDevice(const std::string& path) {
    // Major 1 and minor 3 are the numbers of /dev/null on Linux. Making a device node takes a
    // privilege that ordinary users lack, and the caller then skips its test.
    return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
}

TEST(WriteTapeImage, WritesIntoADeviceAndKeepsIt) {
    TemporaryFolder folder;
    const std::string device = folder.file("null");
    if (!MakeNullDevice(device)) {
        GTEST_SKIP() << "making a device node needs root";
    }
    fs::create_symlink("null", folder.path() / "link.rkm");
    // Saves to the device directly and through the link. In both rounds the node itself is
    // examined, since a save that renamed a new file over it would leave a regular file there.
    for (const std::string& path : {device, folder.file("link.rkm")}) {
        WriteTapeImage(path, kImage);
        const struct stat info = StatusOf(device);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << path;
        EXPECT_EQ(makedev(1, 3), info.st_rdev) << path;
    }
    // The two entries are the device and the link.
    EXPECT_EQ(2u, folder.entryCount());
}

TEST(WriteTapeImage, WritesIntoAPipeThatIsReadAndKeepsIt) {
    TemporaryFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    const Bytes image(300000, '\x5A');  // more than the pipe holds, so the writer waits for the reader
    // The read must start at once on its own thread: a deferred one would wait for get(), and the
    // loop below would never find a reader. The future is declared after the path that the lambda
    // refers to, so on leaving the test it waits for the thread before the path goes away.
    std::future<std::string> received = std::async(std::launch::async, [&] { return ReadFile(pipe); });
    // The reader's open may come after the writer's: until then the pipe has no reader and the save fails.
    for (;;) {
        try {
            WriteTapeImage(pipe, image);
            break;
        } catch (const Error& error) {
            // Only the missing reader is a reason to try again; another error ends the test.
            ASSERT_STREQ(kNoReaderText, error.what());
            std::this_thread::yield();
        }
    }
    // The reader returns at the end of the file, which it sees once the writer has closed the
    // pipe.
    EXPECT_TRUE(SameBytes(image, received.get()));
    EXPECT_TRUE(S_ISFIFO(StatusOf(pipe).st_mode));
    EXPECT_EQ(1u, folder.entryCount());
}

// Opening a pipe for writing normally blocks until a reader comes, so a save that did this would
// hang here and not report an error.
TEST(WriteTapeImage, FailsAtOnceOnAPipeThatNobodyReads) {
    TemporaryFolder folder;
    const std::string pipe = folder.file("pipe");
    ASSERT_EQ(0, ::mkfifo(pipe.c_str(), 0600));
    EXPECT_EQ(kNoReaderText, FailureText(pipe, kImage));
    EXPECT_TRUE(S_ISFIFO(StatusOf(pipe).st_mode));
    EXPECT_EQ(1u, folder.entryCount());
}

TEST(WriteTapeImage, RefusesASocketAndLeavesItAlone) {
    TemporaryFolder folder;
    const std::string path = folder.file("socket");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    // Zeroed first, so the path copied in below ends with a zero byte. The length check demands
    // room for that byte.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder.
    ASSERT_EQ(0, ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address));
    EXPECT_EQ("File access denied", FailureText(path, kImage));
    EXPECT_TRUE(S_ISSOCK(StatusOf(path).st_mode));
    EXPECT_EQ(1u, folder.entryCount());
    ::close(socket);
}

// Root replacing another user's file gives the new file that user's owner and group.
TEST(WriteTapeImage, KeepsTheOwnerAndGroupOfAReplacedFile) {
    // Only root may give a file away, so for other users the set-up itself would fail.
    if (::geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    // The owner is set before the mode, because changing the owner can clear the set-group-ID bit
    // that the mode brings in. The two ids differ, so an owner and group swapped by mistake would
    // be noticed.
    ASSERT_EQ(0, ::chown(path.c_str(), 12345, 23456));
    ASSERT_EQ(0, ::chmod(path.c_str(), 02754));
    WriteTapeImage(path, kImage);
    const struct stat info = StatusOf(path);
    EXPECT_EQ(12345u, info.st_uid);
    EXPECT_EQ(23456u, info.st_gid);
    EXPECT_EQ(02754u, info.st_mode & 07777) << "the set-group-ID bit goes when the owner changes, and comes back";
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
}

// While the new contents of a private file are written, the new file is as private as the old one.
TEST(WriteTapeImage, WritesAPrivateFilesContentsIntoAPrivateFile) {
    // Looks at the file's mode at each write, before the data goes in. It asks by handle, which
    // works for a file that has no name yet.
    class ModeWatcher final : public FailingFileSystem {
      public:
        ModeWatcher() : FailingFileSystem(Call::None, 0) {}
        int write(Handle handle, const char* data, std::size_t size, std::size_t& written) override {
            struct stat info {};
            ::fstat(handle, &info);
            // Modes are gathered with OR, so one write into a more open file stays visible in the
            // result. With no write at all the result is 0, which fails the comparison with 0600
            // too.
            modes |= info.st_mode & 0777;
            return FailingFileSystem::write(handle, data, size, written);
        }
        mode_t modes = 0;
    };
    // The first round passes the watcher itself to the save, the second a wrapper that reports to
    // it.
    for (FailingFileSystem::Call call : {FailingFileSystem::Call::None, FailingFileSystem::Call::CreateUnnamed}) {
        TemporaryFolder folder;
        const std::string path = folder.file("secret.rkm");
        WriteFile(path, kPrevious);
        ASSERT_EQ(0, ::chmod(path.c_str(), 0600));
        ModeWatcher watcher;
        if (call == FailingFileSystem::Call::CreateUnnamed) {
            // The named temporary file, as on file systems without unnamed files.
            class Named final : public FailingFileSystem {
              public:
                explicit Named(ModeWatcher& watcher)
                    : FailingFileSystem(Call::CreateUnnamed, NotSupportedError()), m_watcher(watcher) {}
                // Hands the write to the watcher, which can use the handle because a file
                // descriptor is valid throughout the process. The other calls stay with this
                // object, whose refusal of unnamed files forces the named way.
                int write(Handle handle, const char* data, std::size_t size, std::size_t& written) override {
                    return m_watcher.write(handle, data, size, written);
                }

              private:
                // A reference, so the watcher must outlive this object; it is declared in the
                // enclosing loop body.
                ModeWatcher& m_watcher;
            } named(watcher);
            WriteTapeImage(path, kImage, named);
        } else {
            WriteTapeImage(path, kImage, watcher);
        }
        EXPECT_EQ(0600u, watcher.modes);
        EXPECT_EQ(0600u, StatusOf(path).st_mode & 0777);
    }
}
#endif

// On POSIX systems replacing a file by renaming needs write permission on the folder alone, so the
// file's own bits must be looked at for this refusal. It is expected for root too, as the test
// does not skip for that user.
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
    // The three faults are a folder that does not exist, a plain file used as a folder, and a
    // folder where the file should be.
    for (const Case& c : {Case{folder.file("missing/screen.rkm"), "Invalid filename"},
                          Case{folder.file("plain file/screen.rkm"), "Invalid filename"},
                          Case{folder.file("a folder"), "File access denied"}}) {
        EXPECT_EQ(c.text, FailureText(c.path, kImage)) << c.path;
    }
    // Only the folder and the plain file made above may be there.
    EXPECT_EQ(2u, folder.entryCount());
    EXPECT_EQ(kPrevious, ReadFile(folder.file("plain file")));
}

// One row of kFaults: the call to fail, the number it fails with and the message expected from the
// save.
struct InjectedFault {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    FailingFileSystem::Call call;
    int error;
    // Some numbers have words of their own, such as EACCES with "File access denied". Others
    // appear as they are: ENOSPC is 28 on Linux and reads "I/O error 28".
    const char* text;
};

// Holds no state; it only carries the parameter into the two tests that run for each fault.
class FailedWrite : public ::testing::TestWithParam<InjectedFault> {};

TEST_P(FailedWrite, ReportsTheFaultAndKeepsThePreviousFile) {
    const InjectedFault& fault = GetParam();
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    FailingFileSystem failing(fault.call, fault.error);
    EXPECT_EQ(fault.text, FailureText(path, Bytes(100000, '\x17'), failing));
    // Whichever call fails, the old contents must be whole, so they cannot have been touched
    // before the new ones were complete.
    EXPECT_EQ(kPrevious, ReadFile(path));
    EXPECT_EQ(1u, folder.entryCount()) << "a temporary file was left behind";
}

TEST_P(FailedWrite, LeavesNoFileWhereThereWasNone) {
    const InjectedFault& fault = GetParam();
    TemporaryFolder folder;
    FailingFileSystem failing(fault.call, fault.error);
    EXPECT_EQ(fault.text, FailureText(folder.file("screen.rkm"), kImage, failing));
    EXPECT_EQ(0u, folder.entryCount());
}

// Each system's own error numbers for the faults a save meets, with the texts the user reads.
const InjectedFault kFaults[] = {
#ifdef _WIN32
    {"TooManyOpenFiles", FailingFileSystem::Call::Create, ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
    {"FolderNotWritable", FailingFileSystem::Call::Create, ERROR_ACCESS_DENIED, "File access denied"},
    {"FolderMissing", FailingFileSystem::Call::Create, ERROR_PATH_NOT_FOUND, "Invalid filename"},
    {"HeldOpenByAnotherProgram", FailingFileSystem::Call::Status, ERROR_SHARING_VIOLATION, "I/O error 32"},
    {"DiskFull", FailingFileSystem::Call::Write, ERROR_DISK_FULL, "I/O error 112"},
    {"DiskFullAtEndOfFile", FailingFileSystem::Call::Write, ERROR_HANDLE_DISK_FULL, "I/O error 39"},
    {"FlushFails", FailingFileSystem::Call::Flush, ERROR_WRITE_FAULT, "I/O error 29"},
    {"CloseFails", FailingFileSystem::Call::Close, ERROR_INVALID_HANDLE, "I/O error 6"},
    {"TemporaryFileVanished", FailingFileSystem::Call::Name, ERROR_FILE_NOT_FOUND, "File not found"},
    {"ReplaceMeetsAnOpenFile", FailingFileSystem::Call::Name, ERROR_SHARING_VIOLATION, "I/O error 32"},
#else
    {"TooManyOpenFiles", FailingFileSystem::Call::Create, EMFILE, "Too many open files"},
    {"SystemFileTable", FailingFileSystem::Call::Create, ENFILE, "Too many open files"},
    {"FolderNotWritable", FailingFileSystem::Call::Create, EACCES, "File access denied"},
    {"ReadOnlyDisk", FailingFileSystem::Call::Create, EROFS, "I/O error 30"},
    {"DiskFull", FailingFileSystem::Call::Write, ENOSPC, "I/O error 28"},
    {"QuotaExceeded", FailingFileSystem::Call::Write, EDQUOT, "I/O error 122"},
    {"FlushFails", FailingFileSystem::Call::Flush, EIO, "I/O error 5"},
    {"CloseFails", FailingFileSystem::Call::Close, EIO, "I/O error 5"},
    {"ReplaceFails", FailingFileSystem::Call::Name, EXDEV, "I/O error 18"},
#endif
};

// Names each run after its fault, as in a name ending in "/DiskFull", where the default would be a
// bare index.
INSTANTIATE_TEST_SUITE_P(Faults, FailedWrite, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// These two calls stand apart from kFaults, whose faults are also run without an earlier file,
// when there are no permissions or owner to carry over. The parameterized tests run under the name
// Faults/FailedWrite, so this plain test can share the suite name.
TEST(FailedWrite, ReportsAFaultWhenReplacingAnExistingFile) {
#ifdef _WIN32
    const int denied = ERROR_ACCESS_DENIED;
#else
    // EPERM gives the same message as EACCES does.
    const int denied = EPERM;
#endif
    for (const FailingFileSystem::Call call :
         {FailingFileSystem::Call::SetPermissions, FailingFileSystem::Call::SetOwner}) {
        TemporaryFolder folder;
        const std::string path = folder.file("screen.rkm");
        WriteFile(path, kPrevious);
        FailingFileSystem failing(call, denied);
        EXPECT_EQ("File access denied", FailureText(path, kImage, failing));
        EXPECT_EQ(kPrevious, ReadFile(path));
        EXPECT_EQ(1u, folder.entryCount());
    }
}

// Where the system makes no unnamed files, a hidden temporary name takes their place, and goes again.
TEST(WriteTapeImage, WritesByWayOfATemporaryNameWhereFilesCannotBeUnnamed) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    FailingFileSystem noUnnamedFiles(FailingFileSystem::Call::CreateUnnamed, NotSupportedError());
    WriteTapeImage(path, kImage, noUnnamedFiles);
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    // The second save meets an existing file, so the temporary name is tried both for a new file
    // and for a replacement.
    WriteTapeImage(path, kImage + kImage, noUnnamedFiles);
    EXPECT_TRUE(SameBytes(kImage + kImage, ReadFile(path)));
    EXPECT_EQ(1u, folder.entryCount());
}

// The new file is in place when the folder cannot be flushed; the user learns that it may not survive a crash.
TEST(WriteTapeImage, ReportsAFolderThatCannotBeFlushed) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
#ifdef _WIN32
    FailingFileSystem failing(FailingFileSystem::Call::FlushFolder, ERROR_WRITE_FAULT);
    EXPECT_EQ("I/O error 29", FailureText(path, kImage, failing));
#else
    FailingFileSystem failing(FailingFileSystem::Call::FlushFolder, EIO);
    EXPECT_EQ("I/O error 5", FailureText(path, kImage, failing));
#endif
    // Unlike the faults in kFaults, this one is reported although the new image is already in
    // place of the old.
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    EXPECT_EQ(1u, folder.entryCount());
}

#ifndef _WIN32
// The id of a process that has ended: a child made and reaped at once.
pid_t EndedProcess() {
    // The child leaves through _exit so that it does not run the exit handlers or flush the
    // buffers copied from the test process. Waiting for it matters as well: until it is reaped, an
    // ended child still holds its id and can look alive.
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// A save removes from its folder the temporary files that a killed save left, those alone: a file whose name
// tags a process of this machine that has ended, a regular file of this user. The temporary file of a process
// that runs (this one, init), of another machine, a link with such a name, or a name that only looks alike,
// stay as they are.
TEST(WriteTapeImage, RemovesTheTemporaryFilesOfEndedSavesAlone) {
    TemporaryFolder folder;
    const std::string ownTag = SystemFileSystem().processTag();
    // A process tag is the machine's part, a hyphen and the process id; the first hyphen ends the
    // machine's part.
    const std::string machine = ownTag.substr(0, ownTag.find('-'));
    // Changes just the first character, to 1 if it is 0 and otherwise to 0, so the result has the
    // same length and is certain to differ.
    const std::string otherMachine = std::string(1, machine[0] == '0' ? '1' : '0') + machine.substr(1);
    const std::string ended = std::to_string(EndedProcess());
    const auto named = [](const std::string& tag) { return ".mikropic-" + tag + "-0123456789abcdef.tmp"; };
    // The one name that meets every condition for removal: this machine, an ended process and the
    // full form.
    const std::string left = named(machine + "-" + ended);
    // Each name misses by one condition: this running process, process 1, another machine, a final
    // part of 4 digits where 16 belong, and an extra character at the end.
    const std::vector<std::string> kept = {
        named(ownTag),
        named(machine + "-1"),
        named(otherMachine + "-" + ended),
        ".mikropic-" + machine + "-" + ended + "-0123.tmp",
        ".mikropic-" + machine + "-" + ended + "-0123456789abcdef.tmp~",
    };
    WriteFile(folder.file(left), "left by a killed save");
    for (const std::string& name : kept) {
        WriteFile(folder.file(name), "kept");
    }
    const std::string link = ".mikropic-" + machine + "-" + ended + "-fedcba9876543210.tmp";
    // The link's name would qualify and its target exists as a regular file, so only the fact that
    // it is a link can save it.
    fs::create_symlink(folder.file(kept.front()), folder.file(link));
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    WriteTapeImage(path, kImage);
    EXPECT_FALSE(fs::exists(folder.file(left)));
    for (const std::string& name : kept) {
        EXPECT_EQ("kept", ReadFile(folder.file(name))) << name;
    }
    EXPECT_TRUE(fs::is_symlink(folder.file(link)));
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    // Besides the five kept files there are the link and the saved image, 7 entries in all.
    EXPECT_EQ(kept.size() + 2, folder.entryCount());
}
#endif

}  // namespace
}  // namespace mikropic
