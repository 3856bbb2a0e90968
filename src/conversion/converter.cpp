#include "conversion/converter.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/cell_encoder.h"
#include "core/error.h"
#include "core/grey_picture.h"
#include "core/memory_picture.h"
#include "editing/edited_screen.h"
#include "editing/screen_text.h"
#include "glyphs/glyph_matcher.h"
#include "screen/screen_fit.h"
#include "tape/display_programs.h"
#include "tape/tape_image.h"
#include "tape/tape_inspect.h"
#include "tape/tape_layout.h"

namespace mikropic {

namespace {

MemoryPicture copyOf(PixelRows rows) {
    std::vector<Colour> colours;
    colours.reserve(static_cast<std::size_t>(rows.width) * static_cast<std::size_t>(rows.height));
    for (int y = 0; y < rows.height; ++y) {
        for (int x = 0; x < rows.width; ++x) {
            colours.push_back(rows.row(y)[x] & kWhite);
        }
    }
    return MemoryPicture(rows.width, rows.height, std::move(colours));
}

// The picture's top-left width × height (at most its own size), pixel by pixel as it reads.
MemoryPicture copyOfCorner(const Picture& picture, int width, int height) {
    MemoryPicture corner(std::min(width, picture.width()), std::min(height, picture.height()));
    for (int y = 0; y < corner.height(); ++y) {
        for (int x = 0; x < corner.width(); ++x) {
            corner.setPixel(x, y, picture.pixel(x, y));
        }
    }
    return corner;
}

// A picture's pixels as 32-bit words in memory: where they lie, or a copy for a picture kept otherwise.
class PixelsInMemory {
  public:
    explicit PixelsInMemory(const Picture& picture) {
        if (const std::optional<PixelRows> rows = picture.pixelsInMemory()) {
            m_rows = *rows;
            return;
        }
        m_copy = copyOfCorner(picture, picture.width(), picture.height());
        m_rows = m_copy.rows();
    }

    PixelRows rows() const { return m_rows; }

  private:
    MemoryPicture m_copy;
    PixelRows m_rows;
};

CellGrid cellsOf(WorkingSize size) {
    return {size.width / 2, size.height / 2};
}

// The prepared picture handed to use: in one byte a pixel when the preparation makes greys, so that a large
// picture takes little memory; from the cache's resize when one is given.
template <typename Use>
auto withPrepared(const Picture& picture, const ConversionPlan& plan, const ConversionRequest& request, Use use) {
    const PixelsInMemory pixels(picture);
    if (request.cache) {
        const MemoryPicture prepared =
            PrepareResized(request.cache->resized(pixels.rows(), plan.preparation), plan.preparation, request.stop);
        return use(prepared);
    }
    if (PreparesGrey(plan.preparation)) {
        const GreyPicture prepared = PrepareGreyPicture(pixels.rows(), plan.preparation, request.stop);
        return use(prepared);
    }
    const auto* inMemory = dynamic_cast<const MemoryPicture*>(&picture);
    const MemoryPicture whole = inMemory ? MemoryPicture() : copyOf(pixels.rows());
    const MemoryPicture prepared = PreparePicture(inMemory ? *inMemory : whole, plan.preparation, request.stop);
    return use(prepared);
}

// The picture's cells and what the block characters of them tell.
struct Blocks {
    Screen cells;
    WorkingSize fittedSize;
    std::optional<MemoryPicture> fittedPicture;
    std::optional<bool> blackAndWhite;
};

Screen encodedCells(const Picture& picture, WorkingSize size) {
    const CellGrid grid = cellsOf(size);
    return {grid.columns, grid.rows, EncodeScreenBlock(picture, size.width, size.height, {})};
}

// The block characters of the picture; on the standard screen, of its top-left fitted to the machine's picture
// area.
Blocks blocksOf(const Picture& picture, const ConvertSettings& settings, const MachineDescription& machine) {
    Blocks blocks;
    if (!settings.preparation.threshold && !settings.preparation.dither && picture.width() > 0 &&
        picture.height() > 0) {
        blocks.blackAndWhite = IsBlackAndWhite(picture, picture.width(), picture.height());
    }
    const WorkingSize size = WorkingSizeFor(picture.width(), picture.height());
    if (!settings.options.standardScreen) {
        blocks.cells = encodedCells(picture, size);
        blocks.fittedSize = size;
        return blocks;
    }
    MemoryPicture fitted = copyOfCorner(picture, machine.pictureWidth(), machine.pictureHeight());
    FitStandardScreen(machine, fitted, size.width, size.height, settings.options.border);
    blocks.fittedSize = {machine.pictureWidth(), machine.pictureHeight()};
    blocks.cells = encodedCells(fitted, blocks.fittedSize);
    blocks.fittedPicture = std::move(fitted);
    return blocks;
}

Screen glyphsOf(const Picture& picture, const ConvertSettings& settings, const PreparationOptions& preparation,
                const MachineFont& font, StopToken stop) {
    const GlyphChoice choice = SearchesGlyphs(preparation) ? GlyphChoice::Search : GlyphChoice::Match;
    return MatchFontGlyphs(picture, settings.options, font, choice, preparation.glyphThreshold.value_or(0), stop);
}

Bytes framedCells(const Screen& cells, const ScreenFraming& framing) {
    Bytes block = framing.leadRun;
    for (int row = 0; row < cells.rows; ++row) {
        block += framing.rowStartRun;
        block.append(cells.codes, static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns),
                     static_cast<std::size_t>(cells.columns));
        block += framing.rowEndRun;
    }
    return block + framing.tailRun;
}

// The machine's screen of the cells at the address: its standard screen with the cells framed in the border, or
// the cells alone as a free-size grid.
Screen screenOf(const Screen& cells, const SaveOptions& options, const MachineDescription& machine,
                std::int32_t address) {
    if (!options.standardScreen) {
        Screen screen = cells;
        screen.address = address;
        return screen;
    }
    return {machine.screenColumns, machine.screenRows,
            framedCells(cells, StandardScreenFraming(machine, options.border)), machine.screenAddress, true};
}

// The file of the screen, with the display program the settings ask for where the machine has one.
Bytes tapeImageOf(const Screen& screen, const ConvertSettings& settings, const MachineDescription& machine) {
    const SaveOptions& options = settings.options;
    if (ShowsItself(options, machine)) {
        return BuildShowingTapeImage(machine, screen.codes, options.compressLines, settings.tapeSignal);
    }
    return WriteScreenTapeImage(machine, screen);
}

// The share of the picture's quarters that the cells light, in per cent: the cells the picture covers (on the
// standard screen, those of its area that it reaches), each code the sum of its lit quarters' weights.
int litPercent(const Screen& cells, PictureSize converted) {
    const CellGrid covered = cellsOf(WorkingSizeFor(converted.width, converted.height));
    const int columns = std::min(covered.columns, cells.columns);
    const int rows = std::min(covered.rows, cells.rows);
    std::int64_t lit = 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto code = static_cast<std::uint8_t>(
                cells.codes[static_cast<std::size_t>(row) * static_cast<std::size_t>(cells.columns) +
                            static_cast<std::size_t>(column)]);
            for (const std::uint8_t weight : {kTopLeftWeight, kTopRightWeight, kBottomRightWeight, kBottomLeftWeight}) {
                lit += (code & weight) != 0;
            }
        }
    }
    const std::int64_t quarters = std::int64_t{4} * columns * rows;
    return quarters > 0 ? static_cast<int>((200 * lit + quarters) / (2 * quarters)) : 0;
}

