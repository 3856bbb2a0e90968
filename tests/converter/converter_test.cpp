#include "converter/converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/memory_picture.h"
#include "support/ramp_picture.h"
#include "support/synthetic_font.h"

namespace mikropic {
namespace {

using test_support::Ramp;

// The same pixels behind the picture interface alone, as a picture read from its file offers them.
class PixelsOnly final : public Picture {
  public:
    explicit PixelsOnly(MemoryPicture picture) : m_picture(std::move(picture)) {}
    int width() const override { return m_picture.width(); }
    int height() const override { return m_picture.height(); }
    Colour pixel(int x, int y) const override { return m_picture.pixel(x, y); }
    void setWidth(int width) override { m_picture.setWidth(width); }
    void setHeight(int height) override { m_picture.setHeight(height); }
    void setPixel(int x, int y, Colour colour) override { m_picture.setPixel(x, y, colour); }

  private:
    MemoryPicture m_picture;
};

// Whatever holds the picture, the conversion gives the same bytes, prepared or not, blocks or glyphs.
TEST(Convert, GivesTheSameBytesWhereverThePixelsLie) {
    const MikroshaFont font = MikroshaFont::fromFile(test_support::SyntheticFontFile());
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--standard-screen", "--autostart"},
        {"--resize=fit", "--dither=atkinson", "--standard-screen"},
        {"--auto"},
        {"--resize=90x70", "--upscale", "--levels=auto", "--contrast=20", "--threshold=120"},
        {"--resize=fill", "--brightness=10"},
        {"--glyphs=all", "--font=f", "--resize=fit", "--standard-screen"},
        {"--glyphs=all", "--font=f"},
    };
    for (const auto& words : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        ConvertSettings settings;
        GivenOptions given;
        ArgumentReader reader(words);
        while (!reader.done()) {
            const Argument argument = SplitArgument(reader.next());
            if (argument.name != "--font") {
                ASSERT_TRUE(ReadConvertSetting(argument, reader, settings));
            }
            given.insert(argument.name);
        }
        FinishConvertSettings(settings, given);
        MemoryPicture inMemory = Ramp(211, 97);
        PixelsOnly behindTheInterface(Ramp(211, 97));
        const Conversion ours = Convert(inMemory, settings, &font);
        EXPECT_FALSE(ours.tapeImage.empty());
        EXPECT_EQ(Convert(behindTheInterface, settings, &font).tapeImage, ours.tapeImage);
    }
}

// The plan tells before any work what the work will make: the automatic choice, the converted size and the grid
// of a free-size file, cells of 2 x 2 pixels or glyphs of 6 x 10 dots.
TEST(PlanConversion, TellsWhatTheWorkWillMake) {
    const MemoryPicture picture = Ramp(300, 200);
    const ConversionPlan asIs = PlanConversion(picture, ParseConvertSettings({}));
    EXPECT_FALSE(asIs.prepares);
    EXPECT_EQ(asIs.freeSizeGrid.columns, 150);
    EXPECT_EQ(asIs.freeSizeGrid.rows, 100);

    const ConversionPlan automatic = PlanConversion(picture, ParseConvertSettings({"--auto"}));
    EXPECT_TRUE(automatic.prepares);
    EXPECT_EQ(automatic.autoChoice.rfind("photo", 0), 0u) << automatic.autoChoice;
    EXPECT_EQ(automatic.convertedSize.width, 128);
    MemoryPicture converted = picture;
    EXPECT_EQ(Convert(converted, ParseConvertSettings({"--auto"})).autoChoice, automatic.autoChoice);

    ConvertSettings glyphs = ParseConvertSettings({});
    glyphs.allGlyphs = true;
    const ConversionPlan glyphPlan = PlanConversion(picture, glyphs);
    EXPECT_EQ(glyphPlan.freeSizeGrid.columns, 50);
    EXPECT_EQ(glyphPlan.freeSizeGrid.rows, 20);
}

// What a front end warns of: a picture with colours converted as it is; not one dithered, nor one black and white.
TEST(Convert, TellsWhetherTheConvertedPictureWasBlackAndWhite) {
    MemoryPicture grey = Ramp(40, 30);
    EXPECT_EQ(Convert(grey, ParseConvertSettings({})).blackAndWhite, false);
    MemoryPicture dithered = Ramp(40, 30);
    EXPECT_EQ(Convert(dithered, ParseConvertSettings({"--dither=atkinson"})).blackAndWhite, std::nullopt);
    MemoryPicture blackAndWhite(40, 30, kBlack);
    EXPECT_EQ(Convert(blackAndWhite, ParseConvertSettings({})).blackAndWhite, true);
}

// A front end that converts one picture again and again keeps its resize: what it makes is what a whole
// conversion makes, for every change, and the resize is made again only when the resize changes.
TEST(ResizedPictureCache, GivesTheBytesOfAWholeConversion) {
    const MemoryPicture picture = Ramp(640, 480);
    ResizedPictureCache cache;
    const std::vector<std::vector<std::string>> changes = {
        {"--resize=fit", "--dither=atkinson", "--standard-screen"},
        {"--resize=fit", "--dither=atkinson", "--standard-screen", "--brightness=20"},
        {"--resize=fit", "--threshold=90", "--standard-screen", "--border=white"},
        {"--resize=fill", "--dither=ordered"},
        {"--resize=200x100", "--contrast=40", "--dither=floyd-steinberg"},
        {"--resize=fit", "--dither=search", "--invert"},
        {"--levels=auto", "--threshold=128"},
    };
    for (const auto& words : changes) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ConvertSettings settings = ParseConvertSettings(words);
        MemoryPicture cached = picture;
        MemoryPicture whole = picture;
        EXPECT_EQ(Convert(cached, settings, nullptr, {}, cache).tapeImage, Convert(whole, settings).tapeImage);
    }
    // The resize is kept while the picture's memory and the resize stay: pixels changed in that memory do not show
    // until the cache forgets, or the resize changes.
    const PreparationOptions fit = ParseConvertSettings({"--resize=fit", "--dither=atkinson"}).preparation;
    const PreparationOptions brighter =
        ParseConvertSettings({"--resize=fit", "--dither=atkinson", "--brightness=30"}).preparation;
    const PreparationOptions fill = ParseConvertSettings({"--resize=fill", "--dither=atkinson"}).preparation;
    MemoryPicture changing = picture;
    const std::vector<Colour> resized = cache.resized(changing.rows(), fit).colours();
    for (int y = 0; y < changing.height(); ++y) {
        for (int x = 0; x < changing.width(); ++x) {
            changing.setPixel(x, y, kBlack);
        }
    }
    EXPECT_EQ(cache.resized(changing.rows(), brighter).colours(), resized);
    const std::vector<Colour> black(cache.resized(changing.rows(), fill).colours().size(), kBlack);
    EXPECT_EQ(cache.resized(changing.rows(), fill).colours(), black);
    const std::vector<Colour> blackFit(resized.size(), kBlack);
    EXPECT_EQ(cache.resized(changing.rows(), fit).colours(), blackFit);
    for (int y = 0; y < changing.height(); ++y) {
        for (int x = 0; x < changing.width(); ++x) {
            changing.setPixel(x, y, kWhite);
        }
    }
    EXPECT_EQ(cache.resized(changing.rows(), fit).colours(), blackFit);
    cache.forget();
    EXPECT_EQ(cache.resized(changing.rows(), fit).colours(), std::vector<Colour>(resized.size(), kWhite));
}

TEST(Convert, RefusesTheFontsGlyphsWithoutAFont) {
    MemoryPicture picture = Ramp(40, 30);
    ConvertSettings settings = ParseConvertSettings({});
    settings.allGlyphs = true;
    EXPECT_THROW(Convert(picture, settings), Error);
}

}  // namespace
}  // namespace mikropic
