#include "files/tape_file.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <system_error>

#include "core/error.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace mikropic {

namespace {

constexpr int kMostTemporaryNamesTried = 100;
// A new file's permission bits before the creation mask.
constexpr unsigned kNewFilePermissions = 0666;

[[noreturn]] void failWith(int systemError) {
    throw Error(IoErrorText(systemError));
}

void check(int systemError) {
    if (systemError != 0) {
        failWith(systemError);
    }
}

std::string folderOf(const std::string& target) {
    const std::filesystem::path folder = std::filesystem::path(target).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

constexpr std::string_view kTemporaryPrefix = ".mikropic-";
constexpr std::string_view kTemporarySuffix = ".tmp";
constexpr std::size_t kTemporaryRandomDigits = 16;
constexpr std::size_t kLongestProcessTag = 24;

// A hidden name in the target's own folder, so that replacing the target stays within one file system. It
// does not grow with the target's name, which may be as long as a name can be, and cannot be guessed, so
// that no other program can take it first; it names the process that made it, so that a later save can tell
// a file that a killed save left behind.
std::string temporaryName(const std::string& target, const std::string& processTag) {
    static std::mt19937_64 random{std::random_device{}()};
    std::array<char, kTemporaryRandomDigits + 1> digits{};
    std::snprintf(digits.data(), digits.size(), "%016llx", static_cast<unsigned long long>(random()));
    return (std::filesystem::path(target).parent_path() /
            (std::string(kTemporaryPrefix) + processTag + "-" + digits.data() + std::string(kTemporarySuffix)))
        .string();
}

// The process tag in a name temporaryName made; empty for any other name.
std::string processTagOf(std::string_view name) {
    if (name.size() <= kTemporaryPrefix.size() + kTemporaryRandomDigits + 1 + kTemporarySuffix.size() ||
        name.substr(0, kTemporaryPrefix.size()) != kTemporaryPrefix ||
        name.substr(name.size() - kTemporarySuffix.size()) != kTemporarySuffix) {
        return {};
    }
    const std::string_view middle =
        name.substr(kTemporaryPrefix.size(), name.size() - kTemporaryPrefix.size() - kTemporarySuffix.size());
    const std::string_view tag = middle.substr(0, middle.size() - kTemporaryRandomDigits - 1);
    const std::string_view random = middle.substr(tag.size() + 1);
    const auto isHexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
    const auto isTagCharacter = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-'; };
    if (middle[tag.size()] != '-' || tag.size() > kLongestProcessTag ||
        !std::all_of(random.begin(), random.end(), isHexDigit) ||
        !std::all_of(tag.begin(), tag.end(), isTagCharacter)) {
        return {};
    }
    return std::string(tag);
}

// A save killed between naming its new file and putting it in the target's place (SIGKILL, a power cut) leaves
// that file behind; the next save into the folder removes those whose makers have surely ended, and nothing
// else. Whatever fails here leaves the files as they are: the save does not depend on it.
void removeLeftTemporaryFiles(const std::string& folder, FileSystem& fileSystem) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        const std::string tag = processTagOf(name);
        if (!tag.empty() && fileSystem.leftByAnEndedProcess(entry->path().string(), tag)) {
            fileSystem.remove(entry->path().string());
        }
    }
}

// The named temporary file of the save in progress, for a signal handler to remove: fixed storage, because a
// handler may not allocate.
std::array<char, 4096> g_pendingName{};
volatile std::sig_atomic_t g_hasPendingName = 0;

void notePending(const std::string& path) {
    if (path.size() < g_pendingName.size()) {
        std::memcpy(g_pendingName.data(), path.c_str(), path.size() + 1);
        g_hasPendingName = 1;
    }
}

void clearPending() {
    g_hasPendingName = 0;
}

