/*
 * Checks the translation between conversion settings and command line words. A table of option
 * lines is split into words, parsed into settings, written back and compared as text, so order and
 * spelling count along with meaning. The other tests go one way only: from settings to option
 * words, from one word to its shell quoting, and from a command to its full line.
 */
#include "settings/convert_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mikropic {
namespace {

std::string joined(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& word : words) {
        line += (line.empty() ? "" : " ") + word;
    }
    return line;
}

// Options as ConvertOptionWords writes them, each in its place: read by the command line's own reader, they come
// back as they were, so that the line a front end shows makes the file it makes.
const char* const kCanonicalOptions[] = {
    "",
    "--machine=radio86",
    "--address=4000",
    "--address=12ab",
    "--standard-screen",
    "--standard-screen --border=white --autostart --compress-lines --inverted-tape",
    "--machine=radio86 --standard-screen --autostart",
    "--background=black",
    "--background=#0AC81E",
    "--auto",
    "--standard-screen --auto --invert",
    "--resize=fit",
    "--border=white --resize=fit",
    "--resize=fill --dither=search",
    "--resize=200x100 --upscale",
    "--even-light --levels=auto --brightness=-30 --contrast=45 --gamma=1.8 --sharpen=2.5 --threshold=77 --invert",
    "--gamma=0.2 --sharpen=0.1 --dither=atkinson",
    "--gamma=1.6 --dither=floyd-steinberg",
    "--gamma=5 --dither=ordered",
    "--gamma=0.25 --sharpen=0.05",
    "--gamma=1.2345678901",
    "--crop=10,0,300x200",
    "--crop=0,5,1x1 --resize=fit --dither=atkinson",
    "--standard-screen --caption=ПРИВЕТ,МИР! --text=0,29,Hi,-1 --text=77,0,Ч",
    "--text=3,4,X",
};

class CanonicalOptions : public testing::TestWithParam<const char*> {};

TEST_P(CanonicalOptions, ReadBackToTheSameWords) {
    std::vector<std::string> words;
    std::string word;
    for (const char* character = GetParam(); *character != '\0'; ++character) {
        // Each space ends a word, so a table entry needs single spaces between its words and none
        // inside a caption or text.
        if (*character == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += *character;
        }
    }
    // The last word has no space after it and is added here; the check keeps the empty entry at no
    // words instead of one empty word.
    if (!word.empty()) {
        words.push_back(word);
    }
    EXPECT_EQ(joined(ConvertOptionWords(ParseConvertSettings(words))), GetParam());
}

INSTANTIATE_TEST_SUITE_P(ConvertWords, CanonicalOptions, testing::ValuesIn(kCanonicalOptions));

// The window's settings hold every control's state, also of controls that do nothing beside the others: those
// are left out, as the command line would refuse them.
TEST(ConvertWords, OptionsThatDoNothingAreLeftOut) {
    ConvertSettings settings;
    settings.options.AddressText = "76D0";
    settings.options.StandardScreen = false;
    settings.options.Border = BorderChoice::White;
    settings.options.Autostart = true;
    settings.options.CompressLines = true;
    EXPECT_EQ(joined(ConvertOptionWords(settings)), "--address=76D0");
    settings.options.StandardScreen = true;
    // The address text is still 76D0 here, yet its word is gone, while the three settings left out
    // above now appear.
    EXPECT_EQ(joined(ConvertOptionWords(settings)), "--standard-screen --border=white --autostart --compress-lines");
}

TEST(ConvertWords, ShellWords) {
    EXPECT_EQ(ShellWord("/home/me/photo-1.png"), "/home/me/photo-1.png");
    EXPECT_EQ(ShellWord("--background=#0AC81E"), "'--background=#0AC81E'");
    EXPECT_EQ(ShellWord("my photo.png"), "'my photo.png'");
    // A single-quoted shell string can't hold an apostrophe, so the quote is closed, an escaped
    // apostrophe added and the quote opened again.
    EXPECT_EQ(ShellWord("it's.png"), "'it'\\''s.png'");
    EXPECT_EQ(ShellWord("фото.png"), "'фото.png'");
    EXPECT_EQ(ShellWord(""), "''");
}

TEST(ConvertWords, CommandLines) {
    ConvertSettings glyphs;
    glyphs.allGlyphs = true;
    glyphs.options.StandardScreen = true;
    // A picture name that starts with a dash goes last, after --, so that it isn't read as an
    // option; the other names come first. The same glyphs settings give --glyphs=all only in the
    // case with a font path.
    const struct {
        ConvertCommand command;
        const char* line;
    } cases[] = {
        {{.picturePath = "photo.png"}, "mikropic-cli convert photo.png"},
        {{.picturePath = "/tmp/a b.jpeg", .outputPath = "/tmp/a b.jrkm"},
         "mikropic-cli convert '/tmp/a b.jpeg' '--output=/tmp/a b.jrkm'"},
        {{.picturePath = "-x.png", .settings = glyphs}, "mikropic-cli convert --standard-screen -- -x.png"},
        {{.picturePath = "x.png", .fontPath = "mikrosha.fnt", .settings = glyphs},
         "mikropic-cli convert x.png --standard-screen --font=mikrosha.fnt --glyphs=all"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ConvertCommandLine(each.command), each.line);
    }
}

}  // namespace
}  // namespace mikropic
