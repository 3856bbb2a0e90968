/*
 * Holds a bitmap read in place from its file to the same results as the same bytes decoded into
 * memory. A test builds the file's bytes with the bitmap writer, saves them in a temporary folder
 * and opens that path with MappedBitmapPicture, while Decoded turns the same bytes into the
 * reference picture. Pixels and encoded screen blocks of the two are then compared, before and
 * after changes. The remaining tests cover files for which open must answer null, and a file that
 * shrinks after it was opened.
 */
#include "bmp/mapped_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "bmp/bmp_writer.h"
#include "core/cell_encoder.h"
#include "core/error.h"
#include "core/memory_picture.h"
#include "screen/screen_fit.h"
#include "support/bytes_matchers.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using test_support::SameBytes;
using test_support::TemporaryFolder;

std::vector<std::uint32_t> Colours(int width, int height) {
    std::vector<std::uint32_t> colours;
    // Within a row the index steps back by one, since 5 is -1 modulo 6: the first row takes
    // entries 0, 5, 4, 3, 2, 1 and so on. 0x000001 and 0x010000 differ from black by one step in a
    // single channel, so a reader that rounds near-black to black or swaps red and blue gives
    // other values.
    for (int k = 0; k < width * height; ++k) {
        const std::uint32_t palette[] = {0x000000, 0x000001, 0xFFFFFF, 0x000000, 0x123456, 0x010000};
        colours.push_back(palette[(k * 5 + k / width) % 6]);
    }
    return colours;
}

std::string Write(const TemporaryFolder& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder.file(name);
    test_support::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    return path;
}

// The reference side of each comparison. DecodeBitmap's colours are indexed y * width + x with row
// 0 at the top, whichever way the file stores its rows.
MemoryPicture Decoded(const std::vector<std::uint8_t>& file) {
    const DecodedBitmap bitmap = DecodeBitmap(file);
    MemoryPicture picture(bitmap.width, bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            picture.setPixel(x, y, bitmap.colours[static_cast<std::size_t>(y * bitmap.width + x)]);
        }
    }
    return picture;
}

struct Variant {
    // Becomes the end of the test's name, so it must be unique among the variants and hold only
    // characters GoogleTest accepts there.
    const char* name;
    int bits;
    bool topDown;
};

class MappedBitmapTest : public ::testing::TestWithParam<Variant> {
  protected:
    // 13 × 9 pixels: odd, so rows are padded and the grid has an added column and row.
    std::vector<std::uint8_t> File() const {
        const Variant& variant = GetParam();
        test_support::BmpSpec layout;
        layout.width = 13;
        // The sign written here and the row order given to PackPixels must agree, because the
        // writer does not check one against the other. PackPixels takes the plain row count, 9, in
        // both cases.
        layout.height = variant.topDown ? -9 : 9;
        // At 24 bits a row is 13 * 3 = 39 bytes and is padded to 40; at 32 bits it is 52 bytes and
        // needs no padding.
        layout.bitsPerPixel = static_cast<std::uint16_t>(variant.bits);
        return test_support::WriteBmp(layout,
                                      test_support::PackPixels(13, 9, variant.bits, Colours(13, 9), variant.topDown));
    }
    // Made anew for each test, so the variants can all use the name p.bmp. As a member it outlives
    // the pictures opened in a test's body.
    TemporaryFolder folder;
};

TEST_P(MappedBitmapTest, ReadsEveryPixelAsTheDecoderDoes) {
    const std::vector<std::uint8_t> file = File();
    const auto mapped = MappedBitmapPicture::open(Write(folder, "p.bmp", file));
    ASSERT_NE(nullptr, mapped);
    const MemoryPicture decoded = Decoded(file);
    ASSERT_EQ(decoded.width(), mapped->width());
    ASSERT_EQ(decoded.height(), mapped->height());
    // Runs one pixel past each edge, so the two must also agree on what lies outside the picture.
    for (int y = -1; y <= decoded.height(); ++y) {
        for (int x = -1; x <= decoded.width(); ++x) {
            ASSERT_EQ(decoded.pixel(x, y), mapped->pixel(x, y)) << x << "," << y;
        }
    }
    // 13 × 9 rounded up to even sides is 14 × 10. The casts give both calls the same static type,
    // so they take the same route into the encoder.
    EXPECT_TRUE(SameBytes(EncodeScreenBlock(static_cast<const Picture&>(decoded), 14, 10, {}),
                          EncodeScreenBlock(static_cast<const Picture&>(*mapped), 14, 10, {})));
}

