/*
 * Pins down how the tape image's path is derived from the picture's path, or from a folder alone,
 * through tables of paths and expected results.
 */
#include "conversion/output_path.h"

#include <gtest/gtest.h>

namespace mikropic {
namespace {

// Characters are counted, not bytes: the emoji takes four bytes but is one of the three removed.
// The dot has no special role, so pic.gz loses it and pic.jpeg keeps its j.
TEST(TapeImagePathReplacingLastThree, ReplacesTheLastThreeCharacters) {
    struct Case {
        const char* picture;
        const char* tape;
    };
    for (const Case& c : {Case{"/home/u/pic.bmp", "/home/u/pic.rkm"}, Case{"/home/u/Pic.BMP", "/home/u/Pic.rkm"},
                          Case{"/home/u/pic.Bmp", "/home/u/pic.rkm"}, Case{"/home/u/pic.jpeg", "/home/u/pic.jrkm"},
                          Case{"/home/u/pic.gz", "/home/u/picrkm"}, Case{"/home/u/noext", "/home/u/norkm"},
                          Case{"/дом/картинка.бмп", "/дом/картинка.rkm"}, Case{"/a/b.b😀p", "/a/b.rkm"},
                          Case{"ab", "rkm"}, Case{"", "rkm"}}) {
        EXPECT_EQ(c.tape, TapeImagePathReplacingLastThree(c.picture)) << c.picture;
    }
}

// Only the last dot of the file name counts, not one in a folder's name, and a name that merely
// begins with a dot has no extension to replace.
TEST(TapeImagePathReplacingExtension, ReplacesTheWholeExtensionOrAddsOne) {
    struct Case {
        const char* picture;
        const char* tape;
    };
    for (const Case& c :
         {Case{"/home/u/pic.jpeg", "/home/u/pic.rkm"}, Case{"/home/u/pic.BMP", "/home/u/pic.rkm"},
          Case{"/home/u/pic", "/home/u/pic.rkm"}, Case{"pic.b", "pic.rkm"}, Case{"pic.", "pic.rkm"},
          Case{"/home/u.v2/pic", "/home/u.v2/pic.rkm"}, Case{"/home/u/.png", "/home/u/.png.rkm"},
          Case{"a.tar.gz", "a.tar.rkm"}, Case{"/дом/картинка.бмп", "/дом/картинка.rkm"}, Case{"", ".rkm"}}) {
        EXPECT_EQ(c.tape, TapeImagePathReplacingExtension(c.picture)) << c.picture;
    }
}

TEST(DefaultTapeImagePath, JoinsTheFolderWithTheSeparator) {
    EXPECT_EQ("/home/u/scrmikr.rk", DefaultTapeImagePath("/home/u", '/'));
    EXPECT_EQ("C:\\\\scrmikr.rk", DefaultTapeImagePath("C:\\", '\\'));
}

}  // namespace
}  // namespace mikropic
