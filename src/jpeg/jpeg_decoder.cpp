#include "jpeg/jpeg_decoder.h"

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>
// jerror.h after jpeglib.h: it names the warnings libjpeg reports.
#include <jerror.h>

#include <algorithm>
#include <vector>

#include "core/error.h"

namespace mikropic {

namespace {

constexpr int kLargestSample = 255;

// libjpeg's fatal errors end its work by throwing through it.
[[noreturn]] void refuse(j_common_ptr) {
    throw Error(kBitmapNotValidText);
}

// Its warnings (corrupt data it works around) are not the user's business, as Qt's reader only logs them, but
// one: once the picture data is being read, running out of file means the file was cut, which libjpeg would
// paper over with grey. Before that, a file without picture data is refused as no picture at all.
void noticeEndOfFile(j_common_ptr info, int level) {
    constexpr int kWarning = -1;
    const bool readingPictureData = info->client_data != nullptr;
    if (level == kWarning && info->err->msg_code == JWRN_JPEG_EOF && readingPictureData) {
        throw Error(kStreamReadErrorText);
    }
}

// One decompression, destroyed whatever ends it. The constructor does nothing that can fail after libjpeg
// allocates: a throw from a constructor would skip the destructor and leave libjpeg's memory behind.
class Decompression {
  public:
    Decompression() {
        m_info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = refuse;
        m_errors.emit_message = noticeEndOfFile;
        jpeg_create_decompress(&m_info);
    }
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;
    ~Decompression() { jpeg_destroy_decompress(&m_info); }

    jpeg_decompress_struct& info() { return m_info; }

    // From here on, an end of file is a cut inside the picture data.
    void readingPictureData() { m_info.client_data = this; }

  private:
    jpeg_error_mgr m_errors{};
    jpeg_decompress_struct m_info{};
};

Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>(red) << 16 | static_cast<Colour>(green) << 8 | static_cast<Colour>(blue);
}

// One decoded row in libjpeg's output colours to 0xRRGGBB, as Qt turns it into an RGB32 picture.
void convertRow(const jpeg_decompress_struct& info, const JSAMPLE* in, std::uint32_t* out, int width,
                std::uint32_t extraBits) {
    switch (info.output_components) {
        case 1:
            for (int x = 0; x < width; ++x) {
                out[x] = extraBits | rgb(in[x], in[x], in[x]);
            }
            break;
        case 3:
            for (int x = 0; x < width; ++x, in += 3) {
                out[x] = extraBits | rgb(in[0], in[1], in[2]);
            }
            break;
        default:
            for (int x = 0; x < width; ++x, in += 4) {
                const int black = in[3];
                out[x] = extraBits | rgb(black * in[0] / kLargestSample, black * in[1] / kLargestSample,
                                         black * in[2] / kLargestSample);
            }
    }
}

// Reads the header and refuses a frame whose coefficients would not fit, before libjpeg takes any memory for them.
void readHeader(jpeg_decompress_struct& info, std::span<const std::uint8_t> file) {
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    if (!IsWithinJpegDecodingBounds(info.image_width, info.image_height,
                                    static_cast<std::uint64_t>(info.num_components))) {
        throw Error(kBitmapNotValidText);
    }
}

}  // namespace

void DecodeJpegInto(std::span<const std::uint8_t> file, const ReadingReductionChooser& reductionFor,
                    const PixelTargetFor& targetFor) {
    Decompression decompression;
    jpeg_decompress_struct& info = decompression.info();
    readHeader(info, file);
    jpeg_calc_output_dimensions(&info);
    int width = static_cast<int>(info.output_width);
    int height = static_cast<int>(info.output_height);
    const int reduction = reductionFor ? reductionFor(width, height) : 1;
    if (reduction > 1) {
        info.scale_num = 1;
        info.scale_denom = static_cast<unsigned int>(reduction);
        width = ReducedReadingSide(width, reduction);
        height = ReducedReadingSide(height, reduction);
    }
    RequirePictureBounds(width, height);
    jpeg_calc_output_dimensions(&info);
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) {
        throw Error(kBitmapNotValidText);
    }
    width = std::min(width, static_cast<int>(info.output_width));
    height = std::min(height, static_cast<int>(info.output_height));
    const PixelTarget target = targetFor(width, height);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(components));
    JSAMPROW rows[] = {row.data()};
    decompression.readingPictureData();
    jpeg_start_decompress(&info);
    // Every row is decoded, those beyond the kept ones too, and the file is read to its end: a cut anywhere in
    // the picture data is then seen, whatever part of the picture is kept.
    while (info.output_scanline < info.output_height) {
        const std::size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        if (y < static_cast<std::size_t>(height)) {
            convertRow(info, row.data(), target.pixels + y * target.rowStride, width, target.extraBits);
        }
    }
    jpeg_finish_decompress(&info);
}

MemoryPicture DecodeJpeg(std::span<const std::uint8_t> file, const ReadingReductionChooser& reductionFor) {
    std::vector<Colour> colours;
    int decodedWidth = 0;
    int decodedHeight = 0;
    DecodeJpegInto(file, reductionFor, [&](int width, int height) {
        decodedWidth = width;
        decodedHeight = height;
        colours.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        return PixelTarget{colours.data(), static_cast<std::size_t>(width), 0};
    });
    return MemoryPicture(decodedWidth, decodedHeight, std::move(colours));
}

}  // namespace mikropic
