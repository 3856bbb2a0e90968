#include "core/error.h"

namespace mikropic {

std::string WithFullStop(std::string_view text) {
    std::string shown(text);
    if (!shown.empty() && static_cast<unsigned char>(shown.back()) > static_cast<unsigned char>('.')) {
        shown += '.';
    }
    return shown;
}

}  // namespace mikropic
