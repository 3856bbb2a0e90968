#include "picture/picture_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bmp/bmp_writer.h"
#include "core/error.h"
#include "picture/qimage_picture.h"

namespace mikropic {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Expected when the contents are refused, whether by the bitmap decoder or, through
// LoadAnyPicture, for another kind of picture.
constexpr char kNotValid[] = "Bitmap image is not valid";
// Expected when a bitmap ends before the data its headers call for, an empty file included.
constexpr char kStreamRead[] = "Stream read error";

// The loader's error text, or "loaded W x H" when it loaded the picture.
template <typename Load>
std::string Outcome(Load load, const QString& path) {
    // Success and failure both become text, so one EXPECT_EQ covers either and a mismatch shows
    // what happened instead. Only Error is caught: an exception of another type leaves this
    // function and fails the test.
    try {
        const QImage image = load(path);
        return "loaded " + std::to_string(image.width()) + " x " + std::to_string(image.height());
    } catch (const Error& error) {
        return error.what();
    }
}

std::string LoadOutcome(const QString& path) {
    return Outcome(LoadPicture, path);
}
std::string LoadAnyOutcome(const QString& path) {
    // LoadAnyPicture can also be given a reduction callback and a background. The lambda makes an
    // ordinary call with the path alone, which a plain function pointer could not do, as default
    // arguments are not part of a function's type.
    return Outcome([](const QString& file) { return LoadAnyPicture(file); }, path);
}

// A relative path is resolved against the current directory at the moment of this call, so it has
// to be called while the directory used for the load is still set.
std::string CannotOpen(const QString& path) {
    return "Cannot open file " + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()).toStdString();
}

