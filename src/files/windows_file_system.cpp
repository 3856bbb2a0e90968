#ifndef NOMINMAX
#define NOMINMAX  // keeps std::min usable
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <climits>
#include <string>

#include "files/file_system.h"

namespace mikropic {

namespace {

// What a replaced file hands on to the file that takes its place. Windows has no permission bits: a new
// file gets the folder's inherited security like any other, and read-only files are refused before this.
constexpr DWORD kKeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// WriteFile and ReadFile count in 32 bits.
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;

int lastError() {
    const DWORD error = GetLastError();
    return error != ERROR_SUCCESS ? static_cast<int>(error) : ERROR_GEN_FAILURE;
}

// Paths arrive as UTF-8; Windows names files in UTF-16.
int toWide(const std::string& utf8, std::wstring& wide) {
    wide.clear();
    if (utf8.empty()) {
        return 0;
    }
    if (utf8.size() > INT_MAX) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    const int size = static_cast<int>(utf8.size());
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    if (length == 0) {
        return lastError();
    }
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
    return 0;
}

int toUtf8(const std::wstring& wide, std::string& utf8) {
    utf8.clear();
    if (wide.empty()) {
        return 0;
    }
    const int size = static_cast<int>(wide.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    if (length == 0) {
        return lastError();
    }
    utf8.resize(static_cast<std::size_t>(length));
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return 0;
}

// Windows documents kernel handles as 32-bit values, safe to truncate and sign-extend, so one fits the seam's
// int (INVALID_HANDLE_VALUE becomes -1).
HANDLE systemHandle(FileSystem::Handle handle) {
    return LongToHandle(handle);
}

FileSystem::Handle seamHandle(HANDLE handle) {
    return static_cast<FileSystem::Handle>(HandleToLong(handle));
}

// The full name of an open file, every link on the way followed.
int finalPathOf(HANDLE file, std::wstring& path) {
    path.assign(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    if (length >= path.size()) {
        path.assign(length, L'\0');
        length = GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= path.size()) {
        return lastError();
    }
    path.resize(length);
    return 0;
}

class WindowsFileSystem final : public FileSystem {
  public:
    int resolveLinks(const std::string& path, std::string& resolved) override {
        resolved = path;
        std::wstring widePath;
        if (const int error = toWide(path, widePath)) {
            return error;
        }
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return 0;  // no link to follow; status() tells what is there
        }
        // Opening a link opens what it points to, and the system names what it reached.
        const HANDLE file = CreateFileW(widePath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return lastError();
        }
        std::wstring target;
        const int error = finalPathOf(file, target);
        CloseHandle(file);
        return error != 0 ? error : toUtf8(target, resolved);
    }

    int status(const std::string& path, Status& status) override {
        status = Status{};
        std::wstring widePath;
        if (const int error = toWide(path, widePath)) {
            return error;
        }
        const DWORD attributes = GetFileAttributesW(widePath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const int error = lastError();
            // Nothing there yet; a missing folder on the way is named when the file is created.
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? 0 : error;
        }
        const bool isDirectory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        status.kind = isDirectory ? Kind::Directory : Kind::RegularFile;
        status.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
        status.permissions = attributes & kKeptAttributes;
        if (isDirectory || status.readOnly) {
            return 0;
        }
        return checkWritable(widePath, status);
    }

    // Windows makes no file without a name; the writer falls back on a hidden temporary name.
    int createUnnamed(const std::string&, unsigned, Handle& handle) override {
        handle = seamHandle(INVALID_HANDLE_VALUE);
        return ERROR_NOT_SUPPORTED;
    }

    int giveName(Handle, const std::string&) override { return ERROR_NOT_SUPPORTED; }

    // The permission bits have no counterpart: the new file takes the folder's security, read-only files are
    // refused before this, and the replaced file's attributes follow with setPermissions.
    int createNew(const std::string& path, unsigned, Handle& handle) override {
        handle = seamHandle(INVALID_HANDLE_VALUE);
        std::wstring widePath;
        if (const int error = toWide(path, widePath)) {
            return error;
        }
        // Others may read the file while it is being written, but not write it.
        const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return lastError();
        }
        handle = seamHandle(file);
        return 0;
    }

    // Devices and pipes are never reported by status, so there is no stream to open.
    int openStream(const std::string&, Handle& handle) override {
        handle = seamHandle(INVALID_HANDLE_VALUE);
        return ERROR_NOT_SUPPORTED;
    }

    int write(Handle handle, const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        DWORD done = 0;
        const auto count = static_cast<DWORD>(std::min(size, kLargestWrite));
        if (!WriteFile(systemHandle(handle), data, count, &done, nullptr)) {
            return lastError();
        }
        written = done;
        return 0;
    }

    int setPermissions(Handle handle, unsigned permissions) override {
        FILE_BASIC_INFO info{};  // times left at zero stay as they are
        info.FileAttributes = permissions & kKeptAttributes;
        if (info.FileAttributes == 0) {
            return 0;  // zero would mean "leave the attributes alone", which is what a plain file needs
        }
        return SetFileInformationByHandle(systemHandle(handle), FileBasicInfo, &info, sizeof info) ? 0 : lastError();
    }

    // Files have no owner and group of the kind the seam carries; the folder's security applies.
    int setOwner(Handle, const Status&) override { return 0; }

    int flush(Handle handle) override { return FlushFileBuffers(systemHandle(handle)) ? 0 : lastError(); }

    int close(Handle handle) override { return CloseHandle(systemHandle(handle)) ? 0 : lastError(); }

    int replace(const std::string& from, const std::string& to) override {
        std::wstring wideFrom;
        std::wstring wideTo;
        if (const int error = toWide(from, wideFrom)) {
            return error;
        }
        if (const int error = toWide(to, wideTo)) {
            return error;
        }
        const DWORD flags = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
        return MoveFileExW(wideFrom.c_str(), wideTo.c_str(), flags) ? 0 : lastError();
    }

    // MOVEFILE_WRITE_THROUGH has made the replacement reach the disk already.
    int flushFolder(const std::string&) override { return 0; }

    std::string processTag() override { return "w-" + std::to_string(GetCurrentProcessId()); }

    // Whether a process has ended cannot be told for certain from its id alone here (ids are reused at once),
    // so nothing is taken for left behind.
    bool leftByAnEndedProcess(const std::string&, const std::string&) override { return false; }

    int remove(const std::string& path) override {
        std::wstring widePath;
        if (const int error = toWide(path, widePath)) {
            return error;
        }
        return DeleteFileW(widePath.c_str()) ? 0 : lastError();
    }

  private:
    // Replacing by a move gets past what would stop writing the file in place: security that denies writing
    // it, or another program that holds it open for writing or lets others only read it. Opening it for
    // writing, as others may do while we write, finds both before anything is written.
    static int checkWritable(const std::wstring& path, Status& status) {
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const int error = lastError();
            if (error != ERROR_ACCESS_DENIED) {
                return error;
            }
            status.readOnly = true;
            return 0;
        }
        CloseHandle(file);
        return 0;
    }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static WindowsFileSystem system;
    return system;
}

FileReading ReadRegularFile(const std::string& path, std::uint64_t largest, Bytes& bytes) {
    bytes.clear();
    FileReading reading;
    reading.outcome = FileReading::Outcome::CannotOpen;
    std::wstring widePath;
    if (toWide(path, widePath) != 0) {
        return reading;
    }
    const HANDLE file = CreateFileW(widePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return reading;
    }
    LARGE_INTEGER size{};
    if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &size)) {
        CloseHandle(file);
        return reading;
    }
    reading.size = static_cast<std::uint64_t>(size.QuadPart);
    reading.outcome = FileReading::Outcome::Read;
    if (reading.size > largest) {
        CloseHandle(file);
        reading.outcome = FileReading::Outcome::TooLarge;
        return reading;
    }
    // One byte more than allowed, to notice a file that grew since its size was taken.
    bytes.resize(static_cast<std::size_t>(reading.size) + 1);
    std::size_t done = 0;
    for (;;) {
        DWORD got = 0;
        const auto count = static_cast<DWORD>(std::min(bytes.size() - done, kLargestWrite));
        if (!ReadFile(file, bytes.data() + done, count, &got, nullptr)) {
            reading.outcome = FileReading::Outcome::ReadFailed;
            break;
        }
        done += got;
        if (got == 0) {
            break;
        }
        if (done > largest) {
            reading.outcome = FileReading::Outcome::TooLarge;
            break;
        }
        if (done == bytes.size()) {
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(largest) + 1));
        }
    }
    CloseHandle(file);
    reading.size = done;
    bytes.resize(reading.outcome == FileReading::Outcome::Read ? done : 0);
    return reading;
}

std::string FullPathText(const std::string& path) {
    std::wstring widePath;
    if (path.empty() || toWide(path, widePath) != 0) {
        return path;
    }
    const DWORD length = GetFullPathNameW(widePath.c_str(), 0, nullptr, nullptr);
    if (length == 0) {
        return path;
    }
    std::wstring full(length, L'\0');
    const DWORD written = GetFullPathNameW(widePath.c_str(), length, full.data(), nullptr);
    if (written == 0 || written >= length) {
        return path;
    }
    full.resize(written);
    std::string text;
    return toUtf8(full, text) == 0 ? text : path;
}

}  // namespace mikropic
