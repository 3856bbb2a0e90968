#include "conversion/conversion_job.h"

#include "conversion/tape_file.h"
#include "core/cell_encoder.h"
#include "core/hex_text.h"
#include "screen/screen_fit.h"
#include "tape/tape_image.h"

namespace mikropic {

namespace {

constexpr std::string_view kBlankAddressText = "0000";

bool isBlankOrControl(char character) {
    return static_cast<unsigned char>(character) <= 0x20;
}

// Rewrites the address field where a rule applies and returns the text the address is read from.
std::string settleAddressText(const SaveOptions& options, ConversionHost& host) {
    std::string field = options.AddressText;
    if (TrimBlanks(field).empty()) {
        field = kBlankAddressText;
        host.setAddressText(field);
    }
    if (options.StandardScreen) {
        field = HexText(Machine(options.Machine).screenAddress);
        host.setAddressText(field);
    }
    return std::string(TrimBlanks(field));
}

// The job's steps after the encoding: the address, the display program and the file's bytes.
Bytes buildImage(const Bytes& screenBlock, int columns, int rows, const SaveOptions& options,
                 const DisplayPrograms& programs, ConversionHost& host) {
    const std::int32_t address = ParseHexText(settleAddressText(options, host));
    const MachineDescription& machine = Machine(options.Machine);
    if (ShowsItself(options)) {
        return BuildShowingTapeImage(machine, screenBlock, options.CompressLines, programs);
    }
    return BuildMachineTapeImage(machine, address, screenBlock, {}, options.StandardScreen, columns, rows);
}

Bytes framedCells(const CellCodes& cells, const ScreenFraming& framing) {
    Bytes block = framing.LeadRun;
    for (int row = 0; row < cells.rows; ++row) {
        block += framing.RowStartRun;
        block.append(cells.codes, static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns),
                     static_cast<std::size_t>(cells.columns));
        block += framing.RowEndRun;
    }
    return block + framing.TailRun;
}

}  // namespace

std::int32_t LoadAddressOf(const SaveOptions& options) {
    SilentConversionHost host;
    return ParseHexText(settleAddressText(options, host));
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && isBlankOrControl(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlankOrControl(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string SavedMessage(const std::string& path) {
    return "Файл сохранен (" + path + ")";
}

Bytes SelectDisplayProgram(const SaveOptions& options, const DisplayPrograms& programs) {
    if (!ShowsItself(options)) {
        return {};
    }
    return ChosenDisplayProgram(programs, options.CompressLines);
}

Bytes ConvertPicture(Picture& picture, WorkingSize& size, const SaveOptions& options, const DisplayPrograms& programs,
                     ConversionHost& host) {
    host.hideOptionsPanel();
    ScreenFraming framing;
    if (options.StandardScreen) {
        const MachineDescription& machine = Machine(options.Machine);
        framing = FitStandardScreen(machine, picture, size.width, size.height, options.Border);
        size = {machine.pictureWidth(), machine.pictureHeight()};
        host.showPictureSize(size.width, size.height);
    }
    const Bytes screenBlock = EncodeScreenBlock(picture, size.width, size.height, framing);
    return buildImage(screenBlock, size.width / 2, size.height / 2, options, programs, host);
}

Bytes ConvertCells(const CellCodes& cells, const SaveOptions& options, const DisplayPrograms& programs,
                   ConversionHost& host) {
    host.hideOptionsPanel();
    const ScreenFraming framing =
        options.StandardScreen ? StandardScreenFraming(Machine(options.Machine), options.Border) : ScreenFraming{};
    return buildImage(framedCells(cells, framing), cells.columns, cells.rows, options, programs, host);
}

void SaveTapeImage(const Bytes& image, const std::string& outputPath, ConversionHost& host, FileSystem& fileSystem) {
    WriteTapeImage(outputPath, image, fileSystem);
    host.showMessage(SavedMessage(outputPath));
}

void RunConversionJob(Picture& picture, WorkingSize& size, const SaveOptions& options, const std::string& outputPath,
                      const DisplayPrograms& programs, ConversionHost& host, FileSystem& fileSystem) {
    SaveTapeImage(ConvertPicture(picture, size, options, programs, host), outputPath, host, fileSystem);
}

void RunConversionJob(const CellCodes& cells, const SaveOptions& options, const std::string& outputPath,
                      const DisplayPrograms& programs, ConversionHost& host, FileSystem& fileSystem) {
    SaveTapeImage(ConvertCells(cells, options, programs, host), outputPath, host, fileSystem);
}

}  // namespace mikropic
