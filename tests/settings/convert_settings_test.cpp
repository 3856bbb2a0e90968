/*
 * Checks how option words become ConvertSettings, and what is derived from the settings
 * afterwards. ParseConvertSettings either returns the save options and the picture preparation
 * together or throws a UsageError whose text the tests compare word for word. ChosenPreparation
 * and BackgroundFor then combine explicit options with the automatic choice, and
 * ReadEffectiveOptions drops options that have no effect instead of refusing them. A change to a
 * message, a range or a dependency between options has to be matched in the tables here.
 */
#include "settings/convert_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mikropic {
namespace {

using Words = std::vector<std::string>;

// Turns the outcome into a text, so that a table can compare it: words that are wrongly taken show
// up as "accepted" beside the expected reason. Only UsageError is caught; an exception of another
// type leaves the helper and fails the test.
std::string Refusal(const Words& words) {
    try {
        ParseConvertSettings(words);
    } catch (const UsageError& error) {
        return error.what();
    }
    return "accepted";
}

TEST(ParseConvertSettings, ReadsEveryConversionOptionAndSetsThePreparationUp) {
    // The list mixes the two ways to give a value, as the next word and after an equals sign. The
    // -12 after --brightness shows that a word starting with a minus sign is still taken as the
    // value of the option before it.
    const ConvertSettings settings = ParseConvertSettings({"--standard-screen",
                                                           "--border",
                                                           "white",
                                                           "--autostart",
                                                           "--compress-lines",
                                                           "--inverted-tape",
                                                           "--resize",
                                                           "fit",
                                                           "--dither",
                                                           "ordered",
                                                           "--invert",
                                                           "--background=#1a2B3c",
                                                           "--auto",
                                                           "--levels=auto",
                                                           "--brightness",
                                                           "-12",
                                                           "--contrast=34",
                                                           "--gamma",
                                                           "1.5",
                                                           "--sharpen=0.75",
                                                           "--glyphs=blocks"});
    EXPECT_TRUE(settings.options.StandardScreen);
    EXPECT_EQ(BorderChoice::White, settings.options.Border);
    EXPECT_TRUE(settings.options.Autostart);
    EXPECT_TRUE(settings.options.CompressLines);
    EXPECT_EQ(TapeSignal::Inverted, settings.tapeSignal);
    // The word fit stands for the mode StandardScreen, and fill, in the next test, for
    // StandardScreenFill.
    EXPECT_EQ(ResizeMode::StandardScreen, settings.preparation.resize);
    EXPECT_EQ(DitherMethod::Ordered, settings.preparation.dither);
    EXPECT_TRUE(settings.preparation.invert);
    // The digits of a colour may mix upper and lower case.
    EXPECT_EQ(Colour{0x1A2B3C}, settings.background);
    EXPECT_TRUE(settings.autoPreparation);
    EXPECT_TRUE(settings.preparation.autoLevels);
    EXPECT_EQ(-12, settings.preparation.brightness);
    EXPECT_EQ(34, settings.preparation.contrast);
    EXPECT_EQ(1.5, settings.preparation.gamma);
    EXPECT_EQ(0.75, settings.preparation.sharpen);
    EXPECT_FALSE(settings.allGlyphs);
    // Set up from the save options, never asked for directly.
    EXPECT_TRUE(settings.preparation.compressedLines);
    // The preparation has a border of its own, which has to follow --border so that the picture is
    // prepared with the same colour as the saved screen's frame.
    EXPECT_EQ(kWhite, settings.preparation.border);
}

TEST(ParseConvertSettings, ReadsTheAddressAndFillForAFreeSizeFile) {
    const ConvertSettings settings = ParseConvertSettings({"--address=1a2b", "--resize", "fill", "--dither=search"});
    // The address stays the text that was typed, without being turned into a number or changed in
    // case.
    EXPECT_EQ("1a2b", settings.options.AddressText);
    EXPECT_FALSE(settings.options.StandardScreen);
    EXPECT_EQ(ResizeMode::StandardScreenFill, settings.preparation.resize);
    EXPECT_EQ(DitherMethod::Search, settings.preparation.dither);
    EXPECT_TRUE(AsksForPreparation(settings));
}

TEST(ParseConvertSettings, ReadsTheMachineIntoTheSaveOptions) {
    EXPECT_EQ(MachineId::Mikrosha, ParseConvertSettings({}).options.Machine);
    EXPECT_EQ(MachineId::Mikrosha, ParseConvertSettings({"--machine", "mikrosha"}).options.Machine);
    const ConvertSettings radio86 = ParseConvertSettings({"--machine=radio86", "--standard-screen"});
    EXPECT_EQ(MachineId::Radio86, radio86.options.Machine);
    EXPECT_TRUE(radio86.options.StandardScreen);
    EXPECT_FALSE(ShowsItself(radio86.options));
}

TEST(ParseConvertSettings, NothingAskedIsTheWindowAtStart) {
    const ConvertSettings settings = ParseConvertSettings({});
    EXPECT_EQ("", settings.options.AddressText);
    EXPECT_FALSE(settings.options.StandardScreen || settings.options.Autostart || settings.options.CompressLines);
    EXPECT_EQ(TapeSignal::Standard, settings.tapeSignal);
    // The preparation always carries a border colour, black here, but that default alone must not
    // count as a request to prepare the picture.
    EXPECT_FALSE(RequestsPreparation(settings.preparation));
    EXPECT_FALSE(settings.preparation.compressedLines);
    EXPECT_EQ(kBlack, settings.preparation.border);
}

// Compressed block pixels only where the compressed display program is really chosen.
TEST(ParseConvertSettings, CompressedLinesOnlyWithTheCompressedDisplayProgram) {
    // Each of the first two lines lacks something: --resize=fit prepares for the standard screen
    // but chooses no display program, and --autostart without --compress-lines chooses the
    // uncompressed one.
    EXPECT_FALSE(ParseConvertSettings({"--resize=fit"}).preparation.compressedLines);
    EXPECT_FALSE(ParseConvertSettings({"--standard-screen", "--autostart"}).preparation.compressedLines);
    EXPECT_TRUE(
        ParseConvertSettings({"--standard-screen", "--autostart", "--compress-lines"}).preparation.compressedLines);
}

TEST(ParseConvertSettings, RefusesWhatTheCommandLineRefusesAndItsFileOptions) {
    struct Case {
        Words words;
        std::string reason;
    };
    // Each row is refused for exactly one reason. Many values lie just outside what is allowed:
    // 256 for a threshold up to 255, nine hex digits where eight count, a crop or resize width of
    // 0. Where a text has letters the machine lacks, the message names the first of them as a
    // whole character: '{' for "{}", and 'Ъ' although it takes more than one byte in UTF-8.
    const Case cases[] = {
        // Options that do nothing without others are refused rather than ignored.
        {{"--autostart"}, "--autostart needs --standard-screen"},
        {{"--standard-screen", "--compress-lines"}, "--compress-lines needs --autostart"},
        {{"--standard-screen", "--inverted-tape"}, "--inverted-tape needs --autostart"},
        {{"--border", "white"}, "--border needs --standard-screen or --resize fit"},
        {{"--standard-screen", "--address", "4000"},
         "--address cannot be used with --standard-screen, whose addresses are fixed"},
        {{"--resize=fit", "--upscale"}, "--upscale needs --resize WxH"},
        {{"--threshold", "9", "--dither", "atkinson"}, "--threshold and --dither cannot be used together"},
        // The page has no font file to give.
        {{"--glyphs", "all"}, "--glyphs all needs --font"},
        {{"--glyphs=some"}, "--glyphs takes all or blocks, not 'some'"},
        {{"--border", "grey"}, "--border takes black or white, not 'grey'"},
        {{"--background", "#12345"}, "--background takes black, white or #RRGGBB, not '#12345'"},
        {{"--threshold", "256"}, "--threshold takes a whole number from 0 to 255, not '256'"},
        {{"--gamma", "5.5"}, "--gamma takes a number from 0.2 to 5, not '5.5'"},
        {{"--levels", "2"}, "--levels takes auto, not '2'"},
        {{"--resize", "0x5"}, "--resize takes WxH (each 1 to 65535), fit or fill, not '0x5'"},
        {{"--machine", "radio86", "--autostart"}, "--autostart needs --standard-screen"},
        {{"--machine=zx"}, "--machine takes mikrosha or radio86, not 'zx'"},
        // The address is refused as the job would refuse it, but as a bad value, before anything is read.
        {{"--address", "xyz"}, "--address takes hexadecimal digits, at most eight significant, not 'xyz'"},
        {{"--address=-1"}, "--address takes hexadecimal digits, at most eight significant, not '-1'"},
        {{"--address", "0x10"}, "--address takes hexadecimal digits, at most eight significant, not '0x10'"},
        {{"--address", "123456789"}, "--address takes hexadecimal digits, at most eight significant, not '123456789'"},
        {{"--address", "12G4"}, "--address takes hexadecimal digits, at most eight significant, not '12G4'"},
        {{"--machine"}, "option --machine needs a value"},
        {{"--dither"}, "option --dither needs a value"},
        {{"--auto=yes"}, "option --auto takes no value"},
        // Text on the screen: in the machine's letters, placed on a cell, the caption under the standard screen's
        // picture.
        {{"--caption", "HELLO"}, "--caption needs --standard-screen"},
        {{"--standard-screen", "--caption="}, "--caption needs a text"},
        {{"--standard-screen", "--caption=ОБЪЕМ"}, "--caption: the machine has no letter 'Ъ'"},
        {{"--text=1,2"}, "--text takes COLUMN,ROW,TEXT, not '1,2'"},
        {{"--text=1,2,"}, "--text takes COLUMN,ROW,TEXT, not '1,2,'"},
        {{"--text=-1,2,A"}, "--text takes COLUMN,ROW,TEXT, not '-1,2,A'"},
        {{"--text", "x,2,A"}, "--text takes COLUMN,ROW,TEXT, not 'x,2,A'"},
        {{"--text=1,2,{}"}, "--text 1,2: the machine has no letter '{'"},
        {{"--crop=1,2,3"}, "--crop takes X,Y,WxH in the picture's pixels (W and H at least 1), not '1,2,3'"},
        {{"--crop=0,0,0x5"}, "--crop takes X,Y,WxH in the picture's pixels (W and H at least 1), not '0,0,0x5'"},
        {{"--crop=0,-1,5x5"}, "--crop takes X,Y,WxH in the picture's pixels (W and H at least 1), not '0,-1,5x5'"},
        {{"--crop", "0,0,5x"}, "--crop takes X,Y,WxH in the picture's pixels (W and H at least 1), not '0,0,5x'"},
        // The files to write are the front end's own, and a picture's name is no option.
        {{"--output", "a.rkm"}, "unknown option '--output'"},
        {{"--preview", "a.png"}, "unknown option '--preview'"},
        {{"--quiet"}, "unknown option '--quiet'"},
        {{"picture.bmp"}, "unknown option 'picture.bmp'"},
    };
    for (const Case& c : cases) {
        // The last word is added to the failure message to tell the rows of the table apart.
        EXPECT_EQ(c.reason, Refusal(c.words)) << c.words.back();
    }
}

// The nearest double to the text, as a compiler reads the same literal, whatever the platform's locale.
TEST(ParseConvertSettings, ReadsFractionsAsTheNearestDouble) {
    struct Case {
        const char* text;
        double value;
    };
    // EXPECT_EQ compares doubles exactly, so a parser that is off by the last bit fails here. That
    // matters at the ends of the range from 0.2 to 5: 0.20000000 must give exactly 0.2, and a
    // result slightly below it would be refused. A missing digit before or after the point and
    // leading zeros are allowed.
    for (const Case& c : {Case{"0.3", 0.3}, Case{"1.4", 1.4}, Case{"4.99999999", 4.99999999}, Case{".7", .7},
                          Case{"2.", 2.0}, Case{"0.20000000", 0.2}, Case{"0000000003.1", 3.1}}) {
        EXPECT_EQ(c.value, ParseConvertSettings({std::string("--gamma=") + c.text}).preparation.gamma) << c.text;
    }
}

// A grey ramp: neither black and white nor two-tone, so the automatic choice treats it as a photo.
MemoryPicture GreyRamp() {
    MemoryPicture picture(64, 32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // With 64 columns the grey runs from 0 to 252 in steps of 4. It fits in one byte, so
            // the three shifted copies don't overlap: column 10 gives 40, which is 0x28, and the
            // colour 0x282828.
            const auto grey = static_cast<Colour>(x * 4);
            picture.setPixel(x, y, grey << 16 | grey << 8 | grey);
        }
    }
    return picture;
}

