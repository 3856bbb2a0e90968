// The main window: its controls, start-up, the help panel, the panels' stacking and opening a picture.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

#include "app/help_text.h"
#include "app/qt_texts.h"
#include "core/error.h"
#include "version.h"
#include "window_fixture.h"

// Drives the main window through its own controls and compares what the widgets, the output path
// and the error log hold afterwards. Qt Test calls init() and cleanup() around every data row, so
// each row has its own fixture and current folder; a test puts its help file there before it
// constructs the window, because start-up reads it. Pictures are mostly opened with
// DrivenWindow::open(), while tests of the real file dialog use a plain MainWindow and answer the
// dialog from a timer queued before the click that blocks. This macro lets ViewZoom be a data
// column and has to stand at global scope.
Q_DECLARE_METATYPE(mikropic::ViewZoom)

using namespace mikropic;
using namespace mikropic::test_support;

namespace {

// What a modal message box showed before the test accepted it.
struct ShownBox {
    QString caption;
    QString text;
    // NoIcon and the other defaults are what a caller gets when no box came up, so its comparisons
    // fail instead of reading a box that is not there.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};

// Runs an action that opens a modal message box, and accepts the box once its event loop runs.
ShownBox acceptBoxShownBy(const std::function<void()>& action) {
    // Filled by the timer while action() is still running, which is why the lambda may hold it by
    // reference.
    ShownBox shown;
    // Queued before the action, since a modal box blocks inside its own event loop: code after
    // action() would run only once the box was closed. The timer fires in that nested loop, with
    // the box already open.
    QTimer::singleShot(0, [&shown] {
        // The cast gives null both when nothing modal is open and when the modal widget is not a
        // message box; the result then keeps its defaults.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Read before accept(), which ends the box's event loop and lets the code that opened the
        // box go on and dispose of it.
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->isModal()};
        box->accept();
    });
    // Returns only after the timer has closed the box, so shown is complete by the next line.
    action();
    return shown;
}

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills the table for the slot named without that ending, which then runs once for each row and
// reads its columns with QFETCH by name and exact type. A new test has to be declared here to run
// at all.
class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void windowCaptionPlaceAndFont();
    void controlLayout_data();
    void controlLayout();
    void tabOrder();

    void defaultOutputPath_data();
    void defaultOutputPath();
    void startWithoutHelpFile();
    void helpText_data();
    void helpText();
    void shippedHelpFile();
    void helpFileFound_data();
    void helpFileFound();
    void windowIcon();
    void aboutShowsVersion();
    void qtTextsInRussian_data();
    void qtTextsInRussian();
    void helpPanelShowsAndHides();
    void optionsPanelBesideTheView_data();
    void optionsPanelBesideTheView();

    void openingPicture_data();
    void openingPicture();
    void openingThatChangesNothing_data();
    void openingThatChangesNothing();
    void secondOpeningReplacesFirst();
    void openFileDialog_data();
    void openFileDialog();
    void openDialogLeavesNoCompletionList();
    void largePictureScrolls_data();
    void largePictureScrolls();
    void windowStaysOnTheScreen_data();
    void windowStaysOnTheScreen();
    void largePictureIsFittedWithOneToOneAtHand();
    void handlerFailuresAreShown_data();
    void handlerFailuresAreShown();
    void errorBoxIsModalStopBox();

  private:
    // A white picture of the size in the test's folder, with a help file beside it.
    QString whitePicture(QSize size) const;

    // Holds a value only between init() and cleanup(). The _data slots run before init(), so they
    // cannot use it; they may ask for the screen, since the application object exists by then.
    std::optional<WindowFixture> m_fixture;
};

// To be called before the window is constructed: the help file has to be in place when start-up
// looks for it, or the error box would report it. The picture's name is fixed, so a second call in
// the same test overwrites the first picture.
QString WindowTest::whitePicture(QSize size) const {
    m_fixture->writeHelpFile("help");
    const QString path = m_fixture->filePath(QStringLiteral("large.bmp"));
    WriteFile(path, WhiteBmp24(size.width(), size.height()));
    return path;
}

void WindowTest::init() {
    // Starts without a help file so that each test decides what start-up finds:
    // startWithoutHelpFile() needs none, helpText() writes its own bytes, and the others write a
    // short one where they construct a window.
    m_fixture.emplace(WindowFixture::HelpFile::Absent);
}

// Does not check the shown errors, as several tests here provoke them on purpose; a test that
// expects none compares shownErrors() itself. The windows are locals of the tests, so they are
// gone before the fixture drops the error capture and then restores the earlier current folder.
void WindowTest::cleanup() {
    m_fixture.reset();
}

