/*
 * Saves an image by building a complete file beside the target and renaming it into place. Failed
 * calls turn into Error through check, and the unwinding that follows lets TemporaryFile's
 * destructor close and remove what was begun. The order is fixed: write, permissions while the
 * handle is open, flush and close, then replace.
 */
#include "conversion/tape_file.h"

#include <filesystem>

#include "core/error.h"

namespace mikropic {

namespace {

constexpr int kMostTemporaryNamesTried = 100;

[[noreturn]] void failWith(int systemError) {
    throw Error(IoErrorText(systemError));
}

void check(int systemError) {
    if (systemError != 0) {
        failWith(systemError);
    }
}

// A hidden name in the target's own folder, so that replacing the target stays within one file system.
std::string temporaryName(const std::string& target, int attempt) {
    // The target out/pic.bin gives out/.pic.bin.mikropic-0.tmp on the first attempt.
    const std::filesystem::path targetPath(target);
    std::string name(".");
    name += targetPath.filename().string();
    name += ".mikropic-";
    name += std::to_string(attempt);
    name += ".tmp";
    return (targetPath.parent_path() / name).string();
}

// The new file, open for writing, with its name; removed again unless committed.
class TemporaryFile {
  public:
    TemporaryFile(FileSystem& fileSystem, const std::string& target) : m_fileSystem(fileSystem) {
        for (int attempt = 0; attempt < kMostTemporaryNamesTried; ++attempt) {
            m_path = temporaryName(target, attempt);
            const int error = m_fileSystem.createNew(m_path, m_handle);
            if (error == 0) {
                m_open = true;
                return;
            }
            // Only a taken name is worth another attempt. When the constructor throws, the
            // destructor does not run, so files that already had those names stay untouched.
            if (error != FileExistsError()) {
                failWith(error);
            }
        }
        failWith(FileExistsError());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Errors are ignored here, because throwing during unwinding would end the program.
    ~TemporaryFile() {
        if (m_open) {
            m_fileSystem.close(m_handle);
        }
        if (!m_committed) {
            m_fileSystem.remove(m_path);
        }
    }

    void writeAll(const Bytes& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            std::size_t written = 0;
            const int error = m_fileSystem.write(m_handle, bytes.data() + done, bytes.size() - done, written);
            check(error);
            // No progress and no error could repeat for ever, so it counts as a full disk.
            if (written == 0) {
                failWith(DiskFullError());
            }
            done += written;
        }
    }

    void setPermissions(unsigned permissions) { check(m_fileSystem.setPermissions(m_handle, permissions)); }

    void flushAndClose() {
        check(m_fileSystem.flush(m_handle));
        // Cleared first, so that a failing close is not tried again by the destructor.
        m_open = false;
        check(m_fileSystem.close(m_handle));
    }

    void replace(const std::string& target) {
        check(m_fileSystem.replace(m_path, target));
        // The file now bears the target's name, so the destructor has nothing to remove.
        m_committed = true;
    }

  private:
    FileSystem& m_fileSystem;
    std::string m_path;
    FileSystem::Handle m_handle = -1;
    bool m_open = false;
    bool m_committed = false;
};

}  // namespace

void WriteTapeImage(const std::string& path, const Bytes& image, FileSystem& fileSystem) {
    std::string target;
    // Without this the rename would replace the link itself, not the file it points to.
    check(fileSystem.resolveLinks(path, target));
    FileSystem::Status existing;
    check(fileSystem.status(target, existing));
    // Replacing by rename would get round both of these, so they are refused before anything is written.
    if (existing.isDirectory || (existing.exists && existing.readOnly)) {
        failWith(AccessDeniedError());
    }
    TemporaryFile file(fileSystem, target);
    file.writeAll(image);
    if (existing.exists) {
        file.setPermissions(existing.permissions);
    }
    file.flushAndClose();
    file.replace(target);
}

}  // namespace mikropic
