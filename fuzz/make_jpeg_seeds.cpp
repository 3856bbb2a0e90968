// Writes the seed corpus of the JPEG fuzzer: small JPEG files of the kinds cameras and editors write (baseline,
// progressive, grey, 4:2:0 with restart markers), each behind the byte that picks the reduction.
// Usage: make_jpeg_seeds FOLDER
#include <cstddef>
#include <cstdio>

// jpeglib.h uses FILE and size_t without including their headers.
#include <jpeglib.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Kind {
    const char* name;
    J_COLOR_SPACE space;
    bool progressive;
    int restartRows;
};

std::string encode(const Kind& kind) {
    constexpr int kWidth = 21;
    constexpr int kHeight = 13;
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = kWidth;
    info.image_height = kHeight;
    info.input_components = kind.space == JCS_GRAYSCALE ? 1 : 3;
    info.in_color_space = kind.space;
    jpeg_set_defaults(&info);
    info.restart_in_rows = kind.restartRows;
    if (kind.progressive) {
        jpeg_simple_progression(&info);
    }
    std::vector<JSAMPLE> row(static_cast<std::size_t>(kWidth * info.input_components));
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            row[k] = static_cast<JSAMPLE>((k * 37 + info.next_scanline * 11) % 256);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_jpeg_seeds FOLDER\n";
        return 2;
    }
    const Kind kinds[] = {{"baseline", JCS_RGB, false, 0},
                          {"progressive", JCS_RGB, true, 0},
                          {"grey", JCS_GRAYSCALE, false, 0},
                          {"restarts", JCS_RGB, false, 1}};
    char reduction = 0;
    for (const Kind& kind : kinds) {
        std::ofstream(std::string(argv[1]) + "/" + kind.name + ".jpg", std::ios::binary) << reduction++ << encode(kind);
    }
    return 0;
}
