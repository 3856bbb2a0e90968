#include "jpeg/jpeg_decoder.h"

#include <gtest/gtest.h>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/error.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "support/temporary_folder.h"

// Every front end reads JPEG pictures through DecodeJpeg. It must give the very pixels Qt's own JPEG reader gives
// with the same libjpeg, whole and reduced, for every kind of JPEG file, so that what the program made of a JPEG
// picture when Qt's reader decoded it stays what it makes.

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

// What Qt's JPEG reader gives, reduced as the loader reads: Qt rescales libjpeg's output whenever it differs
// from the size asked, and libjpeg makes each side rounded up, so the reader is given the part of the picture
// that whole reduced pixels cover as its clip rectangle; it then decodes at exactly 1/reduction and keeps those
// of libjpeg's pixels as they are.
QImage QtReads(const Bytes& file, int reduction = 1) {
    QBuffer buffer;
    buffer.setData(QByteArray::fromRawData(file.data(), static_cast<qsizetype>(file.size())));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    const QSize size = reader.size();
    if (reduction > 1) {
        const QSize reduced(ReducedReadingSide(size.width(), reduction), ReducedReadingSide(size.height(), reduction));
        reader.setClipRect(QRect(QPoint(0, 0), reduced * reduction));
        reader.setScaledSize(reduced);
    }
    return reader.read().convertToFormat(QImage::Format_RGB32);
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
TEST_P(JpegDecoderTest, ReadsWhatQtsReaderReads) {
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
        const MemoryPicture ours = DecodeJpeg(SpanOf(file), chooser);
        ASSERT_EQ(askedWidth, kind.width);
        ASSERT_EQ(askedHeight, kind.height);
        ASSERT_EQ(ours.width(), ReducedReadingSide(kind.width, reduction));
        ASSERT_EQ(ours.height(), ReducedReadingSide(kind.height, reduction));
        EXPECT_TRUE(SamePixels(QtReads(file, reduction), ours));
        // The loader of the command line and the window decodes into its image the same pixels.
        const MemoryPicture loaded = MemoryPictureFrom(LoadAnyPictureFile(path, chooser));
        EXPECT_EQ(loaded.colours(), ours.colours());
    }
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
    const char* const tooLarge = "The picture is too large: 8200 x 8200 pixels, more than 67108864 in all";
    EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(file)); }), tooLarge);
    test_support::TemporaryFolder folder;
    const std::string path = test_support::Utf8Text(folder.path() / "claims.jpg");
    std::ofstream(path, std::ios::binary) << file;
    EXPECT_EQ(Outcome([&] { LoadAnyPictureFile(path); }), tooLarge);
    const ReadingReductionChooser byEight = [](int, int) { return 8; };
    const MemoryPicture reduced = DecodeJpeg(SpanOf(file), byEight);
    EXPECT_EQ(reduced.width(), 1025);
    EXPECT_EQ(reduced.height(), 1025);
    EXPECT_TRUE(SamePixels(LoadAnyPictureFile(path, byEight), reduced));
}

Bytes BigEndian16(unsigned value) {
    return {static_cast<char>(value >> 8), static_cast<char>(value & 0xFF)};
}

// A segment of a JPEG file: its marker, its length and its bytes.
Bytes Segment(char code, const Bytes& bytes) {
    return Bytes("\xFF") + code + BigEndian16(static_cast<unsigned>(bytes.size() + 2)) + bytes;
}

// The file with bytes put in front of its frame header, and the frame header claiming width x height.
Bytes Hostile(Bytes file, const Bytes& beforeFrame, unsigned width, unsigned height) {
    const std::size_t frame = file.find(file.find("\xFF\xC2") != Bytes::npos ? "\xFF\xC2" : "\xFF\xC0");
    file.replace(frame + 5, 4, BigEndian16(height) + BigEndian16(width));
    file.insert(frame, beforeFrame);
    return file;
}

