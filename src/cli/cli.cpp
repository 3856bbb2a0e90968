#include "cli/cli.h"

#include <QFile>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "bmp/mapped_bitmap.h"
#include "cli/command_line.h"
#include "cli/tool_files.h"
#include "conversion/conversion_job.h"
#include "conversion/output_path.h"
#include "conversion/tape_file.h"
#include "converter/converter.h"
#include "converter/variant_sheet.h"
#include "converter/variants.h"
#include "core/cell_encoder.h"
#include "core/error.h"
#include "editing/project_file.h"
#include "picture/font_file.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "preparation/picture_preparation.h"
#include "tape/screen_preview.h"
#include "tape/tape_audio.h"
#include "tape/tape_inspect.h"
#include "tape/tape_layout.h"
#include "tape/tape_report.h"

namespace mikropic {

namespace {

// A failure about one file names it before the window's text: "FILE: text". Running out of memory is about
// no file in particular.
template <typename Step>
decltype(auto) onFile(const std::string& path, Step&& step) {
    try {
        return step();
    } catch (const Error& error) {
        if (std::string_view(error.what()) == kOutOfMemoryText) {
            throw;
        }
        throw Error(path + ": " + error.what());
    }
}

// Writes a file the command made, as safely as a tape image, and reports it as the window reports a save;
// "-" writes to standard output, and the report then goes to standard error.
void writeFile(const std::string& path, const Bytes& bytes, std::ostream& out, std::ostream& err) {
    if (path == kStandardOutputPath) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        err << SavedMessage(path) << '\n';
        return;
    }
    onFile(path, [&] { WriteTapeImage(path, bytes); });
    out << SavedMessage(path) << '\n';
}

// A tape image in one of the layouts of the command's machine; a file in none is refused with inspect's reason.
Bytes readTapeImage(const CommandLine& command,
                    const std::function<Bytes(const std::string&)>& read = ReadTapeImageFile) {
    const std::string& path = command.tapeImagePath;
    return onFile(path, [&] {
        Bytes bytes = read(path);
        InspectKnownTapeImage(bytes, TapeMachineOf(command));
        return bytes;
    });
}

// Refuses to write over the file being read; standard output is never a file being read.
void requireDifferentFiles(const std::string& readPath, const std::string& writePath) {
    if (writePath != kStandardOutputPath) {
        onFile(writePath, [&] { RequireDifferentFiles(readPath, writePath); });
    }
}

// The font file is read as well: no file written may be it.
void requireOtherThanFont(const CommandLine& command, const std::string& writePath) {
    if (command.fontPath) {
        requireDifferentFiles(*command.fontPath, writePath);
    }
}

std::optional<MikroshaFont> fontOf(const CommandLine& command) {
    if (!command.fontPath) {
        return std::nullopt;
    }
    // convert reads the font of the machine it writes for, preview that of the tape image's machine.
    const MachineId machine =
        command.action == CommandLine::Action::Convert ? command.options.Machine : TapeMachineOf(command);
    return onFile(*command.fontPath, [&] { return ReadFontFile(*command.fontPath, machine); });
}

void writePreview(const CommandLine& command, std::ostream& out, std::ostream& err) {
    const std::string& previewPath = *command.outputPath;
    requireDifferentFiles(command.tapeImagePath, previewPath);
    requireOtherThanFont(command, previewPath);
    const std::optional<MikroshaFont> font = fontOf(command);
    const Bytes tapeImage = readTapeImage(command);
    const FontGlyphs* glyphs = font ? &font->glyphs() : nullptr;
    writeFile(previewPath,
              onFile(command.tapeImagePath,
                     [&] {
                         return PngBytes(RenderScreenPreview(tapeImage, command.scale, glyphs, {},
                                                             Machine(TapeMachineOf(command))));
                     }),
              out, err);
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The share of the picture's quarters that the tape image lights, in per cent: the cells the picture covers
// (on the standard screen, those of its area that it reaches), each code the sum of its lit quarters' weights.
std::string litShare(const Bytes& image, int width, int height, const SaveOptions& options) {
    const WorkingSize size = WorkingSizeFor(width, height);
    int columns = size.width / 2;
    int rows = size.height / 2;
    // A free-size file's rows are as long as the picture is wide; the screen's codes follow the display program.
    const MachineDescription& machine = Machine(options.Machine);
    const auto stride = static_cast<std::size_t>(options.StandardScreen ? machine.screenColumns : columns);
    std::size_t first = InspectTapeImage(image, machine).screenOffset;
    if (options.StandardScreen) {
        columns = std::min(columns, machine.pictureColumns);
        rows = std::min(rows, machine.pictureRows);
        first +=
            static_cast<std::size_t>(machine.rowsAbovePicture * machine.screenColumns + machine.columnsLeftOfPicture);
    }
    std::int64_t lit = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto code = static_cast<std::uint8_t>(
                image[first + static_cast<std::size_t>(row) * stride + static_cast<std::size_t>(column)]);
            for (const std::uint8_t weight : {kTopLeftWeight, kTopRightWeight, kBottomRightWeight, kBottomLeftWeight}) {
                lit += (code & weight) != 0;
            }
        }
    }
    const std::int64_t quarters = std::int64_t{4} * columns * rows;
    return std::to_string((200 * lit + quarters) / (2 * quarters)) + "%";
}

