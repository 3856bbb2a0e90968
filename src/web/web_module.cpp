// The conversion, the preview, the tape sound and the inspection for the web page, as plain C functions the
// page's worker calls. Each call leaves its outcome in one result that the worker reads before the next call:
// bytes or pixels, a text, and a status. The page never sees an exception: every failure becomes the text the
// command line would print.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bmp/bmp_decoder.h"
#include "conversion/converter.h"
#include "conversion/variants.h"
#include "core/error.h"
#include "core/jpeg_reading.h"
#include "core/memory_picture.h"
#include "core/picture.h"
#include "core/picture_formats.h"
#include "files/output_path.h"
#include "jpeg/jpeg_decoder.h"
#include "preparation/auto_preparation.h"
#include "preparation/picture_preparation.h"
#include "preparation/transparency.h"
#include "settings/chosen_preparation.h"
#include "settings/convert_settings.h"
#include "settings/option_rules.h"
#include "settings/option_values.h"
#include "tape/screen_preview.h"
#include "tape/tape_audio.h"
#include "tape/tape_inspect.h"
#include "tape/tape_report.h"
#include "web/module_result.h"
#include "web/page_data.h"

namespace mikropic {

namespace {

ConvertSettings settingsOf(const char* joined) {
    return effectiveOptionsOf(joined).settings;
}

Bytes bytesOf(const std::uint8_t* data, std::size_t size) {
    return Bytes(reinterpret_cast<const char*>(data), size);
}

// The open JPEG picture as last decoded: decoded again only when the options ask for another reduction.
struct DecodedJpeg {
    const std::uint8_t* file = nullptr;
    std::size_t size = 0;
    int width = 0;  // the picture's own size, which the reduction is chosen for
    int height = 0;
    int reduction = 0;
    MemoryPicture picture;
};

DecodedJpeg g_jpeg;

// Decodes the JPEG file as the command line reads it for these settings, unless it is held so already.
void decodeJpegFor(const std::uint8_t* file, std::size_t size, const ConvertSettings& settings) {
    const ReadingReductionChooser reductionFor = ReadingReductionFor(settings);
    if (g_jpeg.file == file && g_jpeg.size == size && reductionFor(g_jpeg.width, g_jpeg.height) == g_jpeg.reduction) {
        return;
    }
    g_jpeg = DecodedJpeg{};
    DecodedJpeg decoded;
    decoded.file = file;
    decoded.size = size;
    decoded.picture = DecodeJpeg(std::span<const std::uint8_t>(file, size), [&](int width, int height) {
        decoded.width = width;
        decoded.height = height;
        decoded.reduction = reductionFor(width, height);
        return decoded.reduction;
    });
    g_jpeg = std::move(decoded);
}

// The last variants made: each one's tape image, its label in the command line's words and its settings.
struct MadeVariant {
    Bytes tapeImage;
    std::string label;
    ConvertSettings settings;
};

std::vector<MadeVariant> g_variants;

void makeVariants(Picture& picture, const std::vector<Variant>& variants, const Transparency& transparency = {}) {
    g_variants.clear();
    std::vector<VariantConversion> conversions = ConvertVariants(picture, variants, nullptr, {}, transparency);
    for (std::size_t i = 0; i < conversions.size(); ++i) {
        g_variants.push_back(
            {std::move(conversions[i].conversion.tapeImage), VariantLabel(variants[i]), variants[i].settings});
    }
}

// As the command line converts a loaded picture, through the one conversion; the result's text tells the
// automatic choice, with the background it chose for the transparency the picture was read with, and the warnings
// as data (ConversionFactsJson).
void convert(MemoryPicture picture, const ConvertSettings& settings, const Transparency& transparency = {}) {
    const ConversionResult conversion = Convert(picture, {.settings = settings, .transparency = transparency});
    g_result.bytes = conversion.tapeImage;
    g_result.text = ConversionFactsJson(conversion, settings.options.machine);
    // The grid written, for drawing the file as that grid.
    g_result.width = conversion.grid.columns;
    g_result.height = conversion.grid.rows;
}

// Tells in the result the background the automatic choice would lay this picture on (AutoBackground) when these
// settings laid it on another (BackgroundFor).
void tellAutoBackground(const ConvertSettings& settings, const Transparency& transparency) {
    const std::optional<Colour> chosen = AutoBackground(transparency);
    if (chosen && *chosen != BackgroundFor(settings)(transparency)) {
        g_result.autoBackground = AutoBackgroundName(*chosen);
    }
}

// The browser's pixels, four bytes each (red, green, blue, alpha) as the file holds them, composited over the
// background the settings choose (BackgroundFor) as the command line's loader composites them; an opaque pixel keeps
// its colour. What the alpha told goes to seen.
MemoryPicture pictureFromPixels(const std::uint8_t* rgba, int width, int height, const ConvertSettings& settings,
                                Transparency& seen) {
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    TransparencyMeasure measure(width, height);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = rgba + 4 * i;
        measure.add(std::uint32_t{pixel[3]} << 24 | Colour{pixel[0]} << 16 | Colour{pixel[1]} << 8 | Colour{pixel[2]});
    }
    seen = measure.result();
    const Colour background = BackgroundFor(settings)(seen);
    std::vector<Colour> colours(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* pixel = rgba + 4 * i;
        const Colour colour = Colour{pixel[0]} << 16 | Colour{pixel[1]} << 8 | Colour{pixel[2]};
        // Most pictures are opaque throughout; compositing would give the same colour, pixel by pixel slower.
        colours[i] =
            pixel[3] == kOpaqueAlpha ? colour : CompositeOver(std::uint32_t{pixel[3]} << 24 | colour, background);
    }
    return MemoryPicture(width, height, std::move(colours));
}

}  // namespace

}  // namespace mikropic

