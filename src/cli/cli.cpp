#include "cli/cli.h"

#include <QFile>
#include <exception>

#include "cli/command_line.h"
#include "conversion/conversion_job.h"
#include "conversion/error.h"
#include "conversion/output_path.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"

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

void convert(const CommandLine& command, std::ostream& out) {
    QImagePicture picture(LoadPicture(QFile::decodeName(command.picturePath.c_str())));
    WorkingSize size = WorkingSizeFor(picture.width(), picture.height());
    const std::string outputPath = command.outputPath.value_or(TapeImagePathFor(command.picturePath));
    CommandLineHost host(out);
    RunConversionJob(picture, size, command.options, outputPath, BuildDisplayPrograms(), host);
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    try {
        const CommandLine command = ParseCommandLine(arguments);
        if (command.action == CommandLine::Action::Help) {
            out << UsageText();
            return kExitSuccess;
        }
        convert(command, out);
        return kExitSuccess;
    } catch (const UsageError& error) {
        err << "mikropic-cli: " << error.what() << "\n\n" << UsageText();
        return kExitUsage;
    } catch (const Error& error) {
        err << WithFullStop(error.what()) << '\n';
    } catch (const std::bad_alloc&) {
        err << WithFullStop("Out of memory") << '\n';
    } catch (const std::exception& error) {
        err << WithFullStop(error.what()) << '\n';
    }
    return kExitFailure;
}

}  // namespace mikropic
