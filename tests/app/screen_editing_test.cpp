// The window's editing of the screen, driven as a user drives it: the pencil, the text tool, the selection, undo and
// redo on the keys, the status line, the edits kept over a new conversion and in the saved file, a tape image opened
// to edit and a project saved and opened again.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QImage>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <optional>
#include <utility>

#include "app/character_picker.h"
#include "app/edit_panel.h"
#include "app/preparation_panel.h"
#include "app/screen_editing.h"
#include "conversion/converter.h"
#include "editing/tape_screen.h"
#include "glyphs/drawn_font.h"
#include "picture/qimage_picture.h"
#include "support/synthetic_font.h"
#include "tape/tape_inspect.h"
#include "window_fixture.h"

using namespace mikropic;
using namespace mikropic::test_support;

namespace {

// The limit in milliseconds for each wait below, whether on a signal, on a window being exposed,
// on the status line or on the command line process. The waits end as soon as the awaited thing
// happens, so its length costs time only in a test that fails.
constexpr int kWait = 60000;

// A picture of one grey: lit for "only black", dark under a threshold above its grey.
QImage greyPicture(int width, int height) {
    // Format_RGB32 has no transparency, so the colour that the conversion reads is exactly the one
    // filled in.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(qRgb(0x60, 0x60, 0x60));
    return picture;
}

QImage blackPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// Waits for the screen that the window draws after the change.
bool drawnAfter(MainWindow& window, const std::function<void()>& change) {
    // The spy is connected before the change is made, so a screen drawn within the call itself is
    // counted too. QSignalSpy::wait returns true only for a signal that comes after it starts,
    // which is why the spy is first asked whether it already holds one. False means that nothing
    // was drawn within kWait.
    QSignalSpy drawn(&window, &MainWindow::screenDrawn);
    change();
    return !drawn.isEmpty() || drawn.wait(kWait);
}

// Types the text as a keyboard with those letters would, one key a character (QTest's own clicks know only ASCII).
void typeInto(QWidget* widget, const QString& text) {
    // The key is Qt::Key_unknown, so the letter travels only in the event's text. sendEvent
    // delivers at once, and the widget has handled each letter before the next one is made. Enter
    // and Backspace can't be sent this way: they need their real key codes.
    for (const QChar character : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// Writes one row as two-digit hexadecimal codes with spaces between them, so that a failed
// comparison prints the whole row. Code 0 gives "00" and code 7 would give "07"; the space after
// the last code is trimmed.
QString codesText(const EditedScreen& screen, int row) {
    QString text;
    for (int column = 0; column < screen.columns(); ++column) {
        text += QString::number(screen.code({column, row}), 16).rightJustified(2, QLatin1Char('0')) + QLatin1Char(' ');
    }
    return text.trimmed();
}

}  // namespace

// Each test builds its own DrivenWindow, opens something to edit, works it with mouse and key
// events, and then compares the cells' codes, the drawn image or the bytes of a saved file. Qt
// Test calls init before and cleanup after each test function, and again for each row of its data,
// so no row sees the files of another. Positions go through two steps: blockPixel or cellPixel
// gives a pixel of the drawn screen, and viewPointOf turns it into a point of the zoomed view.
class ScreenEditingTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void strokeSetsTheBlockPixelsUnderIt();
    // Qt Test pairs the slots by name: the one ending in _data fills a table, and the one without
    // the ending runs once for each row of it. Renaming one of them alone breaks the pair.
    void typingPutsTheMachinesLetters_data();
    void typingPutsTheMachinesLetters();
    void undoAndRedoOnTheKeys();
    void selectionFillsClearsInvertsAndMoves_data();
    void selectionFillsClearsInvertsAndMoves();
    void statusLineSaysTheCellUnderTheMouse();
    void editsSurviveANewConversion();
    void savedTapeImageHoldsTheEdits();
    void tapeImageOpensToEditAndSavesInItsLayout();
    void projectSavesAndOpensTheSameFile();
    void cropIsDraggedOnThePicture();
    void projectOfTheCommandLineSavesItsFile();
    void lettersAreDrawnWithTheChosenFontElseTheDrawnOne();
    void shownScreenIsTheEditedFilesPreview_data();
    void shownScreenIsTheEditedFilesPreview();
    void filesThatCannotBeOpenedAreToldWithTheirPath_data();
    void filesThatCannotBeOpenedAreToldWithTheirPath();

  private:
    // A window showing the screen of the picture at 3×, the "Правка" panel open.
    void openForEditing(DrivenWindow& window, const QImage& picture);
    // Depends on the view's present size, so it is worked out anew for each event; a point kept
    // from before a change of zoom or of screen would hit another cell.
    QPoint viewPointOf(DrivenWindow& window, QPoint screenPixel) const;
    // The middle of a block pixel, and of a cell, as pixels of the drawn screen (normal rows of 10 lines).
    static QPoint blockPixel(int x, int y) { return {x * 3 + 1, y / 2 * 10 + 1 + (y % 2) * 4 + 2}; }
    static QPoint cellPixel(int column, int row) { return {column * 6 + 2, row * 10 + 4}; }
    void pressOn(DrivenWindow& window, QPoint screenPixel, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = {});
    void dragOn(DrivenWindow& window, QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton,
                Qt::KeyboardModifiers modifiers = {});

    // Optional so that init can build a new one for each run and cleanup can destroy it at a
    // moment of its choosing.
    std::optional<WindowFixture> m_fixture;
    // How many failures the test shows in the error box on purpose.
    qsizetype m_expectedErrors = 0;
};

// emplace destroys a fixture still held before it builds the new one, so each run starts from a
// fresh one.
void ScreenEditingTest::init() {
    m_fixture.emplace(WindowFixture::HelpFile::Written);
}

void ScreenEditingTest::cleanup() {
    // The errors are copied first because the next line destroys the fixture that holds them. The
    // comparison comes last: a failed QCOMPARE returns at once, and the fixture must be gone by
    // then. std::exchange sets the expected count back to 0, so that one test's allowance does not
    // pass to the next.
    const QStringList shown = m_fixture->shownErrors();
    m_fixture.reset();
    QCOMPARE(shown.size(), std::exchange(m_expectedErrors, 0));
}

// Brings the window to the state that the editing tests start from: the picture converted, the
// screen shown instead of the picture, and the panel open. The screen takes one cell for 2 by 2
// picture pixels at the default size, so a 16 by 6 picture gives 8 columns and 3 rows.
void ScreenEditingTest::openForEditing(DrivenWindow& window, const QImage& picture) {
    const QString path = m_fixture->filePath(QStringLiteral("picture.png"));
    // PNG is lossless, so the window reads back the very pixels that the test painted. A lossy
    // format could shift the greys and with them the expected codes.
    QVERIFY(picture.save(path));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWait));
    window.controls().screenToggle->setChecked(true);
    window.controls().zoomBox->setCurrentIndex(static_cast<int>(ViewZoom::Triple));
    // Opening is done inside drawnAfter because the conversion's screen may come later than the
    // call. Without the wait the editor could still be without a screen when the test reads it.
    QVERIFY(drawnAfter(window, [&] { window.open(path); }));
    window.editing().editButton().click();
    QVERIFY(!window.editing().dock().isHidden());
    QVERIFY(window.editing().viewShowsScreen());
}

