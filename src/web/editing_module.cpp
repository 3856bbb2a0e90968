// The page's editing tools, as plain C functions the page's worker calls: the screen it shows, with the user's
// layer of cells over it, through the editing core the window and the command line use. Each call leaves the
// edited tape image (or what it was asked for) in the module's one result, as the other calls do.

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/character_cell.h"
#include "core/error.h"
#include "core/memory_picture.h"
#include "editing/edited_screen.h"
#include "editing/project_file.h"
#include "editing/tape_screen.h"
#include "glyphs/drawn_font.h"
#include "screen/machine.h"
#include "settings/convert_settings.h"
#include "settings/convert_words.h"
#include "settings/option_values.h"
#include "tape/screen_preview.h"
#include "tape/tape_layout.h"
#include "web/module_result.h"
#include "web/page_data.h"

namespace mikropic {

namespace {

// The screen being edited: the tape image it was read from (a conversion's or a file's), and its cells with the
// user's layer. A new conversion of the same picture takes the new cells under the same layer.
struct EditSession {
    TapeScreen tape;
    EditedScreen screen;
};

std::optional<EditSession> g_session;
// A project's cells, put in the user's layer of the first screen taken after the project was read.
std::vector<CellEdit> g_projectCells;

EditSession& session() {
    if (!g_session) {
        throw Error("No screen to edit");
    }
    return *g_session;
}

// The result of every change: the edited tape image, and the grid edited.
void tellEditedTape() {
    const EditSession& edited = session();
    g_result.bytes = SaveTapeScreen(edited.tape, edited.screen.codes());
    g_result.width = edited.screen.columns();
    g_result.height = edited.screen.rows();
}

template <typename Change>
int edit(Change change) {
    return run([&] {
        change(session().screen);
        tellEditedTape();
    });
}

CellRect rectOf(int column, int row, int columns, int rows) {
    return CellRect{column, row, columns, rows};
}

}  // namespace

}  // namespace mikropic

using namespace mikropic;

