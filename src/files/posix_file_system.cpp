#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_system.h"

namespace mikropic {

namespace {

constexpr int kMostLinksFollowed = 40;

int lastError() {
    return errno != 0 ? errno : EIO;
}

FileSystem::Kind kindOf(mode_t mode) {
    if (S_ISREG(mode)) {
        return FileSystem::Kind::RegularFile;
    }
    if (S_ISDIR(mode)) {
        return FileSystem::Kind::Directory;
    }
    if (S_ISCHR(mode) || S_ISFIFO(mode)) {
        return FileSystem::Kind::Stream;
    }
    return FileSystem::Kind::Other;
}

class PosixFileSystem final : public FileSystem {
  public:
    int resolveLinks(const std::string& path, std::string& resolved) override {
        std::filesystem::path current(path);
        for (int followed = 0; followed < kMostLinksFollowed; ++followed) {
            std::error_code error;
            if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
                resolved = current.string();
                return 0;
            }
            const std::filesystem::path target = std::filesystem::read_symlink(current, error);
            if (error) {
                return error.value();
            }
            current = target.is_absolute() ? target : current.parent_path() / target;
        }
        return ELOOP;
    }

    int status(const std::string& path, Status& status) override {
        struct stat info {};
        status = Status{};
        if (::stat(path.c_str(), &info) != 0) {
            return errno == ENOENT ? 0 : lastError();
        }
        status.kind = kindOf(info.st_mode);
        status.permissions = info.st_mode & 07777;
        status.owner = info.st_uid;
        status.group = info.st_gid;
        // Root may write anything, so write access alone cannot tell a read-only file; its mode bits can.
        status.readOnly = (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
        return 0;
    }

    int createUnnamed(const std::string& folder, unsigned permissions, Handle& handle) override {
#ifdef O_TMPFILE
        handle = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, static_cast<mode_t>(permissions));
        if (handle >= 0) {
            return 0;
        }
        // Kernels and file systems without unnamed files say so in one of these ways.
        if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
            return EOPNOTSUPP;
        }
        return lastError();
#else
        (void)folder;
        (void)permissions;
        handle = -1;
        return EOPNOTSUPP;
#endif
    }

    int giveName(Handle handle, const std::string& path) override {
        const std::string self = "/proc/self/fd/" + std::to_string(handle);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
#ifdef AT_EMPTY_PATH
        // Without /proc the file can still be named by its descriptor, where the process is allowed to.
        if (errno == ENOENT && ::linkat(handle, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
#endif
        return lastError();
    }

    int createNew(const std::string& path, unsigned permissions, Handle& handle) override {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
        return handle < 0 ? lastError() : 0;
    }

    int openStream(const std::string& path, Handle& handle) override {
        // Without O_NONBLOCK, opening a pipe that nobody reads would wait for a reader for ever.
        handle = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) {
            return lastError();
        }
        const int flags = ::fcntl(handle, F_GETFL);
        if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            const int error = lastError();
            ::close(handle);
            return error;
        }
        return 0;
    }

    int write(Handle handle, const char* data, std::size_t size, std::size_t& written) override {
        written = 0;
        ssize_t result = -1;
        do {
            result = ::write(handle, data, size);
        } while (result < 0 && errno == EINTR);
        if (result < 0) {
            return lastError();
        }
        written = static_cast<std::size_t>(result);
        return 0;
    }

    int setPermissions(Handle handle, unsigned permissions) override {
        return ::fchmod(handle, static_cast<mode_t>(permissions)) != 0 ? lastError() : 0;
    }

    int setOwner(Handle handle, const Status& status) override {
        if (::fchown(handle, static_cast<uid_t>(status.owner), static_cast<gid_t>(status.group)) == 0) {
            return 0;
        }
        // Only root may give a file away; anyone else keeps the file as their own, as any new file is.
        return errno == EPERM ? 0 : lastError();
    }

    int flush(Handle handle) override {
        return ::fsync(handle) != 0 ? lastError() : 0;
    }

    int close(Handle handle) override {
        return ::close(handle) != 0 ? lastError() : 0;
    }

    int replace(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) != 0 ? lastError() : 0;
    }

    int flushFolder(const std::string& folder) override {
        const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (handle < 0) {
            return lastError();
        }
        const int error = ::fsync(handle) != 0 ? lastError() : 0;
        ::close(handle);
        // Some file systems cannot flush a folder at all; the replacement itself has been made.
        return error == EINVAL || error == EROFS ? 0 : error;
    }

    int remove(const std::string& path) override {
        return ::unlink(path.c_str()) != 0 ? lastError() : 0;
    }

    // The machine's name, hashed to eight hex digits, then the process's id: a folder shared between machines
    // holds names of other machines' processes, whose ids say nothing here.
    std::string processTag() override {
        return machineTag() + "-" + std::to_string(::getpid());
    }

    bool leftByAnEndedProcess(const std::string& path, const std::string& tag) override {
        const std::string machine = machineTag() + "-";
        if (tag.rfind(machine, 0) != 0) {
            return false;
        }
        const std::string id = tag.substr(machine.size());
        if (id.empty() || id.size() > 9 ||
            !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        const auto process = static_cast<pid_t>(std::stol(id));
        struct stat info {};
        if (process <= 0 || process == ::getpid() || ::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid()) {
            return false;
        }
        // ESRCH alone says no such process; EPERM is a process of another user, alive.
        return ::kill(process, 0) != 0 && errno == ESRCH;
    }

  private:
    static std::string machineTag() {
        static const std::string tag = [] {
            char name[HOST_NAME_MAX + 1] = {};
            ::gethostname(name, sizeof name - 1);
            std::uint32_t hash = 2166136261U;  // FNV-1a
            for (const char* c = name; *c != '\0'; ++c) {
                hash = (hash ^ static_cast<unsigned char>(*c)) * 16777619U;
            }
            char digits[9];
            std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(hash));
            return std::string(digits);
        }();
        return tag;
    }
};

