// The whole conversion job on a fuzzed picture, options and address text, writing into a temporary folder:
// it either writes a file of one of the three layouts and reports it, or fails with one of its own texts.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "conversion/conversion_job.h"
#include "core/error.h"
#include "core/memory_picture.h"

namespace {

// Spends the fuzzer's bytes in a fixed order (flags, width, height, address text, pixels), runs
// RunConversionJob on the result and aborts when the outcome breaks a rule. A finished job must
// have shown a message and left a file of the expected length; a job that throws mikropic::Error
// must have done neither. The old output is removed before the job, so a file found afterwards
// belongs to this run.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    // Past the end this gives 0, so a short input still makes a whole run, with its remaining
    // pixels black.
    std::uint8_t byte() { return m_next < m_size ? m_data[m_next++] : 0; }
    // Unlike byte(), this does not pad: the text is shorter than asked when the input runs out.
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

// Keeps only whether a message was shown, which the checks after the job need on both paths.
class SilentHost final : public mikropic::ConversionHost {
  public:
    void hideOptionsPanel() override {}
    void showPictureSize(int, int) override {}
    void setAddressText(const std::string&) override {}
    void showMessage(const std::string&) override { reported = true; }
    bool reported = false;
};

const std::string& OutputPath() {
    // The process number in the folder name keeps fuzzers running side by side from overwriting
    // each other's file.
    static const std::string path = [] {
        const auto folder = std::filesystem::temp_directory_path() / ("mikropic-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        return (folder / "fuzz.rkm").string();
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const mikropic::DisplayPrograms programs = mikropic::BuildDisplayPrograms();
    Input input(data, size);
    const std::uint8_t flags = input.byte();
    // The remainder can be 0, so pictures without a single pixel reach the job too.
    const int width = input.byte() % 160;
    const int height = input.byte() % 80;
    mikropic::SaveOptions options;
    options.StandardScreen = (flags & 1) != 0;
    options.Border = (flags & 2) != 0 ? mikropic::BorderChoice::White : mikropic::BorderChoice::Black;
    options.Autostart = (flags & 4) != 0;
    options.CompressLines = (flags & 8) != 0;
    // The low four bits are the switches above and the high four the text length, 0 to 15: flags
    // 0x45 mean standard screen, black border, autostart and up to 4 characters of address.
    options.AddressText = input.text(flags >> 4);
    mikropic::MemoryPicture picture(width, height, mikropic::kWhite);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t shade = input.byte();
            // Shades from 128 up are stored as they are, so the job also meets colours that are
            // neither black nor kWhite.
            picture.setPixel(x, y, shade < 128 ? mikropic::kBlack : shade);
        }
    }
    mikropic::WorkingSize workingSize = mikropic::WorkingSizeFor(width, height);
    // Counted before the job receives workingSize, so the expected length rests on the size passed
    // in.
    const std::size_t cells =
        static_cast<std::size_t>(workingSize.width / 2) * static_cast<std::size_t>(workingSize.height / 2);
    SilentHost host;
    std::filesystem::remove(OutputPath());
    try {
        mikropic::RunConversionJob(picture, workingSize, options, OutputPath(), programs, host);
    } catch (const mikropic::Error& error) {
        const std::string text = error.what();
        // Only the address can be refused here; what() ends at a NUL the text may hold.
        if (host.reported || text.rfind("'$", 0) != 0 || std::filesystem::exists(OutputPath())) {
            std::abort();
        }
        return 0;
    }
    const auto length = std::filesystem::file_size(OutputPath());
    const bool autostart = options.StandardScreen && options.Autostart;
    // Autostart changes the length only together with the standard screen. In free size the
    // picture decides: a working size of 20 x 10 gives 50 cells and 58 bytes.
    const std::uintmax_t expected = autostart ? 2564 : options.StandardScreen ? 2346 : cells + 8;
    if (!host.reported || length != expected) {
        std::abort();
    }
    return 0;
}