// Maps by the ratio of the view's size to the screen image's size, so it holds for any zoom. The
// added 0.5 aims at the middle of the pixel: in a view three times the image's size, pixel 10
// spans the points 30 to 32, and 10.5 × 3 is cut to 31. It holds only while the view shows the
// screen; over the picture itself the crop test uses its own mapping.
QPoint ScreenEditingTest::viewPointOf(DrivenWindow& window, QPoint screenPixel) const {
    const PictureView& view = *window.controls().pictureView;
    const QSize image = window.editing().editor().image().size();
    const double across = static_cast<double>(view.width()) / image.width();
    const double down = static_cast<double>(view.height()) / image.height();
    return {static_cast<int>((screenPixel.x() + 0.5) * across), static_cast<int>((screenPixel.y() + 0.5) * down)};
}

void ScreenEditingTest::pressOn(DrivenWindow& window, QPoint screenPixel, Qt::MouseButton button,
                                Qt::KeyboardModifiers modifiers) {
    QWidget* view = window.controls().pictureView;
    QTest::mouseClick(view, button, modifiers, viewPointOf(window, screenPixel));
}

// Sends just one move, straight to the far end, so the view is told only the two ends. Whatever
// lies between them has to be filled in by the tool. The same press, move and release serve for
// strokes, for selecting, and for moving a selection.
void ScreenEditingTest::dragOn(DrivenWindow& window, QPoint from, QPoint to, Qt::MouseButton button,
                               Qt::KeyboardModifiers modifiers) {
    QWidget* view = window.controls().pictureView;
    QTest::mousePress(view, button, modifiers, viewPointOf(window, from));
    QTest::mouseMove(view, viewPointOf(window, to));
    QTest::mouseRelease(view, button, modifiers, viewPointOf(window, to));
}

void ScreenEditingTest::strokeSetsTheBlockPixelsUnderIt() {
    DrivenWindow window;
    openForEditing(window, blackPicture(16, 6));
    // A reference, not a copy: the same object is read again after each edit and each undo below.
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(codesText(screen, 0), QStringLiteral("00 00 00 00 00 00 00 00"));
    window.editing().panel().pencilButton->click();
    // Along the top block pixels of the first row's cells 1 to 3, from the right half of cell 1 to the left of 3:
    // a fast drag leaves no gap between the two ends.
    dragOn(window, blockPixel(3, 0), blockPixel(6, 0));
    // In a cell's code the bit 01 is the top left block pixel and 02 the top right. The drag
    // covers block pixels 3 to 6 of the top line: 3 is the right half of cell 1 (02), 4 and 5 are
    // both halves of cell 2 (01 + 02 = 03), and 6 is the left half of cell 3 (01).
    QCOMPARE(codesText(screen, 0), QStringLiteral("00 02 03 01 00 00 00 00"));
    // The right button darkens; a press alone is a stroke of one pixel.
    pressOn(window, blockPixel(4, 0), Qt::RightButton);
    // Block pixel 4 is the left half of cell 2, so 03 loses its bit 01 and becomes 02. The
    // neighbours keep their codes.
    QCOMPARE(codesText(screen, 0), QStringLiteral("00 02 02 01 00 00 00 00"));
    // The view shows the lit dots: top-right quarter of cell 1 white, its top-left dark.
    const QImage shown = window.editing().editor().image();
    QCOMPARE(shown.pixel(6 + 4, 2) & 0xFFFFFF, 0xFFFFFFu);
    QCOMPARE(shown.pixel(6 + 1, 2) & 0xFFFFFF, 0x000000u);
    // One stroke is one step: undo takes back the press, then the whole drag.
    QVERIFY(window.editing().panel().undoButton->isEnabled());
    window.editing().panel().undoButton->click();
    QCOMPARE(codesText(screen, 0), QStringLiteral("00 02 03 01 00 00 00 00"));
    window.editing().panel().undoButton->click();
    QCOMPARE(codesText(screen, 0), QStringLiteral("00 00 00 00 00 00 00 00"));
}

