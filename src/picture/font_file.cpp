#include "picture/font_file.h"

#include "conversion/file_reading.h"

namespace mikropic {

MikroshaFont ReadFontFile(const std::string& path) {
    return MikroshaFont::fromFile(ReadWholeFile(path, kFontFileBytes, FontFileSizeText));
}

}  // namespace mikropic
