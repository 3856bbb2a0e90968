#include "core/picture_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace mikropic {
namespace {

TEST(PictureFormatFor, KnowsEachExtensionInAnyCaseAndNothingNear) {
    struct Case {
        std::string_view extension;
        std::optional<PictureFormat> format;
    };
    const Case cases[] = {
        {"bmp", PictureFormat::Bitmap},
        {"BmP", PictureFormat::Bitmap},
        {"png", PictureFormat::Png},
        {"PNG", PictureFormat::Png},
        {"gif", PictureFormat::Gif},
        {"jpg", PictureFormat::Jpeg},
        {"JPEG", PictureFormat::Jpeg},
        {"pbm", PictureFormat::PortableAnymap},
        {"pgm", PictureFormat::PortableAnymap},
        {"ppm", PictureFormat::PortableAnymap},
        {"PNM", PictureFormat::PortableAnymap},
        {"", std::nullopt},
        {"bm", std::nullopt},
        {"bmpx", std::nullopt},
        {"tif", std::nullopt},
        {"jpe", std::nullopt},
        {"bmp ", std::nullopt},
        {"rkm", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format, PictureFormatFor(c.extension)) << "'" << c.extension << "'";
    }
}

TEST(UnknownExtensionText, NamesTheExtensionAsGiven) {
    EXPECT_EQ("Unknown picture file extension (.TIF)", UnknownExtensionText("TIF"));
    EXPECT_EQ("Unknown picture file extension (.)", UnknownExtensionText(""));
    EXPECT_EQ("Unknown picture file extension (.жпг)", UnknownExtensionText("жпг"));
}

}  // namespace
}  // namespace mikropic