// The warning that a free-size file of the grid's cells, block characters or glyphs alike, runs past the end of
// the memory; none when they stay within it.
std::vector<std::string> addressSpaceWarnings(CellGrid grid, const CommandLine& command,
                                              const std::string& outputPath) {
    if (command.options.StandardScreen) {
        return {};
    }
    const std::int64_t cells = std::int64_t{grid.columns} * grid.rows;
    // The header keeps the address modulo the address space; 80000000 and above come back negative.
    const auto start =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(LoadAddressOf(command.options)) % kAddressSpace);
    if (!RunsPastMemoryEnd(start, cells)) {
        return {};
    }
    return {outputPath + ": its " + RunPastMemoryText(start, cells, Machine(command.options.Machine)) +
            "; a lower --address or a smaller picture keeps them within it"};
}

// A preview of a free-size file too large for convert's fixed scale is refused, naming the preview, before
// anything is written; the standard screen's always fits.
void requirePreviewFits(CellGrid grid, const CommandLine& command) {
    if (command.previewPath && !command.options.StandardScreen) {
        onFile(*command.previewPath, [&] {
            RequirePreviewFits(grid.columns, grid.rows, kNormalScreenMode, kDefaultPreviewScale,
                               PreviewRemedy::SmallerPicture);
        });
    }
}

// What the user may not expect of the standard screen's file that the picture's size tells.
std::vector<std::string> sizeWarnings(int width, int height, const CommandLine& command) {
    const PictureSize area = Machine(command.options.Machine).pictureArea();
    if (command.options.StandardScreen && (width > area.width || height > area.height)) {
        return {command.picturePath + ": the standard screen keeps only the top-left " +
                sizeText(area.width, area.height) + " of the " + sizeText(width, height) +
                " picture; --resize fit scales it to fit"};
    }
    return {};
}

// libpng reports its errors straight on standard error, past Qt's message handler. While a picture is
// decoded, the process's standard error goes nowhere; the failure reaches the user as the command's one line.
class SilencedStandardError {
  public:
    SilencedStandardError() {
#ifndef _WIN32
        m_saved = ::dup(STDERR_FILENO);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (nowhere >= 0) {
            ::dup2(nowhere, STDERR_FILENO);
            ::close(nowhere);
        }
#endif
    }
    SilencedStandardError(const SilencedStandardError&) = delete;
    SilencedStandardError& operator=(const SilencedStandardError&) = delete;
    ~SilencedStandardError() {
#ifndef _WIN32
        if (m_saved >= 0) {
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
        }
#endif
    }

  private:
    int m_saved = -1;
};

// The picture laid on the background the settings choose; what the loader saw of its transparency into seen.
QImage loadPicture(const CommandLine& command, const ConvertSettings& settings, Transparency& seen) {
    const SilencedStandardError silenced;
    const BackgroundChooser background = Watched(BackgroundFor(settings), seen);
    return onFile(command.picturePath,
                  [&] { return LoadAnyPictureFile(command.picturePath, ReadingReductionFor(settings), background); });
}

// The black-and-white warning, with how much of the picture the tape image lights.
std::string notBlackAndWhiteWarning(const Bytes& image, PictureSize size, const CommandLine& command) {
    return command.picturePath + ": the picture is not black and white, and only pure black stays dark: " +
           litShare(image, size.width, size.height, command.options) +
           " of it will be lit; --dither atkinson or --threshold 128 make it black and white";
}