void WindowTest::windowCaptionPlaceAndFont() {
    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Перекодировка bmp в формат псевдографики Микроши"));
    // Read before show(), because from then on a window manager may place the window elsewhere.
    QCOMPARE(window.pos(), QPoint(192, 107));
    // The design's client area; the Mikrosha view's bar lies below it.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.controls().scrollArea->size(), QSize(465, 300));
    QCOMPARE(window.controls().scrollArea->mapTo(&window, QPoint(0, 0)), QPoint(0, 0));
    // family() gives the family that was asked for, not the one the platform substitutes, so this
    // holds on machines without that font.
    QCOMPARE(window.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(window.font().pointSize(), 8);
    QVERIFY(window.controls().helpButton->font().bold());
    QVERIFY(window.controls().helpCloseButton->font().bold());
    QVERIFY(!window.controls().openButton->font().bold());
    QCOMPARE(window.controls().helpButton->font().pointSize(), 8);
    // menuWidget() only looks. Asking through menuBar() would create an empty menu bar and so
    // change what is being tested.
    QVERIFY(window.menuWidget() == nullptr);
}

// One row for each control of the design, found by its object name. Geometry is relative to the
// parent named in the row. The last two columns are the control's own hidden flag and its
// effective enabled state before the window is shown.
void WindowTest::controlLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hiddenAtStart");
    QTest::addColumn<bool>("enabledAtStart");

    const QString client = QStringLiteral("ClientArea");
    // The name serves both as the row's tag and as the object name to look for, so it has to be
    // unique. Captions go through fromUtf8() because they hold Cyrillic letters; names and class
    // names are plain ASCII.
    auto row = [](const char* name, const QString& parent, const char* kind, QRect geometry, const char* caption,
                  bool hidden, bool enabled) {
        QTest::newRow(name) << QString::fromLatin1(name) << parent << QString::fromLatin1(kind) << geometry
                            << QString::fromUtf8(caption) << hidden << enabled;
    };
    row("Button1", client, "QPushButton", {8, 8, 81, 25}, "Открыть bmp", false, true);
    row("Button2", client, "QPushButton", {96, 8, 137, 25}, "Сохранить для Микроши", false, true);
    row("Button3", client, "QPushButton", {432, 8, 25, 25}, "?", false, true);
    row("Label3", client, "QLabel", {240, 16, 97, 17}, "Файл (шир,выс) :", false, true);
    row("Label4", client, "QLabel", {336, 16, 65, 17}, "..", false, true);
    row("Image1", client, "QLabel", {8, 40, 65, 65}, "", false, true);
    row("Panel1", client, "QFrame", {160, 56, 297, 233}, "", true, true);
    // Placed by the central area's layout beside the client area once shown.
    row("Panel2", "CentralArea", "QFrame", {0, 0, 249, 209}, "", true, true);
    row("Label1", "Panel1", "QLabel", {16, 8, 113, 17}, "Помощь", false, true);
    row("Button4", "Panel1", "QPushButton", {270, 4, 19, 17}, "X", false, true);
    // The caption column holds the text "help" here because controlLayout() writes exactly that
    // into the help file; the two have to change together.
    row("Memo1", "Panel1", "QPlainTextEdit", {8, 24, 281, 201}, "help", false, true);
    row("Label2", "Panel2", "QLabel", {8, 8, 137, 41}, "Адрес для последующей загрузки файла на Микрошу (hex)", false,
        true);
    row("Edit1", "Panel2", "QLineEdit", {152, 20, 73, 21}, "", false, true);
    row("CheckBox1", "Panel2", "QCheckBox", {16, 56, 209, 17}, "Стандартный экран с 76D0 по 7FF3", false, true);
    // Hidden by its own flag and disabled as well, unlike the two boxes below it, which start
    // disabled but not hidden.
    row("CheckBox2", "Panel2", "QCheckBox", {32, 80, 209, 17}, "Сделать программу показа картинки", true, false);
    row("CheckBox3", "Panel2", "QCheckBox", {48, 96, 185, 17}, "Добавить автозапуск", false, false);
    row("CheckBox4", "Panel2", "QCheckBox", {64, 112, 105, 17}, "Сжать строки", false, false);
    row("RadioGroup1", "Panel2", "QGroupBox", {16, 144, 97, 57}, "Бордюр", false, false);
    row("Button6", "Panel2", "QPushButton", {120, 176, 59, 25}, "Отмена", false, true);
    row("Button5", "Panel2", "QPushButton", {184, 176, 57, 25}, "Ok", false, true);
}

// Gives the text a control shows, by trying the widget kinds in turn: push buttons, check boxes
// and radio buttons share QAbstractButton. A kind not listed, such as the plain frames of the two
// panels, gives an empty string, which equals the empty caption in their rows.
QString captionOf(QWidget* control) {
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        return button->text();
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        return label->text();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        return memo->toPlainText();
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* group = qobject_cast<QGroupBox*>(control)) {
        return group->title();
    }
    return {};
}

void WindowTest::controlLayout() {
    QFETCH(QString, name);
    QFETCH(QString, parentName);
    QFETCH(QString, kind);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, hiddenAtStart);
    QFETCH(bool, enabledAtStart);

    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    // Searches all levels below the window, so a control is found wherever it sits; the next
    // comparison but one then pins its direct parent.
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    // Accepts subclasses of the kind too, so a control may be a specialised label or button
    // without a change to the table.
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(captionOf(control), caption);
    // isHidden() tells the control's own flag. isVisible() would be false for all of them, since
    // the window is never shown here, and a control inside a hidden panel still counts as not
    // hidden.
    QCOMPARE(control->isHidden(), hiddenAtStart);
    QCOMPARE(control->isEnabled(), enabledAtStart);
}

void WindowTest::tabOrder() {
    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    QStringList order;
    QWidget* widget = window.controls().openButton;
    // The focus chain is a ring through all the window's widgets, so the walk ends when it is back
    // at its start. Widgets that Tab does not stop at are passed over, but hidden and disabled
    // ones stay in the list, as their focus policy does not depend on either state.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            // A tab stop without an object name is listed by its caption, as the two border
            // choices "Черный" and "Белый" are. The cast relies on such a stop being a button.
            order.append(widget->objectName().isEmpty() ? qobject_cast<QAbstractButton*>(widget)->text()
                                                        : widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != window.controls().openButton);
    const QStringList expected = {"Button1", "Button2",   "Button3",   "Button4",   "Memo1",
                                  "Button5", "Button6",   "Edit1",     "CheckBox1", QStringLiteral("Черный"),
                                  "Белый",   "CheckBox2", "CheckBox3", "CheckBox4", "MachineBox"};
    // The Mikrosha view's controls come after the design's.
    const QStringList mikroshaView = {"ZoomBox",
                                      "ScreenToggle",
                                      "PrepareButton",
                                      "EditButton",
                                      "AboutButton",
                                      "BackgroundBox",
                                      "SizeBox",
                                      "EvenLightBox",
                                      "LevelsBox",
                                      "BrightnessSlider",
                                      "ContrastSlider",
                                      "GammaSlider",
                                      "SharpenSlider",
                                      "MethodBox",
                                      "ThresholdSlider",
                                      "InvertBox",
                                      "FontButton",
                                      "GlyphsBox",
                                      "GlyphThresholdSlider",
                                      "AutoButton",
                                      "VariantsButton",
                                      "CommandEdit",
                                      "CopyCommandButton"};
    // Then the "Правка" panel's.
    const QStringList editPanel = {"PencilButton",     "TextButton",       "SelectButton",   "CropButton",
                                   "FillButton",       "ClearButton",      "InvertButton",   "UndoButton",
                                   "RedoButton",       "ClearEditsButton", "OpenTapeButton", "OpenProjectButton",
                                   "SaveProjectButton"};
    // Compares the whole ring in order, so a new control that takes Tab has to be entered at its
    // place in one of the three lists, even if it is hidden at start.
    QCOMPARE(order, expected + mikroshaView + editPanel);
}

void WindowTest::defaultOutputPath_data() {
    QTest::addColumn<bool>("deepFolder");
    // A folder name far longer than 255 characters must be kept whole, or the file would go elsewhere.
    QTest::newRow("folder of 300+ characters") << true;
    QTest::newRow("temporary folder") << false;
}