void ScreenEditingTest::typingPutsTheMachinesLetters_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("secondRow");
    // Typed from cell 1 of row 0; Enter goes back to column 1 of the next row.
    QTest::newRow("Latin and digits") << QStringLiteral("AB1\nZ?") << QStringLiteral("00 41 42 31 00 00 00 00")
                                      << QStringLiteral("00 5a 3f 00 00 00 00 00");
    // In this code the Cyrillic capitals take the places from 60 up, in an order of their own: Ю
    // is 60, А is 61, Ч is 7e and Я is 71. The row therefore tests a table and not a plain offset
    // from the alphabet.
    QTest::newRow("Cyrillic in KOI-7") << QStringLiteral("ЮАЧ\nЯ") << QStringLiteral("00 60 61 7e 00 00 00 00")
                                       << QStringLiteral("00 71 00 00 00 00 00 00");
    QTest::newRow("lower case as capitals") << QStringLiteral("мир\nok") << QStringLiteral("00 6d 69 72 00 00 00 00")
                                            << QStringLiteral("00 4f 4b 00 00 00 00 00");
    // B goes to cell 2, Backspace empties that cell and steps back to it, and C then lands there:
    // 41 43, with no gap between.
    QTest::newRow("backspace takes a letter back")
        << QStringLiteral("AB\bC") << QStringLiteral("00 41 43 00 00 00 00 00")
        << QStringLiteral("00 00 00 00 00 00 00 00");
}

void ScreenEditingTest::typingPutsTheMachinesLetters() {
    QFETCH(QString, typed);
    QFETCH(QString, firstRow);
    QFETCH(QString, secondRow);
    DrivenWindow window;
    openForEditing(window, blackPicture(16, 6));
    window.editing().panel().textButton->click();
    // With the text tool a press sets the cell where typing starts. Its column is also the one
    // that Enter returns to, which is why the second rows begin at cell 1.
    pressOn(window, cellPixel(1, 0));
    QWidget* view = window.controls().pictureView;
    for (const QChar character : typed) {
        // The line break and the backspace in the data stand for keys. They are sent with their
        // key codes, because typeInto would send them as mere text of an unknown key.
        if (character == QLatin1Char('\n')) {
            QTest::keyClick(view, Qt::Key_Return);
        } else if (character == QLatin1Char('\b')) {
            QTest::keyClick(view, Qt::Key_Backspace);
        } else {
            typeInto(view, QString(character));
        }
    }
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(codesText(screen, 0), firstRow);
    QCOMPARE(codesText(screen, 1), secondRow);
    // A letter the machine lacks changes nothing and is told.
    typeInto(view, QStringLiteral("Ъ"));
    QCOMPARE(codesText(screen, 0), firstRow);
    QCOMPARE(codesText(screen, 1), secondRow);
    QVERIFY2(window.statusBar()->currentMessage().contains(QStringLiteral("'Ъ'")),
             qPrintable(window.statusBar()->currentMessage()));
}

void ScreenEditingTest::undoAndRedoOnTheKeys() {
    DrivenWindow window;
    openForEditing(window, blackPicture(16, 6));
    window.editing().panel().textButton->click();
    pressOn(window, cellPixel(0, 1));
    QWidget* view = window.controls().pictureView;
    // Each letter is an undo step of its own, so the two letters take two undos and two redos
    // below.
    typeInto(view, QStringLiteral("HI"));
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(codesText(screen, 1), QStringLiteral("48 49 00 00 00 00 00 00"));
    // The letters typed with Ctrl are the window's shortcuts, not text.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(codesText(screen, 1), QStringLiteral("48 00 00 00 00 00 00 00"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(codesText(screen, 1), QStringLiteral("00 00 00 00 00 00 00 00"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(codesText(screen, 1), QStringLiteral("48 00 00 00 00 00 00 00"));
    // The standard redo keys differ between platforms, so all that this one lists are pressed in
    // turn. Just one step is left to redo: the first key that works brings back the I, and any
    // further ones find nothing to redo and must leave the row alone.
    for (const QKeySequence& redo : QKeySequence::keyBindings(QKeySequence::Redo)) {
        QTest::keySequence(view, redo);
    }
    QCOMPARE(codesText(screen, 1), QStringLiteral("48 49 00 00 00 00 00 00"));
    QVERIFY(!window.editing().panel().redoButton->isEnabled());
}

