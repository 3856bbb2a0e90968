/*
 * Tables of paths pin down how the name of a tape image is made from a picture's name or a folder,
 * and which names are refused for a machine. The naming functions return the new path, while
 * RequireMachinesExtension reports only by throwing an Error. The cases lean towards the edges:
 * short and empty names, dots in folders, letters of several bytes.
 */
#include "files/output_path.h"

#include <gtest/gtest.h>

#include <string>

#include "core/error.h"

namespace mikropic {
namespace {

TEST(TapeImagePathReplacingLastThree, ReplacesTheLastThreeCharacters) {
    struct Case {
        const char* picture;
        const char* tape;
    };
    // Characters are counted, not bytes or UTF-16 units: the emoji case drops three characters
    // that take six bytes. The dot gets no special care, so "pic.gz" loses it and becomes
    // "picrkm", while "pic.jpeg" keeps its j. A name shorter than three characters is replaced
    // whole.
    for (const Case& c : {Case{"/home/u/pic.bmp", "/home/u/pic.rkm"}, Case{"/home/u/Pic.BMP", "/home/u/Pic.rkm"},
                          Case{"/home/u/pic.Bmp", "/home/u/pic.rkm"}, Case{"/home/u/pic.jpeg", "/home/u/pic.jrkm"},
                          Case{"/home/u/pic.gz", "/home/u/picrkm"}, Case{"/home/u/noext", "/home/u/norkm"},
                          Case{"/дом/картинка.бмп", "/дом/картинка.rkm"}, Case{"/a/b.b😀p", "/a/b.rkm"},
                          Case{"ab", "rkm"}, Case{"", "rkm"}}) {
        EXPECT_EQ(c.tape, TapeImagePathReplacingLastThree(c.picture)) << c.picture;
    }
}

TEST(TapeImagePathReplacingExtension, ReplacesTheWholeExtensionOrAddsOne) {
    struct Case {
        const char* picture;
        const char* tape;
    };
    // Only the last dot of the last path component counts, so "a.tar.gz" keeps ".tar" and the dot
    // in "u.v2" is ignored. A name that merely begins with a dot has no extension and gets one
    // added, while a trailing dot is an empty extension and is replaced.
    for (const Case& c :
         {Case{"/home/u/pic.jpeg", "/home/u/pic.rkm"}, Case{"/home/u/pic.BMP", "/home/u/pic.rkm"},
          Case{"/home/u/pic", "/home/u/pic.rkm"}, Case{"pic.b", "pic.rkm"}, Case{"pic.", "pic.rkm"},
          Case{"/home/u.v2/pic", "/home/u.v2/pic.rkm"}, Case{"/home/u/.png", "/home/u/.png.rkm"},
          Case{"a.tar.gz", "a.tar.rkm"}, Case{"/дом/картинка.бмп", "/дом/картинка.rkm"}, Case{"", ".rkm"}}) {
        EXPECT_EQ(c.tape, TapeImagePathReplacingExtension(c.picture)) << c.picture;
    }
}

// Another machine's extension is refused, in any letter case; the machine's own, any other or none is taken.
TEST(RequireMachinesExtension, RefusesAnotherMachinesExtension) {
    struct Case {
        const char* path;
        MachineId machine;
        const char* refusal;
    };
    // The message quotes the extension as it was typed, so ".RKR" stays in capitals.
    for (const Case& c : {
             Case{"/a/x.rkm", MachineId::Radio86,
                  "A Radio-86RK tape image under the Mikrosha's extension (.rkm) would be read as the Mikrosha's; name "
                  "it .rk"},
             Case{"/a/y.rk", MachineId::Mikrosha,
                  "A Mikrosha tape image under the Radio-86RK's extension (.rk) would be read as the Radio-86RK's; "
                  "name it .rkm"},
             Case{"y.RKR", MachineId::Mikrosha,
                  "A Mikrosha tape image under the Radio-86RK's extension (.RKR) would be read as the Radio-86RK's; "
                  "name it .rkm"},
             Case{"/a/x.rk", MachineId::Radio86, ""},
             Case{"/a/x.RKM", MachineId::Mikrosha, ""},
             Case{"/a/x.bin", MachineId::Mikrosha, ""},
             Case{"/a.rk/x", MachineId::Mikrosha, ""},
             Case{"-", MachineId::Radio86, ""},
         }) {
        // Starts empty for each case, so an empty expected text means that nothing was thrown.
        std::string refusal;
        try {
            RequireMachinesExtension(c.path, c.machine);
        } catch (const Error& error) {
            refusal = error.what();
        }
        EXPECT_EQ(c.refusal, refusal) << c.path;
    }
}

TEST(DefaultTapeImagePath, JoinsTheFolderWithTheSeparator) {
    EXPECT_EQ("/home/u/scrmikr.rk", DefaultTapeImagePath("/home/u", '/'));
    // The separator is added even when the folder already ends with one, which leaves two
    // backslashes here.
    EXPECT_EQ("C:\\\\scrmikr.rk", DefaultTapeImagePath("C:\\", '\\'));
}

}  // namespace
}  // namespace mikropic
