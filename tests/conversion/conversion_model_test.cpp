// The whole conversion job against a small, plainly written model of the file layout, on thousands of random
// pictures, options and address texts. The model shares no code with the program: it works on a plain grid
// of colours and spells every rule out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/error.h"
#include "core/memory_picture.h"
#include "support/bytes_matchers.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

using test_support::SameBytes;

// Pixels are stored row by row, so (x, y) sits at y * width + x.
struct Grid {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colours;

    std::uint32_t at(int x, int y) const {
        // A read outside the picture gives a non-zero colour, which ModelCode counts as lit.
        if (x < 0 || y < 0 || x >= width || y >= height) {
            return 0xFFFFFFFF;
        }
        return colours[static_cast<std::size_t>(y * width + x)];
    }
};

// The working size is kept apart from the picture because it, not the picture, decides how many
// cells are saved.
struct ModelState {
    Grid picture;
    int workingWidth = 0;
    int workingHeight = 0;
};

// When failure is set, file stays empty, but field still shows what the job put there before
// failing.
struct ModelResult {
    std::optional<std::string> failure;
    std::string file;
    std::string field;  // the address field after the job
};

// Takes hex digits only: signs and prefixes are refused, though std::stoul alone would accept "-1"
// or "0x1". Leading zeros go before the length check, so "0000076D0" passes as 76D0.
std::optional<std::uint32_t> ModelParse(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    std::string significant;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        if (!significant.empty() || c != '0') {
            significant += c;
        }
    }
    if (significant.size() > 8) {
        return std::nullopt;
    }
    // Text of zeros alone leaves significant empty, and std::stoul would throw on that.
    return significant.empty() ? 0u : static_cast<std::uint32_t>(std::stoul(significant, nullptr, 16));
}

// Strips bytes up to 32 from both ends, tabs included. The unsigned comparison spares the bytes of
// "Ж", which would be negative in a signed char.
std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= 32) {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= 32) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Packs 2 x 2 pixels into one code: 1 upper left, 2 upper right, 4 lower right, 16 lower left.
// Four lit pixels give 23, or 0x17. Lit means non-zero, so 0x000001 counts as much as white.
char ModelCode(const Grid& picture, int i, int j) {
    const auto lit = [&](int x, int y) { return picture.at(x, y) != 0; };
    int code = 0;
    code += lit(2 * i, 2 * j) ? 1 : 0;
    code += lit(2 * i + 1, 2 * j) ? 2 : 0;
    code += lit(2 * i + 1, 2 * j + 1) ? 4 : 0;
    code += lit(2 * i, 2 * j + 1) ? 16 : 0;
    return static_cast<char>(code);
}

// Puts the picture at the top left of a 128 x 50 grid and crops the rest. With a working width of
// 6 and a picture width of 5, column 5 turns white and columns from 6 on take the border colour.
void ModelFit(ModelState& state, BorderChoice border) {
    Grid fitted{128, 50, std::vector<std::uint32_t>(128 * 50)};
    const std::uint32_t borderColour = border == BorderChoice::White ? 0xFFFFFF : 0x000000;
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 128; ++x) {
            std::uint32_t colour = 0xFFFFFF;
            if (x >= state.workingWidth || y >= state.workingHeight) {
                colour = borderColour;
            } else if (x < state.picture.width && y < state.picture.height) {
                colour = state.picture.at(x, y);
            }
            fitted.colours[static_cast<std::size_t>(y * 128 + x)] = colour;
        }
    }
    // The change outlasts the job: a later free-size job on this state saves 64 x 25 cells.
    state.picture = fitted;
    state.workingWidth = 128;
    state.workingHeight = 50;
}

// The high byte comes first and bits above 16 are dropped, so address 10000 is written as 00 00.
void Append16(std::string& file, std::uint32_t value) {
    file += static_cast<char>((value >> 8) & 0xFF);
    file += static_cast<char>(value & 0xFF);
}

