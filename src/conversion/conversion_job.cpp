#include "conversion/conversion_job.h"

#include "files/tape_file.h"

namespace mikropic {

namespace {

// What the window shows of the conversion before the file is written, in Ok's order.
void tellConverted(const ConversionResult& result, const ConvertSettings& settings, ConversionHost& host) {
    if (result.fittedPicture) {
        host.takeFittedPicture(*result.fittedPicture);
    }
    // The glyphs are matched to the standard screen's picture area itself: no fit changes the size shown.
    if (settings.options.standardScreen && !settings.allGlyphs) {
        host.showPictureSize(result.fittedSize.width, result.fittedSize.height);
    }
    for (const std::string& text : result.address.fieldRewrites) {
        host.setAddressText(text);
    }
}

}  // namespace

std::string SavedMessage(const std::string& path) {
    return "Файл сохранен (" + path + ")";
}

ConversionResult RunConversionJob(const Picture& picture, const ConversionRequest& request,
                                  const std::string& outputPath, ConversionHost& host, FileSystem& fileSystem) {
    // A picture the settings cannot convert is refused with the panel still open; a bad address after it is hidden.
    const ConversionPlan plan = PlanConversion(picture, request);
    RequireConvertible(plan, request);
    host.hideOptionsPanel();
    ConversionResult result = Convert(picture, request, plan);
    tellConverted(result, request.settings, host);
    WriteTapeImage(outputPath, result.tapeImage, fileSystem);
    host.showMessage(SavedMessage(outputPath));
    return result;
}

}  // namespace mikropic
