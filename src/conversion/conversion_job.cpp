/*
 * Turns a picture, or cells already coded, into a tape image and saves it. Both routes frame their
 * cells for the standard screen when asked, meet in screenOf, which settles the address, and go on
 * to TapeImageOfScreen. The host is told of changes along the way, so a later failure does not
 * undo what it has shown.
 */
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
    // Where char is signed, bytes from 0x80 up are negative; without the cast they would pass as
    // blanks and non-ASCII text would be trimmed.
    return static_cast<unsigned char>(character) <= 0x20;
}

// Rewrites the address field where a rule applies and returns the text the address is read from.
std::string settleAddressText(const SaveOptions& options, const MachineDescription& machine, ConversionHost& host) {
    std::string field = options.AddressText;
    if (TrimBlanks(field).empty()) {
        field = kBlankAddressText;
        host.setAddressText(field);
    }
    // This comes after the blank rule so that the machine's address wins: a blank field on the
    // standard screen tells the host twice, the second text being the one that stays. What the
    // user typed is then never parsed, so a malformed field fails only at free size.
    if (options.StandardScreen) {
        field = HexText(machine.screenAddress);
        host.setAddressText(field);
    }
    // TrimBlanks returns a view into the local field, so the result has to be copied out before
    // field is destroyed.
    return std::string(TrimBlanks(field));
}

// The job's step after the encoding: the screen of the encoded block at the settled address.
Screen screenOf(Bytes block, int columns, int rows, const MachineDescription& machine, const SaveOptions& options,
                ConversionHost& host) {
    Screen screen;
    screen.address = ParseHexText(settleAddressText(options, machine, host));
    screen.standard = options.StandardScreen;
    // On the standard screen the block already includes the border runs, so its grid is the
    // machine's whole screen, not the picture cells passed in.
    screen.columns = screen.standard ? machine.screenColumns : columns;
    screen.rows = screen.standard ? machine.screenRows : rows;
    screen.codes = std::move(block);
    return screen;
}

// Cells must hold rows × columns codes, row by row. Two rows of two, ABCD, become lead, start, AB,
// end, start, CD, end, tail; the second row is read from offset 1 × 2 = 2. With empty framing the
// codes come back unchanged.
Bytes framedCells(const Screen& cells, const ScreenFraming& framing) {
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
    // Running the job's own settling against a host that shows nothing keeps this answer the same
    // as the address the job will use.
    SilentConversionHost host;
    return ParseHexText(settleAddressText(options, Machine(options.Machine), host));
}

// The result points into the caller's text and must not outlive it. Text of blanks alone is
// emptied by the first loop; testing empty before front and back keeps both loops off an empty
// view.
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

Screen ScreenOfPicture(const MachineDescription& machine, Picture& picture, WorkingSize& size,
                       const SaveOptions& options, ConversionHost& host) {
    ScreenFraming framing;
    if (options.StandardScreen) {
        // The fit needs the working size from before it, so size is replaced only afterwards; the
        // encoding below then reads the fitted picture at its new size.
        framing = FitStandardScreen(machine, picture, size.width, size.height, options.Border);
        size = {machine.pictureWidth(), machine.pictureHeight()};
        host.showPictureSize(size.width, size.height);
    }
    Bytes block = EncodeScreenBlock(picture, size.width, size.height, framing);
    // A cell covers two pixels each way: a working size of 100 by 60 gives 50 by 30 cells.
    return screenOf(std::move(block), size.width / 2, size.height / 2, machine, options, host);
}

Screen ScreenOfCells(const MachineDescription& machine, const Screen& cells, const SaveOptions& options,
                     ConversionHost& host) {
    const ScreenFraming framing =
        options.StandardScreen ? StandardScreenFraming(machine, options.Border) : ScreenFraming{};
    // The framing steps through the codes by the cells' own column count, even where screenOf then
    // records the machine's.
    return screenOf(framedCells(cells, framing), cells.columns, cells.rows, machine, options, host);
}

Bytes TapeImageOfScreen(const MachineDescription& machine, const Screen& screen, const SaveOptions& options,
                        const DisplayPrograms& programs) {
    if (ShowsItself(options, machine)) {
        // The showing image is built from the codes without the screen's address; the plain one
        // below receives the whole screen.
        return BuildShowingTapeImage(machine, screen.codes, options.CompressLines, programs);
    }
    return WriteScreenTapeImage(machine, screen);
}

Bytes ConvertPicture(Picture& picture, WorkingSize& size, const SaveOptions& options, const DisplayPrograms& programs,
                     ConversionHost& host) {
    host.hideOptionsPanel();
    const MachineDescription& machine = Machine(options.Machine);
    return TapeImageOfScreen(machine, ScreenOfPicture(machine, picture, size, options, host), options, programs);
}

Bytes ConvertCells(const Screen& cells, const SaveOptions& options, const DisplayPrograms& programs,
                   ConversionHost& host) {
    host.hideOptionsPanel();
    const MachineDescription& machine = Machine(options.Machine);
    return TapeImageOfScreen(machine, ScreenOfCells(machine, cells, options, host), options, programs);
}

void SaveTapeImage(const Bytes& image, const std::string& outputPath, ConversionHost& host, FileSystem& fileSystem) {
    WriteTapeImage(outputPath, image, fileSystem);
    host.showMessage(SavedMessage(outputPath));
}

void RunConversionJob(Picture& picture, WorkingSize& size, const SaveOptions& options, const std::string& outputPath,
                      const DisplayPrograms& programs, ConversionHost& host, FileSystem& fileSystem) {
    // The conversion is an argument, so it finishes before SaveTapeImage starts: an error in it
    // leaves outputPath unwritten.
    SaveTapeImage(ConvertPicture(picture, size, options, programs, host), outputPath, host, fileSystem);
}

void RunConversionJob(const Screen& cells, const SaveOptions& options, const std::string& outputPath,
                      const DisplayPrograms& programs, ConversionHost& host, FileSystem& fileSystem) {
    SaveTapeImage(ConvertCells(cells, options, programs, host), outputPath, host, fileSystem);
}

}  // namespace mikropic