ModelResult ModelJob(ModelState& state, const SaveOptions& options, const DisplayPrograms& programs) {
    ModelResult result;
    result.field = options.addressText;
    // Only blank text is replaced; other text keeps its outer spaces in the field, while parsing
    // and the failure message use the trimmed form.
    if (Trimmed(result.field).empty()) {
        result.field = "0000";
    }
    if (options.standardScreen) {
        // Fitting comes before parsing and sets a valid address, so bad address text cannot fail a
        // standard-screen job.
        ModelFit(state, options.border);
        result.field = "76D0";
    }
    const std::optional<std::uint32_t> address = ModelParse(Trimmed(result.field));
    if (!address) {
        result.failure = "'$" + Trimmed(result.field) + "' is not a valid integer value";
        return result;
    }
    const int columns = state.workingWidth / 2;
    const int rows = state.workingHeight / 2;
    if (!options.standardScreen) {
        Append16(result.file, *address);
        // The end address is inclusive: 15 cells at 4000 end at 400E.
        Append16(result.file, *address + static_cast<std::uint32_t>(columns * rows) - 1);
        for (int j = 0; j < rows; ++j) {
            for (int i = 0; i < columns; ++i) {
                result.file += ModelCode(state.picture, i, j);
            }
        }
        result.file += static_cast<char>(columns % 256);
        result.file += static_cast<char>(rows % 256);
        result.file += std::string(2, '\0');
        return result;
    }
    const char fill = options.border == BorderChoice::White ? 0x17 : 0x00;
    std::string screen;
    for (int r = 0; r < 30; ++r) {
        for (int c = 0; c < 78; ++c) {
            // The 64 x 25 fitted cells fill rows 3 to 27 and columns 8 to 71 of the 78 x 30
            // screen.
            const bool inPicture = r >= 3 && r < 28 && c >= 8 && c < 72;
            screen += inPicture ? ModelCode(state.picture, c - 8, r - 3) : fill;
        }
    }
    if (options.autostart) {
        // The explicit length keeps the zero byte in the header. 7600 to 7FFD spans 2558 bytes:
        // 2340 screen codes, 10 spaces and 208 left for the display program.
        result.file = std::string("\x76\x00\x7F\xFD", 4);
        result.file += options.compressLines ? programs.compressedDisplayProgram : programs.plainDisplayProgram;
        result.file += screen + std::string(10, ' ');
    } else {
        // 2340 codes starting at 76D0 end at 7FF3.
        result.file = std::string("\x76\xD0\x7F\xF3", 4) + screen;
    }
    result.file += std::string(2, '\0');
    return result;
}

// Keeps the address field and the fitted picture as the window does.
class FieldHost final : public ConversionHost {
  public:
    FieldHost(std::string field, MemoryPicture& picture) : field(std::move(field)), m_picture(picture) {}
    void hideOptionsPanel() override {}
    void takeFittedPicture(const MemoryPicture& fitted) override { m_picture = fitted; }
    void showPictureSize(int, int) override {}
    void setAddressText(const std::string& text) override { field = text; }
    void showMessage(const std::string&) override { ++messages; }
    std::string field;
    int messages = 0;

  private:
    // Refers to the test's own picture, so a fitted picture becomes the input of the next job.
    MemoryPicture& m_picture;
};

// One seeded generator feeds every draw, so adding or reordering a draw changes the cases after
// it.
class RandomCases {
  public:
    explicit RandomCases(unsigned seed) : m_random(seed) {}

    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    bool chance(int percent) { return between(1, 100) <= percent; }