void ScreenEditingTest::selectionFillsClearsInvertsAndMoves_data() {
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("secondRow");
    // The picture's rows 0 and 1 are lit (0x17) and dark (0x00); cells 1 to 3 of both rows are selected.
    QTest::newRow("fill with the picker's code") << QStringLiteral("fill") << QStringLiteral("17 41 41 41 17 17 17 17")
                                                 << QStringLiteral("00 41 41 41 00 00 00 00");
    QTest::newRow("clear") << QStringLiteral("clear") << QStringLiteral("17 00 00 00 17 17 17 17")
                           << QStringLiteral("00 00 00 00 00 00 00 00");
    QTest::newRow("invert") << QStringLiteral("invert") << QStringLiteral("17 00 00 00 17 17 17 17")
                            << QStringLiteral("00 17 17 17 00 00 00 00");
    // Dragged from inside the selection two cells right: the cells left behind are cleared.
    QTest::newRow("move") << QStringLiteral("move") << QStringLiteral("17 00 00 17 17 17 17 17")
                          << QStringLiteral("00 00 00 00 00 00 00 00");
    QTest::newRow("Ctrl+A, then Delete") << QStringLiteral("all") << QStringLiteral("00 00 00 00 00 00 00 00")
                                         << QStringLiteral("00 00 00 00 00 00 00 00");
    // The source cells stay, and the codes copied are put on cells that already hold the same
    // ones, so both rows read as they did before.
    QTest::newRow("copy with Ctrl") << QStringLiteral("copy") << QStringLiteral("17 17 17 17 17 17 17 17")
                                    << QStringLiteral("00 00 00 00 00 00 00 00");
}