// ASSERT_ macros need a function returning void, and a failure here ends only this helper: the
// calling test records it and goes on. The QFile closes as it leaves scope, so the bytes are on
// disk when the caller loads the file.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The size is passed on, so zero bytes inside the bitmap do not end the array early. The result
// holds its own copy and may outlive the vector.
QByteArray AsByteArray(const Bytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A 3 x 2 picture whose palette entry 0 is white: the index 0 pixels must come out white.
const std::vector<std::uint32_t> kPalette = {0xFFFFFF, 0x000000, 0xC04020};
// Rows run from the top, with pixel (x, y) at y * 3 + x: pixel (0, 1) is entry 3, which holds
// index 2 and so the colour 0xC04020.
const std::vector<std::uint8_t> kIndices = {0, 1, 2,  //
                                            2, 0, 1};

QByteArray SmallBitmap() {
    return AsByteArray(test_support::WriteIndexedBmp(3, 2, 8, kPalette, kIndices));
}

::testing::AssertionResult IsSmallBitmap(const QImage& image) {
    // Format and size come first, because the loop below reads fixed positions that a smaller
    // image would not have.
    if (image.format() != QImage::Format_RGB32 || image.width() != 3 || image.height() != 2) {
        return ::testing::AssertionFailure()
               << "format " << image.format() << ", size " << image.width() << " x " << image.height();
    }
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The palette holds 24-bit colours while QImage::pixel gives an opaque alpha for this
            // format, so the alpha is added before comparing: index 2 is expected as 0xFFC04020.
            const QRgb expected = 0xFF000000 | kPalette[kIndices[static_cast<std::size_t>(y * 3 + x)]];
            if (image.pixel(x, y) != expected) {
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected " << std::hex
                                                     << expected << ", got " << image.pixel(x, y);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Gives each test a folder of its own, so file names may repeat from test to test without
// clashing. GoogleTest builds a new fixture object for every test and every parameter.
class LoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // Only composes the name and creates nothing, so it serves for files that are meant to be
    // missing too.
    QString path(const QString& name) const { return m_folder.filePath(name); }

    // The folder and all that was written into it are removed when the fixture is destroyed.
    QTemporaryDir m_folder;
};

// ---- The reader is chosen by the extension ----

class BitmapExtensionTest : public LoaderTest, public ::testing::WithParamInterface<const char*> {};

// The same file goes through both functions: for a true bitmap with a bitmap's name, the choice by
// name and the choice by content have to agree.
TEST_P(BitmapExtensionTest, LoadsWithOurDecoder) {
    const QString file = path(QString::fromUtf8(GetParam()));
    WriteFile(file, SmallBitmap());
    EXPECT_TRUE(IsSmallBitmap(LoadPicture(file)));
    EXPECT_TRUE(IsSmallBitmap(LoadAnyPicture(file)));
}

// The names vary the case, put a second dot before the extension, and consist of the extension
// alone.
INSTANTIATE_TEST_SUITE_P(Names, BitmapExtensionTest,
                         ::testing::Values("picture.bmp", "PICTURE.BMP", "picture.Bmp", "scan.v2.bmp", ".bmp"));

struct ExtensionCase {
    const char* fileName;  // created with a valid bitmap inside, unless it ends in "/missing.txt"
    const char* message;
};

// GoogleTest finds this overload by the type's namespace and uses it to print the parameter;
// without it a failure would show the struct as raw bytes.
void PrintTo(const ExtensionCase& testCase, std::ostream* out) {
    *out << testCase.fileName;
}

class UnknownExtensionTest : public LoaderTest, public ::testing::WithParamInterface<ExtensionCase> {};

TEST_P(UnknownExtensionTest, IsRefusedWhateverTheFileHolds) {
    // The last two cases lie in this folder. Its own name ends in .bmp, so they fail if the
    // extension is taken from the whole path instead of the file name.
    ASSERT_TRUE(QDir(m_folder.path()).mkpath("album.bmp"));
    const QString file = path(QString::fromUtf8(GetParam().fileName));
    // The missing file is left out on purpose: its expected text is still the one about the
    // extension, so the name has to be judged before an attempt to open the file.
    if (!file.endsWith("missing.txt")) {
        WriteFile(file, SmallBitmap());
    }
    EXPECT_EQ(LoadOutcome(file), GetParam().message);
}

// The text repeats the extension as it is spelled (.JPG), takes only what follows the last dot
// (.gz), and shows a lone dot when nothing follows or there is no dot.
INSTANTIATE_TEST_SUITE_P(Names, UnknownExtensionTest,
                         ::testing::Values(ExtensionCase{"picture.png", "Unknown picture file extension (.png)"},
                                           ExtensionCase{"noext", "Unknown picture file extension (.)"},
                                           ExtensionCase{"trailing.", "Unknown picture file extension (.)"},
                                           ExtensionCase{"photo.JPG", "Unknown picture file extension (.JPG)"},
                                           ExtensionCase{"picture.bmp.gz", "Unknown picture file extension (.gz)"},
                                           ExtensionCase{"picture.bm", "Unknown picture file extension (.bm)"},
                                           ExtensionCase{"album.bmp/inside", "Unknown picture file extension (.)"},
                                           ExtensionCase{"album.bmp/missing.txt",
                                                         "Unknown picture file extension (.txt)"}));

TEST_F(LoaderTest, OtherKindsNeedLoadAnyPicture) {
    // The length is given because the last of the four bytes is zero, where a plain C string would
    // end.
    WriteFile(path("scan.tif"), QByteArray("II*\0", 4));
    WriteFile(path("noext"), "plain text");
    EXPECT_EQ(LoadAnyOutcome(path("scan.tif")), "Unknown picture file extension (.tif)");
    EXPECT_EQ(LoadAnyOutcome(path("noext")), "Unknown picture file extension (.)");
    // A file that is not there is named as such, whatever its name.
    EXPECT_EQ(LoadAnyOutcome(path("missing")), CannotOpen(path("missing")));
    // The same extension gave a different text above, where the file existed: opening the file
    // comes before judging its name here, the reverse of LoadPicture.
    EXPECT_EQ(LoadAnyOutcome(path("missing.tif")), CannotOpen(path("missing.tif")));
}

// The first bytes choose the reader: a picture under another kind's name, or under none, is read all the same.
TEST_F(LoaderTest, LoadAnyPictureKnowsKindsByContent) {
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(0xFF336699);
    // The format is named in the call, so Qt does not derive it from the suffix and the file
    // really holds a PNG under a bitmap's name.
    ASSERT_TRUE(picture.save(path("png.bmp"), "PNG"));
    ASSERT_TRUE(picture.save(path("png"), "PNG"));
    ASSERT_TRUE(picture.save(path("jpeg.png"), "JPEG"));
    ASSERT_TRUE(picture.save(path("anymap.txt"), "PPM"));
    WriteFile(path("bitmap.png"), SmallBitmap());
    for (const char* name : {"png.bmp", "png", "jpeg.png", "anymap.txt"}) {
        EXPECT_EQ(LoadAnyOutcome(path(name)), "loaded 3 x 2") << name;
    }
    EXPECT_TRUE(IsSmallBitmap(LoadAnyPicture(path("bitmap.png"))));
    // The window reads bitmaps by their name alone.
    EXPECT_EQ(LoadOutcome(path("png.bmp")), kNotValid);
}

// A good picture past the bounds is refused as too large, not as a file that is no picture, read by any reader:
// Qt's (PNG, GIF) and the bitmap decoder alike.
TEST_F(LoaderTest, RefusesAPictureOverTheBoundsAsTooLarge) {
    QImage wide(40000, 1, QImage::Format_RGB32);
    wide.fill(0xFF000000);
    ASSERT_TRUE(wide.save(path("wide.png"), "PNG"));
    ASSERT_TRUE(wide.save(path("wide.bmp"), "BMP"));
    for (const char* name : {"wide.png", "wide.bmp"}) {
        EXPECT_EQ(LoadAnyOutcome(path(name)), "The picture is too large: 40000 x 1 pixels, more than 32768 on a side")
            << name;
    }
    QImage square(8193, 8193, QImage::Format_Mono);
    square.fill(0);
    ASSERT_TRUE(square.save(path("square.png"), "PNG"));
    EXPECT_EQ(LoadAnyOutcome(path("square.png")),
              "The picture is too large: 8193 x 8193 pixels, more than 67108864 in all");
    // A GIF's frames are drawn on the screen its header claims, here 20000 x 20000 for a 2 x 1 frame.
    WriteFile(path("screen.gif"), QByteArray("GIF89a\x20\x4E\x20\x4E\xF0\x00\x00\x00\x00\x00\x00\x00\x00"
                                             "\x21\xF9\x04\x01\x00\x00\x01\x00\x2C\x00\x00\x00\x00\x02\x00"
                                             "\x01\x00\x00\x02\x02\x44\x0A\x00\x3B",
                                             43));
    EXPECT_EQ(LoadAnyOutcome(path("screen.gif")),
              "The picture is too large: 20000 x 20000 pixels, more than 67108864 in all");
}

// Transparent and translucent pixels show what lies under them: white, or the background asked for; the
// colour they hide (black here) is not used. A GIF's transparent index as well as a PNG's alpha.
TEST_F(LoaderTest, LoadAnyPictureCompositesTransparencyOverTheBackground) {
    // This format keeps colour and alpha apart, not premultiplied, so the half-transparent pixel
    // keeps its full red of 0xFF in the file.
    QImage png(3, 1, QImage::Format_ARGB32);
    png.setPixel(0, 0, 0xFF000000);
    png.setPixel(1, 0, 0x00000000);
    png.setPixel(2, 0, 0x80FF0000);  // half-transparent red
    ASSERT_TRUE(png.save(path("logo.png"), "PNG"));
    // ImageMagick's 2 x 1 GIF: black, then the transparent index, whose palette colour is black too.
    WriteFile(path("logo.gif"), QByteArray("GIF89a\x02\x00\x01\x00\xF0\x00\x00\x00\x00\x00\x00\x00\x00"
                                           "\x21\xF9\x04\x01\x00\x00\x01\x00\x2C\x00\x00\x00\x00\x02\x00"
                                           "\x01\x00\x00\x02\x02\x44\x0A\x00\x3B",
                                           43));
    // Alpha 0x80 is 128 of 255, which leaves 127 parts for the background. Over white, red stays
    // 255 and green and blue become 127, giving 0xFFFF7F7F; over black, red becomes 128, giving
    // 0xFF800000; over blue, the two add up to 0xFF80007F.
    const struct {
        Colour background;
        QRgb transparent;
        QRgb halfRed;
    } cases[] = {
        {kWhite, 0xFFFFFFFF, 0xFFFF7F7F},
        {kBlack, 0xFF000000, 0xFF800000},
        {0x0000FF, 0xFF0000FF, 0xFF80007F},
    };
    for (const auto& c : cases) {
        // The empty second argument stands where the reduction callback goes, so the picture comes
        // at its full size.
        const QImage fromPng = LoadAnyPicture(path("logo.png"), {}, c.background);
        ASSERT_EQ(fromPng.format(), QImage::Format_RGB32);
        // The opaque black pixel has to stay black over every background; only the one that is
        // black and transparent may change.
        EXPECT_EQ(fromPng.pixel(0, 0), 0xFF000000u);
        EXPECT_EQ(fromPng.pixel(1, 0), c.transparent) << std::hex << c.background;
        EXPECT_EQ(fromPng.pixel(2, 0), c.halfRed) << std::hex << c.background;
        const QImage fromGif = LoadAnyPicture(path("logo.gif"), {}, c.background);
        ASSERT_EQ(fromGif.size(), QSize(2, 1));
        EXPECT_EQ(fromGif.pixel(0, 0), 0xFF000000u);
        EXPECT_EQ(fromGif.pixel(1, 0), c.transparent) << std::hex << c.background;
    }
}

// The background may be chosen from what the alpha tells: the chooser is asked once, with the share of the picture
// that shows the background and how much of the cover is near white, and the picture is laid on what it answers.
TEST_F(LoaderTest, LoadAnyPictureLaysThePictureOnTheChosenBackground) {
    QImage logo(4, 1, QImage::Format_ARGB32);
    logo.setPixel(0, 0, 0xFFFFFFFF);
    logo.setPixel(1, 0, 0x00FFFFFF);
    logo.setPixel(2, 0, 0x00000000);
    logo.setPixel(3, 0, 0xFFFFFFFF);
    ASSERT_TRUE(logo.save(path("white.png"), "PNG"));
    int asked = 0;
    Transparency seen;
    const BackgroundChooser chooser([&](const Transparency& transparency) {
        ++asked;
        seen = transparency;
        return AutoBackground(transparency).value_or(kWhite);
    });
    const QImage loaded = LoadAnyPicture(path("white.png"), {}, chooser);
    EXPECT_EQ(asked, 1);
    EXPECT_DOUBLE_EQ(seen.transparentShare, 0.5);
    EXPECT_DOUBLE_EQ(seen.nearWhiteShare, 1.0);
    EXPECT_EQ(loaded.pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(loaded.pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(loaded.pixel(2, 0), 0xFF000000u);
}

// ---- Files that cannot be opened ----

TEST_F(LoaderTest, FolderCannotBeOpened) {
    for (const QString& name : {QString("album.bmp"), QString("album.png")}) {
        ASSERT_TRUE(QDir(m_folder.path()).mkpath(name));
        // LoadPicture gets only the .bmp folder, as it would refuse the .png name for its
        // extension before trying to open anything.
        if (name.endsWith(".bmp")) {
            EXPECT_EQ(LoadOutcome(path(name)), CannotOpen(path(name)));
        }
        EXPECT_EQ(LoadAnyOutcome(path(name)), CannotOpen(path(name)));
    }
}

TEST_F(LoaderTest, MissingFileCannotBeOpened) {
    // The name needs the .bmp extension here, or the refusal would be about the extension instead.
    EXPECT_EQ(LoadOutcome(path("missing.bmp")), CannotOpen(path("missing.bmp")));
    EXPECT_EQ(LoadAnyOutcome(path("missing.png")), CannotOpen(path("missing.png")));
}

TEST_F(LoaderTest, RelativePathIsShownInFull) {
    // The outcome is kept in a variable and the directory put back before the comparison, so the
    // tests that follow run in the directory they expect.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    const std::string outcome = LoadOutcome("missing.bmp");
    QDir::setCurrent(previous);
    EXPECT_EQ(outcome, "Cannot open file " + QDir::toNativeSeparators(path("missing.bmp")).toStdString());
}

// The text names the file as Qt names it, from the system's bytes: relative or odd spellings ("." and "..",
// repeated and trailing separators, bytes that are no UTF-8) come out as the window would show them.
TEST_F(LoaderTest, UnopenableFileIsNamedAsQtNamesIt) {
    // LoadAnyPictureFile takes the path as the system's bytes, so the folder is encoded the way Qt
    // encodes file names.
    const std::string folder = QFile::encodeName(m_folder.path()).toStdString();
    // The list mixes files that do not exist with folders that do (".", "..", "/"): both have to
    // end in the same kind of text. The parent steps that go beyond the root stay at the root.
    const std::vector<std::string> paths = {
        "missing.bmp",
        "./a/../missing.bmp",
        "a//b/./missing.bmp",
        ".",
        "..",
        "./",
        "../../../../../../../../../../../../../../../../missing.bmp",
        "missing\xFF\xFE.bmp",
        "\xE2\x82x.bmp",
        "\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80.bmp",
        "\xD0\x96\xF0\x9F\x98\x80.bmp",
        folder + "/./missing.bmp",
        folder + "//sub/../missing.bmp/",
        folder + "/.",
        "/",
    };
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_folder.path()));
    for (const std::string& nativePath : paths) {
        // Stays empty when nothing is thrown, so a path that loads against expectation fails the
        // comparison below.
        std::string text;
        try {
            LoadAnyPictureFile(nativePath);
        } catch (const Error& error) {
            text = error.what();
        }
        // The expected text is worked out while the temporary folder is still the current
        // directory, as the relative names depend on it.
        EXPECT_EQ(text, CannotOpen(QFile::decodeName(nativePath.c_str()))) << nativePath;
    }
    QDir::setCurrent(previous);
}

TEST_F(LoaderTest, UnreadableFileCannotBeOpened) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "the superuser reads any file";
    }
    const QString file = path("locked.bmp");
    WriteFile(file, SmallBitmap());
    // The call replaces the whole set of permissions, so naming only the owner's write bit takes
    // reading away. The file can still be removed with its folder, since that depends on the
    // folder's permissions.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::WriteOwner));
    EXPECT_EQ(LoadOutcome(file), CannotOpen(file));
}