void WindowTest::defaultOutputPath() {
    QFETCH(bool, deepFolder);
    QString folder = m_fixture->path();
    if (deepFolder) {
        // One name has 23 + 40 = 63 characters; five of them with their slashes add 320, so the
        // path passes 300 whatever the temporary folder is called. In UTF-8 a name takes 82 bytes,
        // well under the 255 that common file systems allow for one name.
        const QString step = QStringLiteral("папка-с-длинным-именем-") + QString(40, QLatin1Char('x'));
        for (int depth = 0; depth < 5; ++depth) {
            folder += QLatin1Char('/') + step;
        }
        QVERIFY(QDir().mkpath(folder));
        // The window takes its output folder from the current one, so this comes before it is
        // constructed. The fixture's destructor goes back to the folder that was current before
        // the test.
        QVERIFY(QDir::setCurrent(folder));
        QVERIFY(folder.size() > 300);
    }
    // The bare name lands in whichever folder is current now, the deep one or the temporary one,
    // which is where start-up looks first.
    WriteFile(QStringLiteral("help.txt"), "help");
    DrivenWindow window;
    QCOMPARE(window.outputPath(), folder + QStringLiteral("/scrmikr.rk"));
    QCOMPARE(m_fixture->shownErrors(), QStringList());
}

void WindowTest::startWithoutHelpFile() {
    DrivenWindow window;
    // The whole list is compared, so the failure has to be reported exactly once, and with the
    // full stop at its end.
    QCOMPARE(m_fixture->shownErrors(), QStringList{QStringLiteral("Cannot open file help.txt.")});
    QCOMPARE(window.controls().helpText->toPlainText(), QString());
    QCOMPARE(window.outputPath(), m_fixture->filePath(QStringLiteral("scrmikr.rk")));
    window.controls().helpButton->click();
    QVERIFY(!window.controls().helpPanel->isHidden());
    QCOMPARE(window.controls().helpText->toPlainText(), QString());
    // Start-up goes on past the missing help: the first save carries its display program.
    const QString picture = m_fixture->filePath(QStringLiteral("picture.bmp"));
    WriteFile(picture, WhiteBmp24(10, 6));
    window.open(picture);
    window.controls().saveButton->click();
    window.controls().standardScreenBox->setChecked(true);
    window.controls().autostartBox->setChecked(true);
    window.controls().okButton->click();
    const Bytes program = DisplayProgramsFor(TapeSignal::Standard).plainDisplayProgram;
    // The path is asked of the window again, because opening the picture has moved it from
    // scrmikr.rk to a name made from the picture's. The comparison passes over the first 4 bytes
    // of the file and takes the next 208, so the display program must be exactly 208 bytes long to
    // match. A file that was not written reads as empty and fails too.
    QCOMPARE(ReadFile(window.outputPath()).mid(4, 208), QByteArray(program.data(), qsizetype(program.size())));
}

void WindowTest::helpText_data() {
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QString>("shownText");

    // "Помощь" and "Ёлка №1" in Windows-1251.
    const QByteArray help = "\xCF\xEE\xEC\xEE\xF9\xFC";
    // The digit 1 is written as \x31 because a hexadecimal escape takes in every hexadecimal digit
    // that follows: "\xB91" would be read as one escape, not as two characters.
    const QByteArray tree = "\xA8\xEB\xEA\xE0 \xB9\x31";
    const QString lines = QStringLiteral("Помощь\nЁлка №1\n\nend");
    QTest::newRow("CR LF") << help + "\r\n" + tree + "\r\n\r\nend" << lines;
    QTest::newRow("lone LF") << help + "\n" + tree + "\n\nend" << lines;
    QTest::newRow("lone CR") << help + "\r" + tree + "\r\rend" << lines;
    // All three kinds of line end in one file: the lone LF followed by CR LF makes two line ends,
    // hence the same empty line as in the rows above.
    QTest::newRow("mixed") << help + "\r" + tree + "\n\r\nend" << lines;
    QTest::newRow("CR before CR LF is two line ends") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("empty file") << QByteArray() << QString();
    // 0x98 is the byte to which Windows-1251 gives no character; it has to come out as U+FFFD and
    // not be dropped. shippedHelpFile() relies on this to find such bytes.
    QTest::newRow("typographic characters")
        << QByteArray("\x85 \x96 \xAB\xBB \x88 \x98") << QStringLiteral("… – «» € \uFFFD");
}

void WindowTest::helpText() {
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, shownText);
    m_fixture->writeHelpFile(fileBytes);
    DrivenWindow window;
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    QCOMPARE(window.controls().helpText->toPlainText(), shownText);
    // The text alone would not prove the line ends, since toPlainText() also writes a line
    // separator inside a paragraph as a line feed. The block count shows that each one starts a
    // paragraph: three line feeds make four blocks, and an empty file still has one.
    QCOMPARE(window.controls().helpText->document()->blockCount(),
             static_cast<int>(shownText.count(QLatin1Char('\n'))) + 1);
}

void WindowTest::shippedHelpFile() {
    const QByteArray shipped = ReadFile(QStringLiteral(MIKROPIC_HELP_FILE));
    // ReadFile() returns an empty array when the file cannot be opened, so this also stops the
    // test when the path given by the build is wrong.
    QVERIFY(shipped.size() > 1000);
    m_fixture->writeHelpFile(shipped);
    DrivenWindow window;
    const QString text = window.controls().helpText->toPlainText();
    QVERIFY2(!text.contains(QChar(0xFFFD)), "the help file holds a byte that is no Windows-1251 character");
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(text.startsWith(QStringLiteral("Перекодировка bmp в формат псевдографики Микроши и Радио-86РК\n")));
    QVERIFY(text.contains(QStringLiteral("«Открыть bmp»")));
    // Every machine's captions and files, and the method list as the panel names it.
    for (const QString& words :
         {QStringLiteral("«Сохранить для Микроши»"), QStringLiteral("«Сохранить для Радио-86РК»"),
          QStringLiteral("rkm"), QStringLiteral(" rk "), QStringLiteral("«поиск»")}) {
        // " rk " is searched for with its spaces, so that "rkm" or "rka" does not pass for it. The
        // message names the words that were not found.
        QVERIFY2(text.contains(words), qPrintable(words));
    }
    QVERIFY(!text.contains(QStringLiteral("лучший")));
}