void ScreenEditingTest::selectionFillsClearsInvertsAndMoves() {
    QFETCH(QString, operation);
    QFETCH(QString, firstRow);
    QFETCH(QString, secondRow);
    DrivenWindow window;
    // Two picture rows make one row of cells: the white pixel rows 0 and 1 give the lit row 0, and
    // the black rows 2 and 3 the dark row 1.
    QImage picture(16, 4, QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (int x = 0; x < 16; ++x) {
        picture.setPixel(x, 0, qRgb(255, 255, 255));
        picture.setPixel(x, 1, qRgb(255, 255, 255));
    }
    openForEditing(window, picture);
    const EditPanel& panel = window.editing().panel();
    panel.selectButton->click();
    dragOn(window, cellPixel(1, 0), cellPixel(3, 1));
    // The rectangle is the first column, the first row, the width and the height. Both ends of the
    // drag belong to it: columns 1 to 3 make 3 and rows 0 to 1 make 2.
    QCOMPARE(window.editing().editor().selection(), std::optional(CellRect{1, 0, 3, 2}));
    if (operation == QLatin1String("fill")) {
        // The code to fill with is chosen by clicking its glyph in the picker, so this checks the
        // picker's layout as well as the fill.
        QTest::mouseClick(panel.picker, Qt::LeftButton, {}, panel.picker->glyphRect(0x41).center());
        panel.fillButton->click();
    } else if (operation == QLatin1String("clear")) {
        QTest::keyClick(window.controls().pictureView, Qt::Key_Delete);
    } else if (operation == QLatin1String("invert")) {
        panel.invertButton->click();
    } else if (operation == QLatin1String("all")) {
        QTest::keyClick(window.controls().pictureView, Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A replaces the selection dragged above by the whole screen, 8 columns by 2 rows.
        // The Delete that follows then empties cells outside the first rectangle too.
        QCOMPARE(window.editing().editor().selection(), std::optional(CellRect{0, 0, 8, 2}));
        QTest::keyClick(window.controls().pictureView, Qt::Key_Delete);
    } else {
        const Qt::KeyboardModifiers modifiers =
            operation == QLatin1String("copy") ? Qt::ControlModifier : Qt::NoModifier;
        // The drag starts at a cell inside the selection, which makes it a move of the selected
        // cells and not a new selection. Holding Ctrl is the only difference between the copy and
        // the move.
        dragOn(window, cellPixel(1, 0), cellPixel(3, 0), Qt::LeftButton, modifiers);
    }
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(codesText(screen, 0), firstRow);
    QCOMPARE(codesText(screen, 1), secondRow);
}

void ScreenEditingTest::statusLineSaysTheCellUnderTheMouse() {
    DrivenWindow window;
    openForEditing(window, greyPicture(16, 6));
    QWidget* view = window.controls().pictureView;
    QTest::mouseMove(view, viewPointOf(window, cellPixel(5, 2)));
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QStringLiteral("Столбец 5, строка 2, код 17"),
                              kWait);
    window.editing().panel().textButton->click();
    pressOn(window, cellPixel(5, 2));
    typeInto(view, QStringLiteral("Ж"));
    // One point to the right of the last position is still the same cell, since at triple zoom a
    // cell is 18 points wide, but it is a real movement of the mouse. The status line then has to
    // say the new code, 76 for Ж, in place of 17.
    QTest::mouseMove(view, viewPointOf(window, cellPixel(5, 2)) + QPoint(1, 0));
    QTRY_COMPARE_WITH_TIMEOUT(window.statusBar()->currentMessage(), QStringLiteral("Столбец 5, строка 2, код 76"),
                              kWait);
}

void ScreenEditingTest::editsSurviveANewConversion() {
    DrivenWindow window;
    openForEditing(window, greyPicture(16, 6));
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(codesText(screen, 0), QStringLiteral("17 17 17 17 17 17 17 17"));
    window.editing().panel().pencilButton->click();
    // Darkens the top left block pixel of cell 0, which takes bit 01 from 17 and leaves 16.
    pressOn(window, blockPixel(0, 0), Qt::RightButton);
    window.editing().panel().textButton->click();
    pressOn(window, cellPixel(3, 1));
    typeInto(window.controls().pictureView, QStringLiteral("OK"));
    // A threshold above the grey: every cell the conversion makes is dark now, the edited ones stay.
    PreparationPanel& preparation = *window.controls().preparationPanel;
    // Takes the present choice and changes two of its fields, so everything else about the
    // conversion stays as it was.
    PreparationChoice choice = preparation.choice();
    choice.method = MethodChoice::Threshold;
    choice.threshold = 200;
    QVERIFY(drawnAfter(window, [&] { preparation.setChoice(choice); }));
    // An edit holds the whole code of its cell and not just the block pixel that was touched. The
    // new conversion would make cell 0 dark, yet it keeps 16, with three of its block pixels still
    // lit.
    QCOMPARE(codesText(screen, 0), QStringLiteral("16 00 00 00 00 00 00 00"));
    QCOMPARE(codesText(screen, 1), QStringLiteral("00 00 00 4f 4b 00 00 00"));
    // Undo still takes the edits back, over the new cells.
    window.editing().panel().undoButton->click();
    // Taking back the K uncovers the cell of the new conversion, 00, and not the 17 that was there
    // when the letter was typed.
    QCOMPARE(codesText(screen, 1), QStringLiteral("00 00 00 4f 00 00 00 00"));
}

void ScreenEditingTest::savedTapeImageHoldsTheEdits() {
    DrivenWindow window;
    const QImage picture = greyPicture(16, 6);
    openForEditing(window, picture);
    window.editing().panel().textButton->click();
    pressOn(window, cellPixel(2, 2));
    typeInto(window.controls().pictureView, QStringLiteral("ЭВМ"));
    // The file is read only after the screen has been drawn again.
    QVERIFY(drawnAfter(window, [&] {
        window.controls().saveButton->click();
        window.controls().okButton->click();
    }));
    const QByteArray saved = ReadFile(window.outputPath());
    // The file is the unedited conversion's, but for the three cells typed.
    QImagePicture converted(picture);
    // The window's own settings are used, so that the expected file differs from the saved one in
    // nothing but the edits.
    ConvertSettings settings = window.convertSettings();
    Bytes expected = Convert(converted, {.settings = settings}).tapeImage;
    const TapeInspection inspection = InspectKnownTapeImage(expected);
    // The screen is stored a byte a cell, row after row, so cell (2, 2) lies two whole rows and
    // two cells past its start: 18 bytes with 8 columns a row.
    const std::size_t typed = inspection.screenOffset + 2 * static_cast<std::size_t>(inspection.columns) + 2;
    // The codes of Э, В and М. Three bytes are replaced by three, so the length and all other
    // bytes stay, and the comparison of whole files would show a stray change anywhere.
    expected.replace(typed, 3, "\x7C\x77\x6D");
    QCOMPARE(FirstByteDifference(QByteArray(expected.data(), static_cast<qsizetype>(expected.size())), saved),
             QString());
}

void ScreenEditingTest::tapeImageOpensToEditAndSavesInItsLayout() {
    // A standard screen with its compressed-lines display program, as the converter writes it.
    QImagePicture picture(greyPicture(40, 20));
    ConvertSettings settings;
    settings.options.standardScreen = true;
    settings.options.autostart = true;
    settings.options.compressLines = true;
    settings.options.addressText = "76D0";
    const Bytes original = Convert(picture, {.settings = settings}).tapeImage;
    const QString path = m_fixture->filePath(QStringLiteral("screen.rkm"));
    WriteFile(path, QByteArray(original.data(), static_cast<qsizetype>(original.size())));

    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWait));
    // Stands in for the file dialog and gives the path only when asked for a file to open.
    window.setFileDialog([&](const QString&, const QString&, bool save) { return save ? QString() : path; });
    window.editing().editButton().click();
    window.editing().panel().openTapeButton->click();
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(screen.columns(), 78);
    QCOMPARE(screen.rows(), 30);
    // The image is 468 by 304 dots. Its 38 rows of 8 lines are more than the 30 rows of cells that
    // can be edited.
    QCOMPARE(window.editing().editor().image().size(), QSize(78 * 6, 38 * 8));
    // The compressed rows are 8 lines high: a press on row 29's cell lands there, not on row 23's.
    window.controls().zoomBox->setCurrentIndex(static_cast<int>(ViewZoom::Single));
    window.editing().panel().textButton->click();
    QTest::mouseClick(window.controls().pictureView, Qt::LeftButton, {},
                      viewPointOf(window, QPoint(10 * 6 + 2, 29 * 8 + 3)));
    typeInto(window.controls().pictureView, QStringLiteral("A"));
    QCOMPARE(screen.code({10, 29}), std::uint8_t{0x41});
    window.controls().saveButton->click();
    window.controls().okButton->click();
    Bytes expected = original;
    const TapeInspection inspection = InspectKnownTapeImage(original);
    // Cell (10, 29) is 29 × 78 + 10 = 2272 bytes into the screen. Everything else, the display
    // program included, must be saved as it was in the opened file.
    expected[inspection.screenOffset + 29 * 78 + 10] = 'A';
    const QByteArray saved = ReadFile(path);
    QCOMPARE(FirstByteDifference(QByteArray(expected.data(), static_cast<qsizetype>(expected.size())), saved),
             QString());
    QCOMPARE(window.messages.size(), 1);
}

