#include "jpeg/jpeg_decoder.h"

#include <gtest/gtest.h>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <QImage>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "picture/picture_loader.h"
#include "support/temporary_folder.h"

// The command line reads JPEG pictures through Qt's reader; the web page through DecodeJpeg, with the same
// libjpeg. Both must give the very same pixels, whole and reduced, for every kind of JPEG file.

namespace mikropic {
namespace {

using Bytes = std::string;

// How a test picture is stored.
struct JpegKind {
    const char* name;
    int width;
    int height;
    J_COLOR_SPACE input;   // the colours given to the encoder
    J_COLOR_SPACE stored;  // the colours the file holds
    int lumaSampling[2];   // horizontal and vertical sampling of the first component (1 1: 4:4:4)
    bool progressive = false;
    bool arithmetic = false;
    int restartRows = 0;
};

void PrintTo(const JpegKind& kind, std::ostream* out) {
    *out << kind.name;
}

int ComponentsOf(J_COLOR_SPACE space) {
    return space == JCS_GRAYSCALE ? 1 : space == JCS_CMYK ? 4 : 3;
}

// A photograph-like picture: smooth shading, a sharp-edged dark square and fine stripes, different in each
// component, so that every decoding step (upsampling, colour conversion, scaling) shows in the pixels.
std::vector<JSAMPLE> Shading(const JpegKind& kind) {
    const int components = ComponentsOf(kind.input);
    std::vector<JSAMPLE> samples;
    samples.reserve(static_cast<std::size_t>(kind.width * kind.height * components));
    for (int y = 0; y < kind.height; ++y) {
        for (int x = 0; x < kind.width; ++x) {
            const bool square =
                x > kind.width / 4 && x < kind.width / 2 && y > kind.height / 3 && y < 2 * kind.height / 3;
            for (int c = 0; c < components; ++c) {
                const int stripes = 40 * (((x + 3 * c) / (2 + c)) % 2);
                const int shade = square ? 20 + 10 * c : 40 + 150 * (c % 2 ? y : x) / kind.width + stripes;
                samples.push_back(static_cast<JSAMPLE>(shade));
            }
        }
    }
    return samples;
}

[[noreturn]] void encodingFailed(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw Error(message);
}

Bytes EncodeJpeg(const JpegKind& kind) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = encodingFailed;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(kind.width);
    info.image_height = static_cast<JDIMENSION>(kind.height);
    info.input_components = ComponentsOf(kind.input);
    info.in_color_space = kind.input;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, kind.stored);
    jpeg_set_quality(&info, 85, TRUE);
    info.comp_info[0].h_samp_factor = kind.lumaSampling[0];
    info.comp_info[0].v_samp_factor = kind.lumaSampling[1];
    info.arith_code = kind.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = kind.restartRows;
    if (kind.progressive) {
        jpeg_simple_progression(&info);
    }
    const std::vector<JSAMPLE> samples = Shading(kind);
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowSize = static_cast<std::size_t>(kind.width * info.input_components);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + info.next_scanline * rowSize);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