// ---- Bad bitmaps kept as files, each named after its fault ----

struct BadFileCase {
    // The file's name inside the data folder; the part before the first dot also becomes the name
    // of the test.
    const char* name;
    const char* outcome;
};

void PrintTo(const BadFileCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

// Does without the temporary folder of LoaderTest, since these files are only read where they are
// kept.
class BadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadFileTest, GivesItsOutcome) {
    const QString file = QString(MIKROPIC_BAD_DATA_DIR) + "/" + GetParam().name;
    // Checked first, so that a wrong data folder is reported with its path rather than as a
    // puzzling difference between two error texts.
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    EXPECT_EQ(LoadOutcome(file), GetParam().outcome);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadFileTest,
    ::testing::Values(BadFileCase{"empty.bmp", kStreamRead}, BadFileCase{"wrong_magic.bmp", kNotValid},
                      BadFileCase{"header_size_41.bmp", kNotValid}, BadFileCase{"planes_zero.bmp", kNotValid},
                      BadFileCase{"bit_depth_7.bmp", kNotValid}, BadFileCase{"negative_width.bmp", kNotValid},
                      BadFileCase{"cut_inside_file_header.bmp", kStreamRead},
                      BadFileCase{"cut_inside_info_header.bmp", kStreamRead},
                      BadFileCase{"cut_inside_colour_table.bmp", kStreamRead},
                      BadFileCase{"cut_inside_pixel_data.bmp", kStreamRead},
                      BadFileCase{"huge_claimed_pixel_data.bmp", kStreamRead},
                      BadFileCase{"huge_rle_dimensions.bmp",
                                  "The picture is too large: 65536 x 65536 pixels, more than 32768 on a side"},
                      BadFileCase{"pixel_offset_past_end.bmp", kNotValid},
                      BadFileCase{"rle8_cut_inside_absolute_run.bmp", kStreamRead},
                      BadFileCase{"rle4_tiny_file_claims_134_megapixels.bmp",
                                  "The picture is too large: 4103 x 32768 pixels, more than 67108864 in all"},
                      BadFileCase{"rle8_runs_past_right_edge_and_last_row.bmp", "loaded 4 x 2"}),
    [](const auto& info) {
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST(BadFileContentTest, RunsPastTheEdgesAreCutOff) {
    // Nine black pixels on a row of four, then an absolute run of five; the rest lies beyond the last row.
    const QImage image = LoadPicture(QString(MIKROPIC_BAD_DATA_DIR) + "/rle8_runs_past_right_edge_and_last_row.bmp");
    const QRgb black = 0xFF000000;
    const QRgb white = 0xFFFFFFFF;
    // Rows are listed from the top, while the file stores the bottom row first. The nine black
    // pixels therefore fill the second row here and lose five, and the run of five fills the first
    // row with black, white, black, white and loses its last pixel.
    const std::array<std::array<QRgb, 4>, 2> expected = {{{black, white, black, white}, {black, black, black, black}}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(image.pixel(x, y), expected[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)])
                << "pixel (" << x << ", " << y << ")";
        }
    }
}