TEST(ChosenPreparation, TheOptionsAsTheyAreUnlessTheChoiceIsAutomatic) {
    const MemoryPicture ramp = GreyRamp();
    const ConvertSettings asked = ParseConvertSettings({"--resize=fill", "--dither=ordered"});
    const AutoChoice given = ChosenPreparation(ramp, asked);
    // An empty description is the sign that nothing was chosen automatically; the options are then
    // passed on as they were parsed.
    EXPECT_EQ("", given.description);
    EXPECT_EQ(ResizeMode::StandardScreenFill, given.options.resize);
    EXPECT_EQ(DitherMethod::Ordered, given.options.dither);

    const ConvertSettings automatic = ParseConvertSettings({"--standard-screen", "--auto"});
    const AutoChoice chosen = ChosenPreparation(ramp, automatic);
    // The expected text comes from AutoPreparation itself, so its wording may change without
    // breaking this test. The check for a text that isn't empty is still needed, because two empty
    // descriptions would also be equal.
    EXPECT_EQ(AutoPreparation(ramp, automatic.preparation).description, chosen.description);
    EXPECT_NE("", chosen.description);
    // No --resize was given here; the mode goes with --standard-screen and must survive the
    // automatic choice.
    EXPECT_EQ(ResizeMode::StandardScreen, chosen.options.resize);

    // What is asked explicitly wins over the choice.
    const AutoChoice mixed = ChosenPreparation(ramp, ParseConvertSettings({"--auto", "--dither=atkinson"}));
    EXPECT_EQ(DitherMethod::Atkinson, mixed.options.dither);
}

