// The window's whole conversion job on a fuzzed picture, save options, preparation and address text, writing into a
// temporary folder: it either writes a file of one of the three layouts and reports it, or fails with one of its own
// texts; either way the picture stays as it was.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/error.h"
#include "core/memory_picture.h"

namespace {

// Cuts the fuzzer's bytes into values strictly in the order of the calls, so moving one read
// changes the meaning of all the bytes after it. It does not own the data.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    // Past the end it gives 0, so a short input still describes a whole case: its remaining pixels
    // come out black, and an empty input makes a 0 by 0 picture.
    std::uint8_t byte() { return m_next < m_size ? m_data[m_next++] : 0; }
    // Unlike byte(), it does not pad: with 3 bytes left, a request for 10 gives 3 characters.
    std::string text(std::size_t length) {
        std::string result;
        while (result.size() < length && m_next < m_size) {
            result += static_cast<char>(m_data[m_next++]);
        }
        return result;
    }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
};

class SilentHost final : public mikropic::ConversionHost {
  public:
    void hideOptionsPanel() override {}
    void takeFittedPicture(const mikropic::MemoryPicture&) override {}
    void showPictureSize(int, int) override {}
    void setAddressText(const std::string&) override {}
    void showMessage(const std::string&) override { reported = true; }
    // Must be true after a finished job and still false after a refused one; both outcomes are
    // checked.
    bool reported = false;
};

const std::string& OutputPath() {
    // Built once per process; the process number in the folder's name keeps fuzzers running side
    // by side off each other's file.
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("mikropic-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "fuzz.rkm").string();
    }();
    return path;
}

// A preparation as the window's panel may ask for it, in the command line's words.
std::vector<std::string> PreparationWords(std::uint8_t flags, std::uint8_t level) {
    std::vector<std::string> words;
    if ((flags & 1) != 0) {
        words.insert(words.end(), {"--resize", "fit"});
    }
    if ((flags & 2) != 0) {
        words.insert(words.end(), {"--levels", "auto"});
    }
    if ((flags & 4) != 0) {
        words.emplace_back("--invert");
    }
    // The threshold wins over dithering: flags 24 set both bits but give only --threshold. Bit 32
    // matters only when 16 is set and 8 is clear.
    if ((flags & 8) != 0) {
        words.insert(words.end(), {"--threshold", std::to_string(level)});
    } else if ((flags & 16) != 0) {
        words.insert(words.end(), {"--dither", (flags & 32) != 0 ? "atkinson" : "ordered"});
    }
    return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const std::uint8_t flags = input.byte();
    const std::uint8_t preparationFlags = input.byte();
    const std::uint8_t level = input.byte();
    const int width = input.byte() % 160;
    const int height = input.byte() % 80;
    mikropic::ConversionRequest request;
    // Outside the try below, so the words must be ones the parser accepts: a refusal would escape
    // and end the run.
    request.settings = mikropic::ParseConvertSettings(PreparationWords(preparationFlags, level));
    mikropic::SaveOptions& options = request.settings.options;
    options.standardScreen = (flags & 1) != 0;
    options.border = (flags & 2) != 0 ? mikropic::BorderChoice::White : mikropic::BorderChoice::Black;
    options.autostart = (flags & 4) != 0;
    options.compressLines = (flags & 8) != 0;
    // The low four bits chose the options, the high four give the text's length, 0 to 15. Flags
    // 0x45 mean standard screen, black border, autostart and up to 4 characters.
    options.addressText = input.text(flags >> 4);
    mikropic::MemoryPicture picture(width, height, mikropic::kWhite);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t shade = input.byte();
            // Shades below 128 become black; 128 to 255 are used directly as colour values, so
            // they are never 0.
            picture.setPixel(x, y, shade < 128 ? mikropic::kBlack : shade);
        }
    }
    const std::vector<mikropic::Colour> before = picture.colours();
    SilentHost host;
    // The path is the same for every input: a file left by the last one would look like output of
    // a refused job.
    std::filesystem::remove(OutputPath());
    std::size_t cells = 0;
    try {
        const mikropic::ConversionResult result = mikropic::RunConversionJob(picture, request, OutputPath(), host);
        cells = static_cast<std::size_t>(result.grid.columns) * static_cast<std::size_t>(result.grid.rows);
    } catch (const mikropic::Error& error) {
        const std::string text = error.what();
        // Only the address can be refused here; what() ends at a NUL the text may hold.
        if (host.reported || text.rfind("'$", 0) != 0 || std::filesystem::exists(OutputPath()) ||
            picture.colours() != before) {
            std::abort();
        }
        return 0;
    }
    const auto length = std::filesystem::file_size(OutputPath());
    const bool autostart = options.standardScreen && options.autostart;
    // Autostart changes the length only on the standard screen. Otherwise a free-size picture
    // takes one byte a cell and 8 more: 10 by 6 cells give 68.
    const std::uintmax_t expected = autostart ? 2564 : options.standardScreen ? 2346 : cells + 8;
    if (!host.reported || length != expected || picture.colours() != before) {
        std::abort();
    }
    return 0;
}
