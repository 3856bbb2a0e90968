#pragma once

#include <cstddef>
#include <string>

#include "conversion/system_errors.h"

namespace mikropic {

// What writing a file needs of the operating system, as one seam: tests replace single calls to inject a
// full disk, an I/O error on close or too many open files. Every call returns 0 or the system's own error
// number (errno here, GetLastError() on Windows) and never throws.
class FileSystem {
  public:
    struct Status {
        bool exists = false;
        bool isDirectory = false;
        bool readOnly = false;        // no write permission bit at all (the "read-only" attribute)
        unsigned permissions = 0666;  // permission bits to give a file that replaces this one
    };
    using Handle = int;

    virtual ~FileSystem() = default;

    // The path with every symbolic link on its last component followed, so a save replaces what a link
    // points to and keeps the link.
    virtual int resolveLinks(const std::string& path, std::string& resolved) = 0;
    virtual int status(const std::string& path, Status& status) = 0;
    // Creates a new file for writing; fails with the "exists" error if there is one already.
    virtual int createNew(const std::string& path, Handle& handle) = 0;
    virtual int write(Handle handle, const char* data, std::size_t size, std::size_t& written) = 0;
    virtual int setPermissions(Handle handle, unsigned permissions) = 0;
    virtual int flush(Handle handle) = 0;
    virtual int close(Handle handle) = 0;
    // Puts from in the place of to, replacing a file there in one step.
    virtual int replace(const std::string& from, const std::string& to) = 0;
    virtual int remove(const std::string& path) = 0;
};

// The operating system's own calls.
FileSystem& SystemFileSystem();

}  // namespace mikropic