void ScreenEditingTest::projectSavesAndOpensTheSameFile() {
    const QString project = m_fixture->filePath(QStringLiteral("work.mikropic"));
    // Declared outside the block because the bytes outlive the first window, which is destroyed at
    // the block's end, before the second one is made.
    QByteArray firstSaved;
    {
        DrivenWindow window;
        openForEditing(window, greyPicture(30, 12));
        window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
        QVERIFY(drawnAfter(window, [&] { window.controls().standardScreenBox->setChecked(true); }));
        window.editing().panel().textButton->click();
        // The seven letters take the columns 30 to 36 of row 28. The first of them, М with the
        // code 6D, is looked for again after the project is opened.
        pressOn(window, cellPixel(30, 28));
        typeInto(window.controls().pictureView, QStringLiteral("МИКРОША"));
        window.setFileDialog([&](const QString&, const QString&, bool) { return project; });
        window.editing().panel().saveProjectButton->click();
        QVERIFY(QFileInfo(project).isFile());
        window.controls().saveButton->click();
        window.controls().okButton->click();
        firstSaved = ReadFile(window.outputPath());
        // With the first window's file gone, the last comparison can only read one that the second
        // window wrote.
        QFile::remove(window.outputPath());
    }
    // The command line makes the window's bytes from the project.
    const QString fromCli = m_fixture->filePath(QStringLiteral("cli.rkm"));
    QProcess cli;
    cli.start(QStringLiteral(MIKROPIC_CLI), {QStringLiteral("convert"), project, QStringLiteral("--output"), fromCli});
    QVERIFY(cli.waitForFinished(kWait));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QCOMPARE(FirstByteDifference(firstSaved, ReadFile(fromCli)), QString());
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWait));
    // The window remembers the last settings; the project's own must be the ones shown.
    window.controls().standardScreenBox->setChecked(false);
    window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::AsItIs));
    window.setFileDialog([&](const QString&, const QString&, bool) { return project; });
    QVERIFY(drawnAfter(window, [&] { window.editing().panel().openProjectButton->click(); }));
    // The edits may be laid over the screen after it is first drawn, so their presence is waited
    // for before any cell is read.
    QTRY_VERIFY_WITH_TIMEOUT(window.editing().editor().screen().hasEdits(), kWait);
    QVERIFY(window.controls().standardScreenBox->isChecked());
    QCOMPARE(window.editing().editor().screen().code({30, 28}), std::uint8_t{0x6D});
    window.controls().saveButton->click();
    window.controls().okButton->click();
    QCOMPARE(FirstByteDifference(firstSaved, ReadFile(window.outputPath())), QString());
}

void ScreenEditingTest::cropIsDraggedOnThePicture() {
    DrivenWindow window;
    // Black at the left, white at the right half.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(Qt::white);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            picture.setPixel(x, y, qRgb(0, 0, 0));
        }
    }
    openForEditing(window, picture);
    // The whole picture is 40 pixels wide, so 20 cells; the cropped one is half of that.
    QCOMPARE(window.editing().editor().screen().columns(), 20);
    window.editing().panel().cropButton->click();
    // The crop tool works on the picture, so choosing it leaves the screen view by itself.
    QVERIFY(!window.controls().screenToggle->isChecked());
    QWidget* view = window.controls().pictureView;
    // Like viewPointOf, but the view now shows the picture, so the scale comes from its 40 by 20
    // pixels. The view's size is read at each call, because it may change with what is shown.
    const auto onPicture = [&](QPoint pixel) {
        return QPoint(static_cast<int>((pixel.x() + 0.5) * view->width() / 40),
                      static_cast<int>((pixel.y() + 0.5) * view->height() / 20));
    };
    // From the white half's first pixel to the picture's last, both included.
    QTest::mousePress(view, Qt::LeftButton, {}, onPicture({20, 0}));
    QTest::mouseMove(view, onPicture({30, 10}));
    QTest::mouseMove(view, onPicture({39, 19}));
    QTest::mouseRelease(view, Qt::LeftButton, {}, onPicture({39, 19}));
    // The rectangle is left, top, width and height. Pixels 20 to 39 with both ends counted make a
    // width of 20, and 0 to 19 a height of 20.
    QCOMPARE(window.convertSettings().preparation.crop, std::optional(PictureRectangle{20, 0, 20, 20}));
    QVERIFY(
        window.controls().preparationPanel->commandEdit->toPlainText().contains(QStringLiteral("--crop=20,0,20x20")));
    // Another tool shows the screen again: the white part alone, converted.
    QVERIFY(drawnAfter(window, [&] { window.editing().panel().pencilButton->click(); }));
    const EditedScreen& screen = window.editing().editor().screen();
    QCOMPARE(screen.columns(), 10);
    // The 20 cropped pixel rows make 10 rows of cells, and row 9 is the last. All its cells are
    // lit, so none of the black half has got in.
    QCOMPARE(codesText(screen, 9), QStringLiteral("17 17 17 17 17 17 17 17 17 17"));
    // A click with the crop tool takes the whole picture again.
    window.editing().panel().cropButton->click();
    QTest::mouseClick(view, Qt::LeftButton, {}, onPicture({5, 5}));
    QCOMPARE(window.convertSettings().preparation.crop, std::nullopt);
}

