/*
 * Turns a picture and its settings into a tape image in two stages. PlanConversion settles the
 * preparation, the size and the cell grid and refuses what cannot fit, and convertAsPlanned then
 * does the work from that plan. The Convert overloads differ in who brings the plan, the host and
 * the cache, and all end in convertAsPlanned. There the picture goes through withPrepared when the
 * plan asks for it, then through blocksOf or glyphsOf, and the user's texts and cells are laid
 * over the finished tape image last. A plan belongs to the picture and settings it was made from;
 * only a ResizedPictureCache carries anything from one conversion to the next.
 */
#include "converter/converter.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "conversion/conversion_job.h"
#include "core/error.h"
#include "core/grey_picture.h"
#include "core/memory_picture.h"
#include "editing/screen_text.h"
#include "editing/tape_screen.h"
#include "glyphs/glyph_matcher.h"
#include "tape/display_programs.h"
#include "tape/tape_image.h"

namespace mikropic {

namespace {

MemoryPicture copyOf(PixelRows rows) {
    std::vector<Colour> colours;
    // Each side is widened before the product, so a large picture's pixel count is not computed in
    // int.
    colours.reserve(static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(rows.height));
    for (int y = 0; y < rows.height; ++y) {
        for (int x = 0; x < rows.width; ++x) {
            // The mask keeps only the colour bits, so whatever else the source's 32-bit words hold
            // does not reach the copy.
            colours.push_back(rows.row(y)[x] & kWhite);
        }
    }
    return MemoryPicture(rows.width, rows.height, std::move(colours));
}

// A picture's pixels as 32-bit words in memory: where they lie, or a copy for a picture kept otherwise.
class PixelsInMemory {
  public:
    // The rows either borrow the picture's own memory or point into m_copy, so both the picture
    // and this object must outlive their use.
    explicit PixelsInMemory(const Picture& picture) {
        if (const std::optional<PixelRows> rows = picture.pixelsInMemory()) {
            m_rows = *rows;
            return;
        }
        m_copy = MemoryPicture(picture.width(), picture.height());
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                m_copy.setPixel(x, y, picture.pixel(x, y));
            }
        }
        // Taken only once m_copy has its final storage: the assignment above replaces the buffer,
        // and rows taken before it would point to the old one.
        m_rows = m_copy.rows();
    }

    PixelRows rows() const { return m_rows; }

  private:
    MemoryPicture m_copy;
    PixelRows m_rows;
};

// A cell covers two by two pixels and the division rounds down: 129 by 65 pixels give 64 by 32
// cells.
CellGrid cellsOf(WorkingSize size) {
    return {size.width / 2, size.height / 2};
}

// The prepared picture handed to use: in one byte a pixel when the preparation makes greys, so that a large
// picture takes little memory; from the cache's resize when one is given.
template <typename Use>
auto withPrepared(const Picture& picture, const ConversionPlan& plan, StopToken stop, ResizedPictureCache* cache,
                  Use use) {
    // Comes first so that a size the search dither cannot take is refused before any pixel is
    // copied or resized.
    RequireSearchable(plan.convertedSize, plan.preparation);
    const PixelsInMemory pixels(picture);
    // The cache holds 32-bit pixels, so this path does not use the one-byte picture even for a
    // grey preparation. Only the resize is reused; the later steps run anew into a local picture,
    // which use must not keep a reference to.
    if (cache) {
        MemoryPicture prepared =
            PrepareResized(cache->resized(pixels.rows(), plan.preparation), plan.preparation, stop);
        return use(prepared);
    }
    if (PreparesGrey(plan.preparation)) {
        GreyPicture prepared = PrepareGreyPicture(pixels.rows(), plan.preparation, stop);
        return use(prepared);
    }
    // PreparePicture takes a MemoryPicture: one that already is such is passed as it stands, with
    // whole left empty, and any other kind is copied first.
    const auto* inMemory = dynamic_cast<const MemoryPicture*>(&picture);
    const MemoryPicture whole = inMemory ? MemoryPicture() : copyOf(pixels.rows());
    MemoryPicture prepared = PreparePicture(inMemory ? *inMemory : whole, plan.preparation, stop);
    return use(prepared);
}

