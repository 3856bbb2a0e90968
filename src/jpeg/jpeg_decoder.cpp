#include "jpeg/jpeg_decoder.h"

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>
#include <cstddef>
#include <cstdio>

#include <algorithm>
#include <string_view>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "core/error.h"
#include "core/picture.h"

namespace mikropic {

namespace {

constexpr int kLargestSample = 255;

// libjpeg's fatal errors end its work by throwing through it; its warnings (corrupt data it works around)
// are not the user's business, as Qt's reader only logs them.
[[noreturn]] void refuse(j_common_ptr) {
    throw Error(kBitmapNotValidText);
}

void ignoreMessage(j_common_ptr) {}

// One decompression, destroyed whatever ends it. The constructor does nothing that can fail after libjpeg
// allocates: a throw from a constructor would skip the destructor and leave libjpeg's memory behind.
class Decompression {
  public:
    Decompression() {
        m_info.err = jpeg_std_error(&m_errors);
        m_errors.error_exit = refuse;
        m_errors.output_message = ignoreMessage;
        jpeg_create_decompress(&m_info);
    }
    Decompression(const Decompression&) = delete;
    Decompression& operator=(const Decompression&) = delete;
    ~Decompression() { jpeg_destroy_decompress(&m_info); }

    jpeg_decompress_struct& info() { return m_info; }

  private:
    jpeg_error_mgr m_errors{};
    jpeg_decompress_struct m_info{};
};

Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>(red) << 16 | static_cast<Colour>(green) << 8 | static_cast<Colour>(blue);
}

// One decoded row in libjpeg's output colours to 0xRRGGBB, as Qt turns it into an RGB32 picture.
void convertRow(const jpeg_decompress_struct& info, const JSAMPLE* in, Colour* out, int width) {
    switch (info.output_components) {
        case 1:
            for (int x = 0; x < width; ++x) {
                out[x] = rgb(in[x], in[x], in[x]);
            }
            break;
        case 3:
            for (int x = 0; x < width; ++x, in += 3) {
                out[x] = rgb(in[0], in[1], in[2]);
            }
            break;
        default:
            for (int x = 0; x < width; ++x, in += 4) {
                const int black = in[3];
                out[x] =
                    rgb(black * in[0] / kLargestSample, black * in[1] / kLargestSample, black * in[2] / kLargestSample);
            }
    }
}

}  // namespace

MemoryPicture DecodeJpeg(std::span<const std::uint8_t> file, const ReadingReductionChooser& reductionFor) {
    const std::string_view bytes(reinterpret_cast<const char*>(file.data()), file.size());
    if (IsCutInsideJpegScan(bytes)) {
        throw Error(kStreamReadErrorText);
    }
    if (!IsWithinJpegDecodingBounds(bytes)) {
        throw Error(kBitmapNotValidText);
    }
    Decompression decompression;
    jpeg_decompress_struct& info = decompression.info();
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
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
    if (!IsWithinPictureBounds(width, height)) {
        throw Error(kBitmapNotValidText);
    }
    jpeg_calc_output_dimensions(&info);
    const int components = info.output_components;
    if (components != 1 && components != 3 && components != 4) {
        throw Error(kBitmapNotValidText);
    }
    width = std::min(width, static_cast<int>(info.output_width));
    height = std::min(height, static_cast<int>(info.output_height));
    std::vector<Colour> colours(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * static_cast<std::size_t>(components));
    JSAMPROW rows[] = {row.data()};
    jpeg_start_decompress(&info);
    while (info.output_scanline < static_cast<JDIMENSION>(height)) {
        const std::size_t y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        convertRow(info, row.data(), colours.data() + y * static_cast<std::size_t>(width), width);
    }
    // Qt's reader finishes the decompression only when it read every row; finishing reads on to the end of
    // the file, which may still find it broken.
    if (info.output_scanline == info.output_height) {
        jpeg_finish_decompress(&info);
    }
    return MemoryPicture(width, height, std::move(colours));
}

}  // namespace mikropic