// Folders named by letter: "c" the start-up folder, "p" the program's folder, "d" the installed data folder.
void WindowTest::helpFileFound_data() {
    // The first column lists the letters of the folders that hold a help file, the second the
    // expected answer: with a slash it is a path below the test's own root, without one the bare
    // name as it stands.
    QTest::addColumn<QString>("holdingHelp");
    QTest::addColumn<QString>("found");
    QTest::newRow("the start-up folder first, by the bare name") << "cpd"
                                                                 << "help.txt";
    QTest::newRow("then beside the program") << "pd"
                                             << "p/help.txt";
    QTest::newRow("then the installed data folder") << "d"
                                                    << "d/help.txt";
    QTest::newRow("none: the bare name, for the error box") << ""
                                                            << "help.txt";
}

void WindowTest::helpFileFound() {
    QFETCH(QString, holdingHelp);
    QFETCH(QString, found);
    QTemporaryDir elsewhere;
    const QString root = elsewhere.path() + QLatin1Char('/');
    for (const QChar folder : {QLatin1Char('p'), QLatin1Char('d')}) {
        // Both folders are made in every row, with or without the file, so the search has to test
        // for the file itself and cannot settle for a folder that exists.
        QVERIFY(QDir().mkpath(root + folder));
        if (holdingHelp.contains(folder)) {
            WriteFile(root + folder + QStringLiteral("/help.txt"), "help");
        }
    }
    if (holdingHelp.contains(QLatin1Char('c'))) {
        m_fixture->writeHelpFile("help");
    }
    const QString expected = found.contains(QLatin1Char('/')) ? root + found : found;
    // The order of the list is the order of the search. With "pd" both folders hold the file and
    // the answer is the one under p; with "d" the search has to go on past p; with none it returns
    // the bare name, whose opening then fails with a readable message.
    QCOMPARE(FindHelpFile({root + QLatin1Char('p'), root + QLatin1Char('d')}), expected);
}

void WindowTest::windowIcon() {
    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    const QImage icon = window.windowIcon().pixmap(QSize(32, 32)).toImage();
    // QIcon gives an empty pixmap when it has no image, and may give a smaller one than was asked
    // for, so the size is settled before any pixel is read.
    QCOMPARE(icon.size(), QSize(32, 32));
    // The icon is drawn, not an empty square: its frame and its screen differ in colour.
    QVERIFY(icon.pixel(16, 3) != icon.pixel(16, 16));
}

void WindowTest::aboutShowsVersion() {
    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    // The click does not return until the box is closed, so the helper has to be the one that runs
    // it.
    const ShownBox box = acceptBoxShownBy([&window] { window.controls().aboutButton->click(); });
    QCOMPARE(box.caption, QStringLiteral("О программе"));
    // The version the command line's --version prints, from the same build.
    QVERIFY2(box.text.startsWith(QStringLiteral("mikropic %1\n").arg(QString::fromLatin1(kVersion))),
             qPrintable(box.text));
    // The check above compares the text with kVersion, whatever that holds; this one requires it
    // to be three numbers with dots between them.
    QVERIFY(QRegularExpression(QStringLiteral("^mikropic \\d+\\.\\d+\\.\\d+\n")).match(box.text).hasMatch());
    // Takes everything from the third line on, so the line right after the version is not compared
    // here.
    QCOMPARE(box.text.section(QLatin1Char('\n'), 2),
             QStringLiteral("Превращает картинку в экран псевдографики Микроши, Радио-86РК, Апогея БК-01 или Партнёра "
                            "01.01 (символы из блоков 2 × 2) и записывает его в файл ленты (.rkm для Микроши, .rk для "
                            "Радио-86РК, .rka для Апогея БК-01, .rkp для Партнёра 01.01), по желанию с программой "
                            "показа."));
}

// Each row names the context and the English source text just as Qt's own code uses them, the "&"
// of a shortcut included: the lookup matches the source exactly, and a differing character would
// find nothing.
void WindowTest::qtTextsInRussian_data() {
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("russian");
    QTest::newRow("open dialog's folder") << "QFileDialog"
                                          << "Look in:"
                                          << "Перейти к:";
    QTest::newRow("open dialog's name field") << "QFileDialog"
                                              << "File &name:"
                                              << "&Имя файла:";
    QTest::newRow("boxes' cancel button") << "QPlatformTheme"
                                          << "Cancel"
                                          << "Отмена";
}

void WindowTest::qtTextsInRussian() {
    QFETCH(QString, context);
    QFETCH(QString, english);
    QFETCH(QString, russian);
    QVERIFY(InstallQtRussianTexts(*QCoreApplication::instance()));
    // translate() returns the English text unchanged when no catalogue holds it, so a text left
    // untranslated shows up as a plain difference.
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), russian);
}

void WindowTest::helpPanelShowsAndHides() {
    m_fixture->writeHelpFile("first line\r\nsecond line");
    DrivenWindow window;
    window.controls().helpButton->click();
    // The second click has to leave the panel open: "?" shows the help and does not toggle it.
    window.controls().helpButton->click();
    QVERIFY(!window.controls().helpPanel->isHidden());
    // Stands for the user's typing. It has to survive closing and reopening, so neither may load
    // the help file again or rebuild the memo.
    window.controls().helpText->appendPlainText(QStringLiteral("typed by the user"));
    window.controls().helpCloseButton->click();
    QVERIFY(window.controls().helpPanel->isHidden());
    QCOMPARE(window.controls().helpText->toPlainText(), QStringLiteral("first line\nsecond line\ntyped by the user"));
    window.controls().helpButton->click();
    QVERIFY(!window.controls().helpPanel->isHidden());
    QCOMPARE(window.controls().helpText->toPlainText(), QStringLiteral("first line\nsecond line\ntyped by the user"));
}

void WindowTest::optionsPanelBesideTheView_data() {
    QTest::addColumn<QSize>("pictureSize");
    const QSize desktop = QGuiApplication::primaryScreen()->availableSize();
    // An empty size stands for no picture: the test then skips the opening and checks the window
    // at its design size.
    QTest::newRow("no picture") << QSize();
    QTest::newRow("picture wider than the client area") << QSize(600, 400);
    QTest::newRow("picture larger than the desktop") << desktop * 2;
}