// The new file, open for writing; it vanishes again unless committed.
class TemporaryFile {
  public:
    TemporaryFile(FileSystem& fileSystem, const std::string& target, unsigned permissions) : m_fileSystem(fileSystem) {
        const int error = m_fileSystem.createUnnamed(folderOf(target), permissions, m_handle);
        if (error == 0) {
            m_open = true;
            return;
        }
        if (error != NotSupportedError()) {
            failWith(error);
        }
        createNamed(target, permissions);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    ~TemporaryFile() {
        if (m_open) {
            m_fileSystem.close(m_handle);
        }
        if (!m_path.empty() && !m_committed) {
            m_fileSystem.remove(m_path);
        }
        clearPending();
    }

    void writeAll(const Bytes& bytes) { WriteAll(m_fileSystem, m_handle, bytes); }

    // The owner's change comes first: it clears the set-user-ID and set-group-ID bits that the second sets.
    void keep(const FileSystem::Status& existing) {
        check(m_fileSystem.setOwner(m_handle, existing));
        check(m_fileSystem.setPermissions(m_handle, existing.permissions));
    }

    void flush() { check(m_fileSystem.flush(m_handle)); }

    // A new name is made in one step where the file has none yet; a file there is replaced by way of a
    // temporary name, as only a rename replaces in one step. The file is closed before it replaces the target,
    // as Windows renames no file that is open.
    void commit(const std::string& target, bool targetExists) {
        if (m_path.empty() && (targetExists || !giveName(target))) {
            nameTemporarily(target);
        }
        m_open = false;
        check(m_fileSystem.close(m_handle));
        if (m_path != target) {
            check(m_fileSystem.replace(m_path, target));
        }
        m_committed = true;
        clearPending();
        check(m_fileSystem.flushFolder(folderOf(target)));
    }

  private:
    void createNamed(const std::string& target, unsigned permissions) {
        for (int attempt = 0; attempt < kMostTemporaryNamesTried; ++attempt) {
            const std::string name = temporaryName(target, m_fileSystem.processTag());
            notePending(name);
            const int error = m_fileSystem.createNew(name, permissions, m_handle);
            if (error == 0) {
                m_path = name;
                m_open = true;
                return;
            }
            clearPending();
            if (error != FileExistsError()) {
                failWith(error);
            }
        }
        failWith(FileExistsError());
    }

    // Gives the unnamed file the target's own name; false when a file has taken the name meanwhile.
    bool giveName(const std::string& target) {
        const int error = m_fileSystem.giveName(m_handle, target);
        if (error == FileExistsError()) {
            return false;
        }
        check(error);
        m_path = target;
        return true;
    }

    void nameTemporarily(const std::string& target) {
        for (int attempt = 0; attempt < kMostTemporaryNamesTried; ++attempt) {
            const std::string name = temporaryName(target, m_fileSystem.processTag());
            notePending(name);
            const int error = m_fileSystem.giveName(m_handle, name);
            if (error == 0) {
                m_path = name;
                return;
            }
            clearPending();
            if (error != FileExistsError()) {
                failWith(error);
            }
        }
        failWith(FileExistsError());
    }

    FileSystem& m_fileSystem;
    std::string m_path;  // the file's name; empty while it has none
    FileSystem::Handle m_handle = -1;
    bool m_open = false;
    bool m_committed = false;
};

// A device or a pipe takes the bytes as they come; there is nothing to replace.
void writeThrough(const std::string& path, const Bytes& image, FileSystem& fileSystem) {
    FileSystem::Handle handle = -1;
    check(fileSystem.openStream(path, handle));
    try {
        WriteAll(fileSystem, handle, image);
    } catch (const Error&) {
        fileSystem.close(handle);
        throw;
    }
    check(fileSystem.close(handle));
}

void replaceWhole(const std::string& path, const Bytes& image, FileSystem& fileSystem) {
    std::string target;
    check(fileSystem.resolveLinks(path, target));
    FileSystem::Status existing;
    check(fileSystem.status(target, existing));
    const bool exists = existing.kind != FileSystem::Kind::Missing;
    // Replacing by rename would get round both of these, so they are refused before anything is written.
    if (existing.kind == FileSystem::Kind::Directory || (exists && existing.readOnly)) {
        failWith(AccessDeniedError());
    }
    removeLeftTemporaryFiles(folderOf(target), fileSystem);
    // A private file's new contents are private from the first byte on.
    TemporaryFile file(fileSystem, target, exists ? existing.permissions & 0777 : kNewFilePermissions);
    file.writeAll(image);
    if (exists) {
        file.keep(existing);
    }
    file.flush();
    file.commit(target, exists);
}

}  // namespace

void WriteAll(FileSystem& fileSystem, FileSystem::Handle handle, const Bytes& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        std::size_t written = 0;
        check(fileSystem.write(handle, bytes.data() + done, bytes.size() - done, written));
        if (written == 0) {
            failWith(DiskFullError());
        }
        done += written;
    }
}

void WriteTapeImage(const std::string& path, const Bytes& image, FileSystem& fileSystem) {
    FileSystem::Status status;
    check(fileSystem.status(path, status));
    switch (status.kind) {
        case FileSystem::Kind::Stream:
            writeThrough(path, image, fileSystem);
            return;
        case FileSystem::Kind::Other:
            failWith(AccessDeniedError());
        default:
            replaceWhole(path, image, fileSystem);
    }
}

void RemovePendingTemporaryFile() noexcept {
#ifndef _WIN32
    if (g_hasPendingName != 0) {
        ::unlink(g_pendingName.data());
    }
#endif
}

}  // namespace mikropic
