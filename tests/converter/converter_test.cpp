#include "converter/converter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/error.h"
#include "core/memory_picture.h"
#include "support/byte_difference.h"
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

MemoryPicture partOf(const MemoryPicture& picture, int left, int top, int width, int height) {
    MemoryPicture part(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            part.setPixel(x, y, picture.pixel(left + x, top + y));
        }
    }
    return part;
}

// A crop is the picture cut before anything else: converting with it is converting the part alone, whatever the
// preparation, the automatic choice included.
TEST(Convert, ACropConvertsThePartAsIfItWereThePicture) {
    const MemoryPicture picture = Ramp(331, 227);
    const std::vector<std::vector<std::string>> cases = {
        {},         {"--standard-screen", "--autostart"}, {"--resize=fit", "--dither=atkinson", "--standard-screen"},
        {"--auto"}, {"--resize=fill", "--threshold=100"}, {"--resize=90x70", "--upscale", "--dither=search"},
    };
    for (std::vector<std::string> words : cases) {
        SCOPED_TRACE(testing::PrintToString(words));
        MemoryPicture part = partOf(picture, 37, 11, 201, 150);
        const Bytes expected = Convert(part, ParseConvertSettings(words)).tapeImage;
        words.emplace_back("--crop=37,11,201x150");
        MemoryPicture whole = picture;
        ResizedPictureCache cache;
        const ConvertSettings cropped = ParseConvertSettings(words);
        EXPECT_EQ(test_support::FirstByteDifference(expected, Convert(whole, cropped).tapeImage), "");
        EXPECT_EQ(test_support::FirstByteDifference(expected, Convert(whole, cropped, nullptr, {}, cache).tapeImage),
                  "");
        EXPECT_EQ(PlanConversion(whole, cropped).autoChoice,
                  PlanConversion(part, ParseConvertSettings({words.begin(), words.end() - 1})).autoChoice);
    }
}

TEST(Convert, RefusesACropThatLeavesThePicture) {
    const MemoryPicture picture = Ramp(100, 80);
    for (const char* crop : {"--crop=0,0,101x80", "--crop=1,0,100x80", "--crop=0,80,1x1", "--crop=99,79,1x2"}) {
        MemoryPicture converted = picture;
        try {
            Convert(converted, ParseConvertSettings({crop}));
            ADD_FAILURE() << crop << " was not refused";
        } catch (const Error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "The crop " + std::string(crop).substr(7) + " does not lie inside the 100 x 80 picture");
        }
    }
    MemoryPicture converted = picture;
    EXPECT_NO_THROW(Convert(converted, ParseConvertSettings({"--crop=99,79,1x1"})));
}

// The caption, the placed texts and the user's cells land on the converted screen, later ones over earlier, and
// nothing else of the file changes.
TEST(Convert, PutsTheUsersTextAndCellsOnTheScreen) {
    const std::vector<std::string> base = {"--standard-screen", "--resize=fit", "--dither=atkinson", "--autostart"};
    MemoryPicture plain = Ramp(300, 200);
    const Bytes converted = Convert(plain, ParseConvertSettings(base)).tapeImage;
    std::vector<std::string> words = base;
    words.insert(words.end(), {"--caption=МИКРОША", "--text=0,0,AB", "--text=1,0,Я"});
    ConvertSettings settings = ParseConvertSettings(words);
    settings.cells = {{{0, 0}, 0x17}, {{77, 29}, 0x05}};
    MemoryPicture edited = Ramp(300, 200);
    const Bytes image = Convert(edited, settings).tapeImage;
    ASSERT_EQ(image.size(), converted.size());
    // The screen follows the 208-byte display program; the caption is centred under the picture's 64 columns.
    const std::size_t screen = 4 + 208;
    Bytes expected = converted;
    expected.replace(screen + 28 * 78 + 36, 7, "\x6D\x69\x6B\x72\x6F\x7B\x61");
    expected.replace(screen, 2, "\x17\x71");
    expected[screen + 29 * 78 + 77] = '\x05';
    EXPECT_EQ(test_support::FirstByteDifference(expected, image), "");

    ConvertSettings outside = ParseConvertSettings({"--text=60,3,TOO LONG FOR THE ROW"});
    MemoryPicture small = Ramp(140, 20);
    try {
        Convert(small, outside);
        ADD_FAILURE() << "text beyond the free-size grid was not refused";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "--text 60,3: 20 letters do not fit the 70 x 10 screen there");
    }
}

TEST(Convert, RefusesTheFontsGlyphsWithoutAFont) {
    MemoryPicture picture = Ramp(40, 30);
    ConvertSettings settings = ParseConvertSettings({});
    settings.allGlyphs = true;
    EXPECT_THROW(Convert(picture, settings), Error);
}

}  // namespace
}  // namespace mikropic