// ---- The largest pictures ----

TEST_F(LoaderTest, Loads8192By8192TwentyFourBitPicture) {
    // A row is 8192 x 3 = 24576 bytes, a multiple of four, so no padding has to be written between
    // rows. The pixel data comes to 8192 x 24576 = 201326592 bytes.
    constexpr int kSide = 8192;
    test_support::BmpSpec layout;
    layout.width = kSide;
    layout.height = kSide;
    // Only the size is set, so the defaults of BmpSpec have to describe the three bytes a pixel
    // written below. The pixels are left out here and appended row by row, which avoids holding
    // all of them in memory.
    const Bytes header = test_support::WriteBmp(layout, {});
    QFile file(path("large.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(header.data()), static_cast<qint64>(header.size()));
    // Stored bottom-up: blue carries the low byte of the row from the top, green its high byte, red the column's.
    QByteArray row(kSide * 3, '\0');
    // Taken once for all rows: the array is neither resized nor copied in the loop, so the pointer
    // stays valid.
    char* pixel = row.data();
    for (int stored = 0; stored < kSide; ++stored) {
        // The first row stored is the bottom one, so stored row 0 is y = 8191 and the last one is
        // y = 0.
        const int y = kSide - 1 - stored;
        for (int x = 0; x < kSide; ++x) {
            pixel[3 * x] = static_cast<char>(y & 0xFF);
            pixel[3 * x + 1] = static_cast<char>(y >> 8);
            pixel[3 * x + 2] = static_cast<char>(x & 0xFF);
        }
        ASSERT_EQ(file.write(row), row.size());
    }
    // Writes out what QFile still buffers; without it the loader could find a file that is cut
    // short.
    file.close();

    const QImage image = LoadPicture(file.fileName());
    ASSERT_EQ(image.width(), kSide);
    ASSERT_EQ(image.height(), kSide);
    // The four corners show a picture that is flipped or shifted, and the point inside shows a row
    // or column mixed up on the way.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{kSide - 1, 0}, std::pair{0, kSide - 1},
                               std::pair{kSide - 1, kSide - 1}, std::pair{4321, 1234}}) {
        // For (4321, 1234), x is 0x10E1 and y is 0x04D2, so red is 0xE1, green 0x04 and blue 0xD2:
        // the pixel has to be 0xFFE104D2.
        const QRgb expected = 0xFF000000 | static_cast<QRgb>((x & 0xFF) << 16 | (y >> 8) << 8 | (y & 0xFF));
        EXPECT_EQ(image.pixel(x, y), expected) << "pixel (" << x << ", " << y << ")";
    }
}

