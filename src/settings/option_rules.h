#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/convert_settings.h"

namespace mikropic {

// The one table of options that do something only beside others: the command line refuses such an option given
// alone, the window and the page grey its control.

// Throws UsageError with the reason of the first option given that does nothing beside the others.
void RequireNeededOptions(const ConvertSettings& settings, const GivenOptions& given);

// The options given that do nothing beside the others, by name, in the order of the one table of rules: the
// command line refuses the first of them, the window and the page grey their controls.
std::vector<std::string_view> InertOptions(const ConvertSettings& settings, const GivenOptions& given);

// The options a form of controls means: its words as ParseConvertSettings reads them, less each inert option and
// its value, looked for again after each leaving out (one left out may make another inert, as --compress-lines
// without --autostart without --standard-screen); the words kept, in order, and the names left out.
struct EffectiveOptions {
    ConvertSettings settings;
    std::vector<std::string> words;
    std::vector<std::string> inert;
    // Every option that would do nothing beside the words kept, given or not: the controls a form greys.
    std::vector<std::string> greyed;
};

// Throws UsageError for words that cannot be read at all.
EffectiveOptions ReadEffectiveOptions(std::vector<std::string> words);

// Which of the window's boxes that depend on others the user may change: those whose options the same rules leave
// doing something beside the others ticked (the picture's fit in the preparation panel among them), a greyed box
// counting as unticked for the boxes that depend on it. The picture program goes with the standard screen.
struct OptionsEnabled {
    bool border = false;
    bool pictureProgram = false;
    bool autostart = false;
    bool compressLines = false;
};
OptionsEnabled EnabledOptions(const ConvertSettings& ticks);

}  // namespace mikropic