// What the user may not expect of the file written (see UsageText): cells past the end of the memory, block
// characters and glyphs alike; the block characters' own warnings do not apply to the font's glyphs.
std::vector<std::string> tapeImageWarnings(const ConversionPlan& plan, const Conversion& conversion,
                                           const CommandLine& command, const std::string& outputPath) {
    std::vector<std::string> warnings = addressSpaceWarnings(plan.freeSizeGrid, command, outputPath);
    if (command.allGlyphs) {
        return warnings;
    }
    if (conversion.blackAndWhite == false) {
        warnings.push_back(notBlackAndWhiteWarning(conversion.tapeImage, plan.convertedSize, command));
    }
    for (std::string& warning : sizeWarnings(plan.convertedSize.width, plan.convertedSize.height, command)) {
        warnings.push_back(std::move(warning));
    }
    return warnings;
}

// Converts the picture as the window does: the automatic choice is told first and a preview too large for its
// scale refused before any work; then the tape image is written, what the user may not expect of it told
// (unless --quiet), and the preview of the very grid written. A file never written is warned of in nothing.
// transparency is what the loader saw of the picture, for the automatic choice to tell the background it chose.
void convertPicture(Picture& picture, const Transparency& transparency, const CommandLine& command,
                    const std::optional<MikroshaFont>& font, const std::string& outputPath, std::ostream& out,
                    std::ostream& err) {
    const ConversionPlan plan =
        onFile(command.picturePath, [&] { return PlanConversion(picture, command, transparency); });
    if (command.autoPreparation && !command.quiet) {
        err << kProgramName << ": auto: " << plan.autoChoice << '\n';
    }
    requirePreviewFits(plan.freeSizeGrid, command);
    SilentConversionHost host;
    const Conversion conversion =
        onFile(command.picturePath, [&] { return Convert(picture, command, plan, font ? &*font : nullptr, {}, host); });
    writeFile(outputPath, conversion.tapeImage, out, err);
    if (!command.quiet) {
        for (const std::string& warning : tapeImageWarnings(plan, conversion, command, outputPath)) {
            err << kProgramName << ": warning: " << warning << '\n';
        }
    }
    if (command.previewPath) {
        const FontGlyphs* glyphs = font ? &font->glyphs() : nullptr;
        writeFile(*command.previewPath,
                  PngBytes(RenderScreenPreview(conversion.tapeImage, kDefaultPreviewScale, glyphs, conversion.grid,
                                               Machine(command.options.Machine))),
                  out, err);
    }
}

// A plain 24- or 32-bit bitmap is read straight from its file; every other picture is loaded and decoded first,
// a JPEG reduced to what a resize uses.
void convertPicture(const CommandLine& command, const std::optional<MikroshaFont>& font, const std::string& outputPath,
                    std::ostream& out, std::ostream& err) {
    if (!AsksForPreparation(command) && !command.allGlyphs) {
        const std::unique_ptr<MappedBitmapPicture> mapped =
            onFile(command.picturePath, [&] { return MappedBitmapPicture::open(command.picturePath); });
        if (mapped) {
            convertPicture(*mapped, {}, command, font, outputPath, out, err);
            return;
        }
    }
    Transparency transparency;
    QImagePicture loaded(loadPicture(command, command, transparency));
    convertPicture(loaded, transparency, command, font, outputPath, out, err);
}

// The sheet of the picture's variants, each converted as convert converts it with the variant's options: the picture
// read once, reduced as their shared resize allows, and the views drawn as --preview draws them.
void writeVariants(const CommandLine& command, std::ostream& out, std::ostream& err) {
    const std::string& sheetPath = *command.variantsPath;
    requireDifferentFiles(command.picturePath, sheetPath);
    requireOtherThanFont(command, sheetPath);
    LoadAddressOf(command.options);
    const std::optional<MikroshaFont> font = fontOf(command);
    // Read as the automatic variant reads it: the resize they share, the background it chooses.
    Transparency transparency;
    QImagePicture picture(loadPicture(command, VariantsFor(command).front().settings, transparency));
    const std::vector<Variant> variants = VariantsFor(command, picture, transparency);
    const std::vector<VariantConversion> conversions = onFile(command.picturePath, [&] {
        return ConvertVariants(picture, variants, font ? &*font : nullptr, {}, transparency);
    });
    const FontGlyphs* glyphs = font ? &font->glyphs() : nullptr;
    writeFile(
        sheetPath,
        onFile(sheetPath,
               [&] { return PngBytes(DrawVariantSheet(variants, conversions, kDefaultPreviewScale, glyphs).picture); }),
        out, err);
}