// "Сохранить для Микроши" shows the save options beside the view, never over it, so that what each option changes
// can be watched; the window grows by the panel's width and shrinks back when it hides. The help panel is shown
// too and covers neither.
void WindowTest::optionsPanelBesideTheView() {
    QFETCH(QSize, pictureSize);
    m_fixture->writeHelpFile(QByteArray(2000, 'w'));
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
    if (!pictureSize.isEmpty()) {
        const QString path = m_fixture->filePath(QStringLiteral("picture.bmp"));
        WriteFile(path, WhiteBmp24(pictureSize.width(), pictureSize.height()));
        window.open(path);
    }
    // Taken after the picture was opened, so it includes any growth for the picture; the window
    // has to come back to this size, not to its first one, once the panel hides.
    const QSize before = window.size();
    window.controls().helpButton->click();
    window.controls().saveButton->click();

    const QFrame& panel = *window.controls().optionsPanel;
    const QScrollArea& area = *window.controls().scrollArea;
    // The window is resized and laid out through the event loop, so the panel is not at its place
    // yet when the click returns. The measurements below hold only after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(panel.isVisible() && panel.geometry().left() > area.geometry().right(),
                             kWindowWaitMilliseconds);
    // The panel and the view have different parents, so their rectangles are comparable only after
    // both are mapped to the window's coordinates.
    const QRect panelInWindow(panel.mapTo(&window, QPoint(0, 0)), panel.size());
    const QRect viewInWindow(window.controls().pictureView->mapTo(&window, QPoint(0, 0)),
                             window.controls().pictureView->size());
    const QRect areaInWindow(area.mapTo(&window, QPoint(0, 0)), area.size());
    QVERIFY(window.rect().contains(panelInWindow));
    QVERIFY(!panelInWindow.intersects(viewInWindow));
    QVERIFY(!panelInWindow.intersects(areaInWindow));
    QVERIFY(QGuiApplication::primaryScreen()->availableGeometry().contains(window.frameGeometry()));
    // Beside the view's top, where the eye moves from a box to the view.
    QCOMPARE(panelInWindow.top(), viewInWindow.top());
    // The button's geometry is relative to the help panel, so the panel's position is added to
    // reach the client area. A button of 19 x 17 at 270,4 in a panel at 160,56 gives 279,12 +
    // 160,56 = 439,68. childAt() returns the topmost visible child at that point, which is the
    // button only if nothing covers it.
    const QPoint xButton = window.controls().helpCloseButton->geometry().center() + window.controls().helpPanel->pos();
    QCOMPARE(window.controls().clientArea->childAt(xButton), window.controls().helpCloseButton);

    window.controls().cancelButton->click();
    QTRY_COMPARE_WITH_TIMEOUT(window.size(), before, kWindowWaitMilliseconds);
    // Cancelling closes the options panel alone and leaves the help as it was.
    QVERIFY(!window.controls().helpPanel->isHidden());
}

void WindowTest::openingPicture_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QString>("sizeLabel");
    QTest::addColumn<QString>("outputName");

    QTest::newRow("even size") << ""
                               << "picture.bmp" << QSize(100, 80) << "100 : 80"
                               << "picture.rkm";
    // The label shows the working size, each side rounded up to an even number because a character
    // is made of 2 x 2 blocks: 101 becomes 102 and 75 becomes 76. The picture itself keeps its odd
    // size, which openingPicture() checks on the view.
    QTest::newRow("odd size rounds up") << ""
                                        << "odd.bmp" << QSize(101, 75) << "102 : 76"
                                        << "odd.rkm";
    QTest::newRow("one pixel") << ""
                               << "dot.bmp" << QSize(1, 1) << "2 : 2"
                               << "dot.rkm";
    QTest::newRow("upper-case extension") << ""
                                          << "Picture.BMP" << QSize(4, 2) << "4 : 2"
                                          << "Picture.rkm";
    QTest::newRow("mixed-case extension") << ""
                                          << "picture.bMp" << QSize(4, 2) << "4 : 2"
                                          << "picture.rkm";
    QTest::newRow("Cyrillic folder and name") << QStringLiteral("Картинки Микроши") << QStringLiteral("Ёжик.BMP")
                                              << QSize(6, 4) << "6 : 4" << QStringLiteral("Ёжик.rkm");
    // Only the part after the last dot is replaced, so "v2" stays in the name.
    QTest::newRow("two dots") << ""
                              << "picture.v2.bmp" << QSize(4, 2) << "4 : 2"
                              << "picture.v2.rkm";
}

