/*
 * Stands in for the system's file calls in tests of what happens when a step of writing a file
 * goes wrong. Each call goes through to the real system unless it belongs to the step chosen in
 * the constructor, which then fails every time, not just once. Files are therefore really made,
 * written and removed on disk.
 */
#pragma once

#include <string>

#include "files/file_system.h"

namespace mikropic::test_support {

// The system's own file calls, except that one chosen step fails with a chosen error number.
class FailingFileSystem : public FileSystem {
  public:
    enum class Call {
        // No method asks for this value, so with it every call reaches the system.
        None,
        Status,
        Create,         // the new file, unnamed or named
        CreateUnnamed,  // only the unnamed one, as where the system has none
        Write,
        SetPermissions,
        SetOwner,
        Flush,
        Close,
        Name,  // giving the new file the target's name, directly or by replacing
        FlushFolder,
    };

    FailingFileSystem(Call failing, int error) : m_failing(failing), m_error(error) {}

    int resolveLinks(const std::string& path, std::string& resolved) override {
        return m_system.resolveLinks(path, resolved);
    }
    int status(const std::string& path, Status& status) override {
        return fails(Call::Status) ? m_error : m_system.status(path, status);
    }
    int createUnnamed(const std::string& folder, unsigned permissions, Handle& handle) override {
        // Two choices lead here: Create also makes createNew fail, so no new file can be made,
        // while CreateUnnamed leaves createNew working for a caller that turns to it.
        return fails(Call::Create) || fails(Call::CreateUnnamed) ? m_error
                                                                 : m_system.createUnnamed(folder, permissions, handle);
    }
    int giveName(Handle handle, const std::string& path) override {
        return fails(Call::Name) ? m_error : m_system.giveName(handle, path);
    }
    int createNew(const std::string& path, unsigned permissions, Handle& handle) override {
        return fails(Call::Create) ? m_error : m_system.createNew(path, permissions, handle);
    }
    int openStream(const std::string& path, Handle& handle) override { return m_system.openStream(path, handle); }
    int write(Handle handle, const char* data, std::size_t size, std::size_t& written) override {
        if (fails(Call::Write)) {
            // Like a disk that fills up halfway: part of the data is written first.
            m_system.write(handle, data, size / 2, written);
            return m_error;
        }
        return m_system.write(handle, data, size, written);
    }
    int setPermissions(Handle handle, unsigned permissions) override {
        return fails(Call::SetPermissions) ? m_error : m_system.setPermissions(handle, permissions);
    }
    int setOwner(Handle handle, const Status& status) override {
        return fails(Call::SetOwner) ? m_error : m_system.setOwner(handle, status);
    }
    int flush(Handle handle) override { return fails(Call::Flush) ? m_error : m_system.flush(handle); }
    int close(Handle handle) override {
        // The handle is really closed before the failure is reported, so a test of a failing close
        // leaves no file open.
        const int result = m_system.close(handle);
        return fails(Call::Close) ? m_error : result;
    }
    int replace(const std::string& from, const std::string& to) override {
        return fails(Call::Name) ? m_error : m_system.replace(from, to);
    }
    int flushFolder(const std::string& folder) override {
        return fails(Call::FlushFolder) ? m_error : m_system.flushFolder(folder);
    }
    // Removing has no failing choice, so a caller's clearing up after another failed step still
    // takes effect on disk.
    int remove(const std::string& path) override { return m_system.remove(path); }
    std::string processTag() override { return m_system.processTag(); }
    bool leftByAnEndedProcess(const std::string& path, const std::string& tag) override {
        return m_system.leftByAnEndedProcess(path, tag);
    }

  private:
    bool fails(Call call) const { return call == m_failing; }

    // A reference, not a copy: this class doesn't own the system's object.
    FileSystem& m_system = SystemFileSystem();
    Call m_failing;
    int m_error;
};

}  // namespace mikropic::test_support
