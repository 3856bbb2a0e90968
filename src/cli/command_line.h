#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "conversion/save_options.h"
#include "preparation/picture_preparation.h"
#include "tape/display_programs.h"
#include "tape/tape_audio.h"

namespace mikropic {

// The preview's scale when none is asked for, and the largest one accepted.
inline constexpr int kDefaultPreviewScale = 2;
inline constexpr int kLargestPreviewScale = 16;

// The output path that means standard output.
inline constexpr char kStandardOutputPath[] = "-";

// What the command line asks for.
struct CommandLine {
    enum class Action { Help, Version, Convert, Preview, Inspect, Tape };

    Action action = Action::Help;
    std::string picturePath;                // convert
    std::string tapeImagePath;              // preview, inspect, tape
    std::optional<std::string> outputPath;  // unset: convert replaces the picture's extension by "rkm"
    SaveOptions options;
    // convert, all opt-in: the picture's preparation, a preview written beside, the inverted-tape variant.
    PreparationOptions preparation;
    bool autoPreparation = false;  // choose the preparation from the picture (explicit options win)
    std::optional<std::string> previewPath;
    TapeSignal tapeSignal = TapeSignal::Standard;
    bool allGlyphs = false;  // every glyph of the font rather than the 16 block characters
    // convert and preview: the user's font file, for all glyphs and for drawing them in previews
    std::optional<std::string> fontPath;
    // convert: what transparent pixels lie on; whether warnings and the automatic choice are left unsaid.
    Colour background = kWhite;
    bool quiet = false;
    // preview
    int scale = kDefaultPreviewScale;
    // tape
    TapeAudioOptions audio;
};

// A command line that cannot be understood; what() says why, for the first line of the usage message.
class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program name. Throws UsageError.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The command line's name, which begins every message on standard error.
inline constexpr char kProgramName[] = "mikropic-cli";

// The text that --help prints: every option and the exit codes.
std::string UsageText();

// "mikropic-cli <version>", what --version prints.
std::string VersionText();

}  // namespace mikropic
