// The file system calls as Windows makes them: its own error numbers, share modes, attributes and UTF-16
// names. Runs on Windows, or under wine.
#include <gtest/gtest.h>

#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min and std::max usable
#endif
#include <windows.h>

#include <string>

#include "core/error.h"
#include "files/file_system.h"
#include "files/tape_file.h"
#include "support/bytes_matchers.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using test_support::ReadFile;
using test_support::SameBytes;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// Needs its length spelled out, since the zero bytes would otherwise end the string early.
const std::string kImage("\x76\xD0\x00\x0A\x0D\x1A\x0D\x0A\x00\x00\xFF\x00\x00", 13);
const std::string kPrevious = "the user's previous tape image, longer than the new one";

// Gives the message of a failed save, or a text equal to no message when the save succeeds.
std::string FailureText(const std::string& path, const Bytes& image) {
    try {
        WriteTapeImage(path, image);
    } catch (const Error& error) {
        return error.what();
    }
    return "(no failure)";
}

// Turns a UTF-8 path into the UTF-16 form that the calls ending in W take.
std::wstring Wide(const std::string& utf8) {
    return test_support::Utf8Path(utf8).wstring();
}

// A handle that another program could hold; closed at the end of the scope.
class OpenFile {
  public:
    // Opens an existing file only, so a wrong path is an error and does not create anything. A
    // failure is kept and not thrown, because one test expects it.
    OpenFile(const std::string& path, DWORD access, DWORD share)
        : m_handle(
              CreateFileW(Wide(path).c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)),
          m_error(m_handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS) {}
    // A copy would close the same handle a second time.
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (m_handle != INVALID_HANDLE_VALUE) {
            CloseHandle(m_handle);
        }
    }

    DWORD error() const { return m_error; }

  private:
    // The handle must stay declared before the error: members are initialised in this order, and
    // the error is read from the call that made the handle.
    HANDLE m_handle;
    DWORD m_error;
};

TEST(IoErrorText, NamesTheErrorNumbersOfWindows) {
    struct Case {
        DWORD error;
        const char* text;
    };
    for (const Case& c :
         {Case{ERROR_FILE_NOT_FOUND, "File not found"}, Case{ERROR_PATH_NOT_FOUND, "Invalid filename"},
          Case{ERROR_TOO_MANY_OPEN_FILES, "Too many open files"}, Case{ERROR_ACCESS_DENIED, "File access denied"},
          Case{ERROR_INVALID_HANDLE, "I/O error 6"}, Case{ERROR_SHARING_VIOLATION, "I/O error 32"},
          Case{ERROR_DISK_FULL, "I/O error 112"}, Case{ERROR_INVALID_NAME, "I/O error 123"}}) {
        // Windows error numbers are unsigned, while IoErrorText takes an int.
        EXPECT_EQ(c.text, IoErrorText(static_cast<int>(c.error))) << c.error;
    }
}

TEST(WindowsFileSystem, RefusesAFileThatAnotherProgramHoldsOpen) {
    struct Holder {
        const char* name;
        DWORD access;
        DWORD share;
    };
    // None of the holders shares writing or deletion, and the last one does not even let others
    // read.
    for (const Holder& holder : {Holder{"a reader that lets others only read", GENERIC_READ, FILE_SHARE_READ},
                                 Holder{"a writer that lets others read", GENERIC_WRITE, FILE_SHARE_READ},
                                 Holder{"a reader that shares nothing", GENERIC_READ, 0}}) {
        TemporaryFolder folder;
        const std::string path = folder.file("screen.rkm");
        WriteFile(path, kPrevious);
        {
            // The inner scope closes the handle before the file is read back, which the holder
            // that shares nothing would prevent. It also lets the later save succeed.
            OpenFile held(path, holder.access, holder.share);
            ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), held.error()) << holder.name;
            EXPECT_EQ("I/O error 32", FailureText(path, kImage)) << holder.name;
        }
        EXPECT_EQ(kPrevious, ReadFile(path)) << holder.name;
        EXPECT_EQ(1u, folder.entryCount()) << holder.name << ": a temporary file was left behind";
        WriteTapeImage(path, kImage);
        EXPECT_TRUE(SameBytes(kImage, ReadFile(path))) << holder.name << ", once it lets go";
    }
}

TEST(WindowsFileSystem, LetsOthersReadButNotWriteAFileBeingWritten) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    FileSystem& system = SystemFileSystem();
    FileSystem::Handle handle = -1;
    // The handle stays open until the close below, and the checks in between depend on that.
    ASSERT_EQ(0, system.createNew(path, 0666, handle));
    {
        // Both openers share writing, since the file is already open for it and they would
        // otherwise be refused on their own account. The writer's failure therefore comes from
        // what createNew shares. The scope closes the reader before the file is removed, as it
        // does not share deletion.
        const OpenFile reader(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
        const OpenFile writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
        EXPECT_EQ(static_cast<DWORD>(ERROR_SUCCESS), reader.error());
        EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), writer.error());
    }
    FileSystem::Handle second = -1;
    EXPECT_EQ(FileExistsError(), system.createNew(path, 0666, second)) << "a second createNew on the same name";
    EXPECT_EQ(0, system.close(handle));
    EXPECT_EQ(0, system.remove(path));
    EXPECT_EQ(0u, folder.entryCount());
}

TEST(WindowsFileSystem, NamesFilesInUnicode) {
    TemporaryFolder folder;
    WriteTapeImage(folder.file("экран.rkm"), kImage);
    const std::wstring expected = folder.path().wstring() + L"\\экран.rkm";
    // Asks Windows for the wide name directly, so a wrong conversion in both the save and the
    // reading helper could not cancel out.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesW(expected.c_str()));
    EXPECT_TRUE(SameBytes(kImage, ReadFile(folder.file("экран.rkm"))));
    EXPECT_EQ(1u, folder.entryCount());
}

TEST(WindowsFileSystem, RefusesAPathThatIsNotUtf8) {
    TemporaryFolder folder;
    // The byte FF occurs nowhere in UTF-8. Error 1113 is ERROR_NO_UNICODE_TRANSLATION, so the path
    // fails in conversion, and the empty folder shows that no file was made under a substitute
    // name.
    EXPECT_EQ("I/O error 1113", FailureText(folder.file("screen") + "\xFF.rkm", kImage));
    EXPECT_EQ(0u, folder.entryCount());
}

TEST(WindowsFileSystem, KeepsTheAttributesOfAReplacedFile) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    WriteTapeImage(path, kImage);
    // Compares the whole set, so an attribute gained from the temporary file would fail as well as
    // one lost.
    EXPECT_EQ(static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              GetFileAttributesW(Wide(path).c_str()));
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
}

// Following a link gives the target's full name in this form, and the temporary file goes beside it.
TEST(WindowsFileSystem, WritesThroughTheExtendedLengthForm) {
    TemporaryFolder folder;
    const std::string path = folder.file("screen.rkm");
    WriteFile(path, kPrevious);
    WriteTapeImage("\\\\?\\" + path, kImage);
    EXPECT_TRUE(SameBytes(kImage, ReadFile(path)));
    EXPECT_EQ(1u, folder.entryCount());
}

}  // namespace
}  // namespace mikropic