// What the user may not expect of the file: cells past the end of the memory, block characters and glyphs alike;
// the block characters' own warnings do not apply to the font's glyphs.
std::vector<ConversionWarning> warningsOf(const ConversionResult& result, const ConversionPlan& plan,
                                          const ConvertSettings& settings, const MachineDescription& machine) {
    std::vector<ConversionWarning> warnings;
    const SaveOptions& options = settings.options;
    if (!options.standardScreen) {
        const std::int64_t cells = std::int64_t{plan.freeSizeGrid.columns} * plan.freeSizeGrid.rows;
        // The header keeps the address modulo the address space; 80000000 and above come back negative.
        const auto start =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(result.address.address) % kAddressSpace);
        if (RunsPastMemoryEnd(start, cells)) {
            ConversionWarning& warning = warnings.emplace_back();
            warning.kind = ConversionWarningKind::RunsPastMemoryEnd;
            warning.start = start;
            warning.cells = cells;
        }
    }
    if (settings.allGlyphs) {
        return warnings;
    }
    if (result.blackAndWhite == false) {
        ConversionWarning& warning = warnings.emplace_back();
        warning.kind = ConversionWarningKind::NotBlackAndWhite;
        warning.litPercent = litPercent(result.cells, plan.convertedSize);
    }
    const PictureSize size = plan.convertedSize;
    if (options.standardScreen && (size.width > machine.pictureWidth() || size.height > machine.pictureHeight())) {
        ConversionWarning& warning = warnings.emplace_back();
        warning.kind = ConversionWarningKind::OutsideStandardScreen;
        warning.pictureSize = size;
    }
    return warnings;
}

// The screen with the user's text and cells laid over it: the caption, the placed texts, then the cells. The
// attribute a machine's standard screen begins with stays: without it the monitor's font page would not show.
Screen withScreenEdits(const Screen& screen, const ConvertSettings& settings, const MachineDescription& machine) {
    EditedScreen edited(screen);
    std::vector<PlacedText> texts;
    if (!settings.caption.empty()) {
        texts.push_back(CaptionText(machine, settings.caption));
    }
    texts.insert(texts.end(), settings.texts.begin(), settings.texts.end());
    std::vector<CellEdit> edits = TextEdits(texts, edited.columns(), edited.rows());
    edits.insert(edits.end(), settings.cells.begin(), settings.cells.end());
    const CellPosition attributeCell{0, 0};
    if (screen.standard && machine.screenAttribute &&
        std::any_of(edits.begin(), edits.end(), [&](const CellEdit& edit) { return edit.cell == attributeCell; })) {
        throw Error("cell 0,0 holds the attribute the " + std::string(machine.name) + "'s screen begins with");
    }
    edited.applyEdits(edits);
    return edited.shown();
}

