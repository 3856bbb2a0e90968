/*
 * Checks how a picture's kind is worked out from a file extension, from a file's first bytes, or
 * from both. Tables of cases drive the lookups, with nullopt for no known kind. The extension
 * lists are fed back through the extension lookup, so the two directions must agree. Content is
 * asked before the extension, so a misnamed file still gets the kind its bytes show.
 */
#include "core/picture_formats.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace mikropic {
namespace {

TEST(PictureFormatFor, KnowsEachExtensionInAnyCaseAndNothingNear) {
    struct Case {
        std::string_view extension;
        std::optional<PictureFormat> format;
    };
    // The whole extension has to match, with case ignored: "bm" and "bmpx" fail as a shorter and a
    // longer neighbour of "bmp", and the trailing blank in "bmp " is not trimmed.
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

// The lists a page offers in its file dialog: each extension reads back as its own kind, none is left out.
TEST(PictureExtensions, ListEveryExtensionOfTheKindAndNoOther) {
    const std::vector<std::string_view> jpeg = {"jpg", "jpeg"};
    EXPECT_EQ(jpeg, PictureExtensions(PictureFormat::Jpeg));
    for (const PictureFormat format : {PictureFormat::Bitmap, PictureFormat::Png, PictureFormat::Gif,
                                       PictureFormat::Jpeg, PictureFormat::PortableAnymap}) {
        const std::vector<std::string_view> extensions = PictureExtensions(format);
        EXPECT_FALSE(extensions.empty());
        for (const std::string_view extension : extensions) {
            EXPECT_EQ(format, PictureFormatFor(extension)) << extension;
        }
    }
    // The loop cannot notice an extension missing from a list, so the count of four (pbm, pgm,
    // ppm, pnm) guards against a dropped one.
    EXPECT_EQ(4U, PictureExtensions(PictureFormat::PortableAnymap).size());
}

// The content wins over the name; the name counts only for content of no kind.
TEST(PictureFormatOfFile, ReadsTheKindFromTheFirstBytesElseFromTheExtension) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view firstBytes;
        std::string_view extension;
        std::optional<PictureFormat> format;
    };
    // A plain literal becomes a string_view that ends at its first zero byte, so the bitmap row
    // passes three bytes; the sv suffix keeps the two zeros after PNG's signature. A portable
    // anymap needs P, a format digit and white space: "P5" alone is too short, and "P3x" falls
    // back to its extension, which is known for pgm and unknown for tif.
    const Case cases[] = {
        {"BM\x36\x00", "png", PictureFormat::Bitmap},
        {"\x89PNG\r\n\x1A\n\0\0"sv, "bmp", PictureFormat::Png},
        {"\x89PNG\r\n\x1A", "gif", PictureFormat::Gif},  // one byte short of PNG's signature
        {"GIF87a", "jpg", PictureFormat::Gif},
        {"GIF89a\x01", "", PictureFormat::Gif},
        {"GIF88a", "", std::nullopt},
        {"\xFF\xD8\xFF\xE0", "bmp", PictureFormat::Jpeg},
        {"\xFF\xD8", "bmp", PictureFormat::Bitmap},
        {"P1\n", "png", PictureFormat::PortableAnymap},
        {"P6 ", "", PictureFormat::PortableAnymap},
        {"P4\t", "", PictureFormat::PortableAnymap},
        {"P7\n", "", std::nullopt},
        {"P3x", "pgm", PictureFormat::PortableAnymap},
        {"P3x", "tif", std::nullopt},
        {"P5", "", std::nullopt},
        {"", "JPEG", PictureFormat::Jpeg},
        {"bm", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.format, PictureFormatOfFile(c.firstBytes, c.extension)) << "'" << c.extension << "'";
    }
    // Content alone has no extension to fall back on, and the letters "png" are not PNG's
    // signature.
    EXPECT_EQ(std::nullopt, PictureFormatOfContent("png"));
}

// The extension keeps its case, may be empty, and passes through unchanged when its letters lie
// outside ASCII.
TEST(UnknownExtensionText, NamesTheExtensionAsGiven) {
    EXPECT_EQ("Unknown picture file extension (.TIF)", UnknownExtensionText("TIF"));
    EXPECT_EQ("Unknown picture file extension (.)", UnknownExtensionText(""));
    EXPECT_EQ("Unknown picture file extension (.жпг)", UnknownExtensionText("жпг"));
}

}  // namespace
}  // namespace mikropic
