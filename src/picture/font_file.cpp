#include "picture/font_file.h"

#include "picture/picture_loader.h"

namespace mikropic {

MikroshaFont ReadFontFile(const std::string& path) {
    return MikroshaFont::fromFile(ReadWholeFile(path, kFontFileBytes, FontFileSizeText));
}

}  // namespace mikropic
