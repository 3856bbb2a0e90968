#include <cerrno>

#include <string>

#include "conversion/system_errors.h"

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
