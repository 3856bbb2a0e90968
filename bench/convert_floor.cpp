// The floor for `mikropic-cli convert PICTURE --output OUT` (free size, address 0000) on an uncompressed 24-bit
// bitmap: map the file, compute the same bytes in one pass, write them. No checks of any kind, no picture in
// memory: it only shows how fast the job can be done at all.
// Usage: convert_floor IN.bmp OUT.rkm
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::uint32_t readLittleEndian(const unsigned char* bytes) {
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24);
}

// A pixel is lit unless its three bytes are all 0; a pixel past the picture's edge is lit.
bool lit(const unsigned char* row, long x, long width) {
    if (row == nullptr || x >= width) {
        return true;
    }
    const unsigned char* pixel = row + 3 * x;
    return (pixel[0] | pixel[1] | pixel[2]) != 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: convert_floor IN.bmp OUT.rkm\n");
        return 2;
    }
    const int input = open(argv[1], O_RDONLY);
    struct stat status {};
    fstat(input, &status);
    const auto* file = static_cast<const unsigned char*>(
        mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, input, 0));

    const std::uint32_t pixelOffset = readLittleEndian(file + 10);
    const long width = static_cast<std::int32_t>(readLittleEndian(file + 18));
    const long storedHeight = static_cast<std::int32_t>(readLittleEndian(file + 22));
    const bool bottomUp = storedHeight > 0;
    const long height = bottomUp ? storedHeight : -storedHeight;
    const long stride = (width * 3 + 3) / 4 * 4;
    auto row = [&](long y) -> const unsigned char* {
        if (y >= height) {
            return nullptr;
        }
        return file + pixelOffset + stride * (bottomUp ? height - 1 - y : y);
    };

    const long columns = (width + 1) / 2;
    const long rows = (height + 1) / 2;
    const std::size_t cells = static_cast<std::size_t>(columns * rows);
    std::vector<unsigned char> image(cells + 8);
    const std::uint32_t end = static_cast<std::uint32_t>(cells - 1);
    image[0] = 0;
    image[1] = 0;
    image[2] = static_cast<unsigned char>(end >> 8);
    image[3] = static_cast<unsigned char>(end);
    unsigned char* code = image.data() + 4;
    for (long j = 0; j < rows; ++j) {
        const unsigned char* top = row(2 * j);
        const unsigned char* bottom = row(2 * j + 1);
        for (long i = 0; i < columns; ++i) {
            const long left = 2 * i;
            *code++ = static_cast<unsigned char>(
                (lit(top, left, width) ? 0x01 : 0) | (lit(top, left + 1, width) ? 0x02 : 0) |
                (lit(bottom, left + 1, width) ? 0x04 : 0) | (lit(bottom, left, width) ? 0x10 : 0));
        }
    }
    *code++ = static_cast<unsigned char>(columns);
    *code++ = static_cast<unsigned char>(rows);
    *code++ = 0;
    *code++ = 0;

    FILE* output = std::fopen(argv[2], "wb");
    std::fwrite(image.data(), 1, image.size(), output);
    std::fclose(output);
    return 0;
}