// Under a white logo on transparency, the background the loaders use: the automatic choice's black unless a
// background is given or the choice is not asked for; the choice's description names it only when it chose it.
TEST(BackgroundFor, TheAutomaticChoiceChoosesOnlyWhatIsNotGiven) {
    // Four fifths of this picture are transparent, and all that covers the rest is nearly white.
    // The default Transparency below stands for an opaque picture.
    const Transparency whiteLogo{.transparentShare = 0.8, .nearWhiteShare = 1.0, .alpha = nullptr};
    const Transparency opaque{};
    // The field told says whether the background counts as chosen automatically. It is not the
    // same as the colour being white or black: an opaque picture with --auto still gets white from
    // the chooser, but nothing was chosen, so nothing is told.
    const struct {
        std::vector<std::string> words;
        Transparency transparency;
        Colour background;
        bool told;
    } cases[] = {
        {{"--auto"}, whiteLogo, kBlack, true},
        {{"--auto", "--background=white"}, whiteLogo, kWhite, false},
        {{"--auto", "--background=#102030"}, whiteLogo, 0x102030, false},
        {{"--dither=atkinson"}, whiteLogo, kWhite, false},
        {{"--background=black"}, whiteLogo, kBlack, false},
        {{"--auto"}, opaque, kWhite, false},
    };
    const MemoryPicture ramp = GreyRamp();
    for (const auto& c : cases) {
        const ConvertSettings settings = ParseConvertSettings(c.words);
        SCOPED_TRACE(testing::PrintToString(c.words));
        // BackgroundFor gives a chooser, which is called at once with the transparency, as the
        // colour may depend on the picture.
        EXPECT_EQ(BackgroundFor(settings)(c.transparency), c.background);
        EXPECT_EQ(AutoChosenBackground(settings, c.transparency).has_value(), c.told);
        // The ramp itself is opaque; the transparency is passed separately, so the same picture
        // serves for each case. The leading comma in the text searched for below ties the match to
        // an item added to the description, and without --auto the description is empty and holds
        // no match.
        const std::string description = ChosenPreparation(ramp, settings, c.transparency).description;
        EXPECT_EQ(description.find(", background ") != std::string::npos, c.told) << description;
    }
}