// A PNG of 16 bits a sample takes Qt 8 bytes a pixel while it is read: one of 36 MP, well within the picture
// bounds, is read, each sample rounded to 8 bits (0x12F0 is 18.9 of 255: 19, where its high byte says 18).
TEST_F(LoaderTest, LoadsASixteenBitPngWithinTheBounds) {
    constexpr int kSide = 6000;
    QImage wide(kSide, kSide, QImage::Format_RGBX64);
    ASSERT_FALSE(wide.isNull());
    wide.fill(QColor::fromRgba64(0x12F0, 0x8080, 0xFE70));
    wide.setPixelColor(kSide - 1, kSide - 1, QColor::fromRgba64(0x0080, 0xFF7F, 0x7F7F));
    // For a PNG, Qt takes the quality as a choice of compression: 100 means a large file with
    // little or no compression, which is quicker to write at this size.
    ASSERT_TRUE(wide.save(path("deep.png"), "PNG", 100));
    // Frees the 36,000,000 x 8 = 288,000,000 bytes of the source, so that they are not held while
    // the file is read back.
    wide = QImage();

    const QImage image = LoadAnyPicture(path("deep.png"));
    ASSERT_EQ(image.size(), QSize(kSide, kSide));
    // A 16-bit sample is divided by 257 and rounded: 0x8080 is exactly 128 (0x80), and 0xFE70 is
    // 253.4, so 253 (0xFD).
    EXPECT_EQ(image.pixel(0, 0), 0xFF1380FDu);
    // Values close to a half: 0x0080 is 0.498 and goes down to 0, 0xFF7F is 254.502 and goes up to
    // 255, and 0x7F7F is exactly 127.
    EXPECT_EQ(image.pixel(kSide - 1, kSide - 1), 0xFF00FF7Fu);
}