std::span<const std::uint8_t> SpanOf(const Bytes& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

// Equal sizes and pixels, or where they first differ.
::testing::AssertionResult SamePixels(const QImage& qt, const MemoryPicture& ours) {
    if (qt.width() != ours.width() || qt.height() != ours.height()) {
        return ::testing::AssertionFailure() << "Qt read " << qt.width() << " x " << qt.height() << ", DecodeJpeg "
                                             << ours.width() << " x " << ours.height();
    }
    int differing = 0;
    std::ostringstream first;
    for (int y = 0; y < qt.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(qt.constScanLine(y));
        for (int x = 0; x < qt.width(); ++x) {
            const Colour expected = line[x] & kWhite;
            const Colour actual = ours.colours()[static_cast<std::size_t>(y * qt.width() + x)];
            if (expected != actual && differing++ == 0) {
                first << std::hex << "; the first at (" << std::dec << x << ", " << y << "): Qt 0x" << std::hex
                      << expected << ", DecodeJpeg 0x" << actual;
            }
        }
    }
    if (differing > 0) {
        return ::testing::AssertionFailure() << differing << " pixels differ" << first.str();
    }
    return ::testing::AssertionSuccess();
}

class JpegDecoderTest : public ::testing::TestWithParam<JpegKind> {
  protected:
    std::string write(const Bytes& bytes, const std::string& name) {
        const std::string path = test_support::Utf8Text(m_folder.path() / name);
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    test_support::TemporaryFolder m_folder;
};

// Each reduction's sides are chosen so that some are not a multiple of it: libjpeg then decodes one partial
// pixel more, which neither reader keeps.
TEST_P(JpegDecoderTest, ReadsWhatTheCommandLineReads) {
    const JpegKind& kind = GetParam();
    const Bytes file = EncodeJpeg(kind);
    const std::string path = write(file, "picture.jpg");
    for (const int reduction : {1, 2, 4, 8}) {
        SCOPED_TRACE("reduction " + std::to_string(reduction));
        int askedWidth = 0;
        int askedHeight = 0;
        const ReadingReductionChooser chooser = [&](int width, int height) {
            askedWidth = width;
            askedHeight = height;
            return reduction;
        };
        const QImage qt = LoadAnyPictureFile(path, chooser);
        ASSERT_EQ(askedWidth, kind.width);
        ASSERT_EQ(askedHeight, kind.height);
        const MemoryPicture ours = DecodeJpeg(SpanOf(file), chooser);
        ASSERT_EQ(ours.width(), ReducedReadingSide(kind.width, reduction));
        ASSERT_EQ(ours.height(), ReducedReadingSide(kind.height, reduction));
        EXPECT_TRUE(SamePixels(qt, ours));
    }
    EXPECT_TRUE(SamePixels(LoadAnyPictureFile(path), DecodeJpeg(SpanOf(file))));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JpegDecoderTest,
    ::testing::Values(JpegKind{"ycbcr_420", 803, 605, JCS_RGB, JCS_YCbCr, {2, 2}},
                      JpegKind{"ycbcr_444", 640, 483, JCS_RGB, JCS_YCbCr, {1, 1}},
                      JpegKind{"ycbcr_422", 517, 400, JCS_RGB, JCS_YCbCr, {2, 1}},
                      JpegKind{"ycbcr_440", 400, 517, JCS_RGB, JCS_YCbCr, {1, 2}},
                      JpegKind{"progressive_420", 803, 605, JCS_RGB, JCS_YCbCr, {2, 2}, true},
                      JpegKind{"arithmetic_420", 401, 299, JCS_RGB, JCS_YCbCr, {2, 2}, false, true},
                      JpegKind{"restarts_420", 409, 307, JCS_RGB, JCS_YCbCr, {2, 2}, false, false, 1},
                      JpegKind{"grey", 643, 481, JCS_GRAYSCALE, JCS_GRAYSCALE, {1, 1}},
                      JpegKind{"grey_progressive", 97, 61, JCS_GRAYSCALE, JCS_GRAYSCALE, {1, 1}, true},
                      JpegKind{"rgb_unconverted", 333, 222, JCS_RGB, JCS_RGB, {1, 1}},
                      JpegKind{"cmyk", 517, 389, JCS_CMYK, JCS_CMYK, {1, 1}},
                      JpegKind{"ycck_420", 517, 389, JCS_CMYK, JCS_YCCK, {2, 2}},
                      JpegKind{"tiny", 3, 5, JCS_RGB, JCS_YCbCr, {2, 2}}),
    [](const ::testing::TestParamInfo<JpegKind>& info) { return std::string(info.param.name); });

std::string Outcome(const std::function<void()>& read) {
    try {
        read();
        return "read";
    } catch (const Error& error) {
        return error.what();
    }
}

// Broken files fail with the command line's texts.
TEST(JpegDecoderFailureTest, GivesTheCommandLinesTexts) {
    test_support::TemporaryFolder folder;
    const Bytes whole = EncodeJpeg(JpegKind{"whole", 64, 48, JCS_RGB, JCS_YCbCr, {2, 2}});
    const std::size_t scan = whole.find("\xFF\xDA");
    ASSERT_NE(scan, Bytes::npos);
    const struct {
        const char* name;
        Bytes bytes;
        const char* text;
    } cases[] = {
        {"cut inside the picture data", whole.substr(0, scan + 100), "Stream read error"},
        {"cut before the picture data", whole.substr(0, scan - 10), "Bitmap image is not valid"},
        {"only the start marker", whole.substr(0, 3), "Bitmap image is not valid"},
        {"frame header spoilt", whole.substr(0, 2) + Bytes(40, '\x01') + whole.substr(42), "Bitmap image is not valid"},
        {"empty", Bytes(), "Bitmap image is not valid"},
    };
    for (const auto& broken : cases) {
        SCOPED_TRACE(broken.name);
        const std::string path = test_support::Utf8Text(folder.path() / "broken.jpg");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << broken.bytes;
        EXPECT_EQ(Outcome([&] { LoadAnyPictureFile(path); }), broken.text);
        EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(broken.bytes)); }), broken.text);
    }
}