void WindowTest::openingPicture() {
    QFETCH(QString, folder);
    QFETCH(QString, fileName);
    QFETCH(QSize, pictureSize);
    QFETCH(QString, sizeLabel);
    QFETCH(QString, outputName);

    m_fixture->writeHelpFile("help");
    const QString directory = folder.isEmpty() ? m_fixture->path() : m_fixture->filePath(folder);
    QVERIFY(QDir().mkpath(directory));
    const QString path = directory + QLatin1Char('/') + fileName;
    // A black top-left pixel, so the picture's placement and orientation can be seen in what is shown.
    WriteFile(path, Bmp24(pictureSize.width(), pictureSize.height(),
                          [](int x, int y) { return x == 0 && y == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }));
    DrivenWindow window;
    window.open(path);

    QCOMPARE(m_fixture->shownErrors(), QStringList());
    QCOMPARE(window.controls().sizeLabel->text(), sizeLabel);
    QCOMPARE(window.outputPath(), directory + QLatin1Char('/') + outputName);
    // The view takes the picture's own size, not the rounded one of the label: for 101 x 75 the
    // label says 102 : 76 and the view stays 101 x 75.
    QCOMPARE(window.controls().pictureView->geometry(), QRect(QPoint(8, 40), pictureSize));
    const QImage shown = window.controls().pictureView->pixmap().toImage();
    QCOMPARE(shown.size(), pictureSize);
    // The mask drops the alpha byte, so that only the colour is compared, whatever pixel format
    // the pixmap came back in.
    QCOMPARE(shown.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    // The 1 x 1 picture has no second pixel to read.
    if (pictureSize.width() > 1) {
        QCOMPARE(shown.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    }
    // QVERIFY leaves the test when it fails, so the two lines below do not read an empty optional.
    QVERIFY(window.picture().has_value());
    QCOMPARE(window.picture()->width(), pictureSize.width());
    QCOMPARE(window.picture()->height(), pictureSize.height());
}

void WindowTest::openingThatChangesNothing_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QStringList>("errorsShown");

    const QByteArray picture = WhiteBmp24(10, 6);
    // An empty name becomes an empty path, which stands for a dialog closed without a choice. The
    // first three rows expect no message at all; the others expect exactly one.
    QTest::newRow("cancelled dialog") << "" << QByteArray() << QStringList();
    QTest::newRow("name that does not exist") << "missing.bmp" << QByteArray() << QStringList();
    QTest::newRow("a folder") << "folder.bmp" << QByteArray() << QStringList();
    // The text ends in ")", so no full stop is added.
    QTest::newRow("unknown extension") << "picture.xyz" << picture
                                       << QStringList{QStringLiteral("Unknown picture file extension (.xyz)")};
    // A name without a dot is treated as having an empty extension, which is why the message shows
    // the dot alone.
    QTest::newRow("no extension") << "picture" << picture
                                  << QStringList{QStringLiteral("Unknown picture file extension (.)")};
    QTest::newRow("not a bitmap") << "text.bmp" << QByteArray("plain text, not a picture")
                                  << QStringList{QStringLiteral("Bitmap image is not valid.")};
}

// Opens a good picture first and then tries the row's path, so that the checks can tell "nothing
// changed" from "nothing was ever there". Label, output path, working size, view and pixels all
// have to be still those of the first picture.
void WindowTest::openingThatChangesNothing() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QStringList, errorsShown);

    m_fixture->writeHelpFile("help");
    const QString first = m_fixture->filePath(QStringLiteral("first.bmp"));
    WriteFile(first, Bmp24({"X..", "..."}));
    DrivenWindow window;
    window.open(first);
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("4 : 2"));

    QString path;
    if (!fileName.isEmpty()) {
        path = m_fixture->filePath(fileName);
        // This name is made a directory although it ends in .bmp. A row with neither this name nor
        // any bytes creates nothing, so its path leads nowhere.
        if (fileName == QLatin1String("folder.bmp")) {
            QVERIFY(QDir().mkdir(path));
        } else if (!fileBytes.isEmpty()) {
            WriteFile(path, fileBytes);
        }
    }
    window.open(path);

    QCOMPARE(m_fixture->shownErrors(), errorsShown);
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("4 : 2"));
    QCOMPARE(window.outputPath(), m_fixture->filePath(QStringLiteral("first.rkm")));
    QCOMPARE(window.workingSize().width, 4);
    QCOMPARE(window.workingSize().height, 2);
    // The picture is 3 x 2 and its view stays so, while the working size above is rounded up to 4
    // x 2.
    QCOMPARE(window.controls().pictureView->geometry(), QRect(8, 40, 3, 2));
    QCOMPARE(window.picture()->pixel(0, 0), kBlack);
    QCOMPARE(window.picture()->pixel(1, 0), kWhite);
}

void WindowTest::secondOpeningReplacesFirst() {
    m_fixture->writeHelpFile("help");
    const QString first = m_fixture->filePath(QStringLiteral("first.bmp"));
    const QString second = m_fixture->filePath(QStringLiteral("second.bmp"));
    WriteFile(first, WhiteBmp24(20, 10));
    WriteFile(second, Bmp24({"X", "X", "X"}));
    DrivenWindow window;
    window.open(first);
    window.controls().saveButton->click();
    window.controls().addressEdit->setText(QStringLiteral("1234"));
    // Ticking the standard screen replaces the address typed above: the last check expects 76D0,
    // not 1234, and opening the second picture must not bring the old value back.
    window.controls().standardScreenBox->setChecked(true);
    window.open(second);

    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("2 : 4"));
    QCOMPARE(window.outputPath(), m_fixture->filePath(QStringLiteral("second.rkm")));
    QCOMPARE(window.controls().pictureView->geometry(), QRect(8, 40, 1, 3));
    // The first picture is white at this place as well as everywhere else, so black can only come
    // from the second one.
    QCOMPARE(window.picture()->pixel(0, 2), kBlack);
    // Opening leaves the save options as they were.
    QVERIFY(!window.controls().optionsPanel->isHidden());
    QVERIFY(window.controls().standardScreenBox->isChecked());
    QCOMPARE(window.controls().addressEdit->text(), QStringLiteral("76D0"));
}

void WindowTest::openFileDialog_data() {
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("sizeLabel");
    QTest::newRow("picture chosen") << "picture.bmp" << true << "6 : 4";
    // The suffix comes from the dialog's default one, which is checked below; without it the name
    // would match no file.
    QTest::newRow("name without extension gets .bmp") << "picture" << true << "6 : 4";
    QTest::newRow("name of no file") << "nothing.bmp" << true << "..";
    QTest::newRow("cancelled") << "picture.bmp" << false << "..";
}