// The PNG format's checksum of a chunk's type and data.
std::uint32_t PngChunkChecksum(const QByteArray& typeAndData) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : typeAndData) {
        // The cast matters where char is signed: a byte from 0x80 up would otherwise be
        // sign-extended and disturb the upper bits of the checksum.
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            // Subtracting the low bit from zero gives a mask of all ones when it is set and of
            // zeros when it is not, so the polynomial is applied only for a set bit.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores its numbers with the highest byte first: 6 becomes 00 00 00 06.
QByteArray BigEndian32(std::uint32_t value) {
    QByteArray bytes;
    for (const int shift : {24, 16, 8, 0}) {
        bytes.append(static_cast<char>(value >> shift));
    }
    return bytes;
}

// A PNG of 16-bit RGB samples with a transparent colour is read as the same picture without it, the pixels of that
// colour (compared in 16 bits: 0x12F1 is not 0x12F0) showing the background. Qt's own reader garbles such a file.
TEST_F(LoaderTest, ReadsTheTransparentColourOfASixteenBitRgbPng) {
    // This format has 16 bits a sample and no alpha, so Qt saves it as plain RGB, the kind of PNG
    // that may carry a single transparent colour.
    QImage deep(8, 4, QImage::Format_RGBX64);
    for (int y = 0; y < deep.height(); ++y) {
        for (int x = 0; x < deep.width(); ++x) {
            // Red differs from pixel to pixel and stays in range, at most 0x7000 + 0x303 + 7 =
            // 0x730A. Green is 0x8080 throughout, so no pixel of this pattern can match the
            // transparent colour by chance.
            deep.setPixelColor(x, y,
                               QColor::fromRgba64(static_cast<quint16>(0x1000 * x + 0x101 * y + 7), 0x8080, 0xFE70));
        }
    }
    const QRgba64 transparent = QRgba64::fromRgba64(0x12F0, 0x3456, 0x789A, 0xFFFF);
    deep.setPixelColor(1, 1, QColor(transparent));
    deep.setPixelColor(6, 3, QColor(transparent));
    // One step away from the transparent colour in red alone. Both reds round to 19 in 8 bits, so
    // comparing after the reduction would wrongly clear this pixel.
    deep.setPixelColor(2, 2, QColor::fromRgba64(0x12F1, 0x3456, 0x789A));
    ASSERT_TRUE(deep.save(path("plain.png"), "PNG"));
    QFile plain(path("plain.png"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    QByteArray bytes = plain.readAll();
    // A chunk starts with four bytes of length before its type, so its beginning lies four bytes
    // ahead of the name. The new chunk has to stand before the picture data. If the name is not
    // found, the result is -1 - 4 = -5 and the check below stops the test.
    const qsizetype pictureData = bytes.indexOf("IDAT") - 4;
    ASSERT_GT(pictureData, 0);
    const QByteArray chunk = QByteArray("tRNS") + QByteArray::fromHex("12f03456789a");
    // The length counts the six data bytes only, three samples of two bytes, while the checksum
    // covers the type as well.
    bytes.insert(pictureData, BigEndian32(6) + chunk + BigEndian32(PngChunkChecksum(chunk)));
    WriteFile(path("keyed.png"), bytes);

    for (const Colour background : {kBlack, kWhite}) {
        const QImage expected = LoadAnyPicture(path("plain.png"), {}, background);
        const QImage image = LoadAnyPicture(path("keyed.png"), {}, background);
        ASSERT_EQ(image.size(), expected.size());
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const bool keyed = (x == 1 && y == 1) || (x == 6 && y == 3);
                // Both marked pixels show the background at full opacity; all others, the near
                // miss at (2, 2) among them, have to equal the file without the extra chunk.
                EXPECT_EQ(image.pixel(x, y), keyed ? kOpaque | background : expected.pixel(x, y))
                    << x << ", " << y << " over " << background;
            }
        }
    }
}

TEST_F(LoaderTest, FileOverTwoGibibytesIsRefusedUnread) {
    // A sparse file: no bitmap the decoder accepts needs this much, so it is not read into memory.
    QFile file(path("enormous.bmp"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing the file with resize writes no data. The shift is done in 64 bits, as 2147483648
    // does not fit an int.
    ASSERT_TRUE(file.resize((qint64{1} << 31) + 1));
    file.close();
    EXPECT_EQ(LoadOutcome(file.fileName()), kNotValid);
}

// ---- Other kinds through Qt's readers ----

const QRgb kQtColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080};

// Fills the rows from the top, three to a row: index 4 lands at (1, 1). ExpectColourTestImage
// walks the same way, so the two have to change together.
QImage ColourTestImage() {
    QImage image(3, 2, QImage::Format_RGB32);
    for (int index = 0; index < 6; ++index) {
        image.setPixel(index % 3, index / 3, kQtColours[index]);
    }
    return image;
}

void ExpectColourTestImage(const QImage& image) {
    ASSERT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(3, 2));
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(image.pixel(index % 3, index / 3), kQtColours[index]) << "pixel " << index;
    }
}

