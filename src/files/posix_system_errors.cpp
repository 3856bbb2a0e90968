#include <cerrno>

#include <string>

#include "files/system_errors.h"

namespace mikropic {

int FileExistsError() {
    return EEXIST;
}

int AccessDeniedError() {
    return EACCES;
}

int DiskFullError() {
    return ENOSPC;
}

int NotSupportedError() {
    return EOPNOTSUPP;
}

std::string IoErrorText(int systemError) {
    switch (systemError) {
        case ENOENT:
        case ENOTDIR:
            // Creating a file reports ENOENT only for a folder on the path that is missing.
            return "Invalid filename";
        case ENXIO:
            // Opening a pipe without waiting finds no program reading it; a device node, no device behind it.
            return "No reader on the pipe, or no device behind the name";
        case EMFILE:
        case ENFILE:
            return "Too many open files";
        case EACCES:
        case EPERM:
        case EISDIR:
            return "File access denied";
        default:
            return "I/O error " + std::to_string(systemError);
    }
}

}  // namespace mikropic
