#include "conversion/variants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/memory_picture.h"
#include "support/ramp_picture.h"
#include "support/synthetic_font.h"

namespace mikropic {
namespace {

using test_support::Ramp;

// Settings read from words as the command line reads them; "--font" stands for a font file given.
ConvertSettings settingsOf(const std::vector<std::string>& words) {
    ConvertSettings settings;
    GivenOptions given;
    ArgumentReader reader(words);
    while (!reader.done()) {
        const Argument argument = SplitArgument(reader.next());
        if (argument.name != "--font") {
            EXPECT_TRUE(ReadConvertSetting(argument, reader, settings)) << argument.name;
        }
        given.insert(argument.name);
    }
    FinishConvertSettings(settings, given);
    return settings;
}

const MachineFont& font() {
    static const MachineFont drawn = MachineFont::fromFile(test_support::SyntheticFontFile());
    return drawn;
}

// The user's settings the variants are made from: their save options, resize and glyphs stay, their preparation
// goes.
const std::vector<std::vector<std::string>> kUserSettings = {
    {},
    {"--standard-screen", "--autostart", "--border=white"},
    {"--resize=fill", "--standard-screen", "--invert", "--brightness=40"},
    {"--resize=100x60", "--upscale", "--address=4000", "--dither=ordered"},
    {"--resize=fit", "--autostart", "--standard-screen", "--compress-lines"},
    {"--glyphs=all", "--font", "--standard-screen"},
    {"--glyphs=all", "--font", "--resize=fill", "--auto"},
};

TEST(VariantsFor, LabelsEachVariantWithItsPreparationInTheCommandLinesWords) {
    const std::vector<std::string> labels = {
        "--resize fit --auto",
        "--resize fit --levels auto --sharpen 1 --dither floyd-steinberg",
        "--resize fit --levels auto --gamma 2 --sharpen 2 --dither atkinson",
        "--resize fit --levels auto --gamma 1.2 --sharpen 2 --dither atkinson",
        "--resize fit --levels auto --dither search",
        "--resize fit --threshold 128",
    };
    const std::vector<Variant> variants = VariantsFor(settingsOf({"--standard-screen", "--dither=floyd-steinberg"}));
    ASSERT_EQ(variants.size(), labels.size());
    for (std::size_t index = 0; index < labels.size(); ++index) {
        EXPECT_EQ(VariantLabel(variants[index]), labels[index]);
    }
    EXPECT_EQ(VariantLabel(VariantsFor(settingsOf({"--resize=300x20", "--upscale", "--invert"}))[2]),
              "--resize 300x20 --upscale --levels auto --gamma 2 --sharpen 2 --dither atkinson");
    EXPECT_EQ(VariantLabel(VariantsFor(settingsOf({"--resize=fill", "--auto"}))[4]),
              "--resize fill --levels auto --dither search");
}

// A variant's words, with the user's options other than the preparation, are the variant's settings: what the
// command line converts for them is what the variant converts, and the user's own preparation is gone.
TEST(VariantsFor, KeepsTheUsersOptionsButThePreparation) {
    const std::vector<std::string> saveWords = {"--standard-screen", "--autostart", "--border=white", "--glyphs=all",
                                                "--font"};
    std::vector<std::string> userWords = saveWords;
    userWords.insert(userWords.end(), {"--resize=fill", "--invert", "--gamma=3", "--threshold=20"});
    const ConvertSettings user = settingsOf(userWords);
    const MemoryPicture picture = Ramp(200, 150);
    for (const Variant& variant : VariantsFor(user)) {
        SCOPED_TRACE(VariantLabel(variant));
        std::vector<std::string> words = saveWords;
        words.insert(words.end(), variant.words.begin(), variant.words.end());
        EXPECT_EQ(Convert(picture, {.settings = settingsOf(words), .font = &font()}).tapeImage,
                  Convert(picture, {.settings = variant.settings, .font = &font()}).tapeImage);
        EXPECT_TRUE(variant.settings.allGlyphs);
        EXPECT_TRUE(variant.settings.preparation.fontGlyphs);
        EXPECT_FALSE(variant.settings.preparation.invert);
        EXPECT_NE(variant.settings.preparation.gamma, 3.0);
        EXPECT_NE(variant.settings.preparation.threshold, 20);
        EXPECT_EQ(variant.settings.preparation.resize, ResizeMode::StandardScreenFill);
        EXPECT_EQ(variant.settings.options.border, BorderChoice::White);
    }
}

// The six conversions are the bytes that converting with each variant's settings makes, and they differ from each
// other; the automatic choice's chosen options convert to its bytes too.
TEST(ConvertVariants, GivesEachVariantsOwnConversion) {
    const MemoryPicture picture = Ramp(300, 200);
    for (const std::vector<std::string>& userWords : kUserSettings) {
        SCOPED_TRACE(testing::PrintToString(userWords));
        const ConvertSettings user = settingsOf(userWords);
        const std::vector<Variant> variants = VariantsFor(user);
        MemoryPicture shared = picture;
        const std::vector<VariantConversion> conversions = ConvertVariants(shared, variants, &font());
        EXPECT_EQ(shared.colours(), picture.colours());
        ASSERT_EQ(conversions.size(), static_cast<std::size_t>(kVariantCount));
        for (std::size_t index = 0; index < variants.size(); ++index) {
            SCOPED_TRACE(VariantLabel(variants[index]));
            const Bytes& made = conversions[index].conversion.tapeImage;
            EXPECT_EQ(made, Convert(picture, {.settings = variants[index].settings, .font = &font()}).tapeImage);
            EXPECT_FALSE(conversions[index].chosen.autoPreparation);
            EXPECT_EQ(made, Convert(picture, {.settings = conversions[index].chosen, .font = &font()}).tapeImage);
            for (std::size_t other = 0; other < index; ++other) {
                EXPECT_NE(made, conversions[other].conversion.tapeImage) << "the same as variant " << other;
            }
        }
    }
}

// The automatic choice is the one --auto makes: a smooth ramp's Floyd and Steinberg dither, told as --auto tells it.
TEST(ConvertVariants, TheAutomaticVariantChoosesAsAutoDoes) {
    MemoryPicture picture = Ramp(300, 200);
    const std::vector<VariantConversion> conversions = ConvertVariants(picture, VariantsFor(settingsOf({})));
    ASSERT_FALSE(conversions.empty());
    ASSERT_TRUE(conversions[0].conversion.autoChoice);
    EXPECT_EQ(AutoChoiceWords(*conversions[0].conversion.autoChoice),
              "photo, levels auto, gamma 1.6, sharpen 2, dither floyd-steinberg");
    EXPECT_EQ(conversions[0].chosen.preparation.dither, DitherMethod::FloydSteinberg);
    EXPECT_TRUE(conversions[0].chosen.preparation.autoLevels);
}

// The last variant's threshold lies at the picture's own level between its dark and its light: low in a dark
// picture, high in a light one, where the middle grey would leave the one black and the other white.
TEST(VariantsFor, ThresholdsAtThePicturesOwnLevel) {
    const struct {
        int dark;
        int light;
    } cases[] = {{8, 70}, {180, 250}};
    for (const auto& c : cases) {
        MemoryPicture picture(300, 200);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const int code = (x / 20 + y / 20) % 2 == 0 ? c.dark : c.light;
                picture.setPixel(x, y, static_cast<Colour>(code * 0x010101));
            }
        }
        const std::vector<Variant> variants = VariantsFor(settingsOf({"--standard-screen"}), picture);
        ASSERT_EQ(variants.size(), static_cast<std::size_t>(kVariantCount));
        const std::optional<int> threshold = variants.back().settings.preparation.threshold;
        ASSERT_TRUE(threshold.has_value());
        EXPECT_GT(*threshold, c.dark);
        EXPECT_LE(*threshold, c.light);
        EXPECT_EQ(VariantLabel(variants.back()), "--resize fit --threshold " + std::to_string(*threshold));
        // Both of its tones stay apart: about half of the picture lit, half dark.
        PreparationOptions atItsSize = variants.back().settings.preparation;
        atItsSize.resize = ResizeMode::None;
        const MemoryPicture prepared = PreparePicture(picture, atItsSize);
        const auto lit = std::count(prepared.colours().begin(), prepared.colours().end(), kWhite);
        EXPECT_NEAR(static_cast<double>(lit) / static_cast<double>(prepared.colours().size()), 0.5, 0.05)
            << c.dark << " and " << c.light;
    }
}