TEST_F(LoaderTest, ReadsPngAndPortableAnymaps) {
    ASSERT_TRUE(ColourTestImage().save(path("colours.PNG"), "PNG"));
    ASSERT_TRUE(ColourTestImage().save(path("colours.ppm"), "PPM"));
    ExpectColourTestImage(LoadAnyPicture(path("colours.PNG")));
    ExpectColourTestImage(LoadAnyPicture(path("colours.ppm")));
    // A binary anymap under the general name "pnm".
    QByteArray anymap = "P6\n3 2\n255\n";
    // The binary form has three bytes a pixel in the order red, green, blue, so 18 bytes follow
    // the header.
    for (const QRgb colour : kQtColours) {
        anymap.append(static_cast<char>(qRed(colour))).append(static_cast<char>(qGreen(colour)));
        anymap.append(static_cast<char>(qBlue(colour)));
    }
    WriteFile(path("colours.pnm"), anymap);
    ExpectColourTestImage(LoadAnyPicture(path("colours.pnm")));
}

TEST_F(LoaderTest, ReadsGreyAnymapAndJpeg) {
    // The header takes 11 bytes and the two samples one each, hence 13. Each grey sample has to
    // come back in all three channels.
    WriteFile(path("grey.pgm"), QByteArray("P5\n2 1\n255\n\x10\xF0", 13));
    const QImage grey = LoadAnyPicture(path("grey.pgm"));
    ASSERT_EQ(grey.size(), QSize(2, 1));
    EXPECT_EQ(grey.pixel(0, 0), 0xFF101010u);
    EXPECT_EQ(grey.pixel(1, 0), 0xFFF0F0F0u);

    QImage white(16, 8, QImage::Format_RGB32);
    white.fill(0xFFFFFFFF);
    ASSERT_TRUE(white.save(path("white.jpeg"), "JPEG"));
    const QImage jpeg = LoadAnyPicture(path("white.jpeg"));
    ASSERT_EQ(jpeg.format(), QImage::Format_RGB32);
    ASSERT_EQ(jpeg.size(), QSize(16, 8));
    // An even white has no detail for the lossy compression to alter, so the exact colour can be
    // asked for.
    EXPECT_EQ(jpeg.pixel(5, 5), 0xFFFFFFFFu);
}

// A photograph-like JPEG: smooth shading with a sharp-edged dark square and fine stripes.
QImage ShadedPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool square = x > width / 4 && x < width / 2 && y > height / 3 && y < 2 * height / 3;
            // Stays within a byte: at most 60 + 149 + 40 = 249, so the blue of 255 - shade never
            // drops below 6. The stripes are 16 rows high.
            const int shade = square ? 30 : 60 + 150 * x / width + 40 * ((y / 16) % 2);
            picture.setPixel(x, y, qRgb(shade, shade * 3 / 4, 255 - shade));
        }
    }
    return picture;
}

