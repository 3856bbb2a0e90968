#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mikropic {
namespace {

using Arguments = std::vector<std::string>;

TEST(ParseCommandLine, ConvertTakesThePictureAndEveryOption) {
    const CommandLine command =
        ParseCommandLine({"convert", "--output", "out.rkm", "--address=1a2b", "pic.bmp", "--standard-screen",
                          "--border", "white", "--autostart", "--compress-lines"});
    EXPECT_EQ(CommandLine::Action::Convert, command.action);
    EXPECT_EQ("pic.bmp", command.picturePath);
    EXPECT_EQ("out.rkm", command.outputPath.value_or(""));
    EXPECT_EQ("1a2b", command.options.AddressText);
    EXPECT_TRUE(command.options.StandardScreen);
    EXPECT_TRUE(command.options.PictureProgram);
    EXPECT_EQ(BorderChoice::White, command.options.Border);
    EXPECT_TRUE(command.options.Autostart);
    EXPECT_TRUE(command.options.CompressLines);
}

TEST(ParseCommandLine, DefaultsMatchTheWindowAtStart) {
    const CommandLine command = ParseCommandLine({"convert", "pic.bmp"});
    EXPECT_FALSE(command.outputPath.has_value());
    EXPECT_EQ("", command.options.AddressText);
    EXPECT_FALSE(command.options.StandardScreen);
    EXPECT_FALSE(command.options.PictureProgram);
    EXPECT_EQ(BorderChoice::Black, command.options.Border);
    EXPECT_FALSE(command.options.Autostart);
    EXPECT_FALSE(command.options.CompressLines);
}

TEST(ParseCommandLine, KeepsAddressTextAsTyped) {
    EXPECT_EQ("  12G4 ", ParseCommandLine({"convert", "p.bmp", "--address", "  12G4 "}).options.AddressText);
    EXPECT_EQ("", ParseCommandLine({"convert", "p.bmp", "--address="}).options.AddressText);
}

TEST(ParseCommandLine, ADoubleDashEndsTheOptions) {
    EXPECT_EQ("--odd.bmp", ParseCommandLine({"convert", "--", "--odd.bmp"}).picturePath);
    EXPECT_EQ("-", ParseCommandLine({"convert", "-"}).picturePath);
}

TEST(ParseCommandLine, AsksForHelp) {
    for (const Arguments& arguments : {Arguments{"--help"}, Arguments{"-h"}, Arguments{"help"},
                                       Arguments{"convert", "--help"}, Arguments{"convert", "p.bmp", "-h"}}) {
        EXPECT_EQ(CommandLine::Action::Help, ParseCommandLine(arguments).action) << arguments.back();
    }
}

TEST(ParseCommandLine, RefusesWhatItCannotUnderstand) {
    struct Case {
        Arguments arguments;
        const char* reason;
    };
    const Case cases[] = {
        {{}, "no command given"},
        {{"paint"}, "unknown command paint"},
        {{"convert"}, "convert needs a picture file"},
        {{"convert", "a.bmp", "b.bmp"}, "only one picture can be converted at a time"},
        {{"convert", "a.bmp", "--colour"}, "unknown option --colour"},
        {{"convert", "a.bmp", "--output"}, "option --output needs a value"},
        {{"convert", "a.bmp", "--border", "grey"}, "--border takes black or white, not 'grey'"},
        {{"convert", "a.bmp", "--autostart=yes"}, "option --autostart takes no value"},
    };
    for (const Case& c : cases) {
        try {
            ParseCommandLine(c.arguments);
            ADD_FAILURE() << "accepted: " << c.reason;
        } catch (const UsageError& error) {
            EXPECT_EQ(c.reason, std::string(error.what()));
        }
    }
}

TEST(UsageText, NamesEveryOptionAndExitCode) {
    const std::string usage = UsageText();
    for (const char* word : {"--output", "--address", "--standard-screen", "--border", "--autostart",
                             "--compress-lines", "--help", "0  ", "1  ", "2  "}) {
        EXPECT_NE(std::string::npos, usage.find(word)) << word;
    }
}

}  // namespace
}  // namespace mikropic
