/*
 * Judges the options that depend on others by one table, whose rows test the settings as read and
 * the names given. One function throws at the first failing row, another collects the failing
 * rows, and ReadEffectiveOptions uses the latter to drop one option at a time and read the rest
 * again until nothing inert is left. EnabledOptions turns a form's ticks into words and asks that
 * same loop what stays greyed. The order of the rows matters, as it decides which option is
 * refused or dropped first.
 */
#include "settings/option_rules.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace mikropic {

namespace {

// An option that does something only beside others; given without them, it is refused rather than ignored.
struct Requirement {
    std::string_view option;
    // True when the option has an effect. The lambdas below capture nothing, so they convert to
    // this plain pointer and the table can be constexpr.
    bool (*met)(const ConvertSettings& settings, const GivenOptions& given);
    const char* reason;
};

// A row can also fail because of something present: --address fails beside --standard-screen, and
// --dither beside --threshold. Of that last pair --dither is the one dropped, since --threshold
// has no row.
constexpr Requirement kRequirements[] = {
    {"--autostart", [](const ConvertSettings& s, const GivenOptions&) { return s.options.standardScreen; },
     "--autostart needs --standard-screen"},
    {"--compress-lines", [](const ConvertSettings& s, const GivenOptions&) { return s.options.autostart; },
     "--compress-lines needs --autostart"},
    {"--inverted-tape", [](const ConvertSettings& s, const GivenOptions&) { return s.options.autostart; },
     "--inverted-tape needs --autostart"},
    {"--border",
     [](const ConvertSettings& s, const GivenOptions&) {
         return s.options.standardScreen || s.preparation.resize == ResizeMode::StandardScreen ||
                s.preparation.resize == ResizeMode::StandardScreenFill;
     },
     "--border needs --standard-screen or --resize fit"},
    {"--caption", [](const ConvertSettings& s, const GivenOptions&) { return s.options.standardScreen; },
     "--caption needs --standard-screen"},
    {"--address", [](const ConvertSettings& s, const GivenOptions&) { return !s.options.standardScreen; },
     "--address cannot be used with --standard-screen, whose addresses are fixed"},
    {"--upscale",
     [](const ConvertSettings& s, const GivenOptions&) { return s.preparation.resize == ResizeMode::FitInside; },
     "--upscale needs --resize WxH"},
    {"--glyphs",
     [](const ConvertSettings& s, const GivenOptions& given) { return !s.allGlyphs || given.contains("--font"); },
     "--glyphs all needs --font"},
    {"--glyph-threshold", [](const ConvertSettings& s, const GivenOptions&) { return s.allGlyphs; },
     "--glyph-threshold needs --glyphs all"},
    {"--dither", [](const ConvertSettings&, const GivenOptions& given) { return !given.contains("--threshold"); },
     "--threshold and --dither cannot be used together"},
};

}  // namespace

void RequireNeededOptions(const ConvertSettings& settings, const GivenOptions& given) {
    for (const Requirement& requirement : kRequirements) {
        if (given.contains(requirement.option) && !requirement.met(settings, given)) {
            throw UsageError(requirement.reason);
        }
    }
}

// The views point at the table's string literals, so they stay valid after the call.
std::vector<std::string_view> InertOptions(const ConvertSettings& settings, const GivenOptions& given) {
    std::vector<std::string_view> inert;
    for (const Requirement& requirement : kRequirements) {
        if (given.contains(requirement.option) && !requirement.met(settings, given)) {
            inert.push_back(requirement.option);
        }
    }
    return inert;
}

// For --autostart --compress-lines without --standard-screen, the first round finds only
// --autostart inert, because its setting still satisfies --compress-lines. The second round, read
// without it, drops --compress-lines, and the third finds nothing inert and returns.
EffectiveOptions ReadEffectiveOptions(std::vector<std::string> words) {
    EffectiveOptions effective;
    for (;;) {
        ReadWords read = ReadOptionWords(words);
        ConvertSettings& settings = read.settings;
        GivenOptions& given = read.given;
        const auto& starts = read.starts;
        const std::vector<std::string_view> inert = InertOptions(settings, given);
        if (inert.empty()) {
            for (const Requirement& requirement : kRequirements) {
                // Adding each option of the table to the given names makes InertOptions judge the
                // absent ones too. --font and --threshold have no row and are not added, so the
                // tests that look for them still see what was really given.
                given.emplace(requirement.option);
            }
            for (const std::string_view greyed : InertOptions(settings, given)) {
                effective.greyed.emplace_back(greyed);
            }
            // Runs only on the last reading, after the rules have judged the settings as they were
            // read.
            SetUpSettingsPreparation(settings);
            effective.settings = settings;
            effective.words = std::move(words);
            return effective;
        }
        // The first inert option is left out, with every word it took.
        const std::string_view leftOut = inert.front();
        effective.inert.emplace_back(leftOut);
        std::vector<std::string> kept;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            // An option's words run from its own start to the next option's, or to the end for the
            // last. With starts at 0, 1 and 3 in four words, the middle option owns words 1 and 2.
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1].second : words.size();
            // The comparison is by name, so an option given twice loses both occurrences in one
            // round.
            if (starts[k].first != leftOut) {
                kept.insert(kept.end(), words.begin() + static_cast<std::ptrdiff_t>(starts[k].second),
                            words.begin() + static_cast<std::ptrdiff_t>(end));
            }
        }
        words = std::move(kept);
    }
}

OptionsEnabled EnabledOptions(const ConvertSettings& ticks) {
    std::vector<std::string> words;
    if (ticks.options.standardScreen) {
        words.emplace_back("--standard-screen");
    }
    if (ticks.options.autostart) {
        words.emplace_back("--autostart");
    }
    if (ticks.options.compressLines) {
        words.emplace_back("--compress-lines");
    }
    words.emplace_back("--machine=" + std::string(Machine(ticks.options.machine).optionName));
    if (ticks.preparation.resize == ResizeMode::StandardScreen) {
        words.emplace_back("--resize=fit");
    } else if (ticks.preparation.resize == ResizeMode::StandardScreenFill) {
        words.emplace_back("--resize=fill");
    }
    // The greyed list is used because it also covers options not among the words: --border is
    // never written above, yet its box still gets an answer.
    const std::vector<std::string> greyed = ReadEffectiveOptions(words).greyed;
    const auto enabled = [&](std::string_view option) {
        return std::find(greyed.begin(), greyed.end(), option) == greyed.end();
    };
    return {.border = enabled("--border"),
            .pictureProgram = ticks.options.standardScreen,
            .autostart = enabled("--autostart"),
            .compressLines = enabled("--compress-lines")};
}

}  // namespace mikropic
