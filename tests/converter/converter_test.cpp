#include "converter/converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/memory_picture.h"
#include "support/synthetic_font.h"

namespace mikropic {
namespace {

// A photo-like picture: a diagonal ramp of greys with a dark square.
MemoryPicture Ramp(int width, int height) {
    MemoryPicture picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool square = x > width / 3 && x < width / 2 && y > height / 3 && y < height / 2;
            const auto grey = static_cast<Colour>(square ? 20 : 255 * (x + y) / (width + height));
            picture.setPixel(x, y, grey * 0x010101);
        }
    }
    return picture;
}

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

TEST(Convert, RefusesTheFontsGlyphsWithoutAFont) {
    MemoryPicture picture = Ramp(40, 30);
    ConvertSettings settings = ParseConvertSettings({});
    settings.allGlyphs = true;
    EXPECT_THROW(Convert(picture, settings), Error);
}

}  // namespace
}  // namespace mikropic
