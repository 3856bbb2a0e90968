#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/convert_settings.h"

namespace mikropic {

// The command line that makes the same file as other front ends' settings, for a user to read, copy and run.

// The command line's name, which begins every message on standard error.
inline constexpr char kProgramName[] = "mikropic-cli";

// The convert options that ask for the settings, each as one "--name" or "--name=value" word: every option that
// differs from its default and does something beside the others (ReadEffectiveOptions keeps it), the save options
// first, then the background, --auto, the preparation in the order its steps run (the crop first), the caption
// and the placed texts. ParseConvertSettings reads them back to the same settings. The glyphs are left out: they
// need the font file's name (ConvertCommandLine); so are the user's cells, which only a project keeps.
std::vector<std::string> ConvertOptionWords(const ConvertSettings& settings);

// The word as a POSIX shell reads it back: as it is when it holds only letters, digits and "_.,:=+/-", else in
// single quotes (a quote within as '\'').
std::string ShellWord(std::string_view word);

struct ConvertCommand {
    std::string picturePath;
    // Given only when it is not the one the command line writes for the picture.
    std::optional<std::string> outputPath = std::nullopt;
    // The font whose every glyph the settings use; none leaves the glyphs out.
    std::optional<std::string> fontPath = std::nullopt;
    ConvertSettings settings = {};
};

// "mikropic-cli convert PICTURE [--output=OUT] [OPTION...] [--font=FONT --glyphs=all]", one line for a POSIX
// shell; a picture whose path begins with "-" comes last, after "--".
std::string ConvertCommandLine(const ConvertCommand& command);

}  // namespace mikropic
