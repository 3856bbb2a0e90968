#include "core/jpeg_reading.h"

namespace mikropic {

bool IsCutInsideJpegScan(std::string_view file) {
    const std::size_t scan = file.find("\xFF\xDA");
    return scan != std::string_view::npos && file.find("\xFF\xD9", scan + 2) == std::string_view::npos;
}

}  // namespace mikropic
