/*
 * Checks how a list of argument strings becomes a CommandLine, and what the help and version texts
 * say. Accepted input is parsed and its fields compared, while refused input goes mostly through a
 * helper that expects a UsageError with an exact message. Larger sets of cases sit in local tables
 * that a loop walks, with extra text on many checks to tell which row failed. The tests share no
 * state and create none of the files they name, so parsing has to work from the path text alone.
 * The last two tests search the usage text itself, first for required words and then for items
 * described twice.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace mikropic {
namespace {

using Arguments = std::vector<std::string>;

// Passes only when parsing throws a UsageError whose whole message equals the reason. Another kind
// of exception is not caught here and leaves the helper, so it cannot be mistaken for a refusal.
void ExpectRefused(const Arguments& arguments, const std::string& reason) {
    try {
        ParseCommandLine(arguments);
        // Reached only when nothing was thrown. ADD_FAILURE records the failure without leaving
        // the function, so a table loop that calls this helper goes on to its remaining rows.
        ADD_FAILURE() << "accepted: " << reason;
    } catch (const UsageError& error) {
        // The full text is compared, so rewording a message in the parser means changing the
        // matching row in these tables.
        EXPECT_EQ(reason, std::string(error.what()));
    }
}

// The picture stands between options here: "out.rkm" is taken as the value of --output, which
// leaves "pic.bmp" as the first free argument. Options may therefore come before and after the
// picture.
TEST(ParseCommandLine, ConvertTakesThePictureAndEveryOption) {
    const CommandLine command = ParseCommandLine({"convert", "--output", "out.rkm", "pic.bmp", "--standard-screen",
                                                  "--border", "white", "--autostart", "--compress-lines"});
    EXPECT_EQ(CommandLine::Action::Convert, command.action);
    EXPECT_EQ("pic.bmp", command.picturePath);
    // With value_or a missing path shows up as an ordinary mismatch against the empty string, with
    // no access to an empty optional.
    EXPECT_EQ("out.rkm", command.outputPath.value_or(""));
    EXPECT_TRUE(command.options.StandardScreen);
    EXPECT_EQ(BorderChoice::White, command.options.Border);
    EXPECT_TRUE(command.options.Autostart);
    EXPECT_TRUE(command.options.CompressLines);
}

// Without --output the path stays an empty optional, so later code can tell "not given" from a
// path that was typed.
TEST(ParseCommandLine, DefaultsMatchTheWindowAtStart) {
    const CommandLine command = ParseCommandLine({"convert", "pic.bmp"});
    EXPECT_FALSE(command.outputPath.has_value());
    EXPECT_EQ("", command.options.AddressText);
    EXPECT_FALSE(command.options.StandardScreen);
    EXPECT_EQ(BorderChoice::Black, command.options.Border);
    EXPECT_FALSE(command.options.Autostart);
    EXPECT_FALSE(command.options.CompressLines);
}

// The address is carried as text, with its spaces and letter case untouched: two leading spaces
// and one trailing space come back unchanged. An empty value after the equals sign is accepted and
// gives the same text as leaving the option out.
TEST(ParseCommandLine, KeepsAddressTextAsTyped) {
    EXPECT_EQ("  12a4 ", ParseCommandLine({"convert", "p.bmp", "--address", "  12a4 "}).options.AddressText);
    EXPECT_EQ("", ParseCommandLine({"convert", "p.bmp", "--address="}).options.AddressText);
    EXPECT_EQ("1a2b", ParseCommandLine({"convert", "--address=1a2b", "p.bmp"}).options.AddressText);
}

// After "--" an argument that begins with dashes counts as the picture. A single "-" is also a
// plain argument, and needs no "--" before it.
TEST(ParseCommandLine, ADoubleDashEndsTheOptions) {
    EXPECT_EQ("--odd.bmp", ParseCommandLine({"convert", "--", "--odd.bmp"}).picturePath);
    EXPECT_EQ("-", ParseCommandLine({"convert", "-"}).picturePath);
}

// Help and version win over the checks for a complete command. "convert --help" has no picture and
// "tape a.rkm --version" has no --output, yet neither is refused. In the last row "--" comes
// first, so "--version" is a picture name and the action stays Convert.
TEST(ParseCommandLine, AsksForHelpOrTheVersion) {
    const struct {
        Arguments arguments;
        CommandLine::Action action;
    } cases[] = {
        {{"--help"}, CommandLine::Action::Help},
        {{"-h"}, CommandLine::Action::Help},
        {{"help"}, CommandLine::Action::Help},
        {{"convert", "--help"}, CommandLine::Action::Help},
        {{"convert", "p.bmp", "-h"}, CommandLine::Action::Help},
        {{"--version"}, CommandLine::Action::Version},
        {{"tape", "a.rkm", "--version"}, CommandLine::Action::Version},
        {{"convert", "--", "--version"}, CommandLine::Action::Convert},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.action, ParseCommandLine(c.arguments).action) << c.arguments.back();
    }
}

// The number comes from the same macro the build defines, so a new version needs no edit here. The
// program name, the single space and the final newline are fixed.
TEST(VersionText, IsTheProgramAndTheProjectVersion) {
    EXPECT_EQ(std::string("mikropic-cli ") + MIKROPIC_PROJECT_VERSION + "\n", VersionText());
}

TEST(ParseCommandLine, RefusesWhatItCannotUnderstand) {
    struct Case {
        Arguments arguments;
        const char* reason;
    };
    // The rows cover a missing or unknown command, then the arguments of convert. A first word
    // without dashes is reported as an unknown command, one with dashes as an unknown option. In
    // the --output row the option is the last argument, so nothing is left to be its value.
    const Case cases[] = {
        {{}, "no command given"},
        {{"paint"}, "unknown command 'paint'"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"convert"}, "convert needs a picture file"},
        {{"convert", "a.bmp", "b.bmp"}, "only one picture can be converted at a time"},
        {{"convert", "a.bmp", "--colour"}, "unknown option '--colour'"},
        {{"convert", "a.bmp", "--output"}, "option --output needs a value"},
        {{"convert", "a.bmp", "--border", "grey"}, "--border takes black or white, not 'grey'"},
        {{"convert", "a.bmp", "--autostart=yes"}, "option --autostart takes no value"},
    };
    for (const Case& c : cases) {
        ExpectRefused(c.arguments, c.reason);
    }
}

// Values are given both as a separate argument and after an equals sign, and the two forms may be
// mixed in one command. A size such as 320x200 selects FitInside and fills the bounds with width
// first, then height.
TEST(ParseCommandLine, ConvertTakesThePreparationPreviewAndTapeSignal) {
    const CommandLine command =
        ParseCommandLine({"convert", "photo.jpg", "--resize", "320x200", "--upscale", "--dither=atkinson", "--invert",
                          "--preview", "p.png", "--standard-screen", "--autostart", "--inverted-tape"});
    EXPECT_EQ(ResizeMode::FitInside, command.preparation.resize);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // comma in {320, 200} would otherwise split the macro's arguments.
    EXPECT_EQ((PictureSize{320, 200}), command.preparation.bounds);
    EXPECT_TRUE(command.preparation.upscale);
    EXPECT_EQ(DitherMethod::Atkinson, command.preparation.dither);
    // Choosing a dither method leaves the threshold empty rather than giving it a default number,
    // so the two stay distinguishable.
    EXPECT_FALSE(command.preparation.threshold.has_value());
    EXPECT_TRUE(command.preparation.invert);
    EXPECT_EQ("p.png", command.previewPath.value_or(""));
    EXPECT_EQ(TapeSignal::Inverted, command.tapeSignal);
}

// Several values sit on the ends of their ranges, which must be accepted: -100 for brightness, 100
// for contrast and 0.2 for gamma. "-100" starts with a dash but follows an option that needs a
// value, so it is read as that value and not as an option.
TEST(ParseCommandLine, ConvertTakesTheToneAndTheAutomaticChoice) {
    const CommandLine command = ParseCommandLine({"convert", "photo.jpg", "--resize=fill", "--even-light", "--levels",
                                                  "auto", "--brightness", "-100", "--contrast=100", "--gamma", "0.2",
                                                  "--sharpen", "1.5", "--dither", "search", "--auto", "--quiet"});
    EXPECT_EQ(ResizeMode::StandardScreenFill, command.preparation.resize);
    EXPECT_TRUE(command.preparation.evenLight);
    EXPECT_TRUE(command.preparation.autoLevels);
    EXPECT_EQ(-100, command.preparation.brightness);
    EXPECT_EQ(100, command.preparation.contrast);
    // This is an exact comparison of doubles. It holds when the text is converted straight to the
    // double nearest 0.2, and a detour through float would break it.
    EXPECT_EQ(0.2, command.preparation.gamma);
    EXPECT_EQ(1.5, command.preparation.sharpen);
    EXPECT_EQ(DitherMethod::Search, command.preparation.dither);
    EXPECT_TRUE(command.autoPreparation);
    EXPECT_TRUE(command.quiet);
    // Digits may be missing on one side of the point: "5." is 5, the upper end for gamma, and
    // ".25" is a quarter. A point with no digits at all is refused in a later table.
    EXPECT_EQ(5.0, ParseCommandLine({"convert", "p.png", "--gamma", "5."}).preparation.gamma);
    EXPECT_EQ(0.25, ParseCommandLine({"convert", "p.png", "--sharpen", ".25"}).preparation.sharpen);
}

// Display options such as --standard-screen do not count as preparation, so a plain conversion
// must leave RequestsPreparation false.
TEST(ParseCommandLine, NoPreparationUnlessAsked) {
    const CommandLine command = ParseCommandLine({"convert", "pic.bmp", "--standard-screen", "--autostart"});
    EXPECT_FALSE(RequestsPreparation(command.preparation));
    EXPECT_FALSE(command.previewPath.has_value());
    EXPECT_EQ(TapeSignal::Standard, command.tapeSignal);
}

// --resize fit takes the block pixels of the display the file will have, and the border it will have.
TEST(ParseCommandLine, FitFollowsTheDisplayProgramAndTheBorder) {
    const struct {
        Arguments options;
        bool compressedLines;
        Colour border;
    } cases[] = {
        {{"--standard-screen"}, false, kBlack},
        {{"--standard-screen", "--border", "white", "--autostart", "--compress-lines"}, true, kWhite},
        // Without the standard screen the picture still lies on the border colour.
        {{"--border", "white"}, false, kWhite},
    };
    // The row's options are appended after "--resize fit", so the parser meets the resize mode
    // before the border and the line compression that it depends on. Those two fields can
    // therefore be settled only once the whole list has been read.
    for (const auto& c : cases) {
        Arguments arguments = {"convert", "pic.png", "--resize", "fit", "--threshold", "100"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const CommandLine command = ParseCommandLine(arguments);
        EXPECT_EQ(ResizeMode::StandardScreen, command.preparation.resize);
        // The fallback of -1 lies outside the 0 to 255 that --threshold accepts, so a missing
        // threshold cannot pass for a real one.
        EXPECT_EQ(100, command.preparation.threshold.value_or(-1));
        EXPECT_EQ(c.compressedLines, command.preparation.compressedLines) << c.options.back();
        EXPECT_EQ(c.border, command.preparation.border) << c.options.back();
    }
}

// --glyphs all reads the picture in the font's dots; blocks is the default and leaves everything as it was.
TEST(ParseCommandLine, GlyphsAndFont) {
    // Giving a font does not switch on the reading in glyphs: the path is kept, while both glyph
    // flags stay false. The reverse does not hold, since "--glyphs all" without a font is refused.
    const CommandLine blocks = ParseCommandLine({"convert", "a.png", "--resize", "fit", "--font", "m.fnt"});
    EXPECT_FALSE(blocks.allGlyphs);
    EXPECT_FALSE(blocks.preparation.fontGlyphs);
    EXPECT_EQ("m.fnt", blocks.fontPath.value_or(""));
    EXPECT_FALSE(ParseCommandLine({"convert", "a.png", "--glyphs=blocks"}).allGlyphs);

    const CommandLine all = ParseCommandLine({"convert", "a.png", "--glyphs", "all", "--font=m.fnt", "--resize", "fit",
                                              "--standard-screen", "--autostart", "--compress-lines"});
    // One option has to reach two places, the flag of the command itself and the one in the
    // preparation. Setting just one of them would fail here.
    EXPECT_TRUE(all.allGlyphs);
    EXPECT_TRUE(all.preparation.fontGlyphs);
    EXPECT_TRUE(all.preparation.compressedLines);
    EXPECT_EQ("m.fnt", all.fontPath.value_or(""));

    const CommandLine preview = ParseCommandLine({"preview", "a.rkm", "--output", "a.png", "--font", "m.fnt"});
    EXPECT_EQ("m.fnt", preview.fontPath.value_or(""));
    EXPECT_FALSE(ParseCommandLine({"preview", "a.rkm", "--output", "a.png"}).fontPath.has_value());
}

// The tools read a tape image in the format of the machine --machine names, else of its extension's machine.
TEST(ParseCommandLine, TheToolsTakeTheMachineOrTellItByTheExtension) {
    // The extension is matched without regard to case, as "a.RKR" shows, and an extension such as
    // .bin falls back to Mikrosha. A machine named by the option wins over the extension, whether
    // it stands before or after the file: "a.rk" alone gives Radio86, but with --machine=mikrosha
    // it gives Mikrosha.
    const struct {
        std::vector<std::string> arguments;
        MachineId machine;
    } cases[] = {
        {{"inspect", "a.rkm"}, MachineId::Mikrosha},
        {{"inspect", "a.rk"}, MachineId::Radio86},
        {{"inspect", "a.RKR"}, MachineId::Radio86},
        {{"inspect", "a.bin"}, MachineId::Mikrosha},
        {{"inspect", "a.rkm", "--machine", "radio86"}, MachineId::Radio86},
        {{"inspect", "--machine=mikrosha", "a.rk"}, MachineId::Mikrosha},
        {{"preview", "a.rk", "--output", "a.png"}, MachineId::Radio86},
        {{"preview", "a.rk", "--output", "a.png", "--machine", "mikrosha"}, MachineId::Mikrosha},
        {{"tape", "a.bin", "--output", "a.wav", "--machine", "radio86"}, MachineId::Radio86},
        {{"tape", "a.rk", "--output", "a.wav"}, MachineId::Radio86},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.machine, TapeMachineOf(ParseCommandLine(c.arguments))) << c.arguments[1];
    }
    try {
        ParseCommandLine({"inspect", "a.rk", "--machine", "radio"});
        ADD_FAILURE() << "an unknown machine was taken";
    } catch (const UsageError& error) {
        // EXPECT_STREQ compares the characters. EXPECT_EQ on two C strings would compare their
        // addresses.
        EXPECT_STREQ("--machine takes mikrosha or radio86, not 'radio'", error.what());
    }
}

TEST(ParseCommandLine, PreviewInspectAndTapeTakeATapeImage) {
    const CommandLine preview = ParseCommandLine({"preview", "a.rkm", "--output", "a.png", "--scale", "3"});
    EXPECT_EQ(CommandLine::Action::Preview, preview.action);
    EXPECT_EQ("a.rkm", preview.tapeImagePath);
    EXPECT_EQ("a.png", preview.outputPath.value_or(""));
    EXPECT_EQ(3, preview.scale);
    // The scale is 2 when the option is left out, which is why the check above asks for 3, a value
    // the default could not produce.
    EXPECT_EQ(2, ParseCommandLine({"preview", "a.rkm", "--output=a.png"}).scale);

    const CommandLine inspect = ParseCommandLine({"inspect", "a.rkm"});
    EXPECT_EQ(CommandLine::Action::Inspect, inspect.action);
    EXPECT_EQ("a.rkm", inspect.tapeImagePath);

    // For tape, --invert sets the flag of the audio, whereas for convert the same word sets the
    // one of the preparation. The rate and its value stand before the file, so 48000 must not be
    // taken for the tape image.
    const CommandLine tape = ParseCommandLine({"tape", "--rate", "48000", "a.rkm", "--output", "a.wav", "--invert"});
    EXPECT_EQ(CommandLine::Action::Tape, tape.action);
    EXPECT_EQ("a.rkm", tape.tapeImagePath);
    EXPECT_EQ("a.wav", tape.outputPath.value_or(""));
    EXPECT_EQ(48000, tape.audio.sampleRate);
    EXPECT_TRUE(tape.audio.inverted);
    EXPECT_EQ(44100, ParseCommandLine({"tape", "a.rkm", "--output", "a.wav"}).audio.sampleRate);
}

TEST(ParseCommandLine, RefusesPreparationAndToolOptionsItCannotUse) {
    struct Case {
        Arguments arguments;
        const char* reason;
    };
    // Number rows sit just outside the limits, such as 256 for a top of 255 or 7999 for a bottom
    // of 8000, or break the strict form: a leading space, a plus sign, an exponent and trailing
    // letters are refused. "0x50" is a width of 0 and fails the minimum of 1. An option known to
    // one command is unknown to another, as with --font for inspect. In the --variants row that
    // also has --resize fit, the message names --dither, so the resize is not what is refused.
    const Case cases[] = {
        {{"convert", "a.png", "--resize", "0x50"}, "--resize takes WxH (each 1 to 65535), fit or fill, not '0x50'"},
        {{"convert", "a.png", "--resize", "100"}, "--resize takes WxH (each 1 to 65535), fit or fill, not '100'"},
        {{"convert", "a.png", "--resize", "65536x2"},
         "--resize takes WxH (each 1 to 65535), fit or fill, not '65536x2'"},
        {{"convert", "a.png", "--resize", "10X20"}, "--resize takes WxH (each 1 to 65535), fit or fill, not '10X20'"},
        {{"convert", "a.png", "--threshold", "256"}, "--threshold takes a whole number from 0 to 255, not '256'"},
        {{"convert", "a.png", "--threshold", "-1"}, "--threshold takes a whole number from 0 to 255, not '-1'"},
        {{"convert", "a.png", "--threshold", " 9"}, "--threshold takes a whole number from 0 to 255, not ' 9'"},
        {{"convert", "a.png", "--dither", "bayer"},
         "--dither takes floyd-steinberg, atkinson, ordered or search, not 'bayer'"},
        {{"convert", "a.png", "--upscale"}, "--upscale needs --resize WxH"},
        {{"convert", "a.png", "--resize", "fit", "--upscale"}, "--upscale needs --resize WxH"},
        {{"convert", "a.png", "--levels", "on"}, "--levels takes auto, not 'on'"},
        {{"convert", "a.png", "--brightness", "101"}, "--brightness takes a whole number from -100 to 100, not '101'"},
        {{"convert", "a.png", "--contrast", "+5"}, "--contrast takes a whole number from -100 to 100, not '+5'"},
        {{"convert", "a.png", "--contrast", "-"}, "--contrast takes a whole number from -100 to 100, not '-'"},
        {{"convert", "a.png", "--gamma", "0.1"}, "--gamma takes a number from 0.2 to 5, not '0.1'"},
        {{"convert", "a.png", "--gamma", "1e0"}, "--gamma takes a number from 0.2 to 5, not '1e0'"},
        {{"convert", "a.png", "--gamma", "1..2"}, "--gamma takes a number from 0.2 to 5, not '1..2'"},
        {{"convert", "a.png", "--sharpen", "-1"}, "--sharpen takes a number from 0 to 5, not '-1'"},
        {{"convert", "a.png", "--sharpen", "."}, "--sharpen takes a number from 0 to 5, not '.'"},
        {{"convert", "a.png", "--auto=yes"}, "option --auto takes no value"},
        {{"convert", "a.png", "--threshold", "9", "--dither", "ordered"},
         "--threshold and --dither cannot be used together"},
        {{"convert", "a.png", "--glyphs", "all"}, "--glyphs all needs --font"},
        {{"convert", "a.png", "--glyphs", "letters", "--font", "f.fnt"}, "--glyphs takes all or blocks, not 'letters'"},
        {{"convert", "a.png", "--font"}, "option --font needs a value"},
        {{"inspect", "a.rkm", "--font", "f.fnt"}, "unknown option '--font'"},
        {{"tape", "a.rkm", "--output", "a.wav", "--font", "f.fnt"}, "unknown option '--font'"},
        {{"convert", "a.png", "--invert=yes"}, "option --invert takes no value"},
        {{"convert", "a.png", "--even-light=yes"}, "option --even-light takes no value"},
        {{"convert", "a.png", "--preview"}, "option --preview needs a value"},
        {{"convert", "a.png", "--variants"}, "option --variants needs a value"},
        {{"convert", "a.png", "--variants", "s.png", "--output", "a.rkm"},
         "--output cannot be used with --variants, which writes no tape image"},
        {{"convert", "a.png", "--preview=p.png", "--variants=s.png"},
         "--preview cannot be used with --variants, which writes no tape image"},
        {{"convert", "a.png", "--variants", "s.png", "--resize", "fit", "--dither", "ordered"},
         "--dither cannot be used with --variants, whose views each have their own preparation"},
        {{"convert", "a.png", "--auto", "--variants", "s.png"},
         "--auto cannot be used with --variants, whose views each have their own preparation"},
        {{"convert", "a.png", "--variants", "s.png", "--invert"},
         "--invert cannot be used with --variants, whose views each have their own preparation"},
        {{"preview", "a.rkm"}, "preview needs --output"},
        {{"preview", "--output", "a.png"}, "preview needs a tape image file"},
        {{"preview", "a.rkm", "--output", "a.png", "--scale", "0"},
         "--scale takes a whole number from 1 to 16, not '0'"},
        {{"preview", "a.rkm", "--output", "a.png", "--scale", "17"},
         "--scale takes a whole number from 1 to 16, not '17'"},
        {{"preview", "a.rkm", "b.rkm", "--output", "a.png"}, "preview takes one tape image"},
        {{"inspect"}, "inspect needs a tape image file"},
        {{"inspect", "a.rkm", "--output", "x"}, "unknown option '--output'"},
        {{"tape", "a.rkm"}, "tape needs --output"},
        {{"tape", "a.rkm", "--output", "a.wav", "--rate", "7999"},
         "--rate takes a whole number from 8000 to 192000, not '7999'"},
        {{"tape", "a.rkm", "--output", "a.wav", "--rate", "44.1k"},
         "--rate takes a whole number from 8000 to 192000, not '44.1k'"},
        {{"tape", "a.rkm", "--output", "a.wav", "--scale", "2"}, "unknown option '--scale'"},
        {{"tape", "a.rkm", "--output", "a.wav", "--quiet"}, "unknown option '--quiet'"},
        {{"convert", "a.png", "--background", "grey"}, "--background takes black, white or #RRGGBB, not 'grey'"},
        {{"convert", "a.png", "--background", "#12345"}, "--background takes black, white or #RRGGBB, not '#12345'"},
        {{"convert", "a.png", "--background", "#12345G"}, "--background takes black, white or #RRGGBB, not '#12345G'"},
        {{"convert", "a.png", "--quiet=yes"}, "option --quiet takes no value"},
    };
    for (const Case& c : cases) {
        ExpectRefused(c.arguments, c.reason);
    }
}

// Options that would change nothing in the file are refused, so that no one believes they took effect.
TEST(ParseCommandLine, RefusesOptionsThatWouldDoNothing) {
    struct Case {
        Arguments options;
        const char* reason;
    };
    // These options are appended to "convert a.png". "--border black" is refused although black is
    // already the default, so the parser must know that the option was given and not just compare
    // its value. In the second row --compress-lines has the --autostart it needs, so the reason
    // left to report is the missing --standard-screen.
    const Case cases[] = {
        {{"--autostart"}, "--autostart needs --standard-screen"},
        {{"--autostart", "--compress-lines"}, "--autostart needs --standard-screen"},
        {{"--compress-lines"}, "--compress-lines needs --autostart"},
        {{"--standard-screen", "--compress-lines"}, "--compress-lines needs --autostart"},
        {{"--inverted-tape"}, "--inverted-tape needs --autostart"},
        {{"--standard-screen", "--inverted-tape"}, "--inverted-tape needs --autostart"},
        {{"--border", "black"}, "--border needs --standard-screen or --resize fit"},
        {{"--border", "white", "--resize", "64x64"}, "--border needs --standard-screen or --resize fit"},
        {{"--standard-screen", "--address", "4000"},
         "--address cannot be used with --standard-screen, whose addresses are fixed"},
    };
    for (const Case& c : cases) {
        Arguments arguments = {"convert", "a.png"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ExpectRefused(arguments, c.reason);
    }
    // The same options where they do something.
    for (const Arguments& options :
         {Arguments{"--standard-screen", "--autostart", "--compress-lines", "--inverted-tape", "--border", "black"},
          Arguments{"--resize", "fit", "--border", "white"}, Arguments{"--address", "4000", "--quiet"}}) {
        // The accepting half keeps the rules from growing too strict: a border is allowed with
        // --resize fit alone, and an address is allowed without the standard screen.
        Arguments arguments = {"convert", "a.png"};
        arguments.insert(arguments.end(), options.begin(), options.end());
        EXPECT_EQ(CommandLine::Action::Convert, ParseCommandLine(arguments).action) << options.front();
    }
}

TEST(ParseCommandLine, TakesTheBackgroundOfTransparentPixels) {
    // Hex digits may mix upper and lower case: "#1a2B3c" gives 0x1A2B3C, with red in the highest
    // of the three bytes. "#000000" must equal the named black.
    const struct {
        const char* value;
        Colour colour;
    } cases[] = {{"black", kBlack}, {"white", kWhite}, {"#1a2B3c", 0x1A2B3C}, {"#000000", kBlack}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.colour, ParseCommandLine({"convert", "a.png", "--background", c.value}).background) << c.value;
    }
    // The default background is white, unlike the border, whose default is black.
    EXPECT_EQ(kWhite, ParseCommandLine({"convert", "a.png"}).background);
    EXPECT_FALSE(ParseCommandLine({"convert", "a.png"}).quiet);
    EXPECT_TRUE(ParseCommandLine({"convert", "a.png", "--quiet"}).quiet);
}

TEST(UsageText, NamesEveryOptionAndExitCode) {
    // Each entry is looked up as a plain piece of text, so spaces count: "0  " needs two spaces
    // after the exit code, and "tape TAPE " needs one after the operand. A new option should get
    // its own entry in this list.
    const std::string usage = UsageText();
    for (const char* word : {"--output",
                             "--address",
                             "--standard-screen",
                             "--border",
                             "--autostart",
                             "--compress-lines",
                             "--help",
                             "--inverted-tape",
                             "--preview",
                             "--resize",
                             "--upscale",
                             "--threshold",
                             "--dither",
                             "--invert",
                             "--even-light",
                             "--levels",
                             "--brightness",
                             "--contrast",
                             "--gamma",
                             "--sharpen",
                             "--auto",
                             "--quiet",
                             "--scale",
                             "--rate",
                             "--glyphs",
                             "--font",
                             "--background",
                             "--machine",
                             "--crop",
                             "--caption",
                             "--text",
                             "convert PROJECT.mikropic",
                             "mikrosha|radio86",
                             "--version",
                             "preview TAPE ",
                             "inspect TAPE ",
                             "tape TAPE ",
                             "0  ",
                             "1  ",
                             "2  "}) {
        EXPECT_NE(std::string::npos, usage.find(word)) << word;
    }
}

// Each option of a command heads one item of its lists (an option with words of its own, such as --resize fit,
// one item for each word): two items would tell the option two ways.
TEST(UsageText, DescribesEachOptionOfACommandOnce) {
    const std::string usage = UsageText();
    // Each list runs from its heading up to the text that follows it, so renaming or reordering
    // these headings in the usage text means updating this table. The newline in front of
    // "preview, inspect" ties that mark to the start of a line.
    const struct {
        const char* command;
        const char* from;
        const char* to;
    } lists[] = {{"convert", "Options of convert:", "Options of preview:"},
                 {"preview", "Options of preview:", "\npreview, inspect"},
                 {"tape", "Options of tape:", "-h, --help"}};
    // An item head is a line with exactly two spaces, an option, and perhaps one more word after a
    // single space. "--resize fit" is captured whole, while an option followed by two spaces is
    // captured alone, because the second space cannot start a word. Lines indented more deeply do
    // not match, as their third character is a space and not a dash.
    const std::regex itemHead(R"(\n  (--[a-z-]+(?: [^ \n]+)?))");
    for (const auto& list : lists) {
        const std::size_t from = usage.find(list.from);
        const std::size_t to = usage.find(list.to, from);
        // This one check covers both marks: if the heading is missing, from is npos and a search
        // starting there also yields npos. It has to stop the test, because substr would throw for
        // such a start.
        ASSERT_NE(std::string::npos, to) << list.command;
        // The text is kept in a named variable because the regex iterator refers into it, and it
        // must outlive the loop below.
        const std::string items = usage.substr(from, to - from);
        std::map<std::string, int> heads;
        for (auto match = std::sregex_iterator(items.begin(), items.end(), itemHead); match != std::sregex_iterator();
             ++match) {
            // A new key starts at zero, so the first sighting makes it 1 and a repeated head makes
            // it 2.
            ++heads[(*match)[1].str()];
        }
        // Guards against an empty success: if the layout changed and the pattern matched nothing,
        // the loop below would have no counts to check and the test would pass.
        EXPECT_GT(heads.size(), 2U) << list.command;
        for (const auto& [head, count] : heads) {
            EXPECT_EQ(1, count) << list.command << " " << head;
        }
    }
}

}  // namespace
}  // namespace mikropic
