// Any words as conversion options (one word a line): the option reader either refuses them with a usage error
// or gives settings every later step can use: a reading reduction of 1, 2, 4 or 8 for any picture size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "settings/chosen_preparation.h"
#include "settings/convert_settings.h"

namespace {

std::vector<std::string> wordsOf(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> words(1);
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == '\n') {
            words.emplace_back();
        } else {
            words.back() += static_cast<char>(data[k]);
        }
    }
    return words;
}

void checkReduction(const mikropic::ConvertSettings& settings) {
    const mikropic::ReadingReductionChooser chooser = mikropic::ReadingReductionFor(settings);
    if (!chooser) {
        return;
    }
    for (const auto& [width, height] : {std::pair{1, 1}, std::pair{4000, 3000}, std::pair{32768, 2048}}) {
        const int reduction = chooser(width, height);
        if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mikropic::ConvertSettings settings;
    try {
        settings = mikropic::ParseConvertSettings(wordsOf(data, size));
    } catch (const mikropic::UsageError&) {
        return 0;
    }
    checkReduction(settings);
    mikropic::AsksForPreparation(settings);
    return 0;
}
