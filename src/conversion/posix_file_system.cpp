/*
 * Carries out file work through direct POSIX calls and reads whole regular files into memory. The
 * class reports 0 or an errno value and has no fields, so what a save has in progress lives in the
 * descriptor its caller holds. A new file starts either without a name and gets one from giveName,
 * or under a name from createNew that replace can move over the target. ReadRegularFile works
 * apart from the class and reports through an outcome.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>

#include "conversion/file_system.h"

namespace mikropic {

namespace {

// Ends a walk round links that point at each other. The last of the 40 rounds must find something
// that is no link, so a chain of 39 links resolves and one of 40 gives ELOOP.
constexpr int kMostLinksFollowed = 40;

// Callers take 0 for success, so a failure that left errno at 0 becomes EIO. Call it before
// anything else can change errno.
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
            // A missing path is no link either, so it ends the walk and a new file can be saved
            // under it.
            if (!std::filesystem::is_symlink(std::filesystem::symlink_status(current, error))) {
                resolved = current.string();
                return 0;
            }
            const std::filesystem::path target = std::filesystem::read_symlink(current, error);
            if (error) {
                return error.value();
            }
            // A relative target counts from the link's own folder: /a/link pointing to ../b/p
            // becomes /a/../b/p.
            current = target.is_absolute() ? target : current.parent_path() / target;
        }
        return ELOOP;
    }

    int status(const std::string& path, Status& status) override {
        struct stat info {};
        status = Status{};
        if (::stat(path.c_str(), &info) != 0) {
            // A missing file is no error: the caller gets 0 and the Status reset above.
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
        // The file has no name until giveName links it, so it disappears by itself if it is closed
        // before that.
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
        // linkat never replaces a file: a path already taken gives EEXIST. AT_SYMLINK_FOLLOW makes
        // it link the open file instead of the /proc entry.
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
        // O_EXCL makes the test and the creation one step. The umask trims the permissions here,
        // but not those given through setPermissions.
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(permissions));
        return handle < 0 ? lastError() : 0;
    }

    int openStream(const std::string& path, Handle& handle) override {
        // Without O_NONBLOCK, opening a pipe that nobody reads would wait for a reader for ever.
        handle = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) {
            return lastError();
        }
        // Blocking mode comes back, since a full pipe would otherwise fail later writes with
        // EAGAIN instead of waiting.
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
        // A signal that arrives before any byte is written only means trying again. A short write
        // counts as success, so the caller must go on from written.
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
        // A change of owner can clear the set-user-ID and set-group-ID bits, so permissions are
        // best set after it.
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

    // fsync on a file need not cover its entry in the folder, so a rename may be lost in a crash
    // until this has run.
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
};

}  // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem system;
    return system;
}

// Accepts up to and including largest bytes; after any failure bytes is empty.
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
    // Asking the open descriptor, not the path, makes sure the file tested is the one read.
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
        // The buffer always has room at the read, so 0 can only mean the end of the file.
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
            // A file of 10 bytes gets a buffer of 11. If it grew and fills that, the next size is
            // 22, but never above largest + 1, the byte that proves it too large.
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, static_cast<std::size_t>(largest) + 1));
        }
    }
    ::close(handle);
    bytes.resize(done);
    reading.size = done;
    return reading;
}

}  // namespace mikropic