// The automatic choice's neighbours are its own preparation for the picture, a step lighter and a step darker: a
// photograph's gamma either way, a two-tone picture's threshold the other way round.
TEST(VariantsFor, PutsTheAutomaticChoiceBesideItsLighterAndDarkerNeighbours) {
    MemoryPicture checkerboard(300, 200);
    for (int y = 0; y < checkerboard.height(); ++y) {
        for (int x = 0; x < checkerboard.width(); ++x) {
            checkerboard.setPixel(x, y, (x / 20 + y / 20) % 2 == 0 ? 0x202020U : 0xC0C0C0U);
        }
    }
    MemoryPicture ramp = Ramp(300, 200);
    for (MemoryPicture* picture : {&ramp, &checkerboard}) {
        const ConvertSettings user = settingsOf({"--standard-screen"});
        const std::vector<Variant> variants = VariantsFor(user, *picture);
        ASSERT_EQ(variants.size(), static_cast<std::size_t>(kVariantCount));
        const PreparationOptions chosen = PlanConversion(*picture, {.settings = variants.front().settings}).preparation;
        const PreparationOptions& lighter = variants[2].settings.preparation;
        const PreparationOptions& darker = variants[3].settings.preparation;
        if (chosen.threshold) {
            EXPECT_EQ(lighter.threshold, *chosen.threshold - 24);
            EXPECT_EQ(darker.threshold, *chosen.threshold + 24);
        } else {
            EXPECT_DOUBLE_EQ(lighter.gamma, chosen.gamma + 0.4);
            EXPECT_DOUBLE_EQ(darker.gamma, chosen.gamma - 0.4);
            EXPECT_EQ(lighter.dither, chosen.dither);
        }
        EXPECT_EQ(lighter.autoLevels, chosen.autoLevels);
        EXPECT_EQ(darker.sharpen, chosen.sharpen);
    }
}

TEST(ConvertVariants, StopsWhenAsked) {
    MemoryPicture picture = Ramp(300, 200);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_LT(ConvertVariants(picture, VariantsFor(settingsOf({})), nullptr, stop.get_token()).size(),
              static_cast<std::size_t>(kVariantCount));
}

}  // namespace
}  // namespace mikropic