// The limit of nine digits keeps the value within a signed 32-bit integer: 999999999 is below
// 2147483647, while a number of ten digits may not be. The length is what counts, so 1234567890 is
// refused although it would fit.
TEST(ParseDecimal, TakesOneToNineDigitsOnly) {
    EXPECT_EQ(0, ParseDecimal("0"));
    EXPECT_EQ(123456789, ParseDecimal("123456789"));
    // The whole text must be digits: a sign, a space at either end, a decimal point or a hex
    // prefix refuses it, and so does an empty text.
    for (const char* text : {"", "1234567890", "-1", "+1", " 1", "1 ", "1.0", "0x1"}) {
        EXPECT_EQ(std::nullopt, ParseDecimal(text)) << text;
    }
}

}  // namespace
}  // namespace mikropic

namespace mikropic {
namespace {

// A form of controls means its options less those that do nothing beside the others, by the rules the command
// line refuses them by; leaving one out may leave out another that needed it.
TEST(ReadEffectiveOptions, LeavesOutWhatTheOthersMakeInert) {
    using Words = std::vector<std::string>;
    // The kept words stay as they were typed, whereas inert holds only option names: --address=12
    // and the pair --address 12 are both listed as --address. In the pair the value has to go
    // together with its option, or a lone 12 would be left behind and refused. The second row
    // shows the chain: without --standard-screen, --autostart goes, and the two options that need
    // it follow.
    const struct {
        Words words;
        Words kept;
        Words inert;
    } cases[] = {
        {{"--standard-screen", "--autostart", "--compress-lines"},
         {"--standard-screen", "--autostart", "--compress-lines"},
         {}},
        {{"--autostart", "--compress-lines", "--inverted-tape"},
         {},
         {"--autostart", "--compress-lines", "--inverted-tape"}},
        {{"--address=12", "--standard-screen", "--border=white"},
         {"--standard-screen", "--border=white"},
         {"--address"}},
        {{"--address", "12", "--standard-screen"}, {"--standard-screen"}, {"--address"}},
        {{"--border=white", "--resize=fit"}, {"--border=white", "--resize=fit"}, {}},
        {{"--border", "white", "--dither=atkinson"}, {"--dither=atkinson"}, {"--border"}},
        {{"--upscale", "--resize=fill"}, {"--resize=fill"}, {"--upscale"}},
        {{"--upscale", "--resize=40x30"}, {"--upscale", "--resize=40x30"}, {}},
    };
    for (const auto& c : cases) {
        const EffectiveOptions effective = ReadEffectiveOptions(c.words);
        EXPECT_EQ(effective.words, c.kept);
        EXPECT_EQ(effective.inert, c.inert);
        // What is kept is what the command line takes as it is.
        EXPECT_NO_THROW(ParseConvertSettings(effective.words));
    }
    // The settings are read from the kept words, so an inert option neither throws nor disturbs
    // the others.
    EXPECT_EQ(ReadEffectiveOptions({"--autostart", "--dither=atkinson"}).settings.preparation.dither,
              DitherMethod::Atkinson);
    // Greyed: every option that would do nothing, given or not.
    EXPECT_EQ(ReadEffectiveOptions({}).greyed,
              (Words{"--autostart", "--compress-lines", "--inverted-tape", "--border", "--caption", "--upscale"}));
    // The standard screen frees --autostart, --border and --caption but makes --address useless,
    // since its addresses are fixed.
    EXPECT_EQ(ReadEffectiveOptions({"--standard-screen"}).greyed,
              (Words{"--compress-lines", "--inverted-tape", "--address", "--upscale"}));
    // A size given as WxH frees --upscale, and --autostart frees the two options that depend on
    // it, which leaves only --address.
    EXPECT_EQ(ReadEffectiveOptions({"--standard-screen", "--autostart", "--resize=40x30"}).greyed, Words{"--address"});
    // Here --border is missing from the list because --resize=fit is enough for it, while
    // --autostart is greyed although it was given.
    EXPECT_EQ(ReadEffectiveOptions({"--autostart", "--compress-lines", "--resize=fit"}).greyed,
              (Words{"--autostart", "--compress-lines", "--inverted-tape", "--caption", "--upscale"}));
    // Only options without effect are left out quietly. A value out of range or an unknown name is
    // still an error, as in ParseConvertSettings.
    EXPECT_THROW(ReadEffectiveOptions({"--brightness=200"}), UsageError);
    EXPECT_THROW(ReadEffectiveOptions({"--no-such-option"}), UsageError);
}

}  // namespace
}  // namespace mikropic
