/*
 * Hands out Win32 error codes through plain functions, so that callers can compare against them
 * without including windows.h, and turns such a code into message text.
 */
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "files/system_errors.h"

namespace mikropic {

int FileExistsError() {
    return ERROR_FILE_EXISTS;
}

int AccessDeniedError() {
    return ERROR_ACCESS_DENIED;
}

int DiskFullError() {
    return ERROR_DISK_FULL;
}

int NotSupportedError() {
    return ERROR_NOT_SUPPORTED;
}

std::string IoErrorText(int systemError) {
    switch (systemError) {
        case ERROR_FILE_NOT_FOUND:
            return "File not found";
        case ERROR_PATH_NOT_FOUND:
            return "Invalid filename";
        case ERROR_TOO_MANY_OPEN_FILES:
            return "Too many open files";
        case ERROR_ACCESS_DENIED:
            return "File access denied";
        // A full disk has no wording of its own and lands here: ERROR_DISK_FULL is 112, which
        // gives "I/O error 112".
        default:
            return "I/O error " + std::to_string(systemError);
    }
}

}  // namespace mikropic