// The folder a path lies in, as the path names it; empty for a bare file name.
std::string folderOf(const std::string& path) {
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

// The command a project stands for: its picture, resolved from the project's folder, converted with its options and
// its cells, and the command line's own options beside them; the tape image beside the project by default.
CommandLine projectCommand(const CommandLine& command) {
    const std::string& projectPath = command.picturePath;
    const Project project = onFile(projectPath, [&] { return ReadProjectText(ReadProjectFile(projectPath)); });
    std::vector<std::string> words = {"convert"};
    for (const std::string& word : project.optionWords) {
        const std::string name = SplitArgument(word).name;
        if (IsCommandLinesOwnOption(name)) {
            throw Error(projectPath + ": " + name + " is the command line's own option, which a project does not hold");
        }
        words.push_back(word);
    }
    words.insert(words.end(), {"--", ResolvedPicturePath(folderOf(projectPath), project.picturePath)});
    CommandLine fromProject;
    try {
        fromProject = ParseCommandLine(words);
    } catch (const UsageError& error) {
        throw Error(projectPath + ": " + error.what());
    }
    fromProject.cells = project.cells;
    fromProject.outputPath =
        command.outputPath.value_or(TapeImagePathReplacingExtension(projectPath, fromProject.options.Machine));
    fromProject.previewPath = command.previewPath;
    fromProject.variantsPath = command.variantsPath;
    fromProject.quiet = command.quiet;
    if (command.fontPath) {
        fromProject.fontPath = command.fontPath;
    }
    return fromProject;
}

void convertOnly(const CommandLine& command, std::ostream& out, std::ostream& err);

void convert(const CommandLine& command, std::ostream& out, std::ostream& err) {
    if (IsProjectPath(command.picturePath)) {
        const CommandLine fromProject = projectCommand(command);
        requireDifferentFiles(command.picturePath, *fromProject.outputPath);
        convertOnly(fromProject, out, err);
        return;
    }
    convertOnly(command, out, err);
}

void convertOnly(const CommandLine& command, std::ostream& out, std::ostream& err) {
    if (command.variantsPath) {
        writeVariants(command, out, err);
        return;
    }
    const std::string outputPath =
        command.outputPath.value_or(TapeImagePathReplacingExtension(command.picturePath, command.options.Machine));
    requireDifferentFiles(command.picturePath, outputPath);
    requireOtherThanFont(command, outputPath);
    onFile(outputPath, [&] { RequireMachinesExtension(outputPath, command.options.Machine); });
    if (command.previewPath) {
        requireDifferentFiles(command.picturePath, *command.previewPath);
        requireDifferentFiles(outputPath, *command.previewPath);
        requireOtherThanFont(command, *command.previewPath);
    }
    // A bad address is refused before any picture is read; it is about no file.
    LoadAddressOf(command.options);
    const std::optional<MikroshaFont> font = fontOf(command);
    convertPicture(command, font, outputPath, out, err);
}

void inspect(const CommandLine& command, std::ostream& out) {
    out << InspectionReport(InspectTapeImage(readTapeImage(command), TapeMachineOf(command)));
}

void tape(const CommandLine& command, std::ostream& out, std::ostream& err) {
    requireDifferentFiles(command.tapeImagePath, *command.outputPath);
    TapeAudioOptions audio = command.audio;
    audio.machine = TapeMachineOf(command);
    const Bytes tapeImage = readTapeImage(
        command, [&audio](const std::string& path) { return ReadTapeImageForSound(path, audio.machine); });
    writeFile(*command.outputPath, onFile(command.tapeImagePath, [&] { return TapeAudioWav(tapeImage, audio); }), out,
              err);
}

void run(const CommandLine& command, std::ostream& out, std::ostream& err) {
    switch (command.action) {
        case CommandLine::Action::Help:
            out << UsageText();
            break;
        case CommandLine::Action::Version:
            out << VersionText();
            break;
        case CommandLine::Action::Convert:
            convert(command, out, err);
            break;
        case CommandLine::Action::Preview:
            writePreview(command, out, err);
            break;
        case CommandLine::Action::Inspect:
            inspect(command, out);
            break;
        case CommandLine::Action::Tape:
            tape(command, out, err);
            break;
    }
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        run(ParseCommandLine(arguments), out, err);
        return kExitSuccess;
    } catch (const UsageError& error) {
        err << kProgramName << ": " << error.what() << "\nTry '" << kProgramName << " --help'.\n";
        return kExitUsage;
    } catch (...) {
        err << kProgramName << ": " << WithFullStop(FailureText(std::current_exception())) << '\n';
    }
    return kExitFailure;
}

}  // namespace mikropic
