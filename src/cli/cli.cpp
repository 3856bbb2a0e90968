#include "cli/cli.h"

#include <QFile>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <exception>
#include <memory>
#include <optional>

#include "bmp/mapped_bitmap.h"
#include "cli/command_line.h"
#include "cli/tool_files.h"
#include "conversion/conversion_job.h"
#include "conversion/output_path.h"
#include "conversion/tape_file.h"
#include "core/error.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "preparation/auto_preparation.h"
#include "preparation/glyph_matcher.h"
#include "tape/screen_preview.h"
#include "tape/tape_audio.h"
#include "tape/tape_inspect.h"

namespace mikropic {

namespace {

// The command line has no panel, size label or address field to update, and reports the save itself.
class CommandLineHost final : public ConversionHost {
  public:
    void HideOptionsPanel() override {}
    void ShowPictureSize(int, int) override {}
    void SetAddressText(const std::string&) override {}
    void ShowMessage(const std::string&) override {}
};

// Writes a file the command made, as safely as a tape image, and reports it as the window reports a save;
// "-" writes to standard output, and the report then goes to standard error.
void writeFile(const std::string& path, const Bytes& bytes, std::ostream& out, std::ostream& err) {
    if (path == kStandardOutputPath) {
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        err << SavedMessage(path) << '\n';
        return;
    }
    WriteTapeImage(path, bytes);
    out << SavedMessage(path) << '\n';
}

// Refuses to write over the file being read; standard output is never a file being read.
void requireDifferentFiles(const std::string& readPath, const std::string& writePath) {
    if (writePath != kStandardOutputPath) {
        RequireDifferentFiles(readPath, writePath);
    }
}

std::optional<MikroshaFont> fontOf(const CommandLine& command) {
    if (!command.fontPath) {
        return std::nullopt;
    }
    return ReadFontFile(*command.fontPath);
}

void writePreview(const std::string& tapeImagePath, int scale, const std::optional<MikroshaFont>& font,
                  const std::string& previewPath, std::ostream& out, std::ostream& err) {
    requireDifferentFiles(tapeImagePath, previewPath);
    const FontGlyphs* glyphs = font ? &font->glyphs() : nullptr;
    writeFile(previewPath, PngBytes(RenderScreenPreview(ReadTapeImageFile(tapeImagePath), scale, glyphs)), out, err);
}

// Converts and writes the tape image, then the preview of the very grid written. A preview too large for its
// scale is refused before anything is written.
void runJob(Picture& picture, int width, int height, const CommandLine& command, const std::string& outputPath,
            const FontGlyphs* glyphs, std::ostream& out, std::ostream& err) {
    WorkingSize size = WorkingSizeFor(width, height);
    if (command.previewPath && !command.options.StandardScreen) {
        RequirePreviewFits(size.width / 2, size.height / 2, kNormalScreenMode, kDefaultPreviewScale);
    }
    CommandLineHost host;
    const Bytes image = ConvertPicture(picture, size, command.options, DisplayProgramsFor(command.tapeSignal), host);
    writeFile(outputPath, image, out, err);
    if (command.previewPath) {
        const CellGrid grid{size.width / 2, size.height / 2};
        writeFile(*command.previewPath, PngBytes(RenderScreenPreview(image, kDefaultPreviewScale, glyphs, grid)), out,
                  err);
    }
}

bool asksForPreparation(const CommandLine& command) {
    return command.autoPreparation || RequestsPreparation(command.preparation);
}

// The prepared picture replaces the loaded one, which is let go as soon as its colours are copied. With --auto
// the choice is told on standard error unless --quiet.
MemoryPicture preparedPicture(QImage image, const CommandLine& command, std::ostream& err) {
    const MemoryPicture loaded = MemoryPictureFrom(image);
    image = QImage();
    if (!command.autoPreparation) {
        return PreparePicture(loaded, command.preparation);
    }
    const AutoChoice choice = AutoPreparation(loaded, command.preparation);
    if (!command.quiet) {
        err << "mikropic-cli: auto: " << choice.description << '\n';
    }
    return PreparePicture(loaded, choice.options);
}

// Every glyph of the font matched to the picture, prepared or as it is.
void convertToGlyphs(QImage image, const MikroshaFont& font, const CommandLine& command, const std::string& outputPath,
                     std::ostream& out, std::ostream& err) {
    const MemoryPicture picture =
        asksForPreparation(command) ? preparedPicture(std::move(image), command, err) : MemoryPictureFrom(image);
    const CellCodes cells = MatchFontGlyphs(picture, command.options, font);
    CommandLineHost host;
    const Bytes tapeImage = ConvertCells(cells, command.options, DisplayProgramsFor(command.tapeSignal), host);
    writeFile(outputPath, tapeImage, out, err);
    if (command.previewPath) {
        const CellGrid grid{cells.columns, cells.rows};
        writeFile(*command.previewPath,
                  PngBytes(RenderScreenPreview(tapeImage, kDefaultPreviewScale, &font.glyphs(), grid)), out, err);
    }
}

void convertLoaded(QImage image, const CommandLine& command, const std::string& outputPath, const FontGlyphs* glyphs,
                   std::ostream& out, std::ostream& err) {
    if (asksForPreparation(command)) {
        MemoryPicture picture = preparedPicture(std::move(image), command, err);
        runJob(picture, picture.width(), picture.height(), command, outputPath, glyphs, out, err);
    } else {
        QImagePicture picture(std::move(image));
        runJob(picture, picture.width(), picture.height(), command, outputPath, glyphs, out, err);
    }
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

QImage loadPicture(const std::string& path, const ReadingReductionChooser& reductionFor) {
    const SilencedStandardError silenced;
    return LoadAnyPictureFile(path, reductionFor);
}

// A plain 24- or 32-bit bitmap is read straight from its file; every other picture is loaded and decoded first.
void convert(const CommandLine& command, std::ostream& out, std::ostream& err) {
    const std::string outputPath = command.outputPath.value_or(TapeImagePathFor(command.picturePath));
    requireDifferentFiles(command.picturePath, outputPath);
    if (command.previewPath) {
        requireDifferentFiles(command.picturePath, *command.previewPath);
        requireDifferentFiles(outputPath, *command.previewPath);
    }
    const std::optional<MikroshaFont> font = fontOf(command);
    const FontGlyphs* glyphs = font ? &font->glyphs() : nullptr;
    const QString picturePath = QFile::decodeName(command.picturePath.c_str());
    std::unique_ptr<MappedBitmapPicture> mapped;
    if (!asksForPreparation(command) && !command.allGlyphs && IsBitmapPath(picturePath)) {
        mapped = MappedBitmapPicture::open(command.picturePath);
    }
    // A resize needs far fewer pixels than a photograph has: JPEG pictures are read reduced to what it uses.
    const PreparationOptions resize =
        command.autoPreparation ? WithAutoResize(command.preparation) : command.preparation;
    const auto reductionFor = [&resize](int width, int height) { return ReadingReduction({width, height}, resize); };
    if (mapped) {
        runJob(*mapped, mapped->width(), mapped->height(), command, outputPath, glyphs, out, err);
    } else if (command.allGlyphs) {
        convertToGlyphs(loadPicture(command.picturePath, reductionFor), *font, command, outputPath, out, err);
    } else {
        convertLoaded(loadPicture(command.picturePath, reductionFor), command, outputPath, glyphs, out, err);
    }
}

void inspect(const CommandLine& command, std::ostream& out) {
    const TapeInspection inspection = InspectTapeImage(ReadTapeImageFile(command.tapeImagePath));
    if (inspection.layout == TapeLayout::None) {
        throw Error(NoLayoutMessage(inspection));
    }
    out << InspectionReport(inspection);
}

void tape(const CommandLine& command, std::ostream& out, std::ostream& err) {
    requireDifferentFiles(command.tapeImagePath, *command.outputPath);
    writeFile(*command.outputPath, TapeAudioWav(ReadTapeImageForSound(command.tapeImagePath), command.audio), out, err);
}

void run(const CommandLine& command, std::ostream& out, std::ostream& err) {
    switch (command.action) {
        case CommandLine::Action::Help:
            out << UsageText();
            break;
        case CommandLine::Action::Convert:
            convert(command, out, err);
            break;
        case CommandLine::Action::Preview:
            writePreview(command.tapeImagePath, command.scale, fontOf(command), *command.outputPath, out, err);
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
        err << "mikropic-cli: " << error.what() << "\n\n" << UsageText();
        return kExitUsage;
    } catch (...) {
        err << WithFullStop(FailureText(std::current_exception())) << '\n';
    }
    return kExitFailure;
}

}  // namespace mikropic