Conversion convertAsPlanned(Picture& picture, const ConvertSettings& settings, const ConversionPlan& plan,
                            const MikroshaFont* font, StopToken stop, ConversionHost& host, ResizedPictureCache* cache);

// The tape image with the user's text and cells laid over its screen: the caption, the placed texts, then the cells.
Bytes withScreenEdits(const Bytes& tapeImage, const ConvertSettings& settings) {
    const MachineId machine = settings.options.Machine;
    TapeScreen opened = OpenTapeScreen(tapeImage, machine);
    std::vector<PlacedText> texts;
    if (!settings.caption.empty()) {
        texts.push_back(CaptionText(Machine(machine), settings.caption));
    }
    texts.insert(texts.end(), settings.texts.begin(), settings.texts.end());
    // The columns and rows come from the opened tape image, so the texts are laid out for the
    // screen that is really in it, whatever its size.
    opened.screen.applyEdits(TextEdits(texts, opened.screen.columns(), opened.screen.rows()));
    opened.screen.applyEdits(settings.cells);
    return SaveTapeScreen(opened, opened.screen.codes());
}

// The block characters of the picture, converted as Ok converts it.
Conversion blocksOf(Picture& picture, const ConvertSettings& settings, ConversionHost& host) {
    Conversion conversion;
    // Has to look before ScreenOfPicture, which may fit an unprepared picture in place. With a
    // threshold, a dither or a side of zero the answer stays unset, which differs from false.
    if (!settings.preparation.threshold && !settings.preparation.dither && picture.width() > 0 &&
        picture.height() > 0) {
        conversion.blackAndWhite = IsBlackAndWhite(picture, picture.width(), picture.height());
    }
    WorkingSize size = WorkingSizeFor(picture.width(), picture.height());
    const MachineDescription& machine = Machine(settings.options.Machine);
    host.hideOptionsPanel();
    conversion.screen = ScreenOfPicture(machine, picture, size, settings.options, host);
    conversion.tapeImage =
        TapeImageOfScreen(machine, conversion.screen, settings.options, DisplayProgramsFor(settings.tapeSignal));
    conversion.grid = cellsOf(size);
    return conversion;
}

Conversion glyphsOf(const Picture& picture, const ConvertSettings& settings, const PreparationOptions& preparation,
                    const MikroshaFont& font, StopToken stop, ConversionHost& host) {
    // Asks the plan's preparation and not settings.preparation, because with the automatic choice
    // the two can differ.
    const GlyphChoice choice = SearchesGlyphs(preparation) ? GlyphChoice::Search : GlyphChoice::Match;
    // The only step here that is given the stop token. After a stop the steps below still run on
    // the cells it returned, and the caller discards the result.
    const Screen cells = MatchFontGlyphs(picture, settings.options, font, choice, stop);
    const MachineDescription& machine = Machine(settings.options.Machine);
    Conversion conversion;
    host.hideOptionsPanel();
    conversion.screen = ScreenOfCells(machine, cells, settings.options, host);
    conversion.tapeImage =
        TapeImageOfScreen(machine, conversion.screen, settings.options, DisplayProgramsFor(settings.tapeSignal));
    conversion.grid = cells.grid();
    return conversion;
}

}  // namespace

ConversionPlan PlanConversion(const Picture& picture, const ConvertSettings& settings,
                              const Transparency& transparency) {
    ConversionPlan plan;
    plan.prepares = AsksForPreparation(settings);
    plan.preparation = settings.preparation;
    plan.convertedSize = {picture.width(), picture.height()};
    if (plan.prepares) {
        // The temporary PixelsInMemory lives until the whole initialisation ends, so its rows stay
        // valid throughout ChosenPreparation but not after it.
        const AutoChoice choice = settings.autoPreparation
                                      ? ChosenPreparation(PixelsInMemory(picture).rows(), settings, transparency)
                                      : AutoChoice{settings.preparation, {}};
        plan.preparation = choice.options;
        plan.autoChoice = choice.description;
        // Follows the choice above because the automatic options may bring a resize of their own;
        // without a preparation the picture's own size stands.
        plan.convertedSize = PreparedSize(plan.convertedSize, plan.preparation);
    }
    // The grid must come from the same kind of cell the conversion will use: the font's glyphs
    // here, two by two pixel blocks otherwise.
    if (settings.allGlyphs) {
        const Screen grid = FontGlyphGrid(plan.convertedSize.width, plan.convertedSize.height, settings.options);
        plan.freeSizeGrid = {grid.columns, grid.rows};
    } else {
        plan.freeSizeGrid = cellsOf(WorkingSizeFor(plan.convertedSize.width, plan.convertedSize.height));
    }
    // The grid is filled in for both kinds of file, but only a free-size file has to hold it, so
    // the limit is checked only then.
    if (!settings.options.StandardScreen) {
        RequireFreeSizeFits(Machine(settings.options.Machine), plan.freeSizeGrid.columns, plan.freeSizeGrid.rows);
    }
    return plan;
}

