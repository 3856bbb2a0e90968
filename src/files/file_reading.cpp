/*
 * Turns what ReadRegularFile reports into either the file's bytes or an Error carrying the user's
 * text. The tape image and project readers differ only in the limit and the too-large text they
 * pass to ReadWholeFile.
 */
#include "files/file_reading.h"

#include <new>
#include <string>

#include "editing/project_file.h"
#include "files/file_system.h"

namespace mikropic {

Bytes ReadWholeFile(const std::string& nativePath, std::uint64_t largest,
                    const std::function<std::string(std::uint64_t)>& tooLargeText) {
    Bytes bytes;
    FileReading reading;
    try {
        // Failures to open or read come back as an outcome, but growing bytes can still throw
        // std::bad_alloc, which is turned into Error so that callers have one type to catch.
        reading = ReadRegularFile(nativePath, largest, bytes);
    } catch (const std::bad_alloc&) {
        throw Error(kOutOfMemoryText);
    }
    switch (reading.outcome) {
        case FileReading::Outcome::Read:
            return bytes;
        case FileReading::Outcome::CannotOpen:
            throw CannotOpenFile(nativePath);
        case FileReading::Outcome::TooLarge:
            throw Error(tooLargeText(reading.size));
        case FileReading::Outcome::ReadFailed:
            break;
    }
    throw Error(kStreamReadErrorText);
}

Error CannotOpenFile(const std::string& nativePath) {
    return Error(CannotOpenFileText(FullPathText(nativePath)));
}

Bytes ReadTapeImageFile(const std::string& path) {
    return ReadWholeFile(path, kLargestTapeImageFile, [](std::uint64_t) -> std::string {
        return "The file is larger than 256 MiB, too large for a tape image";
    });
}

Bytes ReadProjectFile(const std::string& path) {
    return ReadWholeFile(path, kLargestProjectBytes, [](std::uint64_t) {
        // The shift turns bytes into whole MiB: 4194304 >> 20 is 4.
        return "The file is larger than " + std::to_string(kLargestProjectBytes >> 20) +
               " MiB, too large for a project";
    });
}

}  // namespace mikropic
