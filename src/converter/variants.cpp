#include "converter/variants.h"

#include <string>
#include <utility>

#include "core/memory_picture.h"

namespace mikropic {

namespace {

// Each variant's own preparation after the resize, in the command line's words, the last one's threshold given.
// None is what --auto picks for a photograph (levels, gamma, sharpening and Atkinson's dither), so that the sheet
// never shows one screen twice; the others stretch the tones as that choice does, but for the error diffusion shown
// without it and the threshold at the picture's own level, which the stretch would move.
std::vector<std::vector<std::string>> variantPreparations(int threshold) {
    return {
        {"--auto"},
        {"--levels", "auto", "--sharpen", "1", "--dither", "floyd-steinberg"},
        {"--dither", "atkinson"},
        {"--levels", "auto", "--dither", "ordered"},
        {"--levels", "auto", "--dither", "search"},
        {"--threshold", std::to_string(threshold)},
    };
}

// The user's resize in words, or the automatic choice's when none is asked.
std::vector<std::string> resizeWords(const PreparationOptions& preparation) {
    // Bounds of 640 and 480 give "--resize", "640x480". No resize and the standard screen both
    // fall through to "fit", so every variant has a resize.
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
    // The user's whole preparation goes, the resize with it, so the words must bring the resize
    // back. The automatic flag is cleared too, or a user's --auto would carry into variants that
    // do not ask for it.
    settings.preparation = {};
    settings.autoPreparation = false;
    GivenOptions given;
    ArgumentReader reader(words);
    while (!reader.done()) {
        const Argument argument = SplitArgument(reader.next());
        // The reader is passed along so that an option can take its value from the words that
        // follow; the loop then resumes at the next option.
        ReadConvertSetting(argument, reader, settings);
        given.insert(argument.name);
    }
    // Runs after the last word, when given holds the name of every option read.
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

std::vector<Variant> variantsWith(const ConvertSettings& settings, int threshold) {
    std::vector<Variant> variants;
    for (const std::vector<std::string>& preparation : variantPreparations(threshold)) {
        Variant variant;
        variant.words = resizeWords(settings.preparation);
        variant.words.insert(variant.words.end(), preparation.begin(), preparation.end());
        variant.settings = withPreparation(settings, variant.words);
        variants.push_back(std::move(variant));
    }
    return variants;
}

}  // namespace

std::vector<Variant> VariantsFor(const ConvertSettings& settings) {
    return variantsWith(settings, kMiddleLuminance);
}

std::vector<Variant> VariantsFor(const ConvertSettings& settings, const Picture& picture,
                                 const Transparency& transparency) {
    const InMemory inMemory(picture);
    const PreparationOptions shared = VariantsFor(settings).front().settings.preparation;
    return variantsWith(settings, SplittingThreshold(inMemory.rows(), shared, transparency.alpha.get()));
}

std::string VariantLabel(const Variant& variant) {
    std::string label;
    for (const std::string& word : variant.words) {
        // The blank goes before each word but the first, so the label has none at either end.
        label += (label.empty() ? "" : " ") + word;
    }
    return label;
}

std::vector<VariantConversion> ConvertVariants(const Picture& picture, const std::vector<Variant>& variants,
                                               const MikroshaFont* font, StopToken stop,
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