// The reader is asked with the full size; the picture comes at the reduction asked, and close to what the full
// picture scaled down gives (libjpeg averages each block as it decodes).
TEST_F(LoaderTest, ReadsAJpegReducedWhenAsked) {
    ASSERT_TRUE(ShadedPicture(1600, 1200).save(path("photo.jpg"), "JPEG", 90));
    const QImage full = LoadAnyPicture(path("photo.jpg"));
    ASSERT_EQ(full.size(), QSize(1600, 1200));
    // Both sides divide evenly by each reduction, down to 200 x 150 at 8, so the expected size
    // does not depend on how a remainder is rounded.
    for (const int reduction : {1, 2, 4, 8}) {
        // A default QSize is -1 x -1, so the check below also fails when the callback is never
        // called.
        QSize asked;
        const QImage reduced = LoadAnyPicture(path("photo.jpg"), [&](int width, int height) {
            asked = QSize(width, height);
            return reduction;
        });
        EXPECT_EQ(asked, QSize(1600, 1200));
        ASSERT_EQ(reduced.size(), QSize(1600 / reduction, 1200 / reduction)) << reduction;
        ASSERT_EQ(reduced.format(), QImage::Format_RGB32);
        const QImage scaled = full.scaled(reduced.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        double difference = 0;
        for (int y = 0; y < reduced.height(); ++y) {
            for (int x = 0; x < reduced.width(); ++x) {
                difference += std::abs(qGray(reduced.pixel(x, y)) - qGray(scaled.pixel(x, y)));
            }
        }
        // The limit is on the mean difference in grey levels, so single pixels at the sharp edges
        // may differ by more.
        EXPECT_LT(difference / (reduced.width() * reduced.height()), 3.0) << reduction;
    }
    // Other kinds are never reduced: their readers would decode the whole picture first anyway.
    ASSERT_TRUE(ShadedPicture(64, 48).save(path("photo.png"), "PNG"));
    EXPECT_EQ(LoadAnyPicture(path("photo.png"), [](int, int) { return 8; }).size(), QSize(64, 48));
}

// The big-endian CRC-32 a PNG chunk ends with, over its type and data.
QByteArray PngChunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray covered = type + data;
    std::uint32_t crc = 0xFFFFFFFF;
    for (const char byte : covered) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320 : 0);
        }
    }
    crc ^= 0xFFFFFFFF;
    auto bigEndian = [](std::uint32_t value) {
        QByteArray bytes;
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.append(static_cast<char>(value >> shift));
        }
        return bytes;
    };
    // A chunk is length, type, data and checksum. The length leaves out the type, so an empty IEND
    // has length 0 and is still 12 bytes long.
    return bigEndian(static_cast<std::uint32_t>(data.size())) + covered + bigEndian(crc);
}

// The file states a size and ends without any pixel data, so a huge picture can be claimed in a
// few dozen bytes.
QByteArray PngClaiming(std::uint32_t width, std::uint32_t height) {
    QByteArray header;
    for (const std::uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            header.append(static_cast<char>(value >> shift));
        }
    }
    header.append("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    return QByteArray("\x89PNG\r\n\x1A\n", 8) + PngChunk("IHDR", header) + PngChunk("IEND", {});
}

struct QtRefusalCase {
    const char* name;
    const char* fileName;
    // A function, so the bytes are made when the test runs and not while the suite is being
    // registered.
    std::function<QByteArray()> content;
};

void PrintTo(const QtRefusalCase& testCase, std::ostream* out) {
    *out << testCase.name;
}

class QtRefusalTest : public LoaderTest, public ::testing::WithParamInterface<QtRefusalCase> {};

TEST_P(QtRefusalTest, IsNotAValidPicture) {
    WriteFile(path(GetParam().fileName), GetParam().content());
    // These names end in .png or .gif, which are known extensions, so even contents of no known
    // kind are called invalid instead of giving the text about the extension.
    EXPECT_EQ(LoadAnyOutcome(path(GetParam().fileName)), kNotValid);
}

// The claim of 32769 x 1 has one long side but few pixels, and 20000 x 20000 has shorter sides but
// 400,000,000 pixels, so each goes to an extreme that the other does not.
INSTANTIATE_TEST_SUITE_P(
    Files, QtRefusalTest,
    ::testing::Values(QtRefusalCase{"Garbage", "broken.png", [] { return QByteArray("not a picture at all"); }},
                      QtRefusalCase{"EmptyFile", "empty.gif", [] { return QByteArray(); }},
                      QtRefusalCase{"PngHeaderOnly", "header.png", [] { return PngClaiming(4, 4); }},
                      QtRefusalCase{"PngWiderThanLimit", "wide.png", [] { return PngClaiming(32769, 1); }},
                      QtRefusalCase{"PngOverPixelLimit", "huge.png", [] { return PngClaiming(20000, 20000); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace mikropic
