/*
 * Turns the words after the program name into one CommandLine, or throws UsageError with the
 * reason, and holds the texts for help and version. The first word selects a row of a command
 * table, and that row's option reader and messages then drive one shared loop over the remaining
 * words. The loop fills the CommandLine as it goes and notes the name of each option it accepted.
 * Checks that depend on several options wait until the last word has been read, so the order in
 * which the user typed them does not matter.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "converter/variants.h"
#include "editing/project_file.h"
#include "version.h"

namespace mikropic {

namespace {

// Compares the whole word, so "-h" joined with further letters is not a request for help.
bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// --help and --version answer wherever they stand, and the rest of the command line is not read.
std::optional<CommandLine::Action> askedAction(std::string_view argument) {
    // A word with something attached, such as "--help=x", matches neither test, gives nullopt and
    // is then judged by the caller like any other word.
    if (isHelp(argument)) {
        return CommandLine::Action::Help;
    }
    if (argument == "--version") {
        return CommandLine::Action::Version;
    }
    return std::nullopt;
}

// Starts from a fresh CommandLine, so a file or settings read before --help or --version do not
// travel along with the answer.
CommandLine commandFor(CommandLine::Action action) {
    CommandLine command;
    command.action = action;
    return command;
}

// Must name the same options that readConvertOption handles itself. An option added there but not
// here would count as one of the conversion's and be refused beside a project.
constexpr std::string_view kCommandLinesOwnOptions[] = {"--output", "--preview", "--variants", "--quiet", "--font"};

// Tests the command line's own options first and hands every other name to ReadConvertSetting; a
// name that this does not take either is refused. A repeated path option overwrites the earlier
// value, so "--output a --output b" keeps b.
void readConvertOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--preview") {
        command.previewPath = reader.valueFor(argument);
    } else if (argument.name == "--variants") {
        command.variantsPath = reader.valueFor(argument);
    } else if (argument.name == "--quiet") {
        // A flag is checked without being given the reader, so the word after it stays unread: in
        // "--quiet a.png" the second word is still the picture.
        RequireNoValue(argument);
        command.quiet = true;
    } else if (argument.name == "--font") {
        command.fontPath = reader.valueFor(argument);
    } else if (!ReadConvertSetting(argument, reader, command)) {
        RefuseUnknownOption(argument);
    }
}

// --machine for the commands that read a tape image; false for any other option.
bool readTapeMachine(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    // Returns before touching the reader, so the caller can go on to try its own options on the
    // same argument.
    if (argument.name != "--machine") {
        return false;
    }
    // Stored as an optional apart from the path, so that TapeMachineOf can tell a machine the user
    // named from one derived from the extension.
    command.tapeMachine = ParseMachine(reader.valueFor(argument));
    return true;
}

// Option reader for the preview command: --machine is tried first through the shared helper, then
// preview's own names, and whatever is left over is refused.
void readPreviewOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    if (readTapeMachine(argument, reader, command)) {
        return;
    }
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--scale") {
        // The bounds handed on are 1 and kLargestPreviewScale, both of them accepted values.
        // Without --scale the field keeps kDefaultPreviewScale.
        command.scale = ParseNumber(argument, reader.valueFor(argument), 1, kLargestPreviewScale);
    } else if (argument.name == "--font") {
        command.fontPath = reader.valueFor(argument);
    } else {
        RefuseUnknownOption(argument);
    }
}

// Option reader for the tape command. It fills the audio member, whose defaults stand for whatever
// is not given.
void readTapeOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    if (readTapeMachine(argument, reader, command)) {
        return;
    }
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--rate") {
        // The limits come from the tape audio constants, while the help text spells them out as
        // 8000 to 192000; a change to one needs the other changed too.
        command.audio.sampleRate =
            ParseNumber(argument, reader.valueFor(argument), kLowestTapeSampleRate, kHighestTapeSampleRate);
    } else if (argument.name == "--invert") {
        RequireNoValue(argument);
        // Turns the sound signal over. Convert has an option of the same name that swaps dark and
        // light; they cannot collide, because each command reads its words with its own reader.
        command.audio.inverted = true;
    } else {
        RefuseUnknownOption(argument);
    }
}

// Inspect only prints a report, so the machine is the one thing that can be chosen and any other
// option is refused.
void readInspectOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    if (!readTapeMachine(argument, reader, command)) {
        RefuseUnknownOption(argument);
    }
}

// How one command reads its words: the file it works on and its options.
struct CommandSyntax {
    // Matched exactly against the first word, and also put in front of the message about a missing
    // --output.
    std::string_view name;
    CommandLine::Action action;
    // The UsageError text for a command line that ends without a file.
    const char* missingFile;
    // The UsageError text for a further file word once the file is known.
    const char* secondFile;
    // Called once for each option word. It takes the option's value from the reader itself and
    // must throw on a name it does not know, since parseCommand records the option as given as
    // soon as this returns.
    void (*readOption)(const Argument&, ArgumentReader&, CommandLine&);
    // True where no default output path exists. Convert leaves it false because it can derive a
    // path from the picture's, and inspect because it writes no file.
    bool needsOutput;
};

// A new command needs a row here, an Action and its lines in UsageText. Unless its action is
// Convert, parseCommand stores its file in tapeImagePath.
constexpr CommandSyntax kCommands[] = {
    {"convert", CommandLine::Action::Convert, "convert needs a picture file",
     "only one picture can be converted at a time", readConvertOption, false},
    {"preview", CommandLine::Action::Preview, "preview needs a tape image file", "preview takes one tape image",
     readPreviewOption, true},
    {"inspect", CommandLine::Action::Inspect, "inspect needs a tape image file", "inspect takes one tape image",
     readInspectOption, false},
    {"tape", CommandLine::Action::Tape, "tape needs a tape image file", "tape takes one tape image", readTapeOption,
     true},
};

// The sheet of variants stands instead of the tape image, and each of its views has its own preparation: the options
// for the tape image and for the preparation would change nothing beside it.
void refuseBesideVariants(const CommandLine& command, const GivenOptions& given) {
    // Without --variants the options below are ordinary ones, so there is nothing to refuse.
    if (!command.variantsPath) {
        return;
    }
    // These two are listed apart from the preparation's options only because the reason told to
    // the user differs.
    for (const std::string_view option : {std::string_view("--output"), std::string_view("--preview")}) {
        if (given.contains(option)) {
            throw UsageError(std::string(option) + " cannot be used with --variants, which writes no tape image");
        }
    }
    // Looks at the names that were typed rather than at the settings, since a setting cannot show
    // whether its value was given or is the default.
    for (const std::string_view option : kOptionsVariantsReplace) {
        if (given.contains(option)) {
            throw UsageError(std::string(option) +
                             " cannot be used with --variants, whose views each have their own preparation");
        }
    }
}

// A project holds the conversion's options; beside it the command line gives only the files to write, the font
// file and --quiet.
void refuseBesideProject(const std::string& projectPath, const GivenOptions& given) {
    // Decided from the path alone, so a wrong option is reported without opening the project.
    if (!IsProjectPath(projectPath)) {
        return;
    }
    // Refuses whatever is not in kCommandLinesOwnOptions: "--quiet" passes, while "--dither"
    // throws even if its value would agree with the project's.
    for (const std::string& option : given) {
        if (!IsCommandLinesOwnOption(option)) {
            throw UsageError("convert PROJECT takes the conversion's options from the project, not " + option);
        }
    }
}

// Reads the words strictly from left to right. An error in an earlier word is therefore thrown
// before a later --help is seen. The checks after the loop need the complete command line.
CommandLine parseCommand(const CommandSyntax& syntax, ArgumentReader& reader) {
    CommandLine command;
    command.action = syntax.action;
    // A reference to the member this command uses, so the loop below can store the file without
    // knowing which command it serves. The other path stays empty.
    std::string& file = syntax.action == CommandLine::Action::Convert ? command.picturePath : command.tapeImagePath;
    // A flag of its own rather than a test for an empty path, because an empty argument also
    // counts as the file: after it, a second file is refused.
    bool haveFile = false;
    bool optionsEnded = false;
    GivenOptions given;
    while (!reader.done()) {
        const std::string& word = reader.next();
        // Must come before the option branch, which would pass "-h" to a reader that refuses it.
        // After "--" the same word is a file name: "convert -- -h" takes the picture "-h".
        if (const std::optional<CommandLine::Action> asked = askedAction(word); asked && !optionsEnded) {
            return commandFor(*asked);
        }
        // Only the first "--" ends the options; a second one falls through to the branches below
        // and is taken as the file.
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            // A single "-" has size 1 and an empty word size 0, so both miss this branch and are
            // treated as files.
            const Argument argument = SplitArgument(word);
            syntax.readOption(argument, reader, command);
            // Recorded by name without the value, which is the form in which the checks below look
            // options up.
            given.insert(argument.name);
        } else if (!haveFile) {
            file = word;
            haveFile = true;
        } else {
            throw UsageError(syntax.secondFile);
        }
    }
    // Tested before the output, so a bare "preview" complains about the tape image and not about
    // --output.
    if (!haveFile) {
        throw UsageError(syntax.missingFile);
    }
    // Can only be tested after the loop, because --output may stand before or after the file.
    if (syntax.needsOutput && !command.outputPath) {
        throw UsageError(std::string(syntax.name) + " needs --output");
    }
    // Two files written one after the other into one stream could not be told apart.
    if (command.outputPath == kStandardOutputPath && command.previewPath == kStandardOutputPath) {
        throw UsageError("--output - and --preview - cannot both write to standard output");
    }
    // Both refusals come before FinishConvertSettings, so a forbidden combination is reported as
    // such before the settings are completed. Having all names in hand, they refuse "--variants
    // v.png --output o.rkm" in either order.
    if (syntax.action == CommandLine::Action::Convert) {
        refuseBesideVariants(command, given);
        refuseBesideProject(command.picturePath, given);
        FinishConvertSettings(command, given);
    }
    return command;
}

}  // namespace

// Options belong after the command: "--quiet convert a.png" fails with "unknown option '--quiet'".
CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ArgumentReader reader(arguments);
    // The reader must hold a word before next() is called for the command.
    if (reader.done()) {
        throw UsageError("no command given");
    }
    const std::string& command = reader.next();
    // Counts only as the first word; after a command, "help" is read as a file name. The default
    // CommandLine already carries Action::Help.
    if (command == "help") {
        return CommandLine{};
    }
    if (const std::optional<CommandLine::Action> asked = askedAction(command)) {
        return commandFor(*asked);
    }
    // The match is exact and case-sensitive, so "Convert" ends in the unknown command error.
    for (const CommandSyntax& syntax : kCommands) {
        if (command == syntax.name) {
            return parseCommand(syntax, reader);
        }
    }
    // Only chooses the wording of the error. A lone "-" is reported as an unknown command, in line
    // with parseCommand, which does not read it as an option either.
    if (command.size() > 1 && command[0] == '-') {
        throw UsageError("unknown option '" + command + "'");
    }
    throw UsageError("unknown command '" + command + "'");
}

bool IsCommandLinesOwnOption(std::string_view name) {
    // Expects the bare option name with its dashes; a value still attached with "=" would not
    // match.
    return std::find(std::begin(kCommandLinesOwnOptions), std::end(kCommandLinesOwnOptions), name) !=
           std::end(kCommandLinesOwnOptions);
}

MachineId TapeMachineOf(const CommandLine& command) {
    // Both fallbacks are evaluated even when --machine was given, but the named machine wins:
    // "a.rk" with "--machine mikrosha" is read as the Mikrosha's.
    return command.tapeMachine.value_or(MachineOfTapePath(command.tapeImagePath).value_or(MachineId::Mikrosha));
}

std::string UsageText() {
    // A raw string, printed as it is laid out here, line breaks included. It must not contain a
    // closing parenthesis directly followed by a double quote, which would end it. Limits and
    // defaults such as "1 to 16 (default 2)" are typed in, not taken from the constants, so they
    // have to be changed by hand along with them.
    return R"(Usage: mikropic-cli convert PICTURE [OPTION...]
       mikropic-cli convert PROJECT.mikropic [--output PATH] [--preview PATH]
                            [--font FILE] [--quiet]
       mikropic-cli preview TAPE --output PICTURE.png [--scale N] [--font FILE]
                            [--machine M]
       mikropic-cli inspect TAPE [--machine M]
       mikropic-cli tape TAPE --output SOUND.wav [--rate HZ] [--invert]
                         [--machine M]
       mikropic-cli --help | --version

Turns a picture into a tape image for the Mikrosha (.rkm) or the Radio-86RK
(.rk), exactly as the mikropic window saves it. Windows bitmaps are read by
mikropic's own reader; PNG, GIF, JPEG and PNM pictures are read too, each known
by its first bytes, whatever its name. Every 2 x 2 pixels become one block
character; only pure black pixels stay dark, so a photo needs --dither,
--threshold or --auto.

Options of convert:
  --machine mikrosha|radio86
                         the machine the file is for (default mikrosha): the
                         Mikrosha's tape image (.rkm) or the Radio-86RK's (.rk,
                         with the monitor's checksum); both load with I at the
                         monitor's prompt
  --output PATH          where to write the tape image ("-": standard output);
                         by default the picture's path with its extension
                         replaced by the machine's, ".rkm" or ".rk"
  --address HEX          load address in hexadecimal, up to eight significant
                         digits, kept modulo 10000 (default 0000); not with
                         --standard-screen, whose addresses are fixed
  --standard-screen      fit the picture to the standard screen 76D0..7FF3,
                         the same on both machines: 64 x 25 cells in a border
                         on 78 x 30
  --border black|white   with --standard-screen or --resize fit: the border
                         colour (default black)
  --autostart            with --standard-screen: add a display program that
                         starts itself once the file has loaded and shows the
                         picture (Mikrosha: in front, from 7600; Radio-86RK:
                         below the picture's copy, the file ending at 76C8, the
                         picture shown until a key is pressed)
  --compress-lines       with --autostart: the display program that shows 38
                         rows of 8 lines instead of leaving the display as it is
                         (on the Radio-86RK until the key)
  --inverted-tape        with --autostart: for a tape chain that inverts the
                         signal, store the polarity flag 0x00 instead of 0xFF
                         at 762E (the other remedy is tape --invert)
  --caption TEXT         with --standard-screen: one line in the machine's
                         letters, centred in the border row below the picture
  --text COL,ROW,TEXT    the text from cell COL, ROW of the whole screen (0,0
                         top left; on the standard screen 78 x 30 with the
                         border), over the caption; may be given more than once
                         (the machine's letters: Latin capitals, digits and
                         ASCII's punctuation, the Cyrillic capitals but Ъ and
                         Ё; small letters become capitals)
  --preview PATH         also write a PNG of what the machine shows
  --variants PATH        instead of the tape image, write a PNG of six
                         preparations side by side, each as the machine shows
                         it and labelled with its options: --auto; tones
                         stretched and sharpened with --dither
                         floyd-steinberg; --dither atkinson; stretched with
                         --dither ordered and --dither search; a threshold at
                         the picture's own split of its tones; the other
                         options stay as given (no resize given: --resize
                         fit); not with --output, --preview or the
                         preparation's options but --resize and --upscale
  --background COLOUR    black, white or #RRGGBB: what transparent pixels of a
                         PNG or GIF show (default white; with --auto, black
                         under a white one)
  --quiet                leave out the warnings and the report of the automatic
                         choice on standard error
  --glyphs all|blocks    blocks (default): the 16 block characters, 2 x 2
                         pixels a cell; all: every glyph of the font given with
                         --font, matched to the picture's dots (6 across and 10
                         lines down a cell, 8 with the compressed display), for
                         light line art and tones seen from a distance
  --font FILE            the machine's character generator as emulators keep
                         it (2048 bytes, mikrosha.fnt in MAME's ROM set; one
                         page of 1024 bytes for --machine radio86); the
                         preview then draws every glyph as the font does

Preparing a picture that is not black and white yet (convert, opt-in; in this
order: crop, resize, tone, sharpen, threshold or dither, invert):
  --crop X,Y,WxH         use only the W x H pixels from X, Y (0,0 top left) of
                         the picture, as if it were the whole picture
  --auto                 choose from the picture itself: pure black and white
                         within the screen stays as it is, larger it gets fit
                         and a threshold that keeps its ink; a two-tone
                         picture (logo, line art) or one of few tones (text,
                         a screenshot) gets fit, auto levels and a threshold
                         between its tones; text on paper gets --even-light as
                         well; a photograph gets fit, auto levels, --gamma
                         1.6, --sharpen 2 and --dither atkinson; a picture on
                         transparency lies on black when mostly white, else
                         on white. The choice is told on standard error;
                         options given explicitly win
  --resize WxH           scale to fit inside W x H pixels, keeping the aspect
  --resize fit           scale to the standard screen's 128 x 50 area so that
                         the machine shows the picture's own aspect (block
                         pixels of 3 x 5 dots, 3 x 4 with the compressed
                         display), centred on the border colour; small pictures
                         grow; with --glyphs all, to the area's 384 x 250 dots
                         (384 x 200 with the compressed display)
  --resize fill          scale to cover the whole 128 x 50 area with that
                         aspect and cut off what overflows, equally each side
  --upscale              let --resize WxH make the picture larger
  --even-light           divide every tone by the paper's light around it, for
                         text photographed on unevenly lit paper
  --levels auto          stretch the tones so that the darkest and lightest
                         0.5 % of the picture become black and white
  --brightness N         -100 to 100: move every tone toward white or black
  --contrast N           -100 to 100: steepen or flatten the tones around grey
  --gamma G              0.2 to 5: above 1 lightens the middle tones
  --sharpen A            0 to 5: unsharp mask over about one block pixel
  --threshold N          luminance below N (0 to 255) becomes pure black, the
                         rest white
  --dither METHOD        floyd-steinberg, atkinson or ordered: patterns of pure
                         black and white that keep the shades in linear light;
                         search: the blocks (with --glyphs all, the glyphs)
                         that look closest to the picture on the machine's
                         screen seen from a distance: the closest tone, for
                         large even areas such as a night sky
  --invert               swap dark and light (after the threshold or dither)

Options of preview:
  --output PATH          the PNG to write ("-": standard output)
  --scale N              pixels per dot, 1 to 16 (default 2)
  --font FILE            draw every glyph as this font file draws it, instead
                         of letters as grey outlines

convert PROJECT.mikropic converts the picture a project names (relative to the
project's folder) with the project's options and cells, as the window saves it;
the tape image goes beside the project unless --output says otherwise.

preview, inspect and tape read a .rk or .rkr file as the Radio-86RK's tape
image and any other as the Mikrosha's; --machine mikrosha|radio86 says which.
A Radio-86RK file whose length, closing bytes or checksum do not fit its range
is refused.

inspect prints the file's layout, its addresses, its grid and every fault.

Options of tape:
  --output PATH          the WAV file to write (16-bit mono PCM; "-": standard
                         output)
  --rate HZ              samples per second, 8000 to 192000 (default 44100)
                         (the signal is timed for the machine's monitor: a bit
                         of 1 ms on the Mikrosha, 1/1100 s on the Radio-86RK)
  --invert               invert the signal, for a playback chain that inverts
                         it back (the other remedy is convert --inverted-tape)

  -h, --help             show this help and exit
  --version              show the version and exit

convert warns on standard error ("mikropic-cli: warning: ...") when a picture
with colours other than black and white is converted as it is, when the
standard screen keeps only part of the picture, and when a free-size file runs
past FFFF.

Exit status:
  0  the file was written and its path is printed; for inspect, the file is in
     one of the layouts
  1  a file could not be used, or inspect found no layout; one line on standard
     error says why ("mikropic-cli: FILE: reason") and no message of success
     follows
  2  the command line was not understood
)";
}

// Ends with its own line break, as UsageText does, so a caller can print either text unchanged.
std::string VersionText() {
    return std::string(kProgramName) + " " + kVersion + "\n";
}

}  // namespace mikropic
