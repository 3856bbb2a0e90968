#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "conversion/file_system.h"

namespace mikropic {

namespace {

constexpr int kMostLinksFollowed = 40;

int lastError() {
    return errno != 0 ? errno : EIO;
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
        status.exists = true;
        status.isDirectory = S_ISDIR(info.st_mode);
        status.permissions = info.st_mode & 07777;
        // Root may write anything, so write access alone cannot tell a read-only file; its mode bits can.
        status.readOnly = (info.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0;
        return 0;
    }

    int createNew(const std::string& path, Handle& handle) override {
        handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        return handle < 0 ? lastError() : 0;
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

    int flush(Handle handle) override { return ::fsync(handle) != 0 ? lastError() : 0; }

    int close(Handle handle) override { return ::close(handle) != 0 ? lastError() : 0; }

    int replace(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) != 0 ? lastError() : 0;
    }

    int remove(const std::string& path) override { return ::unlink(path.c_str()) != 0 ? lastError() : 0; }
};

}  // namespace

FileSystem& SystemFileSystem() {
    static PosixFileSystem system;
    return system;
}

}  // namespace mikropic