// The length of the UTF-8 character that begins at text[at], or 0 where none does (a stray continuation byte,
// a sequence cut short, an overlong form, a surrogate, a code point past U+10FFFF).
std::size_t utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto byteAt = [text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
    const unsigned char lead = byteAt(at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char lowest = 0x80;  // the range of the second byte; the later ones are always 80..BF
    unsigned char highest = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = lead == 0xE0 ? 0xA0 : lowest;
        highest = lead == 0xED ? 0x9F : highest;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = lead == 0xF0 ? 0x90 : lowest;
        highest = lead == 0xF4 ? 0x8F : highest;
    } else {
        return 0;
    }
    if (text.size() - at < length) {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        const unsigned char byte = byteAt(at + index);
        if (byte < (index == 1 ? lowest : 0x80) || byte > (index == 1 ? highest : 0xBF)) {
            return 0;
        }
    }
    return length;
}

// File names are bytes, messages are UTF-8: each byte that begins no character becomes U+FFFD, as Qt decodes
// file names, so that the texts stay those of the window.
std::string validUtf8(std::string_view text) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = utf8CharacterLength(text, at);
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            ++at;
        } else {
            result.append(text.substr(at, length));
            at += length;
        }
    }
    return result;
}

std::string currentFolder() {
    char folder[PATH_MAX + 1];
    return ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) : std::string();
}

// The path with empty and "." segments dropped and each ".." taking the segment before it away; a ".." with
// nothing before it stays, at the root too.
std::string cleanedPath(std::string_view path) {
    const bool rooted = !path.empty() && path.front() == '/';
    std::vector<std::string_view> kept;
    while (!path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        const std::string_view segment = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (segment.empty() || segment == ".") {
            continue;
        }
        if (segment == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else {
            kept.push_back(segment);
        }
    }
    std::string result;
    for (const std::string_view segment : kept) {
        if (rooted || !result.empty()) {
            result += '/';
        }
        result.append(segment);
    }
    return result.empty() && rooted ? std::string("/") : result;
}

}  // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem system;
    return system;
}

FileReading ReadRegularFile(const std::string& path, std::uint64_t largest, Bytes& bytes) {
    bytes.clear();
    FileReading reading;
    // A pipe opened without O_NONBLOCK would wait for a writer for ever before fstat could tell what it is.
    const int handle = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        reading.outcome = FileReading::Outcome::CannotOpen;
        return reading;
    }
    struct stat info {};
    if (::fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(handle);
        reading.outcome = FileReading::Outcome::CannotOpen;
        return reading;
    }
    reading.size = static_cast<std::uint64_t>(info.st_size);
    if (reading.size > largest) {
        ::close(handle);
        reading.outcome = FileReading::Outcome::TooLarge;
        return reading;
    }
    // One byte more than allowed, to notice a file that grew since fstat.
    bytes.resize(static_cast<std::size_t>(reading.size) + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t result = ::read(handle, bytes.data() + done, bytes.size() - done);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result < 0) {
            ::close(handle);
            bytes.clear();
            reading.outcome = FileReading::Outcome::ReadFailed;
            return reading;
        }
        if (result == 0) {
            break;
        }
        done += static_cast<std::size_t>(result);
        if (done > largest) {
            ::close(handle);
            bytes.clear();
            reading.size = done;
            reading.outcome = FileReading::Outcome::TooLarge;
            return reading;
        }
        if (done == bytes.size()) {
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(largest) + 1));
        }
    }
    ::close(handle);
    bytes.resize(done);
    reading.size = done;
    return reading;
}

std::string FullPathText(const std::string& path) {
    if (path.empty()) {
        return path;
    }
    std::string absolute = path.front() == '/' ? std::string() : currentFolder();
    if (path != ".") {
        if (!absolute.empty() && absolute.back() != '/') {
            absolute += '/';
        }
        absolute += path;
    }
    if (absolute.empty() || absolute == "/") {
        return absolute;
    }
    std::string full = cleanedPath(absolute);
    if (absolute.back() == '/') {
        full += '/';
    }
    return validUtf8(full);
}

}  // namespace mikropic
