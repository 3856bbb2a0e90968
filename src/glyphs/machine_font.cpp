/*
 * Reads a machine's font file into a table of lit dots by code and line, refusing a file that does
 * not fit the format. fromFile checks the size first, then has faultOf look at the contents, and
 * only then copies the shown page through litDots, the one place that knows the file's layout and
 * polarity. A refusal is thrown as an Error whose text names the machine and the fault.
 * distinctCodes then works on the finished table alone.
 */
#include "glyphs/machine_font.h"

#include <algorithm>
#include <cstdio>

#include "core/error.h"

namespace mikropic {

namespace {

// Bits 7 and 6 of every byte of the file; the dots are bits 5..0, stored inverted (0 is lit).
constexpr std::uint8_t kUnusedBits = 0xC0;
constexpr std::uint8_t kDotBits = 0x3F;

// The value in capitals, padded with zeros to the given digits: 10 in 3 digits is 0x00A. The
// buffer holds five digits beside the prefix and the closing zero.
std::string hex(int value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// The lit dots of a line of a code on the page.
std::uint8_t litDots(const Bytes& file, int page, int code, int line) {
    const auto stored =
        static_cast<std::uint8_t>(file[static_cast<std::size_t>(page * kFontPageBytes + code * kGlyphLines + line)]);
    // Inverting also turns the two unused ones to zeros and the mask clears whatever promotion to
    // int adds: 0xDE gives 0x21, dots at bits 5 and 0, and 0xFF gives a dark line.
    return static_cast<std::uint8_t>(~stored & kDotBits);
}

std::string refusal(const std::string& fault, MachineId machine) {
    return "Not a " + std::string(Machine(machine).name) + " font: " + fault;
}

// The reason a file of the right size is not a font, or an empty text for a good one.
std::string faultOf(const Bytes& file, int page) {
    // Covers the whole file, pages that are not shown included.
    for (std::size_t offset = 0; offset < file.size(); ++offset) {
        if ((static_cast<std::uint8_t>(file[offset]) & kUnusedBits) != kUnusedBits) {
            return "bits 7 and 6 of byte " + hex(static_cast<int>(offset), 3) + " are not both 1";
        }
    }
    // The block characters have known shapes, so they tell a font from other data of the same
    // size; only the shown page is compared.
    for (int code = 0; code < kGlyphCodes; ++code) {
        if (!IsBlockCode(static_cast<std::uint8_t>(code))) {
            continue;
        }
        const GlyphLines block = BlockGlyph(static_cast<std::uint8_t>(code));
        for (int line = 0; line < kGlyphLines; ++line) {
            if (litDots(file, page, code, line) != block[static_cast<std::size_t>(line)]) {
                return "code " + hex(code, 2) + " does not draw its block character on line " + std::to_string(line);
            }
        }
    }
    return {};
}

}  // namespace

std::size_t FontFileBytes(MachineId machine) {
    return static_cast<std::size_t>(Machine(machine).fontPages) * kFontPageBytes;
}

std::string FontFileSizeText(std::uint64_t size, MachineId machine) {
    return refusal("it holds " + std::to_string(size) + " bytes, not " + std::to_string(FontFileBytes(machine)),
                   machine);
}

MachineFont MachineFont::fromFile(const Bytes& file, MachineId machine) {
    // Must come before anything reads the contents, as litDots indexes the file without a check of
    // its own.
    if (file.size() != FontFileBytes(machine)) {
        throw Error(FontFileSizeText(file.size(), machine));
    }
    const int page = Machine(machine).fontPageShown;
    const std::string fault = faultOf(file, page);
    if (!fault.empty()) {
        throw Error(refusal(fault, machine));
    }
    MachineFont font;
    for (int code = 0; code < kGlyphCodes; ++code) {
        for (int line = 0; line < kGlyphLines; ++line) {
            font.m_glyphs[static_cast<std::size_t>(code)][static_cast<std::size_t>(line)] =
                litDots(file, page, code, line);
        }
    }
    return font;
}

std::vector<std::uint8_t> MachineFont::distinctCodes() const {
    std::vector<std::uint8_t> codes;
    for (int code = 0; code < kGlyphCodes; ++code) {
        // A code is kept only if the first equal glyph is its own: were 0x41 and 0x61 drawn alike,
        // 0x61 would find 0x41 and drop out. The result is therefore in ascending order, one code
        // a shape.
        const auto first = std::find(m_glyphs.begin(), m_glyphs.end(), m_glyphs[static_cast<std::size_t>(code)]);
        if (first - m_glyphs.begin() == code) {
            codes.push_back(static_cast<std::uint8_t>(code));
        }
    }
    return codes;
}

}  // namespace mikropic
