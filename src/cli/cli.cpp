#include "cli/cli.h"

#include <QFile>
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

// The command line has no panel, size label or address field to update: only the closing report is shown.
class CommandLineHost final : public ConversionHost {
  public:
    explicit CommandLineHost(std::ostream& out) : m_out(out) {}

    void HideOptionsPanel() override {}
    void ShowPictureSize(int, int) override {}
    void SetAddressText(const std::string&) override {}
    void ShowMessage(const std::string& text) override { m_out << text << '\n'; }

  private:
    std::ostream& m_out;
};

// Writes a file the command made, as safely as a tape image, and reports it as the window reports a save.
void writeFile(const std::string& path, const Bytes& bytes, std::ostream& out) {
    WriteTapeImage(path, bytes);
    out << SavedMessage(path) << '\n';
}

std::optional<MikroshaFont> fontOf(const CommandLine& command) {
    if (!command.fontPath) {
        return std::nullopt;
    }
    return ReadFontFile(*command.fontPath);
}

void writePreview(const std::string& tapeImagePath, int scale, const std::optional<MikroshaFont>& font,
                  const std::string& previewPath, std::ostream& out) {
    RequireDifferentFiles(tapeImagePath, previewPath);
    const FontGlyphs* glyphs = font ? &font->glyphs() : nullptr;
    writeFile(previewPath, PngBytes(RenderScreenPreview(ReadTapeImageFile(tapeImagePath), scale, glyphs)), out);
}

void runJob(Picture& picture, int width, int height, const CommandLine& command, const std::string& outputPath,
            std::ostream& out) {
    WorkingSize size = WorkingSizeFor(width, height);
    CommandLineHost host(out);
    RunConversionJob(picture, size, command.options, outputPath, DisplayProgramsFor(command.tapeSignal), host);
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
    CommandLineHost host(out);
    RunConversionJob(MatchFontGlyphs(picture, command.options, font), command.options, outputPath,
                     DisplayProgramsFor(command.tapeSignal), host);
}

void convertLoaded(QImage image, const CommandLine& command, const std::string& outputPath, std::ostream& out,
                   std::ostream& err) {
    if (asksForPreparation(command)) {
        MemoryPicture picture = preparedPicture(std::move(image), command, err);
        runJob(picture, picture.width(), picture.height(), command, outputPath, out);
    } else {
        QImagePicture picture(std::move(image));
        runJob(picture, picture.width(), picture.height(), command, outputPath, out);
    }
}

// A plain 24- or 32-bit bitmap is read straight from its file; every other picture is loaded and decoded first.
void convert(const CommandLine& command, std::ostream& out, std::ostream& err) {
    const std::string outputPath = command.outputPath.value_or(TapeImagePathFor(command.picturePath));
    if (command.previewPath) {
        RequireDifferentFiles(command.picturePath, *command.previewPath);
        RequireDifferentFiles(outputPath, *command.previewPath);
    }
    const std::optional<MikroshaFont> font = fontOf(command);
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
        runJob(*mapped, mapped->width(), mapped->height(), command, outputPath, out);
    } else if (command.allGlyphs) {
        convertToGlyphs(LoadAnyPicture(picturePath, reductionFor), *font, command, outputPath, out, err);
    } else {
        convertLoaded(LoadAnyPicture(picturePath, reductionFor), command, outputPath, out, err);
    }
    if (command.previewPath) {
        writePreview(outputPath, kDefaultPreviewScale, font, *command.previewPath, out);
    }
}

void inspect(const CommandLine& command, std::ostream& out) {
    const TapeInspection inspection = InspectTapeImage(ReadTapeImageFile(command.tapeImagePath));
    if (inspection.layout == TapeLayout::None) {
        throw Error(NoLayoutMessage(inspection));
    }
    out << InspectionReport(inspection);
}

void tape(const CommandLine& command, std::ostream& out) {
    RequireDifferentFiles(command.tapeImagePath, *command.outputPath);
    writeFile(*command.outputPath, TapeAudioWav(ReadTapeImageFile(command.tapeImagePath), command.audio), out);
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
            writePreview(command.tapeImagePath, command.scale, fontOf(command), *command.outputPath, out);
            break;
        case CommandLine::Action::Inspect:
            inspect(command, out);
            break;
        case CommandLine::Action::Tape:
            tape(command, out);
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