namespace {

Conversion convertAsPlanned(Picture& picture, const ConvertSettings& settings, const ConversionPlan& plan,
                            const MikroshaFont* font, StopToken stop, ConversionHost& host,
                            ResizedPictureCache* cache) {
    Conversion conversion;
    if (settings.allGlyphs) {
        // The font is dereferenced below only for glyphs, so a block conversion may pass null.
        if (!font) {
            throw Error("--glyphs all needs --font");
        }
        conversion = plan.prepares
                         ? withPrepared(picture, plan, stop, cache,
                                        [&](const Picture& prepared) {
                                            return glyphsOf(prepared, settings, plan.preparation, *font, stop, host);
                                        })
                         : glyphsOf(picture, settings, plan.preparation, *font, stop, host);
    } else {
        // blocksOf takes a picture it may change. After a preparation that is the temporary one;
        // without it, the caller's own.
        conversion = plan.prepares ? withPrepared(picture, plan, stop, cache,
                                                  [&](Picture& prepared) { return blocksOf(prepared, settings, host); })
                                   : blocksOf(picture, settings, host);
    }
    // Set after the branches, since each of them assigns the whole conversion and would wipe it.
    conversion.autoChoice = plan.autoChoice;
    // The edits reopen the tape image, so they are skipped after a stop, when it may be
    // unfinished.
    if (EditsScreen(settings) && !stop.stop_requested()) {
        conversion.tapeImage = withScreenEdits(conversion.tapeImage, settings);
    }
    return conversion;
}

}  // namespace

const MemoryPicture& ResizedPictureCache::resized(PixelRows picture, const PreparationOptions& options) {
    const ResizeStep step = ResizeStepFor({picture.width, picture.height}, options);
    // Compares the address, sides and stride, not the pixels: a picture altered in place counts as
    // the same until forget is called.
    const bool sameSource = picture.first == m_source.first && picture.width == m_source.width &&
                            picture.height == m_source.height && picture.stride == m_source.stride;
    if (!m_held || !sameSource || !(step == m_step)) {
        // Dropped before the work and set again after it, so if Resized throws, the next call
        // makes the result anew. A remake overwrites m_resized, and with it what earlier returned
        // references show.
        m_held = false;
        m_resized = Resized(picture, step);
        m_source = picture;
        m_step = step;
        m_held = true;
    }
    return m_resized;
}

Conversion Convert(Picture& picture, const ConvertSettings& settings, const ConversionPlan& plan,
                   const MikroshaFont* font, StopToken stop, ConversionHost& host) {
    // Without a cache, a preparation that makes greys can run in one byte a pixel.
    return convertAsPlanned(picture, settings, plan, font, stop, host, nullptr);
}

Conversion Convert(Picture& picture, const ConvertSettings& settings, const MikroshaFont* font, StopToken stop,
                   ResizedPictureCache& cache) {
    // Plans without transparency; a caller that has it makes the plan itself and uses the overload
    // that takes one.
    return Convert(picture, settings, PlanConversion(picture, settings), font, stop, cache);
}

Conversion Convert(Picture& picture, const ConvertSettings& settings, const ConversionPlan& plan,
                   const MikroshaFont* font, StopToken stop, ResizedPictureCache& cache) {
    SilentConversionHost host;
    return convertAsPlanned(picture, settings, plan, font, stop, host, &cache);
}

Conversion Convert(Picture& picture, const ConvertSettings& settings, const MikroshaFont* font, StopToken stop) {
    SilentConversionHost host;
    return Convert(picture, settings, PlanConversion(picture, settings), font, stop, host);
}

}  // namespace mikropic