// A project written for the command line, with a caption, placed text and cells: the window converts it with all
// three, keeps them in a project it saves, and Ok saves the command line's file.
void ScreenEditingTest::projectOfTheCommandLineSavesItsFile() {
    // Saved beside the project, which names it without a folder.
    QVERIFY(greyPicture(64, 40).save(m_fixture->filePath(QStringLiteral("picture.png"))));
    const QString project = m_fixture->filePath(QStringLiteral("titled.mikropic"));
    WriteFile(project,
              "mikropic project 1\n"
              "picture: picture.png\n"
              "option: --standard-screen\n"
              "option: --caption=МИКРОША 2027\n"
              "option: --text=2,0,HELLO\n"
              "cell: 1,1 41\n");
    const QString fromCli = m_fixture->filePath(QStringLiteral("cli.rkm"));
    QProcess cli;
    cli.start(QStringLiteral(MIKROPIC_CLI), {QStringLiteral("convert"), project, QStringLiteral("--output"), fromCli});
    QVERIFY(cli.waitForFinished(kWait));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWait));
    window.controls().screenToggle->setChecked(true);
    const QString resaved = m_fixture->filePath(QStringLiteral("resaved.mikropic"));
    // The flag tells a save from an open, so the project saved goes to a file of its own and the
    // one opened is not overwritten.
    window.setFileDialog([&](const QString&, const QString&, bool save) { return save ? resaved : project; });
    QVERIFY(drawnAfter(window, [&] { window.editing().panel().openProjectButton->click(); }));
    QTRY_VERIFY_WITH_TIMEOUT(window.editing().editor().screen().hasEdits(), kWait);
    // The caption and the text are the conversion's, under the user's cells.
    QCOMPARE(window.editing().editor().screen().code({2, 0}), std::uint8_t{'H'});
    window.controls().saveButton->click();
    window.controls().okButton->click();
    QCOMPARE(FirstByteDifference(ReadFile(fromCli), ReadFile(window.outputPath())), QString());
    window.editing().panel().saveProjectButton->click();
    // Read as UTF-8, since the caption has Cyrillic letters. The options must come back as
    // options: text turned into separate cells would no longer follow a change of settings.
    const QString text = QString::fromUtf8(ReadFile(resaved));
    QVERIFY2(text.contains(QStringLiteral("option: --caption=МИКРОША 2027")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("option: --text=2,0,HELLO")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("cell: 1,1 41")), qPrintable(text));
}

void ScreenEditingTest::lettersAreDrawnWithTheChosenFontElseTheDrawnOne() {
    DrivenWindow window;
    openForEditing(window, blackPicture(16, 6));
    window.editing().panel().textButton->click();
    pressOn(window, cellPixel(2, 1));
    typeInto(window.controls().pictureView, QStringLiteral("O"));
    // The glyph of the cell as the view shows it, a line of text a glyph line.
    const auto shownGlyph = [&] {
        const QImage shown = window.editing().editor().image();
        GlyphLines lines{};
        for (int line = 0; line < kGlyphLines; ++line) {
            for (int dot = 0; dot < kCellDots; ++dot) {
                const bool lit = (shown.pixel(2 * kCellDots + dot, 10 + 1 + line) & 0xFFFFFF) == 0xFFFFFF;
                lines[static_cast<std::size_t>(line)] |=
                    static_cast<std::uint8_t>(lit ? 1 << (kCellDots - 1 - dot) : 0);
            }
        }
        return GlyphArt(lines);
    };
    // Before a font is chosen, the view and the picker both use the drawn font. 4F is the code of
    // the Latin O.
    QCOMPARE(shownGlyph(), GlyphArt(DrawnFontGlyphs()[0x4F]));
    QCOMPARE(GlyphArt(window.editing().panel().picker->glyphs()[0x4F]), GlyphArt(DrawnFontGlyphs()[0x4F]));
    const QString fontPath = m_fixture->filePath(QStringLiteral("synthetic.fnt"));
    const Bytes font = SyntheticFontFile();
    WriteFile(fontPath, QByteArray(font.data(), static_cast<qsizetype>(font.size())));
    window.setFontDialog([&] { return fontPath; });
    window.controls().preparationPanel->fontButton->click();
    // Read straight after the click with no wait for a screen, so the new font must reach the view
    // and the picker within the click itself.
    QCOMPARE(shownGlyph(), GlyphArt(SyntheticGlyphs()[0x4F]));
    QCOMPARE(GlyphArt(window.editing().panel().picker->glyphs()[0x4F]), GlyphArt(SyntheticGlyphs()[0x4F]));
}

