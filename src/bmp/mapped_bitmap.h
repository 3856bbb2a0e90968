#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "bmp/bmp_decoder.h"
#include "core/memory_picture.h"
#include "core/picture.h"

namespace mikropic {

// A file's bytes, mapped into memory where the system can, read whole where it cannot. Read-only.
class MappedFile {
  public:
    // The file's bytes, or nothing when it cannot be opened or mapped.
    static std::unique_ptr<MappedFile> open(const std::string& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return m_bytes; }
    // False once the file has been found shorter than when it was mapped: the bytes past its new end read as
    // zeros instead of crashing the process. One mapping at a time is watched, the one opened last.
    bool intact() const;

  private:
    MappedFile() = default;

    std::span<const std::uint8_t> m_bytes;
    void* m_mapping = nullptr;
    std::unique_ptr<std::uint8_t[]> m_copy;
};

// An uncompressed 24- or 32-bit bitmap read straight from its file: no decoded copy of a picture that may be
// hundreds of megabytes, so a large free-size conversion costs little more than reading the file. The first
// change (the standard screen's fit) copies what the change keeps into memory and goes on from there.
class MappedBitmapPicture final : public Picture {
  public:
    // The picture, or nothing when the file is not such a bitmap, not a valid one, larger than
    // kLargestPictureFile, not a regular file, or cannot be mapped; the caller then loads it the usual way,
    // which says what is wrong with it. Reading a file that shrinks meanwhile throws Error("Stream read error").
    static std::unique_ptr<MappedBitmapPicture> open(const std::string& path);

    int width() const override;
    int height() const override;

    Colour pixel(int x, int y) const override;
    void setWidth(int width) override;
    void setHeight(int height) override;
    void setPixel(int x, int y, Colour colour) override;
    Bytes encodeScreenBlock(int width, int height, const ScreenFraming& framing) const override;

    // Reads the file's pixel rows; inline, because the cell encoder calls it once per pixel.
    struct Rows {
        const std::uint8_t* first = nullptr;  // the top row
        std::ptrdiff_t rowStep = 0;           // from one row down to the next (negative for bottom-up files)
        int bytesPerPixel = 0;
        int width = 0;
        int height = 0;

        Colour pixel(int x, int y) const {
            if (x < 0 || y < 0 || x >= width || y >= height) {
                return kInvalidColour;
            }
            const std::uint8_t* bgr = first + y * rowStep + static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
            return static_cast<Colour>(bgr[2]) << 16 | static_cast<Colour>(bgr[1]) << 8 | bgr[0];
        }
    };

  private:
    MappedBitmapPicture(std::unique_ptr<MappedFile> file, Rows rows);
    // Moves to memory before the first change, copying only the top-left keptWidth × keptHeight pixels: all that
    // the coming change keeps of the file's picture. The change itself then crops or extends the copy.
    MemoryPicture& inMemory(int keptWidth, int keptHeight);
    void requireIntact() const;

    std::unique_ptr<MappedFile> m_file;
    Rows m_rows;
    std::optional<MemoryPicture> m_memory;
};

}  // namespace mikropic