TEST_P(MappedBitmapTest, ChangesAsAPictureInMemoryWould) {
    const std::vector<std::uint8_t> file = File();
    for (const BorderChoice border : {BorderChoice::Black, BorderChoice::White}) {
        // The fit below changes the picture, so each border starts from a newly opened one. The
        // previous one is destroyed at the end of its pass, before p.bmp is written again.
        auto mapped = MappedBitmapPicture::open(Write(folder, "p.bmp", file));
        ASSERT_NE(nullptr, mapped);
        MemoryPicture decoded = Decoded(file);
        const ScreenFraming framing = FitStandardScreen(Machine(MachineId::Mikrosha), decoded, 14, 10, border);
        // Its returned framing is not used: both blocks below are encoded with the framing found
        // for the decoded picture.
        FitStandardScreen(Machine(MachineId::Mikrosha), *mapped, 14, 10, border);
        EXPECT_EQ(128, mapped->width());
        EXPECT_EQ(50, mapped->height());
        EXPECT_TRUE(SameBytes(EncodeScreenBlock(static_cast<const Picture&>(decoded), 128, 50, framing),
                              EncodeScreenBlock(static_cast<const Picture&>(*mapped), 128, 50, framing)));
    }
    auto cropped = MappedBitmapPicture::open(Write(folder, "p.bmp", file));
    MemoryPicture decoded = Decoded(file);
    for (Picture* picture : {static_cast<Picture*>(cropped.get()), static_cast<Picture*>(&decoded)}) {
        // Cuts 9 rows to 4, then widens 13 columns to 20, so one side shrinks and the other gains
        // pixels the file does not have. The pixel set afterwards lies in row 3, the last one
        // kept.
        picture->setHeight(4);
        picture->setWidth(20);
        picture->setPixel(2, 3, 0xABCDEF);
    }
    // The bounds go one row and one column past the new 20 × 4 size.
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 21; ++x) {
            ASSERT_EQ(decoded.pixel(x, y), cropped->pixel(x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, MappedBitmapTest,
                         ::testing::Values(Variant{"Rgb24BottomUp", 24, false}, Variant{"Rgb24TopDown", 24, true},
                                           Variant{"Rgb32BottomUp", 32, false}, Variant{"Rgb32TopDown", 32, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MappedBitmapPicture, LeavesEveryOtherFileToTheLoader) {
    TemporaryFolder folder;
    const std::vector<std::uint32_t> palette = {0x000000, 0xFFFFFF};
    const std::vector<std::uint8_t> indices = {0, 1, 1, 0};
    std::vector<std::uint8_t> cut = test_support::WriteRgb24Bmp(4, 4, Colours(4, 4));
    // Four rows of 12 bytes make 48 bytes of pixels; 28 remain, which is two rows and a third of
    // the next. The header still promises all four.
    cut.resize(cut.size() - 20);
    test_support::BmpSpec bitFields;
    bitFields.bitsPerPixel = 32;
    bitFields.compression = test_support::kBiBitFields;
    // These masks describe the same channel layout as plain 32-bit pixels, so it is the
    // compression value and the masks stored after the header that set this file apart.
    bitFields.masks = {0xFF0000, 0xFF00, 0xFF, 0};
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> others = {
        {"indexed.bmp", test_support::WriteIndexedBmp(2, 2, 1, palette, indices)},
        {"indexed8.bmp", test_support::WriteIndexedBmp(2, 2, 8, palette, indices)},
        {"bitfields.bmp",
         test_support::WriteBmp(bitFields, test_support::PackPixels(1, 1, 32, std::vector<std::uint32_t>{1}))},
        {"cut.bmp", cut},
        {"empty.bmp", {}},
        {"text.bmp", {'h', 'e', 'l', 'l', 'o'}},
    };
    for (const auto& [name, bytes] : others) {
        EXPECT_EQ(nullptr, MappedBitmapPicture::open(Write(folder, name, bytes))) << name;
    }
    EXPECT_EQ(nullptr, MappedBitmapPicture::open(folder.file("missing.bmp")));
    // A folder exists and on POSIX systems can even be opened for reading, so it needs a case
    // apart from the missing file.
    EXPECT_EQ(nullptr, MappedBitmapPicture::open(folder.path().string()));
}

#ifndef _WIN32
// The loaders' bound on a picture file holds here too: a valid header in front of a sparse 600 MiB file.
TEST(MappedBitmapPicture, LeavesAFileOverTheBoundToTheLoader) {
    TemporaryFolder folder;
    const std::string path = Write(folder, "sparse.bmp", test_support::WriteRgb24Bmp(4, 4, Colours(4, 4)));
    // Growing the file adds zeros after the pixels. One byte over the bound is refused, while
    // exactly the bound is accepted below, so the limit is inclusive and trailing bytes are no
    // reason to refuse.
    std::filesystem::resize_file(path, kLargestPictureFile + 1);
    EXPECT_EQ(nullptr, MappedBitmapPicture::open(path));
    std::filesystem::resize_file(path, kLargestPictureFile);
    EXPECT_NE(nullptr, MappedBitmapPicture::open(path));
}

// A file cut short while it is read, as another program may do, is a read error and not a crash: whether the
// cells are encoded from the file or the picture is first copied for a change.
TEST(MappedBitmapPicture, ReportsAFileThatShrinksWhileItIsRead) {
    const int side = 1024;  // pixel rows far beyond the page that holds the headers
    for (const bool change : {false, true}) {
        // Each pass ruins its file, so each gets its own folder and a whole file.
        TemporaryFolder folder;
        const std::string path =
            Write(folder, "shrinking.bmp", test_support::WriteRgb24Bmp(side, side, Colours(side, side)));
        const std::unique_ptr<MappedBitmapPicture> picture = MappedBitmapPicture::open(path);
        ASSERT_NE(nullptr, picture);
        // Has to come after open, which needs the complete file. The 100 bytes left keep the first
        // page in being, but the pages with nearly all of the 3 MiB of pixels now lie past the end
        // of the file.
        std::filesystem::resize_file(path, 100);
        try {
            if (change) {
                picture->setWidth(side + 2);
            } else {
                picture->encodeScreenBlock(side, side, ScreenFraming{});
            }
            // Reached only if the call above returned normally. It records the failure without
            // leaving the loop, so the other way of reading is still tried.
            ADD_FAILURE() << "no error for a file cut short";
        } catch (const Error& error) {
            EXPECT_STREQ("Stream read error", error.what());
        }
    }
}
#endif

}  // namespace
}  // namespace mikropic