// The real dialog, answered the moment it opens.
void WindowTest::openFileDialog() {
    QFETCH(QString, typedName);
    QFETCH(bool, accepted);
    QFETCH(QString, sizeLabel);
    m_fixture->writeHelpFile("help");
    WriteFile(m_fixture->filePath(QStringLiteral("picture.bmp")), WhiteBmp24(5, 3));
    // Not a DrivenWindow, since that one replaces the file dialog with a ready answer and the real
    // dialog would never open.
    MainWindow window;
    const QStringList filters = {QStringLiteral("Картинки (*.bmp *.png *.jpg *.jpeg *.gif *.pnm *.pbm *.pgm *.ppm)"),
                                 QStringLiteral("*.bmp"), QStringLiteral("Все файлы (*)")};
    QCOMPARE(window.controls().openFileDialog->nameFilters(), filters);
    QCOMPARE(window.controls().openFileDialog->defaultSuffix(), QStringLiteral("bmp"));
    // AnyFile lets the dialog close with a name that does not exist, as the row "name of no file"
    // needs. With ExistingFile Qt would show its own warning and keep the dialog open.
    QCOMPARE(window.controls().openFileDialog->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(window.controls().openFileDialog->acceptMode(), QFileDialog::AcceptOpen);

    // Queued before the click, because the click stays in the dialog's event loop until the dialog
    // is answered; the timer fires inside that loop.
    QTimer::singleShot(0, [&] {
        window.controls().openFileDialog->setDirectory(m_fixture->path());
        window.controls().openFileDialog->selectFile(typedName);
        // QFileDialog declares its accept() protected, while it is public in QDialog, so the call
        // goes through the base class and still reaches the dialog's own handling.
        QDialog* dialog = window.controls().openFileDialog;
        if (accepted) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    window.controls().openButton->click();
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    QCOMPARE(window.controls().sizeLabel->text(), sizeLabel);
}

// Typing a whole path and Enter: the folder's listing, still being read when the dialog closes, must not bring
// the dialog's completion list back over the main window.
void WindowTest::openDialogLeavesNoCompletionList() {
    m_fixture->writeHelpFile("help");
    const QString folder = m_fixture->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"picture.bmp", "picture-2.bmp", "photo.bmp"}) {
        WriteFile(folder + QLatin1Char('/') + QLatin1String(name), WhiteBmp24(5, 3));
    }
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Qt gives this object name to the name field of its own dialog; a native dialog would have no
    // such child. The check below stops the test before the pointer is used.
    auto* nameField = window.controls().openFileDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameField && nameField->completer());
    QAbstractItemView* completionList = nameField->completer()->popup();
    auto* listing = window.controls().openFileDialog->findChild<QFileSystemModel*>();
    QVERIFY(listing);
    // Created before the dialog opens, so that no folder's signal can come before the spy listens.
    QSignalSpy folderRead(listing, &QFileSystemModel::directoryLoaded);

    // The results are kept in flags and checked after the click: a QVERIFY inside the lambda would
    // only leave the lambda, with the dialog still open and the click never returning.
    bool listOpenAtEnter = false;
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        // The user's keys go to the dialog's name field.
        QApplication::setActiveWindow(window.controls().openFileDialog);
        nameField->setFocus();
        // Typed key by key, as a completer reacts to edits by the user and not to setText().
        QTest::keyClicks(nameField, folder + QStringLiteral("/picture.bmp"));
        // The list offers picture.bmp and picture-2.bmp once the folder has been read; Enter goes to it.
        listOpenAtEnter = QTest::qWaitFor([&] { return completionList->isVisible(); }, 60000);
        // An open completion list receives the keyboard, so a user's Enter would go there first.
        // The cast gives both branches of the choice one type.
        QTest::keyClick(listOpenAtEnter ? static_cast<QWidget*>(completionList) : nameField, Qt::Key_Return);
        closedByEnter = !window.controls().openFileDialog->isVisible();
        if (!closedByEnter) {
            // Without this a dialog that ignored Enter would keep its event loop running, and the
            // test would hang instead of failing.
            window.controls().openFileDialog->reject();
        }
    });
    window.controls().openButton->click();
    QVERIFY(listOpenAtEnter);
    QVERIFY(closedByEnter);
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("6 : 4"));
    QVERIFY(!window.controls().openFileDialog->isVisible());
    // Every folder the dialog began to read has been read, and its late results handled.
    QTRY_VERIFY_WITH_TIMEOUT(folderRead.contains(QVariantList{folder}), 60000);
    // Lets whatever the listing's signal has queued run, so that a list that is about to reappear
    // does so before the last check.
    QCoreApplication::processEvents();
    QVERIFY(!completionList->isVisible());
}

void WindowTest::largePictureScrolls_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<ViewZoom>("zoom");
    QTest::addColumn<bool>("fitsTheDesktop");
    const QSize desktop = QGuiApplication::primaryScreen()->availableSize();
    QTest::newRow("larger than the client area") << QSize(600, 400) << ViewZoom::Fit << true;
    QTest::newRow("larger than the client area, 1:1") << QSize(600, 400) << ViewZoom::Single << true;
    // Larger by 200 in both directions, so that both scroll bars are needed and neither maximum is
    // zero.
    QTest::newRow("larger than the desktop, 1:1") << desktop + QSize(200, 200) << ViewZoom::Single << false;
}

// A picture larger than the client area grows the window so that it shows whole, the "?" and the picture's
// right edge out from under any scroll bar; only one that the desktop cannot hold scrolls, when seen 1:1.
void WindowTest::largePictureScrolls() {
    QFETCH(QSize, pictureSize);
    QFETCH(ViewZoom, zoom);
    QFETCH(bool, fitsTheDesktop);
    const QString path = whitePicture(pictureSize);
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
    QScrollArea& area = *window.controls().scrollArea;
    // A scroll bar with nothing to scroll has the maximum 0. Checked before the picture is opened,
    // so that a range found later is the picture's doing.
    QCOMPARE(area.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(area.verticalScrollBar()->maximum(), 0);

    window.controls().zoomBox->setCurrentIndex(static_cast<int>(zoom));
    window.open(path);
    QApplication::processEvents();
    // The view lies at 8,40 in the client area, so the content reaches that much further than the
    // picture: 600 x 400 needs 608 x 440.
    const QSize content(8 + pictureSize.width(), 40 + pictureSize.height());
    if (fitsTheDesktop) {
        QTRY_VERIFY_WITH_TIMEOUT(area.viewport()->width() >= content.width(), kWindowWaitMilliseconds);
        QTRY_VERIFY_WITH_TIMEOUT(area.viewport()->height() >= content.height(), kWindowWaitMilliseconds);
        QCOMPARE(area.horizontalScrollBar()->maximum(), 0);
        QCOMPARE(area.verticalScrollBar()->maximum(), 0);
        // Mapped to the viewport, not the client area, so that a button scrolled away or lying
        // under a scroll bar would fall outside the rectangle.
        const QRect help(window.controls().helpButton->mapTo(area.viewport(), QPoint(0, 0)),
                         window.controls().helpButton->size());
        QVERIFY(area.viewport()->rect().contains(help));
    } else {
        const QSize viewport = area.viewport()->size();
        QVERIFY(viewport.width() < content.width() && viewport.height() < content.height());
        // The range is exactly the part of the content that does not fit, so scrolling to the end
        // shows the picture's last column and row with no empty strip after them.
        QCOMPARE(area.horizontalScrollBar()->maximum(), content.width() - viewport.width());
        QCOMPARE(area.verticalScrollBar()->maximum(), content.height() - viewport.height());
    }
}

void WindowTest::windowStaysOnTheScreen_data() {
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<ViewZoom>("zoom");
    const QSize desktop = QGuiApplication::primaryScreen()->availableSize();
    const QSize photo(4000, 3000);
    // Each zoom is combined with the four pictures below, which makes twelve rows; the zoom's name
    // goes into the tag to keep the tags apart.
    for (const auto& [name, zoom] : {std::pair{"fitted", ViewZoom::Fit}, std::pair{"1:1", ViewZoom::Single},
                                     std::pair{"three times", ViewZoom::Triple}}) {
        QTest::addRow("4000 x 3000 photo, %s", name) << photo << zoom;
        QTest::addRow("tall picture, %s", name) << QSize(300, desktop.height() * 3) << zoom;
        QTest::addRow("wide picture, %s", name) << QSize(desktop.width() * 3, 200) << zoom;
        // The picture fits the desktop's width but not from where the window starts. At x = 192
        // and one to one, its right edge would lie at 192 + 8 + width - 150, which is 50 past a
        // desktop that starts at 0, so the window has to move and not only grow.
        QTest::addRow("picture just wider than the desktop left of its place, %s", name)
            << QSize(desktop.width() - 150, 100) << zoom;
    }
}

// However large the view, the window lies on the screen's available area whole, its bar ("Подготовка", the hint)
// within reach, also where no window manager moves it: the platform here has none.
void WindowTest::windowStaysOnTheScreen() {
    QFETCH(QSize, pictureSize);
    QFETCH(ViewZoom, zoom);
    const QString path = whitePicture(pictureSize);
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
    window.controls().zoomBox->setCurrentIndex(static_cast<int>(zoom));
    window.open(path);
    // Opens the preparation controls after the picture, so the window has to stay within the
    // screen with their room added.
    window.controls().prepareButton->click();
    QApplication::processEvents();

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame includes the title bar and borders, where the window manager draws them. The
    // message gives the place and size, as the failure depends on the screen of the machine.
    QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(window.frameGeometry()),
                              qPrintable(QStringLiteral("%1,%2 %3x%4")
                                             .arg(window.frameGeometry().x())
                                             .arg(window.frameGeometry().y())
                                             .arg(window.frameGeometry().width())
                                             .arg(window.frameGeometry().height())),
                              kWindowWaitMilliseconds);
    const QWidget& bar = *window.statusBar();
    // Mapped to global coordinates because the available area is given in those. A frame within
    // the screen would not show by itself that the bar is.
    QVERIFY(screen.contains(QRect(bar.mapToGlobal(QPoint(0, 0)), bar.size())));
    QVERIFY(window.controls().prepareButton->isVisible());
}

