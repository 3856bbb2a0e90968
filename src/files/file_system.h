#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bytes.h"
#include "files/system_errors.h"

namespace mikropic {

// What writing a file needs of the operating system, as one seam: tests replace single calls to inject a
// full disk, an I/O error on close or too many open files. Every call returns 0 or the system's own error
// number (errno here, GetLastError() on Windows) and never throws.
class FileSystem {
  public:
    // What a path names, as far as saving is concerned.
    enum class Kind {
        Missing,
        RegularFile,  // replaced as a whole by a new file
        Directory,
        Stream,  // a character device or a pipe: the bytes are written straight into it
        Other,   // a socket, a block device: refused
    };
    struct Status {
        Kind kind = Kind::Missing;
        bool readOnly = false;        // no write permission bit at all (the "read-only" attribute)
        unsigned permissions = 0666;  // permission bits to give a file that replaces this one
        long long owner = -1;         // the owner and group to give it; -1 where the system has none
        long long group = -1;
    };
    using Handle = int;

    virtual ~FileSystem() = default;

    // The path with every symbolic link on its last component followed, so a save replaces what a link
    // points to and keeps the link.
    virtual int resolveLinks(const std::string& path, std::string& resolved) = 0;
    // What is at path, every link followed.
    virtual int status(const std::string& path, Status& status) = 0;
    // Creates a file in folder that has no name yet, so that it vanishes with the process unless named; gives
    // NotSupportedError() where the system or the folder's file system cannot.
    virtual int createUnnamed(const std::string& folder, unsigned permissions, Handle& handle) = 0;
    // Gives a file made by createUnnamed a name; fails with FileExistsError() if the name is taken.
    virtual int giveName(Handle handle, const std::string& path) = 0;
    // Creates a new file for writing; fails with FileExistsError() if there is one already.
    virtual int createNew(const std::string& path, unsigned permissions, Handle& handle) = 0;
    // Opens an existing device or pipe for writing, without waiting for a reader to come.
    virtual int openStream(const std::string& path, Handle& handle) = 0;
    virtual int write(Handle handle, const char* data, std::size_t size, std::size_t& written) = 0;
    virtual int setPermissions(Handle handle, unsigned permissions) = 0;
    // Gives the file the owner and group of status, where the system lets this process; succeeds without a
    // change where it does not.
    virtual int setOwner(Handle handle, const Status& status) = 0;
    virtual int flush(Handle handle) = 0;
    virtual int close(Handle handle) = 0;
    // Puts from in the place of to, replacing a file there in one step.
    virtual int replace(const std::string& from, const std::string& to) = 0;
    // Makes the folder's list of names reach the disk, so that a replacement survives a power cut.
    virtual int flushFolder(const std::string& folder) = 0;
    virtual int remove(const std::string& path) = 0;

    // Names this process on this machine in the names of its temporary files: letters, digits and '-' only,
    // at most 24 characters.
    virtual std::string processTag() = 0;
    // Whether the file at path was surely left behind by a process that no longer runs: the tag it was named
    // with names a process of this machine that is gone, and the file is a regular file of this user, not a
    // link. False whenever that cannot be told for certain.
    virtual bool leftByAnEndedProcess(const std::string& path, const std::string& tag) = 0;
};

// The operating system's own calls.
FileSystem& SystemFileSystem();

// How reading a whole file went.
struct FileReading {
    enum class Outcome {
        Read,
        CannotOpen,  // missing, unreadable, or not a regular file: a folder, a device, a pipe
        TooLarge,    // more bytes than allowed; size says how many were found
        ReadFailed,
    };
    Outcome outcome = Outcome::Read;
    std::uint64_t size = 0;
};

// Reads the regular file at path (native bytes: UTF-8 on Windows) whole into bytes. Anything that is not a
// regular file is refused without waiting, so that a pipe nobody writes or a device without end cannot hang
// or exhaust the process; a file over largest bytes is refused before it is read, and so is one that grows
// past largest while it is read.
FileReading ReadRegularFile(const std::string& path, std::uint64_t largest, Bytes& bytes);

// The path as the user's messages name a file: absolute (from the current folder), with "." and ".." resolved
// and repeated separators dropped as text, without following links (a path that ends in a separator keeps one),
// in the system's separators, and valid UTF-8 (on POSIX each byte that begins no valid UTF-8 character becomes
// U+FFFD). An empty path stays empty.
std::string FullPathText(const std::string& path);

}  // namespace mikropic