void takeBlocks(ConversionResult& result, Blocks&& blocks) {
    result.cells = std::move(blocks.cells);
    result.fittedSize = blocks.fittedSize;
    result.fittedPicture = std::move(blocks.fittedPicture);
    result.blackAndWhite = blocks.blackAndWhite;
}

}  // namespace

ConversionPlan PlanConversion(const Picture& picture, const ConversionRequest& request) {
    return PlanConversion(Machine(request.settings.options.machine), picture, request);
}

ConversionPlan PlanConversion(const MachineDescription& machine, const Picture& picture,
                              const ConversionRequest& request) {
    // The preparation fits the standard screen of the machine converted for.
    ConvertSettings settings = request.settings;
    settings.preparation.pictureArea = machine.pictureArea();
    ConversionPlan plan;
    plan.machine = &machine;
    plan.prepares = AsksForPreparation(settings);
    plan.preparation = settings.preparation;
    plan.convertedSize = {picture.width(), picture.height()};
    if (plan.prepares) {
        if (settings.autoPreparation) {
            plan.autoChoice = ChosenPreparation(PixelsInMemory(picture).rows(), settings, request.transparency);
            plan.preparation = plan.autoChoice->options;
        }
        plan.convertedSize = PreparedSize(plan.convertedSize, plan.preparation);
    }
    if (settings.allGlyphs) {
        const Screen grid = FontGlyphGrid(plan.convertedSize.width, plan.convertedSize.height, settings.options);
        plan.freeSizeGrid = {grid.columns, grid.rows};
    } else {
        plan.freeSizeGrid = cellsOf(WorkingSizeFor(plan.convertedSize.width, plan.convertedSize.height));
    }
    if (!settings.options.standardScreen) {
        RequireFreeSizeFits(machine, plan.freeSizeGrid.columns, plan.freeSizeGrid.rows);
    }
    return plan;
}

void RequireConvertible(const ConversionPlan& plan, const ConversionRequest& request) {
    if (request.settings.allGlyphs && !request.font) {
        throw Error("--glyphs all needs --font");
    }
    if (plan.prepares) {
        RequireSearchable(plan.convertedSize, plan.preparation);
    }
}

ConversionResult Convert(const Picture& picture, const ConversionRequest& request) {
    return Convert(picture, request, PlanConversion(picture, request));
}

ConversionResult Convert(const Picture& picture, const ConversionRequest& request, const ConversionPlan& plan) {
    RequireConvertible(plan, request);
    const ConvertSettings& settings = request.settings;
    const MachineDescription& machine = *plan.machine;
    ConversionResult result;
    result.address = SettleAddress(settings.options, machine);
    result.autoChoice = plan.autoChoice;
    if (settings.allGlyphs) {
        const auto glyphs = [&](const Picture& converted) {
            return glyphsOf(converted, settings, plan.preparation, *request.font, request.stop);
        };
        result.cells = plan.prepares ? withPrepared(picture, plan, request, glyphs) : glyphs(picture);
        result.fittedSize = WorkingSizeFor(plan.convertedSize.width, plan.convertedSize.height);
    } else {
        const auto blocks = [&](const Picture& converted) { return blocksOf(converted, settings, machine); };
        takeBlocks(result, plan.prepares ? withPrepared(picture, plan, request, blocks) : blocks(picture));
        if (plan.prepares) {
            result.fittedPicture.reset();
        }
    }
    result.grid = {result.cells.columns, result.cells.rows};
    result.screen = screenOf(result.cells, settings.options, machine, result.address.address);
    if (EditsScreen(settings) && !request.stop.stop_requested()) {
        result.screen = withScreenEdits(result.screen, settings, machine);
    }
    result.tapeImage = tapeImageOf(result.screen, settings, machine);
    result.warnings = warningsOf(result, plan, settings, machine);
    return result;
}

const MemoryPicture& ResizedPictureCache::resized(PixelRows picture, const PreparationOptions& options) {
    const ResizeStep step = ResizeStepFor({picture.width, picture.height}, options);
    const bool sameSource = picture.first == m_source.first && picture.width == m_source.width &&
                            picture.height == m_source.height && picture.stride == m_source.stride;
    if (!m_held || !sameSource || !(step == m_step)) {
        m_held = false;
        m_resized = Resized(picture, step);
        m_source = picture;
        m_step = step;
        m_held = true;
    }
    return m_resized;
}

}  // namespace mikropic
