// Any bytes as a project, which may come from anyone: either a project whose own text reads back to it, or an error
// that names the line at fault or the bound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/error.h"
#include "editing/project_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const mikropic::Project project = mikropic::ReadProjectText(text);
        if (mikropic::ReadProjectText(mikropic::ProjectText(project)) != project) {
            std::abort();
        }
    } catch (const mikropic::Error& error) {
        const std::string_view told = error.what();
        if (!told.starts_with("line ") && !told.starts_with("a project is at most ")) {
            std::abort();
        }
    }
    return 0;
}
