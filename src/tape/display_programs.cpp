#include "tape/display_programs.h"

#include <string_view>

#include "core/hex_text.h"

namespace mikropic {

namespace {

// 7600..766A, shared by both images: the monitor's working area that the load overwrites, with the entry
// vectors that send the monitor to 7670 once loading ends.
constexpr std::string_view kCommonText =
    "D0761606000080000000FFFF00000000"  // 7600
    "00000000000000000000000000CF761E"  // 7610
    "761E761E761E76C300766F7600007638"  // 7620
    "301F24C355F944373630302C37363646"  // 7630
    "0D191919191919191919190D761E761E"  // 7640
    "761E761E761E761E761E761E761E761E"  // 7650
    "761E761E761E761E761E76";           // 7660

// 766B..76CF with the display code at 7670: reprograms the display controller for 38 rows of 8 lines and the
// DMA controller for 2964 bytes from 76D0, then hands over to the monitor.
constexpr std::string_view kCompressedTailText =
    "E6767076CE"                         // 766B
    "2101D036002B364D3625367736632336"   // 7670
    "207E7EE620CA82762108F836802E0436"   // 7680
    "D036762C3693364B2E0836A4CD03F8C3"   // 7690
    "00F800C39DF81F70726F6772616D6D61"   // 76A0
    "00D076ADFDD076ADFDD076ADFD1CFD40"   // 76B0
    "764076F6FD20FA02FCE9FBDC73707600";  // 76C0

// 766B..76CF with the display code at 7670: hands over to the monitor and leaves the display as it is.
constexpr std::string_view kPlainTailText =
    "E6767076CE"                         // 766B
    "CD03F8C300F800000000000000000000"   // 7670
    "00000000000000000000000000000000"   // 7680
    "00000000000000000000000000000000"   // 7690
    "000000C39DF81F70726F6772616D6D61"   // 76A0
    "00D076ADFDD076ADFDD076ADFD1CFD40"   // 76B0
    "764076F6FD20FA02FCE9FBDC73707600";  // 76C0

Bytes decodeHexPairs(std::string_view digits) {
    Bytes image;
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        image += static_cast<char>(ParseHexText(digits.substr(i, 2)));
    }
    return image;
}

Bytes buildImage(std::string_view tailText) {
    Bytes image = decodeHexPairs(kCommonText);
    image += decodeHexPairs(tailText);
    image[kTapePolarityFlagOffset] = static_cast<char>(kStandardTapePolarity);
    return image;
}

}  // namespace

DisplayPrograms BuildDisplayPrograms() {
    return {buildImage(kCompressedTailText), buildImage(kPlainTailText)};
}

std::uint8_t TapePolarityFlag(TapeSignal signal) {
    return signal == TapeSignal::Inverted ? kInvertedTapePolarity : kStandardTapePolarity;
}

DisplayPrograms DisplayProgramsFor(TapeSignal signal) {
    DisplayPrograms programs = BuildDisplayPrograms();
    const char flag = static_cast<char>(TapePolarityFlag(signal));
    programs.compressedDisplayProgram[kTapePolarityFlagOffset] = flag;
    programs.plainDisplayProgram[kTapePolarityFlagOffset] = flag;
    return programs;
}

}  // namespace mikropic