using namespace mikropic;

extern "C" {

// Buffers the worker fills before a call.
EMSCRIPTEN_KEEPALIVE std::uint8_t* Allocate(std::size_t size) {
    return static_cast<std::uint8_t*>(std::malloc(size == 0 ? 1 : size));
}

EMSCRIPTEN_KEEPALIVE void Release(std::uint8_t* buffer) {
    std::free(buffer);
}

// A bitmap file's bytes, decoded by our own reader.
EMSCRIPTEN_KEEPALIVE int ConvertBitmap(const std::uint8_t* file, std::size_t size, const char* words) {
    return run([&] {
        const ConvertSettings settings = settingsOf(words);
        DecodedBitmap bitmap = DecodeBitmap(std::span<const std::uint8_t>(file, size));
        convert(MemoryPicture(bitmap.width, bitmap.height, std::move(bitmap.colours)), settings);
    });
}

// A JPEG file's bytes, decoded by libjpeg as the command line's reader decodes them, reduced as the options
// ask (the command line's choice); kept for ConvertJpeg until another reduction or another file is asked for.
EMSCRIPTEN_KEEPALIVE int DecodeJpegFile(const std::uint8_t* file, std::size_t size, const char* words) {
    return run([&] { decodeJpegFor(file, size, settingsOf(words)); });
}

// The JPEG picture DecodeJpegFile decoded last.
EMSCRIPTEN_KEEPALIVE int ConvertJpeg(const char* words) {
    return run([&] { convert(g_jpeg.picture, settingsOf(words)); });
}

// Lets the decoded JPEG picture go, with the file it was decoded from.
EMSCRIPTEN_KEEPALIVE void ForgetJpeg() {
    g_jpeg = DecodedJpeg{};
}

// Any other picture, decoded by the browser.
EMSCRIPTEN_KEEPALIVE int ConvertPixels(const std::uint8_t* rgba, int width, int height, const char* words) {
    return run([&] {
        const ConvertSettings settings = settingsOf(words);
        Transparency transparency;
        MemoryPicture picture = pictureFromPixels(rgba, width, height, settings, transparency);
        convert(std::move(picture), settings, transparency);
        tellAutoBackground(settings, transparency);
    });
}

// The six variants of a picture for the page's words (see conversion/variants.h), held for Variant; the picture
// given as to ConvertBitmap, DecodeJpegFile or ConvertPixels, a JPEG read as the command line reads it for the
// variants' resize.
EMSCRIPTEN_KEEPALIVE int VariantsOfBitmap(const std::uint8_t* file, std::size_t size, const char* words) {
    return run([&] {
        const ConvertSettings settings = settingsOf(words);
        DecodedBitmap bitmap = DecodeBitmap(std::span<const std::uint8_t>(file, size));
        MemoryPicture picture(bitmap.width, bitmap.height, std::move(bitmap.colours));
        makeVariants(picture, VariantsFor(settings, picture));
    });
}

EMSCRIPTEN_KEEPALIVE int VariantsOfJpeg(const std::uint8_t* file, std::size_t size, const char* words) {
    return run([&] {
        const ConvertSettings settings = settingsOf(words);
        decodeJpegFor(file, size, VariantsFor(settings).front().settings);
        makeVariants(g_jpeg.picture, VariantsFor(settings, g_jpeg.picture));
    });
}

EMSCRIPTEN_KEEPALIVE int VariantsOfPixels(const std::uint8_t* rgba, int width, int height, const char* words) {
    return run([&] {
        const ConvertSettings settings = settingsOf(words);
        // Read as the automatic variant reads it, on the background it chooses.
        Transparency transparency;
        MemoryPicture picture =
            pictureFromPixels(rgba, width, height, VariantsFor(settings).front().settings, transparency);
        makeVariants(picture, VariantsFor(settings, picture, transparency), transparency);
    });
}

EMSCRIPTEN_KEEPALIVE int VariantCount() {
    return static_cast<int>(g_variants.size());
}

// One of the variants made last: its tape image, and VariantJson as the text.
EMSCRIPTEN_KEEPALIVE int VariantMade(int index) {
    return run([&] {
        const MadeVariant& variant = g_variants.at(static_cast<std::size_t>(index));
        g_result.bytes = variant.tapeImage;
        g_result.text = VariantJson(variant.label, variant.settings);
    });
}

// The options alone, so the page can say what is wrong with them, grey what does nothing and show the command
// line, before any picture is converted with them: the text is SettledJson for the picture of that name ("" while
// none is open).
EMSCRIPTEN_KEEPALIVE int CheckOptions(const char* words, const char* pictureName) {
    return run([&] { g_result.text = SettledJson(effectiveOptionsOf(words), pictureName); });
}

// The page's facts of the core (PageFactsJson) as the text.
EMSCRIPTEN_KEEPALIVE int PageFacts() {
    return run([] { g_result.text = PageFactsJson(); });
}

// What the machine (the word --machine takes) shows, as four bytes a pixel (opaque), the canvas's own layout. A
// free-size file the page converted is drawn as the grid it was written with (columns and rows above 0), as the
// command line's convert --preview draws it; a tape image opened as it is, as its inspection reads it.
EMSCRIPTEN_KEEPALIVE int Preview(const std::uint8_t* tape, std::size_t size, int scale, const char* machine,
                                 int columns, int rows) {
    return run([&] {
        const std::optional<CellGrid> writtenGrid =
            columns > 0 && rows > 0 ? std::optional<CellGrid>(CellGrid{columns, rows}) : std::nullopt;
        const MemoryPicture screen =
            RenderScreenPreview(bytesOf(tape, size), scale, nullptr, writtenGrid, Machine(ParseMachine(machine)));
        tellPixels(screen);
    });
}

EMSCRIPTEN_KEEPALIVE int TapeSound(const std::uint8_t* tape, std::size_t size, int sampleRate, int inverted,
                                   const char* machine) {
    return run([&] {
        g_result.bytes = TapeAudioWav(bytesOf(tape, size), {sampleRate, inverted != 0, ParseMachine(machine)});
    });
}

// The inspection report in the machine's tape format; fails, as the command line does, for bytes in no layout.
EMSCRIPTEN_KEEPALIVE int Inspect(const std::uint8_t* tape, std::size_t size, const char* machine) {
    return run([&] {
        const TapeInspection inspection = InspectTapeImage(bytesOf(tape, size), ParseMachine(machine));
        if (inspection.layout == TapeLayout::None) {
            throw Error(NoLayoutMessage(inspection));
        }
        g_result.text = InspectionReport(inspection);
    });
}

// How many of a picture file's first bytes PictureReader needs to tell its kind.
EMSCRIPTEN_KEEPALIVE int PictureSignatureLength() {
    return static_cast<int>(kPictureSignatureLength);
}

// Who reads this picture (PageReaderOf), by the command line's rule (its content's kind, else its name's) from the
// file's first bytes; fails for a file of no kind it reads.
EMSCRIPTEN_KEEPALIVE int PictureReader(const std::uint8_t* file, std::size_t size, const char* name) {
    return run([&] {
        const std::string_view fileName(name);
        const std::size_t dot = fileName.rfind('.');
        const std::string_view extension = dot == std::string_view::npos ? "" : fileName.substr(dot + 1);
        const std::optional<PictureFormat> format =
            PictureFormatOfFile(std::string_view(reinterpret_cast<const char*>(file), size), extension);
        if (!format) {
            throw Error(UnknownExtensionText(extension));
        }
        g_result.text = PageReaderOf(*format);
    });
}

// Fails as the command line's reader does for a picture of this size, which the page decodes itself.
EMSCRIPTEN_KEEPALIVE int CheckPictureSize(int width, int height) {
    return run([&] { RequirePictureBounds(width, height); });
}

// Fails as the command line's reader does for a picture file of this many bytes, before the page reads it.
EMSCRIPTEN_KEEPALIVE int CheckPictureFileSize(double size) {
    return run([&] {
        if (!(size <= static_cast<double>(kLargestPictureFile))) {
            throw Error(kBitmapNotValidText);
        }
    });
}

// The failure for a picture the browser could not decode: the command line's text for a file it cannot read.
EMSCRIPTEN_KEEPALIVE int PictureNotValid() {
    return run([] { throw Error(kBitmapNotValidText); });
}

// The name the command line gives the machine's tape image of a picture of this name.
EMSCRIPTEN_KEEPALIVE int TapeImageName(const char* pictureName, const char* machine) {
    return run([&] { g_result.text = TapeImagePathReplacingExtension(pictureName, ParseMachine(machine)); });
}

// Whether a file of this name is a tape image, and whose (TapeFactsJson), as the command line's tools tell it.
EMSCRIPTEN_KEEPALIVE int TapeFacts(const char* fileName) {
    return run([&] { g_result.text = TapeFactsJson(fileName); });
}

EMSCRIPTEN_KEEPALIVE const char* ResultBytes() {
    return g_result.bytes.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t ResultSize() {
    return g_result.bytes.size();
}

EMSCRIPTEN_KEEPALIVE const char* ResultText() {
    return g_result.text.c_str();
}

EMSCRIPTEN_KEEPALIVE int ResultWidth() {
    return g_result.width;
}

EMSCRIPTEN_KEEPALIVE int ResultHeight() {
    return g_result.height;
}

EMSCRIPTEN_KEEPALIVE const char* ResultAutoBackground() {
    return g_result.autoBackground.c_str();
}

}  // extern "C"
