#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/convert_settings.h"
#include "settings/convert_words.h"
#include "tape/tape_audio.h"

namespace mikropic {

// The preview's scale when none is asked for, and the largest one accepted.
inline constexpr int kDefaultPreviewScale = 2;
inline constexpr int kLargestPreviewScale = 16;

// The output path that means standard output.
inline constexpr char kStandardOutputPath[] = "-";

// What the command line asks for; convert's settings are read and set up as every front end sets them up.
struct CommandLine : ConvertSettings {
    enum class Action { Help, Version, Convert, Preview, Inspect, Tape };

    Action action = Action::Help;
    std::string picturePath;                // convert
    std::string tapeImagePath;              // preview, inspect, tape
    std::optional<std::string> outputPath;  // unset: convert replaces the picture's extension by the machine's
    // convert, opt-in: a preview written beside; whether warnings and the automatic choice are left unsaid.
    std::optional<std::string> previewPath;
    // convert, instead of the tape image: the sheet of the picture's variants side by side (VariantsFor).
    std::optional<std::string> variantsPath;
    bool quiet = false;
    // convert and preview: the user's font file, for all glyphs and for drawing them in previews
    std::optional<std::string> fontPath;
    // preview
    int scale = kDefaultPreviewScale;
    // tape
    TapeAudioOptions audio;
    // preview, inspect and tape: the machine --machine names, else the one the tape image's extension belongs to
    std::optional<MachineId> tapeMachine;
};

// The machine whose tape format preview, inspect and tape read the file in: --machine's, else the one its
// extension belongs to (.rk and .rkr the Radio-86RK, .rkm the Mikrosha), else the Mikrosha.
MachineId TapeMachineOf(const CommandLine& command);

// Whether the convert option is the command line's own (the files to write, the font file, --quiet) rather than
// the conversion's: the one kind a project does not hold.
bool IsCommandLinesOwnOption(std::string_view name);

// Reads the arguments after the program name. Throws UsageError; what() says why, for the first line of the
// usage message.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The text that --help prints: every option and the exit codes.
std::string UsageText();

// "mikropic-cli <version>", what --version prints.
std::string VersionText();

}  // namespace mikropic