// A frame header that claims more coefficients than kLargestJpegCoefficientBytes is refused before libjpeg takes
// memory for them, wherever libjpeg finds it: the bound reads the frame as libjpeg reads it, past stray bytes and
// segments of odd lengths that libjpeg steps over. Any reduction: libjpeg keeps the whole picture's coefficients
// of a progressive file. A file that claims no more than its data holds reads.
TEST(JpegDecoderBoundsTest, RefuseAFrameWhoseCoefficientsWouldNotFit) {
    const Bytes progressive = EncodeJpeg(JpegKind{"claims", 64, 48, JCS_GRAYSCALE, JCS_GRAYSCALE, {1, 1}, true});
    const Bytes baseline = EncodeJpeg(JpegKind{"claims", 64, 48, JCS_RGB, JCS_YCbCr, {2, 2}});
    const ReadingReductionChooser byEight = [](int, int) { return 8; };
    const struct {
        const char* name;
        Bytes file;
        const char* outcome;
    } cases[] = {
        {"a plain frame header", Hostile(progressive, "", 24000, 24000), "Bitmap image is not valid"},
        {"a stray 00 byte", Hostile(progressive, Bytes(1, '\0'), 24000, 24000), "Bitmap image is not valid"},
        {"an APP1 segment of length 0", Hostile(progressive, Bytes("\xFF\xE1\0\0", 4), 24000, 24000),
         "Bitmap image is not valid"},
        {"a comment of length 1", Hostile(progressive, Bytes("\xFF\xFE\0\1", 4), 24000, 24000),
         "Bitmap image is not valid"},
        {"an FF 00 pair", Hostile(progressive, Bytes("\xFF\0", 2), 24000, 24000), "Bitmap image is not valid"},
        {"fill bytes and a restart marker", Hostile(progressive, "\xFF\xFF\xFF\xD0", 40000, 40000),
         "Bitmap image is not valid"},
        {"a baseline frame in three components", Hostile(baseline, Segment('\xFE', "comment"), 65535, 65535),
         "Bitmap image is not valid"},
        // A comment that holds a frame marker is no frame, whatever its bytes would say as one.
        {"the true size after a comment", Hostile(progressive, Segment('\xFE', "\xFF\xC2\xFF\xFF"), 64, 48), "read"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(example.file), byEight); }), example.outcome);
    }
}

// The bound's arithmetic: two bytes for each pixel of each component.
TEST(JpegDecoderBoundsTest, AllowWhatTheCoefficientsLeaveRoomFor) {
    EXPECT_TRUE(IsWithinJpegDecodingBounds(12000, 8000, 3));
    EXPECT_TRUE(IsWithinJpegDecodingBounds(23170, 23170, 1));
    EXPECT_FALSE(IsWithinJpegDecodingBounds(23170, 23171, 1));
    EXPECT_FALSE(IsWithinJpegDecodingBounds(65535, 65535, 4));
}

// A camera's JPEG file holds a small JPEG picture, its thumbnail, in an APP1 segment; a comment may hold any
// bytes. Neither may hide that the picture's own data was cut short: the file is refused as cut, never read with
// its lost part grey, whatever the reduction.
TEST(JpegDecoderFailureTest, ACutFileIsRefusedWhateverItsSegmentsHold) {
    const Bytes thumbnail = EncodeJpeg(JpegKind{"thumbnail", 16, 12, JCS_RGB, JCS_YCbCr, {2, 2}});
    const Bytes exif = Segment('\xE1', Bytes("Exif\0\0", 6) + thumbnail);
    const Bytes markers = Segment('\xFE', "\xFF\xDA scan \xFF\xD9");
    const auto withSegment = [](Bytes file, const Bytes& segment) { return file.insert(2, segment); };
    const Bytes baseline = EncodeJpeg(JpegKind{"photo", 640, 480, JCS_RGB, JCS_YCbCr, {2, 2}});
    const Bytes progressive = EncodeJpeg(JpegKind{"photo", 640, 480, JCS_RGB, JCS_YCbCr, {2, 2}, true});
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"baseline", baseline},
        {"baseline with a thumbnail", withSegment(baseline, exif)},
        {"progressive with a thumbnail", withSegment(progressive, exif)},
        {"baseline with markers in a comment", withSegment(baseline, markers)},
        {"progressive with markers in a comment", withSegment(progressive, markers)},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(example.file)); }), "read");
        // Cut within the picture's last row of blocks, too, which a reduced reading does not keep.
        for (const double kept : {0.6, 0.99}) {
            const Bytes cut = example.file.substr(0, static_cast<std::size_t>(example.file.size() * kept));
            for (const int reduction : {1, 8}) {
                SCOPED_TRACE("kept " + std::to_string(kept) + ", reduction " + std::to_string(reduction));
                EXPECT_EQ(Outcome([&] { DecodeJpeg(SpanOf(cut), [=](int, int) { return reduction; }); }),
                          "Stream read error");
            }
        }
    }
}

}  // namespace
}  // namespace mikropic
