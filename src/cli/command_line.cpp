#include "cli/command_line.h"

#include <string_view>

namespace mikropic {

namespace {

// Splits "--name=value" so that both "--name value" and "--name=value" are understood.
struct Argument {
    std::string name;
    std::optional<std::string> attachedValue;
};

Argument splitArgument(const std::string& argument) {
    const std::size_t equals = argument.find('=');
    if (argument.rfind("--", 0) != 0 || equals == std::string::npos) {
        return {argument, std::nullopt};
    }
    return {argument.substr(0, equals), argument.substr(equals + 1)};
}

class ArgumentReader {
  public:
    explicit ArgumentReader(const std::vector<std::string>& arguments) : m_arguments(arguments) {}

    bool done() const { return m_next >= m_arguments.size(); }
    const std::string& next() { return m_arguments[m_next++]; }

    std::string valueFor(const Argument& argument) {
        if (argument.attachedValue) {
            return *argument.attachedValue;
        }
        if (done()) {
            throw UsageError("option " + argument.name + " needs a value");
        }
        return next();
    }

  private:
    const std::vector<std::string>& m_arguments;
    std::size_t m_next = 0;
};

void requireNoValue(const Argument& argument) {
    if (argument.attachedValue) {
        throw UsageError("option " + argument.name + " takes no value");
    }
}

BorderChoice parseBorder(const std::string& value) {
    if (value == "black") {
        return BorderChoice::Black;
    }
    if (value == "white") {
        return BorderChoice::White;
    }
    throw UsageError("--border takes black or white, not '" + value + "'");
}

bool isHelp(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

void readConvertOption(const Argument& argument, ArgumentReader& reader, CommandLine& command) {
    SaveOptions& options = command.options;
    if (argument.name == "--output") {
        command.outputPath = reader.valueFor(argument);
    } else if (argument.name == "--address") {
        options.AddressText = reader.valueFor(argument);
    } else if (argument.name == "--border") {
        options.Border = parseBorder(reader.valueFor(argument));
    } else if (argument.name == "--standard-screen") {
        requireNoValue(argument);
        // The window ticks the hidden picture-program option together with the standard screen.
        options.StandardScreen = options.PictureProgram = true;
    } else if (argument.name == "--autostart") {
        requireNoValue(argument);
        options.Autostart = true;
    } else if (argument.name == "--compress-lines") {
        requireNoValue(argument);
        options.CompressLines = true;
    } else {
        throw UsageError("unknown option " + argument.name);
    }
}

CommandLine parseConvert(ArgumentReader& reader) {
    CommandLine command;
    command.action = CommandLine::Action::Convert;
    bool havePicture = false;
    bool optionsEnded = false;
    while (!reader.done()) {
        const std::string& word = reader.next();
        if (!optionsEnded && isHelp(word)) {
            return CommandLine{};
        }
        if (!optionsEnded && word == "--") {
            optionsEnded = true;
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            readConvertOption(splitArgument(word), reader, command);
        } else if (!havePicture) {
            command.picturePath = word;
            havePicture = true;
        } else {
            throw UsageError("only one picture can be converted at a time");
        }
    }
    if (!havePicture) {
        throw UsageError("convert needs a picture file");
    }
    return command;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    ArgumentReader reader(arguments);
    if (reader.done()) {
        throw UsageError("no command given");
    }
    const std::string& command = reader.next();
    if (isHelp(command) || command == "help") {
        return CommandLine{};
    }
    if (command == "convert") {
        return parseConvert(reader);
    }
    throw UsageError("unknown command " + command);
}

std::string UsageText() {
    return R"(Usage: mikropic-cli convert PICTURE [OPTION...]
       mikropic-cli --help

Turns a black-and-white Windows bitmap (.bmp) into a tape image for the Mikrosha,
exactly as the mikropic window saves it. Every 2 x 2 pixels become one block
character; only pure black pixels stay dark.

Options of convert:
  --output PATH          where to write the tape image; by default the picture's
                         path with its last three characters replaced by "rkm"
  --address HEX          load address in hexadecimal, up to eight significant
                         digits, kept modulo 10000 (default 0000); ignored with
                         --standard-screen, which always loads at 76D0
  --standard-screen      fit the picture to the Mikrosha's standard screen
                         76D0..7FF3: 64 x 25 cells in a border on 78 x 30
  --border black|white   the border colour of the standard screen (default black)
  --autostart            with --standard-screen: put a display program in front
                         that starts itself after loading (loads at 7600)
  --compress-lines       with --autostart: the display program that shows 38
                         rows of 8 lines instead of leaving the display as it is
  -h, --help             show this help and exit

Exit status:
  0  the tape image was written; its path is printed
  1  the picture, the address or the file could not be used; the reason is
     printed on standard error and no message of success follows
  2  the command line was not understood
)";
}

}  // namespace mikropic
