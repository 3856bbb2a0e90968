#include "conversion/variants.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/memory_picture.h"
#include "preparation/auto_preparation.h"
#include "settings/convert_words.h"

namespace mikropic {

namespace {

// How far the automatic choice's neighbours on the sheet lie from its tone: a photograph's gamma, or a threshold.
constexpr double kNeighbourGammaStep = 0.4;
constexpr int kNeighbourThresholdStep = 24;

// The automatic choice's preparation with its tone a step lighter (or darker), in the command line's words, the resize
// first: its threshold lower (higher), or its gamma higher (lower).
std::vector<std::string> neighbourWords(PreparationOptions chosen, bool lighter) {
    if (chosen.threshold) {
        const int step = lighter ? -kNeighbourThresholdStep : kNeighbourThresholdStep;
        chosen.threshold = std::clamp(*chosen.threshold + step, 0, kLargestThreshold);
    } else {
        const double step = lighter ? kNeighbourGammaStep : -kNeighbourGammaStep;
        // To a tenth, as the automatic choice tells its gamma.
        chosen.gamma = std::round(std::clamp(chosen.gamma + step, 1.0, kHighestGamma) * 10) / 10;
    }
    std::vector<std::string> options = PreparationWords(chosen);
    if (chosen.glyphThreshold) {
        options.push_back("--glyph-threshold=" + std::to_string(*chosen.glyphThreshold));
    }
    // As the other variants are worded: "--gamma", "2" rather than "--gamma=2".
    std::vector<std::string> words;
    for (const std::string& option : options) {
        const Argument argument = SplitArgument(option);
        words.push_back(argument.name);
        if (argument.attachedValue) {
            words.push_back(*argument.attachedValue);
        }
    }
    return words;
}

// What the automatic choice gives a photograph, for the neighbours before the picture is known.
PreparationOptions photoChoice(const PreparationOptions& user) {
    PreparationOptions chosen;
    chosen.resize = user.resize;
    chosen.bounds = user.bounds;
    chosen.upscale = user.upscale;
    chosen = WithAutoResize(chosen);
    chosen.autoLevels = true;
    chosen.gamma = kLowestAutoPhotoGamma;
    chosen.sharpen = kAutoPhotoSharpen;
    chosen.dither = DitherMethod::Atkinson;
    return chosen;
}

// Each variant's preparation after the resize, in the command line's words, the last one's threshold given, with
// the automatic choice's lighter and darker neighbours (words of their own, the resize among them). The others
// stretch the tones as that choice does, but for the threshold at the picture's own level, which the stretch would
// move.
std::vector<std::vector<std::string>> variantPreparations(int threshold) {
    return {
        {"--auto"},
        {"--levels", "auto", "--sharpen", "1", "--dither", "floyd-steinberg"},
        {},
        {},
        {"--levels", "auto", "--dither", "search"},
        {"--threshold", std::to_string(threshold)},
    };
}

// The places of the automatic choice's neighbours among the variants.
constexpr std::size_t kLighterVariant = 2;
constexpr std::size_t kDarkerVariant = 3;

// The user's resize in words, or the automatic choice's when none is asked.
std::vector<std::string> resizeWords(const PreparationOptions& preparation) {
    switch (preparation.resize) {
        case ResizeMode::FitInside: {
            std::vector<std::string> words = {
                "--resize", std::to_string(preparation.bounds.width) + "x" + std::to_string(preparation.bounds.height)};
            if (preparation.upscale) {
                words.emplace_back("--upscale");
            }
            return words;
        }
        case ResizeMode::StandardScreenFill:
            return {"--resize", "fill"};
        case ResizeMode::None:
        case ResizeMode::StandardScreen:
            break;
    }
    return {"--resize", "fit"};
}

// The user's settings with the preparation the words ask for instead of theirs, set up as the command line sets
// them up.
ConvertSettings withPreparation(const ConvertSettings& user, const std::vector<std::string>& words) {
    ConvertSettings settings = user;
    settings.preparation = {};
    // The glyph threshold chooses the cells, not the preparation: the user's stays unless the words move it.
    settings.preparation.glyphThreshold = user.preparation.glyphThreshold;
    settings.autoPreparation = false;
    GivenOptions given;
    ArgumentReader reader(words);
    while (!reader.done()) {
        const Argument argument = SplitArgument(reader.next());
        ReadConvertSetting(argument, reader, settings);
        given.insert(argument.name);
    }
    FinishConvertSettings(settings, given);
    return settings;
}

// A picture whose pixels lie in memory, where the cache can recognise them from one conversion to the next.
class InMemory {
  public:
    explicit InMemory(const Picture& picture) : m_picture(&picture) {
        if (!picture.pixelsInMemory()) {
            m_copy = MemoryPicture(picture.width(), picture.height());
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    m_copy.setPixel(x, y, picture.pixel(x, y));
                }
            }
            m_picture = &m_copy;
        }
    }
    const Picture& picture() const { return *m_picture; }
    PixelRows rows() const { return *m_picture->pixelsInMemory(); }