void ScreenEditingTest::shownScreenIsTheEditedFilesPreview_data() {
    QTest::addColumn<bool>("standardScreen");
    QTest::addColumn<bool>("compressLines");
    QTest::newRow("free size") << false << false;
    QTest::newRow("standard screen") << true << false;
    QTest::newRow("compressed lines") << true << true;
}

// However the edits came (a stroke, letters, a selection moved, an undo), the screen shown is what the file saved
// with them shows, as `preview` draws it with the same font.
void ScreenEditingTest::shownScreenIsTheEditedFilesPreview() {
    QFETCH(bool, standardScreen);
    QFETCH(bool, compressLines);
    DrivenWindow window;
    openForEditing(window, greyPicture(40, 24));
    // The free-size screen is the one opened; the others are drawn again for their settings.
    if (standardScreen) {
        // All four controls are set within one change. Autostart goes together with the compressed
        // lines, and in the plain standard screen both stay off.
        QVERIFY(drawnAfter(window, [&] {
            window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
            window.controls().standardScreenBox->setChecked(true);
            window.controls().autostartBox->setChecked(compressLines);
            window.controls().compressLinesBox->setChecked(compressLines);
        }));
    }
    const EditPanel& panel = window.editing().panel();
    panel.pencilButton->click();
    // The picture is all lit, so the right button is used: darkening leaves a visible stroke. With
    // compressed lines the helpers' rows of 10 do not match the screen's, so the edits fall on
    // other cells; that does no harm here, as the test compares two images and expects no fixed
    // codes.
    dragOn(window, blockPixel(2, 1), blockPixel(9, 4), Qt::RightButton);
    panel.textButton->click();
    pressOn(window, cellPixel(3, 2));
    typeInto(window.controls().pictureView, QStringLiteral("ЖУК 7"));
    panel.selectButton->click();
    dragOn(window, cellPixel(1, 1), cellPixel(5, 3));
    // Starts inside the selection of columns 1 to 5 and rows 1 to 3, so it moves those cells two
    // columns right and one row down. The undo below takes that move back.
    dragOn(window, cellPixel(2, 2), cellPixel(4, 3));
    panel.undoButton->click();
    panel.invertButton->click();
    // Without the selection's outline.
    panel.pencilButton->click();
    const ScreenEditor& editor = window.editing().editor();
    QVERIFY(editor.screen().hasEdits());
    const ConvertSettings settings = window.convertSettings();
    // The expected image is made from the tape image with the edits in it, at scale 1 and with the
    // editor's font and grid, so its pixels can be compared one to one with the editor's.
    const QImage expected = ImageFrom(RenderScreenPreview(editor.editedTapeImage(), 1, &DrawnFontGlyphs(),
                                                          CellGrid{editor.screen().columns(), editor.screen().rows()},
                                                          Machine(settings.options.machine)));
    // QImage counts images of different formats as different, so both are brought to one format
    // before their pixels are compared.
    QCOMPARE(editor.image().convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
}

void ScreenEditingTest::filesThatCannotBeOpenedAreToldWithTheirPath_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("project");
    QTest::addColumn<QString>("told");
    QTest::newRow("not a tape image") << QStringLiteral("noise.rkm") << QByteArray("\x01\x02\x03") << false
                                      << QStringLiteral(": Not a Mikrosha tape image: ");
    QTest::newRow("a project's unknown field")
        << QStringLiteral("bad.mikropic") << QByteArray("mikropic project 1\nsize: 3\n") << true
        << QStringLiteral(": line 2: ");
}

void ScreenEditingTest::filesThatCannotBeOpenedAreToldWithTheirPath() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, project);
    QFETCH(QString, told);
    const QString path = m_fixture->filePath(name);
    WriteFile(path, bytes);
    DrivenWindow window;
    window.setFileDialog([&](const QString&, const QString&, bool) { return path; });
    (project ? window.editing().panel().openProjectButton : window.editing().panel().openTapeButton)->click();
    // Read straight after the click, so the error must have been shown by the time the click
    // returns.
    QCOMPARE(m_fixture->shownErrors().size(), 1);
    const QString shown = m_fixture->shownErrors().first();
    // The message must begin with the full path in the platform's own separators, directly
    // followed by the reason. Only the start is compared; what comes after it is left open.
    QVERIFY2(shown.startsWith(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()) + told), qPrintable(shown));
    QVERIFY(!window.editing().editor().hasScreen());
    // Tells cleanup that one error was shown on purpose. Without it the count there would fail
    // this test.
    m_expectedErrors = 1;
}

// Makes the main function, with a QApplication for the widgets, and runs the slots of the class.
// The class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT has to be
// included below.
QTEST_MAIN(ScreenEditingTest)
#include "screen_editing_test.moc"
