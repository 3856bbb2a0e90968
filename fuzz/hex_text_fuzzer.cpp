// Any text as an address: either a value whose hex text reads back the same, or exactly the conversion error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/error.h"
#include "core/hex_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const std::int32_t value = mikropic::ParseHexText(text);
        if (mikropic::ParseHexText(mikropic::HexText(value)) != value || mikropic::AddressBytes(value).size() != 2) {
            std::abort();
        }
    } catch (const mikropic::Error& error) {
        // what() is a C string, so a NUL in the text ends it there.
        const std::string expected = "'$" + text + "' is not a valid integer value";
        if (std::string(error.what()) != expected.c_str()) {
            std::abort();
        }
    }
    return 0;
}