extern "C" {

// The screen to edit becomes the tape image's: a conversion just made, whose cells go under the user's layer (a
// grid of another size keeping the edits within it), or a file opened after EditForget. The result is the edited
// tape image, and with no edits the very bytes given. A free-size file written with another grid (columns and
// rows above 0) than its size bytes tell is refused: its cells would be edited in the wrong places.
EMSCRIPTEN_KEEPALIVE int EditTakeTape(const std::uint8_t* tape, std::size_t size, const char* machine, int columns,
                                      int rows) {
    return run([&] {
        TapeScreen opened = OpenTapeScreen(Bytes(reinterpret_cast<const char*>(tape), size), ParseMachine(machine));
        const TapeInspection& read = opened.inspection;
        if (read.layout == TapeLayout::FreeSize && columns > 0 && (columns != read.columns || rows != read.rows)) {
            throw Error("The grid written is not the one the file tells");
        }
        if (g_session) {
            g_session->screen.setConverted(opened.screen.convertedScreen());
            g_session->tape = std::move(opened);
        } else {
            EditedScreen screen = opened.screen;
            g_session = EditSession{std::move(opened), std::move(screen)};
            if (!g_projectCells.empty()) {
                g_session->screen.applyEdits(std::exchange(g_projectCells, {}));
            }
        }
        tellEditedTape();
    });
}

// Another picture or tape image is opened: the user's layer and its steps go with the screen.
EMSCRIPTEN_KEEPALIVE void EditForget() {
    g_session.reset();
}

EMSCRIPTEN_KEEPALIVE int EditBlockPixel(int x, int y, int lit) {
    return edit([&](EditedScreen& screen) { screen.setBlockPixel(x, y, lit != 0); });
}

EMSCRIPTEN_KEEPALIVE int EditPutCode(int column, int row, int code) {
    return edit([&](EditedScreen& screen) {
        if (code < 0 || code > 0xFF) {
            throw Error("No code " + std::to_string(code));
        }
        screen.putCode({column, row}, static_cast<std::uint8_t>(code));
    });
}

// Types the UTF-8 text from the cell; the result's width and height are then the cell after the last letter.
EMSCRIPTEN_KEEPALIVE int EditTypeText(int column, int row, const char* text) {
    return run([&] {
        const CellPosition next = session().screen.typeText({column, row}, text);
        tellEditedTape();
        g_result.width = next.column;
        g_result.height = next.row;
    });
}

EMSCRIPTEN_KEEPALIVE int EditFill(int column, int row, int columns, int rows, int code) {
    return edit([&](EditedScreen& screen) {
        screen.fill(rectOf(column, row, columns, rows), static_cast<std::uint8_t>(code));
    });
}

EMSCRIPTEN_KEEPALIVE int EditClear(int column, int row, int columns, int rows) {
    return edit([&](EditedScreen& screen) { screen.clear(rectOf(column, row, columns, rows)); });
}

EMSCRIPTEN_KEEPALIVE int EditInvert(int column, int row, int columns, int rows) {
    return edit([&](EditedScreen& screen) { screen.invert(rectOf(column, row, columns, rows)); });
}

EMSCRIPTEN_KEEPALIVE int EditCopy(int column, int row, int columns, int rows, int toColumn, int toRow) {
    return edit([&](EditedScreen& screen) { screen.copy(rectOf(column, row, columns, rows), {toColumn, toRow}); });
}

EMSCRIPTEN_KEEPALIVE int EditMove(int column, int row, int columns, int rows, int toColumn, int toRow) {
    return edit([&](EditedScreen& screen) { screen.move(rectOf(column, row, columns, rows), {toColumn, toRow}); });
}

EMSCRIPTEN_KEEPALIVE int EditUndo() {
    return edit([](EditedScreen& screen) { screen.undo(); });
}

EMSCRIPTEN_KEEPALIVE int EditRedo() {
    return edit([](EditedScreen& screen) { screen.redo(); });
}

EMSCRIPTEN_KEEPALIVE int EditClearEdits() {
    return edit([](EditedScreen& screen) { screen.clearEdits(); });
}

// The changes between them (a pencil's stroke) are one step of undo.
EMSCRIPTEN_KEEPALIVE int EditBeginGroup() {
    return edit([](EditedScreen& screen) { screen.beginGroup(); });
}

EMSCRIPTEN_KEEPALIVE int EditEndGroup() {
    return edit([](EditedScreen& screen) { screen.endGroup(); });
}

// What the machine shows of the edited screen, as Preview draws it (the grid written given for a free-size
// file), its letters in the font drawn for mikropic so that typed text reads.
EMSCRIPTEN_KEEPALIVE int EditView(int scale, const char* machine, int columns, int rows) {
    return run([&] {
        const EditSession& edited = session();
        const std::optional<CellGrid> writtenGrid =
            columns > 0 && rows > 0 ? std::optional<CellGrid>(CellGrid{columns, rows}) : std::nullopt;
        tellPixels(RenderScreenPreview(SaveTapeScreen(edited.tape, edited.screen.codes()), scale, &DrawnFontGlyphs(),
                                       writtenGrid, Machine(ParseMachine(machine))));
    });
}

// What the page shows of the screen: every cell's code as shown, row by row, as the result's bytes; the grid as
// its width and height; the text "undo redo edits lines dots": a 1 or 0 for each of the first three, then the
// lines of a row and the dots across a cell in the view.
EMSCRIPTEN_KEEPALIVE int EditState() {
    return run([] {
        const EditSession& edited = session();
        g_result.bytes = edited.screen.codes();
        g_result.width = edited.screen.columns();
        g_result.height = edited.screen.rows();
        const auto flag = [](bool value) { return value ? std::string("1") : std::string("0"); };
        g_result.text = flag(edited.screen.canUndo()) + " " + flag(edited.screen.canRedo()) + " " +
                        flag(edited.screen.hasEdits()) + " " +
                        std::to_string(ShownScreenMode(edited.tape.inspection.layout).linesPerRow) + " " +
                        std::to_string(kCellDots);
    });
}

// Whether a file of this name is a project, as the command line tells one.
EMSCRIPTEN_KEEPALIVE int NamesProject(const char* fileName) {
    return IsProjectPath(fileName) ? 1 : 0;
}

// The project of the screen: the picture's name and the option words the page's words keep (as the command line
// would take them), the cells of the user's layer. The result's text is ProjectSavedJson.
EMSCRIPTEN_KEEPALIVE int ProjectOut(const char* pictureName, const char* words) {
    return run([&] {
        Project project;
        project.picturePath = pictureName;
        project.optionWords = ConvertOptionWords(effectiveOptionsOf(words).settings);
        project.cells = g_session ? g_session->screen.edits() : std::vector<CellEdit>{};
        g_result.text = ProjectSavedJson(pictureName, ProjectText(project));
    });
}

// Reads a project's text: the result's text is ProjectOpenedJson; its cells go in the user's layer of the next
// screen taken (EditTakeTape after EditForget).
EMSCRIPTEN_KEEPALIVE int ProjectIn(const std::uint8_t* text, std::size_t size) {
    return run([&] {
        Project project = ReadProjectText(std::string_view(reinterpret_cast<const char*>(text), size));
        g_result.text = ProjectOpenedJson(project);
        g_projectCells = std::move(project.cells);
    });
}

// The 128 codes of the character set, sixteen a row, as the edited view draws them (four bytes a pixel): the
// character picker's picture; the text says its columns and rows of cells, "16 8".
EMSCRIPTEN_KEEPALIVE int CharacterSheet(int scale) {
    return run([&] {
        constexpr int kSheetColumns = 16;
        std::string codes(kGlyphCodes, '\0');
        for (int code = 0; code < kGlyphCodes; ++code) {
            codes[static_cast<std::size_t>(code)] = static_cast<char>(code);
        }
        tellPixels(RenderScreen(codes, kSheetColumns, kGlyphCodes / kSheetColumns, kNormalScreenMode, scale,
                                &DrawnFontGlyphs()));
        g_result.text = std::to_string(kSheetColumns) + " " + std::to_string(kGlyphCodes / kSheetColumns);
    });
}

}  // extern "C"