// A picture larger than the room the screen gives is shown whole, made smaller with its sides' ratio kept; "1:1"
// shows its own pixels, to scroll over, and "Вписать" fits it again.
void WindowTest::largePictureIsFittedWithOneToOneAtHand() {
    m_fixture->writeHelpFile("help");
    const QString path = m_fixture->filePath(QStringLiteral("photo.bmp"));
    WriteFile(path, Bmp24(4000, 3000, [](int x, int y) { return qRgb(x % 256, y % 256, 128); }));
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
    window.open(path);
    const QScrollArea& area = *window.controls().scrollArea;
    const PictureView& view = *window.controls().pictureView;
    // Evaluated again on each try of the waits below. The ratio test allows for rounding: the
    // picture is 4 : 3, so a view 1000 wide should be 750 high, and 751 still passes with |3000 -
    // 3004| = 4, while 752 gives 8 and fails.
    const auto fitted = [&] {
        const QRect shown(view.pos(), view.size());
        return area.viewport()->rect().contains(shown) && view.width() < 4000 &&
               std::abs(view.width() * 3 - view.height() * 4) <= 4 && area.horizontalScrollBar()->maximum() == 0 &&
               area.verticalScrollBar()->maximum() == 0;
    };
    QTRY_VERIFY_WITH_TIMEOUT(fitted(), kWindowWaitMilliseconds);
    // The room the screen leaves is used: the window has grown to the screen's height, less its bar.
    QVERIFY(view.height() >= area.viewport()->height() - view.y() - 1);
    // Only the view is made smaller; its pixmap keeps all the picture's pixels, which is what
    // "1:1" needs.
    QCOMPARE(view.pixmap().size(), QSize(4000, 3000));

    window.controls().zoomBox->setCurrentIndex(static_cast<int>(ViewZoom::Single));
    QTRY_COMPARE_WITH_TIMEOUT(view.size(), QSize(4000, 3000), kWindowWaitMilliseconds);
    // 8 is the view's left margin in the client area: with a viewport 1000 wide the bar's maximum
    // would be 8 + 4000 - 1000 = 3008.
    QTRY_COMPARE_WITH_TIMEOUT(area.horizontalScrollBar()->maximum(), 8 + 4000 - area.viewport()->width(),
                              kWindowWaitMilliseconds);
    window.controls().zoomBox->setCurrentIndex(static_cast<int>(ViewZoom::Fit));
    QTRY_VERIFY_WITH_TIMEOUT(fitted(), kWindowWaitMilliseconds);
}

void WindowTest::handlerFailuresAreShown_data() {
    // The number picks the exception thrown by the switch in the test: 0 the program's Error, 1
    // std::bad_alloc, anything else a standard library exception. A full stop is expected after
    // each text, although none of the thrown texts has one.
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("shownText");
    QTest::newRow("the program's own error") << 0 << QStringLiteral("Не удалось открыть диалог.");
    QTest::newRow("memory exhausted") << 1 << QStringLiteral("Out of memory.");
    QTest::newRow("a library's exception") << 2 << QStringLiteral("vector::_M_range_check.");
}

void WindowTest::handlerFailuresAreShown() {
    QFETCH(int, failure);
    QFETCH(QString, shownText);
    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    // Thrown from within the button's click. The window has to catch it there and show it, since
    // Qt does not support exceptions passing through its signal and slot calls. The return type is
    // spelled out because no branch returns a value.
    window.setOpenDialog([failure]() -> QString {
        switch (failure) {
            case 0:
                throw Error("Не удалось открыть диалог");
            case 1:
                throw std::bad_alloc();
            default:
                throw std::out_of_range("vector::_M_range_check");
        }
    });
    window.controls().openButton->click();
    QCOMPARE(m_fixture->shownErrors(), QStringList{shownText});
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral(".."));
    QVERIFY(!window.picture().has_value());
}

void WindowTest::errorBoxIsModalStopBox() {
    m_fixture->writeHelpFile("help");
    DrivenWindow window;
    // Drops the capture, so the failure below opens the real box for acceptBoxShownBy() to read.
    // From here on shownErrors() must not be called, as there is no capture left to read from.
    m_fixture->useRealErrorBox();
    QApplication::setApplicationDisplayName(QStringLiteral("mikropic"));
    const ShownBox box = acceptBoxShownBy([&window] {
        window.setOpenDialog([]() -> QString { throw Error("'$12G4' is not a valid integer value"); });
        window.controls().openButton->click();
    });
    QCOMPARE(box.caption, QStringLiteral("mikropic"));
    QCOMPARE(box.text, QStringLiteral("'$12G4' is not a valid integer value."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.modal);
}

// Supplies main() with an application object, which exists before any _data slot asks for the
// screen. The include after it brings in the meta-object code that the Q_OBJECT class in a source
// file needs.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