  private:
    const Picture* m_picture;
    MemoryPicture m_copy;
};

std::vector<Variant> variantsWith(const ConvertSettings& settings, int threshold, const PreparationOptions& chosen) {
    std::vector<Variant> variants;
    const std::vector<std::vector<std::string>> preparations = variantPreparations(threshold);
    for (std::size_t index = 0; index < preparations.size(); ++index) {
        Variant variant;
        if (index == kLighterVariant || index == kDarkerVariant) {
            variant.words = neighbourWords(chosen, index == kLighterVariant);
        } else {
            variant.words = resizeWords(settings.preparation);
            variant.words.insert(variant.words.end(), preparations[index].begin(), preparations[index].end());
        }
        variant.settings = withPreparation(settings, variant.words);
        variants.push_back(std::move(variant));
    }
    return variants;
}

}  // namespace

std::vector<Variant> VariantsFor(const ConvertSettings& settings) {
    return variantsWith(settings, kMiddleLuminance, photoChoice(settings.preparation));
}

std::vector<Variant> VariantsFor(const ConvertSettings& settings, const Picture& picture,
                                 const Transparency& transparency) {
    const InMemory inMemory(picture);
    const ConvertSettings automatic = VariantsFor(settings).front().settings;
    ConversionRequest request{.settings = automatic, .transparency = transparency};
    const PreparationOptions chosen = PlanConversion(inMemory.picture(), request).preparation;
    return variantsWith(settings, SplittingThreshold(inMemory.rows(), automatic.preparation, transparency.alpha.get()),
                        chosen);
}

std::string VariantLabel(const Variant& variant) {
    std::string label;
    for (const std::string& word : variant.words) {
        label += (label.empty() ? "" : " ") + word;
    }
    return label;
}

std::vector<VariantConversion> ConvertVariants(const Picture& picture, const std::vector<Variant>& variants,
                                               const MachineFont* font, StopToken stop,
                                               const Transparency& transparency) {
    const InMemory inMemory(picture);
    ResizedPictureCache cache;
    std::vector<VariantConversion> conversions;
    for (const Variant& variant : variants) {
        if (stop.stop_requested()) {
            break;
        }
        const ConversionRequest request{
            .settings = variant.settings, .font = font, .stop = stop, .cache = &cache, .transparency = transparency};
        VariantConversion conversion;
        conversion.conversion = Convert(inMemory.picture(), request);
        conversion.chosen = variant.settings;
        conversion.chosen.autoPreparation = false;
        if (conversion.conversion.autoChoice) {
            conversion.chosen.preparation = conversion.conversion.autoChoice->options;
        }
        conversions.push_back(std::move(conversion));
    }
    return conversions;
}

}  // namespace mikropic
