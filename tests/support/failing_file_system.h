#pragma once

#include <string>

#include "conversion/file_system.h"

namespace mikropic::test_support {

// The system's own file calls, except that one chosen call fails with a chosen error number.
class FailingFileSystem final : public FileSystem {
  public:
    enum class Call { None, Status, CreateNew, Write, SetPermissions, Flush, Close, Replace };

    FailingFileSystem(Call failing, int error) : m_failing(failing), m_error(error) {}

    int resolveLinks(const std::string& path, std::string& resolved) override {
        return m_system.resolveLinks(path, resolved);
    }
    int status(const std::string& path, Status& status) override {
        return fails(Call::Status) ? m_error : m_system.status(path, status);
    }
    int createNew(const std::string& path, Handle& handle) override {
        return fails(Call::CreateNew) ? m_error : m_system.createNew(path, handle);
    }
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
    int flush(Handle handle) override { return fails(Call::Flush) ? m_error : m_system.flush(handle); }
    int close(Handle handle) override {
        const int result = m_system.close(handle);
        return fails(Call::Close) ? m_error : result;
    }
    int replace(const std::string& from, const std::string& to) override {
        return fails(Call::Replace) ? m_error : m_system.replace(from, to);
    }
    int remove(const std::string& path) override { return m_system.remove(path); }

  private:
    bool fails(Call call) const { return call == m_failing; }

    FileSystem& m_system = SystemFileSystem();
    Call m_failing;
    int m_error;
};

}  // namespace mikropic::test_support
