/*
 * Checks the line-based text form of a project: a header line, one picture, then options and
 * edited cells. Writing and reading must be inverse to each other, while the reader also accepts
 * some variations of hand-made files. Faults within the text are reported with their line number,
 * and an oversized text is refused by its length. Picture paths are shortened against the
 * project's folder for keeping and resolved against the same folder on reading.
 */
#include "editing/project_file.h"

#include <gtest/gtest.h>

#include "core/error.h"

namespace mikropic {
namespace {

Project sampleProject() {
    // The cells are deliberately out of screen order: the text has to list them as held, and
    // reading back must keep that order for the projects to compare equal.
    return {"pictures/photo one.jpg",
            {"--standard-screen", "--border=white", "--caption=ДОБРО ПОЖАЛОВАТЬ", "--crop=10,0,300x200"},
            {{{12, 28}, 0x17}, {{0, 0}, 0x7E}, {{77, 29}, 0x00}}};
}

TEST(ProjectFileTest, textReadsBackToTheSameProject) {
    const std::string text = ProjectText(sampleProject());
    EXPECT_EQ(text,
              "mikropic project 1\n"
              "picture: pictures/photo one.jpg\n"
              "option: --standard-screen\n"
              "option: --border=white\n"
              "option: --caption=ДОБРО ПОЖАЛОВАТЬ\n"
              "option: --crop=10,0,300x200\n"
              "cell: 12,28 17\n"
              "cell: 0,0 7E\n"
              "cell: 77,29 00\n");
    EXPECT_EQ(ReadProjectText(text), sampleProject());
}

TEST(ProjectFileTest, commentsBlankLinesAndWindowsLineEndsAreRead) {
    // The last line has no line end and its code is in small hex digits; both are read, though the
    // writer ends each line and uses capitals.
    const Project project = ReadProjectText(
        "mikropic project 1\r\n# made by hand\r\n\r\npicture: a.png\r\n"
        "cell: 1,2 0a");
    EXPECT_EQ(project, (Project{"a.png", {}, {{{1, 2}, 0x0A}}}));
}

TEST(ProjectFileTest, everyFaultNamesItsLine) {
    struct BadCase {
        const char* name;
        std::string text;
        std::string error;
    };
    // Lines count from 1, and a picture that never came is reported at the last line read. The
    // zero byte case gives its length, 19 bytes for the header line and 12 after it, because a
    // plain literal would end at the zero.
    const BadCase cases[] = {
        {"empty", "", "line 1: not a mikropic project: the file is empty"},
        {"another format", "mikropic project 2\npicture: a.png\n",
         "line 1: not a mikropic project: the first line is not \"mikropic project 1\""},
        {"no picture", "mikropic project 1\noption: --standard-screen\n", "line 2: the project names no picture"},
        {"two pictures", "mikropic project 1\npicture: a.png\npicture: b.png\n", "line 3: a second picture"},
        {"empty picture", "mikropic project 1\npicture: \n", "line 2: the picture's path is empty"},
        {"no colon", "mikropic project 1\npicture a.png\n", "line 2: expected \"name: value\", not 'picture a.png'"},
        {"unknown field", "mikropic project 1\nsize: 3\n", "line 2: unknown field 'size'"},
        {"empty option", "mikropic project 1\npicture: a\noption: \n", "line 3: the option is empty"},
        {"zero byte", std::string("mikropic project 1\npicture: a\0b\n", 31), "line 2: a zero byte"},
        {"carriage return", "mikropic project 1\npicture: a\rb\n", "line 2: a carriage return within the line"},
    };
    for (const BadCase& bad : cases) {
        try {
            ReadProjectText(bad.text);
            ADD_FAILURE() << bad.name << ": no error, expected: " << bad.error;
        } catch (const Error& error) {
            EXPECT_EQ(error.what(), bad.error) << bad.name;
        }
    }
}

TEST(ProjectFileTest, aCellIsItsPlaceAndACharacterCode) {
    // The form is exact: one comma, one blank, no signs, two hex digits up to 7F. The column is
    // bounded as well: 65537 is refused and not wrapped to 1, as sixteen bits would make it.
    for (const char* cell : {"1,2 80", "1,2 FF", "1,2 7", "1,2 7EE", "1 7E", ",2 7E", "1, 7E", "-1,2 7E", "1,2  7E",
                             "1,2 G0", "1 ,2 7E", "123456,2 7E", "65537,0 00", "1,2,3 00"}) {
        try {
            ReadProjectText(std::string("mikropic project 1\npicture: a\ncell: ") + cell + "\n");
            ADD_FAILURE() << "no error for cell '" << cell << "'";
        } catch (const Error& error) {
            EXPECT_EQ(error.what(),
                      "line 3: a cell is \"COLUMN,ROW CODE\" with the code in two hex digits from 00 to 7F, not '" +
                          std::string(cell) + "'");
        }
    }
}

TEST(ProjectFileTest, aProjectPastItsBoundIsRefusedUnread) {
    // The two lines before the filler take 30 bytes, so the text is 30 over the bound. The filler
    // reads as a comment line, which leaves the size as the only reason to refuse.
    const std::string text = "mikropic project 1\npicture: a\n" + std::string(kLargestProjectBytes, '#');
    try {
        ReadProjectText(text);
        ADD_FAILURE() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.what(), "a project is at most 4194304 bytes, and this is " + std::to_string(text.size()));
    }
}

TEST(ProjectFileTest, thePicturesPathIsKeptRelativeBelowTheProjectsFolder) {
    struct PathCase {
        std::string folder;
        std::string picture;
        std::string kept;
    };
    // A folder counts as a prefix only up to a separator: "/home/u/work" also begins
    // "/home/u/workshop/a.png", yet that picture lies outside and keeps its full path. A slash at
    // the folder's end makes no difference.
    const PathCase cases[] = {
        {"/home/u/work", "/home/u/work/a.png", "a.png"},
        {"/home/u/work/", "/home/u/work/in/a.png", "in/a.png"},
        {"/home/u/work", "/home/u/workshop/a.png", "/home/u/workshop/a.png"},
        {"/home/u/work", "/home/u/a.png", "/home/u/a.png"},
    };
    for (const PathCase& path : cases) {
        const std::string kept = ProjectPicturePath(path.folder, path.picture);
        EXPECT_EQ(kept, path.kept) << path.picture;
        // Resolving has to undo the shortening: "in/a.png" is joined to the folder, and a path
        // kept in full comes back unchanged.
        EXPECT_EQ(ResolvedPicturePath(path.folder, kept), path.picture) << "read back from " << kept;
    }
    // A path that begins with a drive letter counts as absolute, so the folder is not put in front
    // of it.
    EXPECT_EQ(ResolvedPicturePath("/p", "C:/pictures/a.png"), "C:/pictures/a.png");
}

}  // namespace
}  // namespace mikropic
