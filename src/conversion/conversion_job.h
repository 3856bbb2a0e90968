#pragma once

#include <string>

#include "conversion/conversion_host.h"
#include "conversion/converter.h"
#include "core/picture.h"
#include "files/file_system.h"

namespace mikropic {

// "Файл сохранен (<path>)", the job's closing report.
std::string SavedMessage(const std::string& path);

// Everything Ok does, through Convert: hides the panel, converts the picture, hands the host the picture the
// standard screen's fit made of an unprepared one and shows the fitted size, settles the address field, writes the
// tape image to outputPath and reports SavedMessage(outputPath); returns what Convert made. Throws Error on a bad
// address (before any file is touched) or a failed write, and whatever Convert throws; whatever the host was told
// before the failure stays told.
ConversionResult RunConversionJob(const Picture& picture, const ConversionRequest& request,
                                  const std::string& outputPath, ConversionHost& host,
                                  FileSystem& fileSystem = SystemFileSystem());

}  // namespace mikropic