// The size bounds apply to the picture as read: a picture too large whole is read when reduced enough.
TEST(JpegDecoderBoundsTest, ApplyToThePictureAsRead) {
    Bytes file = EncodeJpeg(JpegKind{"claims", 64, 48, JCS_RGB, JCS_YCbCr, {2, 2}});
    // The frame header's height and width (big-endian, after the precision byte) claim 8200 x 8200, more
    // pixels than the bounds allow; the data for the pixels beyond the first ones is missing, which libjpeg
    // fills in.
    const std::size_t frame = file.find("\xFF\xC0");
    ASSERT_NE(frame, Bytes::npos);
    file.replace(frame + 5, 4, "\x20\x08\x20\x08", 4);
    EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(file)); }), "Bitmap image is not valid");
    test_support::TemporaryFolder folder;
    const std::string path = test_support::Utf8Text(folder.path() / "claims.jpg");
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(Outcome([&] { LoadAnyPictureFile(path); }), "Bitmap image is not valid");
    const ReadingReductionChooser byEight = [](int, int) { return 8; };
    const MemoryPicture reduced = DecodeJpeg(SpanOf(file), byEight);
    EXPECT_EQ(reduced.width(), 1025);
    EXPECT_EQ(reduced.height(), 1025);
    EXPECT_TRUE(SamePixels(LoadAnyPictureFile(path, byEight), reduced));
}

// A progressive JPEG of a few hundred bytes whose frame header claims 28000 x 28000 would have libjpeg keep
// 1.5 GB of coefficients, however reduced it is read: both readers refuse it before decoding.
TEST(JpegDecoderBoundsTest, RefuseAFrameWhoseCoefficientsWouldNotFit) {
    Bytes file = EncodeJpeg(JpegKind{"claims", 64, 48, JCS_GRAYSCALE, JCS_GRAYSCALE, {1, 1}, true});
    const std::size_t frame = file.find("\xFF\xC2");
    ASSERT_NE(frame, Bytes::npos);
    file.replace(frame + 5, 4, "\x6D\x60\x6D\x60", 4);
    ASSERT_FALSE(IsWithinJpegDecodingBounds(file));
    const ReadingReductionChooser byEight = [](int, int) { return 8; };
    EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(file), byEight); }), "Bitmap image is not valid");
    test_support::TemporaryFolder folder;
    const std::string path = test_support::Utf8Text(folder.path() / "claims.jpg");
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(Outcome([&] { LoadAnyPictureFile(path, byEight); }), "Bitmap image is not valid");
}

}  // namespace
}  // namespace mikropic
