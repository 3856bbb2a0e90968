/*
 * Readers for the command line that each hand ReadWholeFile a byte limit and a callback wording
 * the refusal of a larger file, beside a check that an output path does not name the input. The
 * check compares resolved paths first, then asks the file system.
 */
#include "cli/tool_files.h"

#include <filesystem>
#include <system_error>

#include "conversion/file_reading.h"
#include "core/error.h"
#include "editing/project_file.h"
#include "tape/tape_audio.h"
#include "tape/tape_image.h"

namespace mikropic {

namespace {

std::filesystem::path resolved(const std::string& path) {
    std::error_code ignored;
    // Unlike canonical, this accepts a path whose last parts do not exist yet, as an output file's
    // may not. On an error it returns an empty path, hence the fallback.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ignored);
    return canonical.empty() ? std::filesystem::absolute(path, ignored) : canonical;
}

}  // namespace

void RequireDifferentFiles(const std::string& readPath, const std::string& writePath) {
    std::error_code eitherMissing;
    // Hard links keep different resolved paths, so only equivalent finds them; with an error code
    // it returns false for a missing file instead of throwing.
    if (resolved(readPath) == resolved(writePath) || std::filesystem::equivalent(readPath, writePath, eitherMissing)) {
        throw Error("Cannot write over the file being read (" + writePath + ")");
    }
}

Bytes ReadTapeImageFile(const std::string& path) {
    return ReadWholeFile(path, kLargestTapeImageFile, [](std::uint64_t) -> std::string {
        return "The file is larger than 256 MiB, too large for a tape image";
    });
}

Bytes ReadProjectFile(const std::string& path) {
    return ReadWholeFile(path, kLargestProjectBytes, [](std::uint64_t) {
        // Shifting by 20 turns bytes into MiB: 4194304 gives 4.
        return "The file is larger than " + std::to_string(kLargestProjectBytes >> 20) +
               " MiB, too large for a project";
    });
}

Bytes ReadTapeImageForSound(const std::string& path, MachineId machine) {
    return ReadWholeFile(path, LongestTapeImage(Machine(machine)),
                         [machine](std::uint64_t size) { return TapeFileTooLongText(size, machine); });
}

}  // namespace mikropic