    Grid picture() {
        Grid grid;
        // One size in ten is forced down to 0 to 2, which brings in empty pictures; the wider
        // ranges pass 128 x 50, so cropping is met too.
        grid.width = chance(10) ? between(0, 2) : between(0, 140);
        grid.height = chance(10) ? between(0, 2) : between(0, 60);
        const std::uint32_t palette[] = {0x000000, 0xFFFFFF, 0x000001, 0x010000, 0x808080, 0xFF00FF};
        for (int k = 0; k < grid.width * grid.height; ++k) {
            grid.colours.push_back(chance(50) ? 0 : palette[between(0, 5)]);
        }
        return grid;
    }

    // Joins up to five pieces, so the text may be empty, have too many digits, or mix digits with
    // characters that ModelParse refuses.
    std::string addressText() {
        static const std::vector<std::string> pieces = {"0", "00", "1", "7", "a", "F", "f", "76D0", "FFFF", "10000",
                                                        " ", "\t", "G", "x", "$", "-", "+", "0x",   "Ж"};
        std::string text;
        const int count = between(0, 5);
        for (int k = 0; k < count; ++k) {
            text += pieces[static_cast<std::size_t>(between(0, static_cast<int>(pieces.size()) - 1))];
        }
        return text;
    }

    SaveOptions options() {
        SaveOptions options;
        options.addressText = addressText();
        options.standardScreen = chance(40);
        options.border = chance(50) ? BorderChoice::White : BorderChoice::Black;
        // Drawn for free-size jobs as well, where the model ignores it and the program must do the
        // same.
        options.autostart = chance(50);
        options.compressLines = chance(50);
        return options;
    }

  private:
    std::mt19937 m_random;
};

TEST(ConversionModel, RandomPicturesOptionsAndAddressesMatchTheModel) {
    const DisplayPrograms programs = DisplayProgramsFor(TapeSignal::Standard);
    test_support::TemporaryFolder folder;
    const std::string path = folder.file("model.rkm");
    RandomCases random(20261215);
    for (int round = 0; round < 1500; ++round) {
        const Grid grid = random.picture();
        MemoryPicture picture(grid.width, grid.height);
        for (int y = 0; y < grid.height; ++y) {
            for (int x = 0; x < grid.width; ++x) {
                picture.setPixel(x, y, grid.at(x, y));
            }
        }
        const WorkingSize size = WorkingSizeFor(grid.width, grid.height);
        // The starting size comes from the program's own WorkingSizeFor; the model then follows
        // how jobs change it.
        ModelState model{grid, size.width, size.height};
        // Two jobs on the same picture, so that a fitted picture is saved again in either mode.
        for (int job = 0; job < 2; ++job) {
            const SaveOptions options = random.options();
            // Without this, the file of an earlier job would spoil the check that a failed job
            // writes none.
            std::filesystem::remove(path);
            const ModelResult expected = ModelJob(model, options, programs);
            FieldHost host(options.addressText, picture);
            std::optional<std::string> failure;
            try {
                ConversionRequest request;
                request.settings.options = options;
                RunConversionJob(picture, request, path, host);
            } catch (const Error& error) {
                failure = error.what();
            }
            const std::string context = "round " + std::to_string(round) + " job " + std::to_string(job) + " picture " +
                                        std::to_string(grid.width) + "x" + std::to_string(grid.height) + " address '" +
                                        options.addressText + "'";
            // Assertions stop the test at the first mismatch, since model and picture carry state
            // into the next job.
            ASSERT_EQ(expected.failure, failure) << context;
            ASSERT_EQ(expected.field, host.field) << context;
            const WorkingSize fitted = WorkingSizeFor(picture.width(), picture.height());
            ASSERT_EQ(model.workingWidth, fitted.width) << context;
            ASSERT_EQ(model.workingHeight, fitted.height) << context;
            if (failure) {
                ASSERT_FALSE(std::filesystem::exists(path)) << context;
                ASSERT_EQ(0, host.messages) << context;
            } else {
                ASSERT_TRUE(SameBytes(expected.file, test_support::ReadFile(path))) << context;
                ASSERT_EQ(1, host.messages) << context;
            }
        }
    }
}

}  // namespace
}  // namespace mikropic
