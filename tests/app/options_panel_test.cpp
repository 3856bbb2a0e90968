// The save options panel: the rules that enable its options, and Ok with the file it writes.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QtTest>
#include <memory>
#include <optional>

#include "conversion/converter.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "settings/convert_settings.h"
#include "tape/display_programs.h"
#include "tape/radio86_display_program.h"
#include "tape/radio86_tape.h"
#include "window_fixture.h"

using namespace mikropic;
using namespace mikropic::test_support;

namespace {

// The 4 × 2 test picture, as two cells: top-right lit alone (0x02), and top-left with both bottom pixels lit
// (0x01 + 0x10 + 0x04 = 0x15).
const QStringList kTwoCellPicture = {"X..X", "XX.."};

// Takes ints so that values above 0x7F, such as 0xD0, can be listed without a narrowing error;
// each is then cast to one char, so only the low eight bits count.
QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

// Copies by explicit length, so zero bytes inside a tape image are kept instead of ending the
// array.
QByteArray asBytes(const Bytes& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// Qt Test runs the private slots as tests, in the order they are declared, and calls a slot ending
// in _data first to fill the table for the test of the same name. Each table row is a separate run
// with its own init and cleanup, so rows share no window and no fixture. Most tests follow one
// path: open the panel with the save button, set options through the controls, press Ok, then
// compare the controls, the messages and the bytes on disk.
class OptionsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void enablingRules_data();
    void enablingRules();
    void cancelKeepsSettings();

    void okWritesTapeImage_data();
    void okWritesTapeImage();
    void okFailures_data();
    void okFailures();
    void okBeforeAnyPicture();
    void freeSizeSaveAfterStandardFit();
    void machineChoice();
    void savesEveryMachinesFile_data();
    void savesEveryMachinesFile();
    void captionsNameTheMachine_data();
    void captionsNameTheMachine();

  private:
    // A window started in the test's folder with kTwoCellPicture opened and the options panel shown.
    std::unique_ptr<DrivenWindow> windowWithPicture();

    // Optional so that it can be built and destroyed around each row; it holds a value only
    // between init and cleanup.
    std::optional<WindowFixture> m_fixture;
};

void OptionsPanelTest::init() {
    m_fixture.emplace(WindowFixture::HelpFile::Written);
}

// Qt Test calls this after a failed row too, so the fixture is gone before the next row starts.
void OptionsPanelTest::cleanup() {
    m_fixture.reset();
}

// The window is never shown on screen, so callers must ask isHidden(), which reports a widget's
// own hidden flag; isVisible() would be false for every control. QVERIFY cannot be used here,
// because on failure it returns without a value.
std::unique_ptr<DrivenWindow> OptionsPanelTest::windowWithPicture() {
    const QString path = m_fixture->filePath(QStringLiteral("picture.bmp"));
    WriteFile(path, Bmp24(kTwoCellPicture));
    auto window = std::make_unique<DrivenWindow>();
    window->open(path);
    window->controls().saveButton->click();
    return window;
}

// Steps, one per word: "+CheckBox1" ticks a box from the program, "-CheckBox1" unticks it, "click:CheckBox1"
// clicks it with the mouse, "white" selects the white border.
void OptionsPanelTest::enablingRules_data() {
    // Steps find their boxes by object name, so the names in the table must match the widgets'
    // object names.
    QTest::addColumn<QStringList>("steps");
    // Ticked: CheckBox1..4, then enabled: RadioGroup1, CheckBox2, CheckBox3, CheckBox4, as "1010 0110".
    QTest::addColumn<QString>("states");
    // "1234" is typed before the first step, so a row that expects "76D0" shows that ticking the
    // standard screen replaced it. Unticking does not bring "1234" back.
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("borderItem");
    // The handlers run by the last step, in the order they ran.
    QTest::addColumn<QStringList>("lastStepHandlers");

    // One change of CheckBox1 runs two handlers, because the hidden CheckBox2 follows it: "1100"
    // has both ticked, "0011" neither.
    const QStringList standardScreenHandlers = {"standardScreenToggled", "pictureProgramToggled"};
    // Without steps the list of handler calls is never cleared, so this row also requires that
    // opening the panel and typing an address record no handler.
    QTest::newRow("at start") << QStringList() << "0000 0000"
                              << "1234" << 0 << QStringList();
    // Read "1100 1110" as: CheckBox1 and CheckBox2 ticked; border group, CheckBox2 and CheckBox3
    // enabled; CheckBox4 still disabled because autostart is not ticked.
    QTest::newRow("standard screen") << QStringList{"+CheckBox1"} << "1100 1110"
                                     << "76D0" << 0 << standardScreenHandlers;
    QTest::newRow("standard screen by mouse") << QStringList{"click:CheckBox1"} << "1100 1110"
                                              << "76D0" << 0 << standardScreenHandlers;
    // Setting a check box to the state it already has emits no toggled signal, so the second step
    // leaves the cleared list empty.
    QTest::newRow("ticking a ticked box runs nothing") << QStringList{"+CheckBox1", "+CheckBox1"} << "1100 1110"
                                                       << "76D0" << 0 << QStringList();
    QTest::newRow("autostart") << QStringList{"+CheckBox1", "+CheckBox3"} << "1110 1111"
                               << "76D0" << 0 << QStringList{"autostartToggled"};
    QTest::newRow("autostart by mouse") << QStringList{"+CheckBox1", "click:CheckBox3"} << "1110 1111"
                                        << "76D0" << 0 << QStringList{"autostartToggled"};
    QTest::newRow("compress lines runs no handler")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4"} << "1111 1111"
        << "76D0" << 0 << QStringList();
    // "0011 0000" means CheckBox3 and CheckBox4 keep their ticks while disabled, and the white
    // border stays selected as item 1. A tick alone therefore does not tell that an option
    // applies.
    QTest::newRow("standard screen off keeps the ticks")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4", "white", "-CheckBox1"} << "0011 0000"
        << "76D0" << 1 << standardScreenHandlers;
    // CheckBox4 comes back enabled as well, since it depends on CheckBox3, whose tick outlived the
    // time it was disabled.
    QTest::newRow("standard screen on again enables them as they were")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4", "white", "-CheckBox1", "+CheckBox1"} << "1111 1111"
        << "76D0" << 1 << standardScreenHandlers;
    QTest::newRow("autostart off keeps compress lines ticked")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4", "-CheckBox3"} << "1101 1110"
        << "76D0" << 0 << QStringList{"autostartToggled"};
    QTest::newRow("standard screen by mouse, then off by mouse")
        << QStringList{"click:CheckBox1", "click:CheckBox1"} << "0000 0000"
        << "76D0" << 0 << standardScreenHandlers;
}

void OptionsPanelTest::enablingRules() {
    QFETCH(QStringList, steps);
    QFETCH(QString, states);
    QFETCH(QString, address);
    QFETCH(int, borderItem);
    QFETCH(QStringList, lastStepHandlers);

    DrivenWindow window;
    window.show();
    // Mouse events need a window that is really exposed, so this test shows the window and waits,
    // unlike the tests that only call the controls' methods.
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
    window.controls().saveButton->click();
    QTest::keyClicks(window.controls().addressEdit, QStringLiteral("1234"));
    for (const QString& step : steps) {
        // Cleared before every step, so that after the loop only the last step's handlers remain
        // to be compared.
        window.handlerCalls.clear();
        if (step == QLatin1String("white")) {
            // click() does nothing on a disabled button, so a "white" step has to come after the
            // one that ticks the standard screen and enables the border group.
            window.controls().borderButtons->button(1)->click();
        } else if (step.startsWith(QLatin1String("click:"))) {
            auto* box = window.findChild<QCheckBox*>(step.mid(6));
            // A check box reacts only to clicks on its indicator and text, and its centre may lie
            // beyond a short text. Eight pixels from the left edge, at half height, aims at the
            // indicator.
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        } else {
            // mid(1) drops the sign, and the same sign gives the state: "+CheckBox3" becomes
            // setChecked(true) on CheckBox3, and "-CheckBox3" becomes setChecked(false).
            window.findChild<QCheckBox*>(step.mid(1))->setChecked(step.startsWith(QLatin1Char('+')));
        }
    }

    auto flag = [](bool value) { return value ? QLatin1Char('1') : QLatin1Char('0'); };
    // Builds the table's format in its column order, four ticks, a space, four enabled flags, so
    // that a failure prints both patterns side by side. The leading QString() makes each + append
    // to a string.
    const QString actual =
        QString() + flag(window.controls().standardScreenBox->isChecked()) +
        flag(window.controls().pictureProgramBox->isChecked()) + flag(window.controls().autostartBox->isChecked()) +
        flag(window.controls().compressLinesBox->isChecked()) + QLatin1Char(' ') +
        flag(window.controls().borderGroup->isEnabled()) + flag(window.controls().pictureProgramBox->isEnabled()) +
        flag(window.controls().autostartBox->isEnabled()) + flag(window.controls().compressLinesBox->isEnabled());
    QCOMPARE(actual, states);
    QCOMPARE(window.controls().addressEdit->text(), address);
    QCOMPARE(window.controls().borderButtons->checkedId(), borderItem);
    QCOMPARE(window.handlerCalls, lastStepHandlers);
    // Whatever the state, these stay usable and the hidden option stays hidden.
    QVERIFY(window.controls().addressEdit->isEnabled() && window.controls().standardScreenBox->isEnabled());
    QVERIFY(window.controls().okButton->isEnabled() && window.controls().cancelButton->isEnabled());
    QVERIFY(window.controls().pictureProgramBox->isHidden());
    QCOMPARE(m_fixture->shownErrors(), QStringList());
}

void OptionsPanelTest::cancelKeepsSettings() {
    DrivenWindow window;
    window.controls().saveButton->click();
    // A second press while the panel is open must leave it open: the save button shows the panel
    // and does not toggle it.
    window.controls().saveButton->click();
    QVERIFY(!window.controls().optionsPanel->isHidden());
    window.controls().standardScreenBox->setChecked(true);
    window.controls().autostartBox->setChecked(true);
    window.controls().borderButtons->button(1)->click();
    // Set after the standard screen tick, which would otherwise overwrite it with 76D0. Finding
    // "ABCD" after reopening shows that neither Cancel nor showing the panel applies the address
    // rule again.
    window.controls().addressEdit->setText(QStringLiteral("ABCD"));

    window.controls().cancelButton->click();
    QVERIFY(window.controls().optionsPanel->isHidden());
    window.controls().saveButton->click();
    QVERIFY(!window.controls().optionsPanel->isHidden());
    QVERIFY(window.controls().standardScreenBox->isChecked() && window.controls().pictureProgramBox->isChecked() &&
            window.controls().autostartBox->isChecked());
    // Compress lines was never ticked, yet it is enabled, because the autostart tick that enables
    // it was kept.
    QVERIFY(!window.controls().compressLinesBox->isChecked() && window.controls().compressLinesBox->isEnabled());
    QCOMPARE(window.controls().borderButtons->checkedId(), 1);
    QCOMPARE(window.controls().addressEdit->text(), QStringLiteral("ABCD"));
}

void OptionsPanelTest::okWritesTapeImage_data() {
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("whiteBorder");
    QTest::addColumn<QString>("typedAddress");
    // Ok rewrites the address field: a blank one becomes "0000", and with the standard screen
    // "1234" gives way to "76D0", while a valid free-size address stays exactly as typed.
    QTest::addColumn<QString>("addressAfter");
    QTest::addColumn<QString>("sizeLabel");
    // The standard screen's file has 4 address bytes, 78 × 30 = 2340 screen codes and 2 closing
    // bytes, 2346 in all. With autostart the range is 7600 to 7FFD, which is 2558 bytes, so the
    // file has 4 + 2558 + 2 = 2564.
    QTest::addColumn<int>("fileLength");
    // The file's first bytes; for the standard screen the header and the first screen row's first code.
    QTest::addColumn<QByteArray>("fileStart");
    // Empty where no display program is expected; otherwise it selects the program that must
    // follow the four address bytes.
    QTest::addColumn<QString>("displayProgram");

    // Start address 1A2B, last address 1A2C for two cells, the cell codes 02 and 15, then the
    // width of 2 and height of 1 in cells, and two zero bytes. Addresses are stored high byte
    // first.
    const QByteArray freeSizeFile = bytesOf({0x1A, 0x2B, 0x1A, 0x2C, 0x02, 0x15, 0x02, 0x01, 0x00, 0x00});
    QTest::newRow("free size keeps blanks around the address") << QStringList() << false << " 1a2b  "
                                                               << " 1a2b  "
                                                               << "4 : 2" << 10 << freeSizeFile << "";
    QTest::newRow("free size with a blank address")
        << QStringList() << false << "   "
        << "0000"
        << "4 : 2" << 10 << bytesOf({0x00, 0x00, 0x00, 0x01, 0x02, 0x15, 0x02, 0x01, 0x00, 0x00}) << "";
    // The boxes are set in list order, so CheckBox3 and CheckBox4 are still ticked when CheckBox1
    // is unticked. The result must equal the plain free-size file, byte for byte.
    QTest::newRow("autostart without the standard screen is free size")
        << QStringList{"CheckBox1", "CheckBox3", "CheckBox4", "-CheckBox1"} << false << "1a2b"
        << "1a2b"
        << "4 : 2" << 10 << freeSizeFile << "";
    // The last address is 76D0 + 2340 - 1 = 7FF3. The fifth byte is the screen's first code, which
    // belongs to the border: 00 for black here, 17 for white in the next row.
    QTest::newRow("standard screen, black border")
        << QStringList{"CheckBox1"} << false << "1234"
        << "76D0"
        << "128 : 50" << 2346 << bytesOf({0x76, 0xD0, 0x7F, 0xF3, 0x00}) << "";
    QTest::newRow("standard screen, white border")
        << QStringList{"CheckBox1"} << true << ""
        << "76D0"
        << "128 : 50" << 2346 << bytesOf({0x76, 0xD0, 0x7F, 0xF3, 0x17}) << "";
    QTest::newRow("autostart") << QStringList{"CheckBox1", "CheckBox3"} << false << ""
                               << "76D0"
                               << "128 : 50" << 2564 << bytesOf({0x76, 0x00, 0x7F, 0xFD}) << "plain";
    QTest::newRow("autostart with compressed lines")
        << QStringList{"CheckBox1", "CheckBox3", "CheckBox4"} << false << ""
        << "76D0"
        << "128 : 50" << 2564 << bytesOf({0x76, 0x00, 0x7F, 0xFD}) << "compressed";
}

void OptionsPanelTest::okWritesTapeImage() {
    QFETCH(QStringList, ticked);
    QFETCH(bool, whiteBorder);
    QFETCH(QString, typedAddress);
    QFETCH(QString, addressAfter);
    QFETCH(QString, sizeLabel);
    QFETCH(int, fileLength);
    QFETCH(QByteArray, fileStart);
    QFETCH(QString, displayProgram);

    auto window = windowWithPicture();
    for (const QString& box : ticked) {
        const bool untick = box.startsWith(QLatin1Char('-'));
        window->findChild<QCheckBox*>(untick ? box.mid(1) : box)->setChecked(!untick);
    }
    // setChecked works on a disabled button where click() would not, which matters for the
    // free-size rows, whose border group is disabled.
    window->controls().borderButtons->button(whiteBorder ? 1 : 0)->setChecked(true);
    // Typed after the boxes are set, so in the standard screen rows it is Ok itself, not the tick,
    // that must restore 76D0.
    window->controls().addressEdit->setText(typedAddress);
    const QString outputPath = m_fixture->filePath(QStringLiteral("picture.rkm"));
    QCOMPARE(window->outputPath(), outputPath);

    window->controls().okButton->click();

    QCOMPARE(m_fixture->shownErrors(), QStringList());
    QCOMPARE(window->messages, QStringList{QStringLiteral("Файл сохранен (") + outputPath + QLatin1Char(')')});
    QVERIFY(window->controls().optionsPanel->isHidden());
    QCOMPARE(window->controls().addressEdit->text(), addressAfter);
    QCOMPARE(window->controls().sizeLabel->text(), sizeLabel);
    const QByteArray written = ReadFile(outputPath);
    // Checked before the contents, because left() on a file that is too short would return fewer
    // bytes without any error.
    QCOMPARE(written.size(), fileLength);
    const QString difference = FirstByteDifference(fileStart, written.left(fileStart.size()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    if (!displayProgram.isEmpty()) {
        const DisplayPrograms programs = DisplayProgramsFor(TapeSignal::Standard);
        const Bytes& expected = displayProgram == QLatin1String("compressed") ? programs.compressedDisplayProgram
                                                                              : programs.plainDisplayProgram;
        // The program lies between the four address bytes and the screen: 7600 + 208 (hex D0) =
        // 76D0, where the screen starts.
        const QString programDifference = FirstByteDifference(asBytes(expected), written.mid(4, 208));
        QVERIFY2(programDifference.isEmpty(), qPrintable(programDifference));
    }
    if (sizeLabel == QLatin1String("128 : 50")) {
        // The window shows the fitted picture that was saved: the old picture top left, border beyond it.
        QCOMPARE(window->controls().pictureView->geometry(), QRect(8, 40, 128, 50));
        const QImage shown = window->controls().pictureView->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(128, 50));
        // The mask drops the alpha byte, leaving only the colour. The picture's first row is
        // "X..X", so pixel 0 is black and pixel 1 is white; (100, 40) lies far outside the 4 × 2
        // picture and must have the border's colour.
        QCOMPARE(shown.pixel(0, 0) & 0xFFFFFF, 0x000000u);
        QCOMPARE(shown.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
        QCOMPARE(shown.pixel(100, 40) & 0xFFFFFF, whiteBorder ? 0xFFFFFFu : 0x000000u);
    }
}

void OptionsPanelTest::okFailures_data() {
    QTest::addColumn<bool>("standardScreen");
    QTest::addColumn<QString>("typedAddress");
    QTest::addColumn<bool>("removeFolder");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QString>("addressAfter");
    QTest::addColumn<QString>("sizeLabel");

    // The message quotes the typed text with a "$" in front, and the field keeps the bad text so
    // that it can be corrected.
    QTest::newRow("address that is not hexadecimal")
        << false << "12G4" << false << "'$12G4' is not a valid integer value."
        << "12G4"
        << "4 : 2";
    // Nine hexadecimal digits need more than 32 bits, so the address is refused although every
    // character is a valid digit.
    QTest::newRow("address of nine digits")
        << false << "123456789" << false << "'$123456789' is not a valid integer value."
        << "123456789"
        << "4 : 2";
    // The address has already become "0000" when writing fails, so the field is normalised before
    // the file is opened.
    QTest::newRow("folder removed after opening") << false << "" << true << "Invalid filename."
                                                  << "0000"
                                                  << "4 : 2";
    // The size label reads "128 : 50" although nothing was saved: fitting comes before writing and
    // is not undone when the write fails.
    QTest::newRow("folder removed, standard screen fitted all the same") << true << "" << true << "Invalid filename."
                                                                         << "76D0"
                                                                         << "128 : 50";
}

void OptionsPanelTest::okFailures() {
    QFETCH(bool, standardScreen);
    QFETCH(QString, typedAddress);
    QFETCH(bool, removeFolder);
    QFETCH(QString, shownText);
    QFETCH(QString, addressAfter);
    QFETCH(QString, sizeLabel);

    // A subfolder is used because a row may delete it; the fixture's own folder must survive for
    // the rest of the test.
    const QString folder = m_fixture->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkdir(folder));
    const QString picturePath = folder + QStringLiteral("/picture.bmp");
    WriteFile(picturePath, Bmp24(kTwoCellPicture));
    DrivenWindow window;
    window.open(picturePath);
    window.controls().saveButton->click();
    window.controls().standardScreenBox->setChecked(standardScreen);
    window.controls().addressEdit->setText(typedAddress);
    if (removeFolder) {
        // Must come after the picture is opened and before Ok, so that loading succeeds and only
        // the writing of the file can fail.
        QVERIFY(QDir(folder).removeRecursively());
    }

    window.controls().okButton->click();

    QCOMPARE(m_fixture->shownErrors(), QStringList{shownText});
    QCOMPARE(window.messages, QStringList());
    QVERIFY(!QFileInfo::exists(window.outputPath()));
    // The panel closes after a failed save as well, which is why the test can press the save
    // button again below.
    QVERIFY(window.controls().optionsPanel->isHidden());
    QCOMPARE(window.controls().addressEdit->text(), addressAfter);
    QCOMPARE(window.controls().sizeLabel->text(), sizeLabel);
    // The window goes on: the panel comes back with the options as they were.
    window.controls().saveButton->click();
    QVERIFY(!window.controls().optionsPanel->isHidden());
    QCOMPARE(window.controls().standardScreenBox->isChecked(), standardScreen);
}

void OptionsPanelTest::okBeforeAnyPicture() {
    DrivenWindow window;
    window.controls().saveButton->click();
    window.controls().standardScreenBox->setChecked(true);
    window.controls().okButton->click();

    QCOMPARE(m_fixture->shownErrors(),
             QStringList{QStringLiteral("Нет картинки для сохранения: сначала откройте bmp-файл.")});
    QVERIFY(window.controls().optionsPanel->isHidden());
    QCOMPARE(window.messages, QStringList());
    QVERIFY(!QFileInfo::exists(window.outputPath()));
    // The fixture writes help.txt itself, so a listing with just that name proves that no output
    // file appeared under any name.
    QCOMPARE(QDir(m_fixture->path()).entryList(QDir::Files), QStringList{QStringLiteral("help.txt")});
    // The label and the view keep their initial state: even with the standard screen ticked, no
    // fitting happens when there is no picture.
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral(".."));
    QCOMPARE(window.controls().pictureView->size(), QSize(65, 65));
}

void OptionsPanelTest::freeSizeSaveAfterStandardFit() {
    auto window = windowWithPicture();
    window->controls().standardScreenBox->setChecked(true);
    window->controls().borderButtons->button(1)->setChecked(true);
    window->controls().okButton->click();
    const QString outputPath = window->outputPath();
    const QByteArray standardFile = ReadFile(outputPath);
    QCOMPARE(standardFile.size(), 2346);

    // The second save works on the fitted picture: 64 × 25 cells, the same codes as the standard screen's
    // picture area, and the earlier file replaced.
    window->controls().saveButton->click();
    // Only the option is switched off; the picture in the window stays the fitted 128 × 50 one, so
    // the free-size save covers all of it.
    window->controls().standardScreenBox->setChecked(false);
    // Clearing comes after the untick, since the field still holds 76D0; the blank field then
    // saves as address 0000.
    window->controls().addressEdit->clear();
    window->controls().okButton->click();
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    QCOMPARE(window->messages.size(), 2);
    const QByteArray freeFile = ReadFile(outputPath);
    // 64 × 25 = 1600 codes with 4 address bytes before and 4 bytes after give 1608. From address 0
    // the last address is 1599, hex 063F, and the closing bytes begin with 40 and 19, hex for 64
    // and 25.
    QCOMPARE(freeFile.size(), 1608);
    QCOMPARE(freeFile.left(4), bytesOf({0x00, 0x00, 0x06, 0x3F}));
    QCOMPARE(freeFile.right(4), bytesOf({0x40, 0x19, 0x00, 0x00}));
    constexpr int kScreenStart = 4;
    // The picture area begins 3 rows down and 8 codes in, on rows of 78 codes: 4 + 234 + 8 = 246.
    constexpr int kPictureAreaStart = kScreenStart + 3 * 78 + 8;
    for (int row = 0; row < 25; ++row) {
        // The two files have different row lengths: cell row 1 starts at 246 + 78 = 324 in the
        // standard file and at 4 + 64 = 68 in the free-size one. Comparing row by row skips the
        // border codes between them.
        const QByteArray expected = standardFile.mid(kPictureAreaStart + row * 78, 64);
        const QByteArray actual = freeFile.mid(4 + row * 64, 64);
        const QString difference = FirstByteDifference(expected, actual);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("cell row %1, %2").arg(row).arg(difference)));
    }
    QCOMPARE(window->controls().sizeLabel->text(), QStringLiteral("128 : 50"));
}

// The Radio-86RK's file: the same screen as the Mikrosha's in its own format and extension, autostart greyed
// (it has no display program yet), the choice remembered for the next window.
void OptionsPanelTest::machineChoice() {
    auto window = windowWithPicture();
    QComboBox* machineBox = window->controls().machineBox;
    QCOMPARE(machineBox->currentText(), QStringLiteral("Микроша"));
    window->controls().standardScreenBox->setChecked(true);
    QVERIFY(window->controls().autostartBox->isEnabled());
    window->controls().okButton->click();
    const QByteArray mikrosha = ReadFile(window->outputPath());
    QCOMPARE(window->outputPath(), m_fixture->filePath(QStringLiteral("picture.rkm")));

    window->controls().saveButton->click();
    machineBox->setCurrentIndex(machineBox->findText(QStringLiteral("Радио-86РК")));
    // The path takes the new extension as soon as the machine changes, before Ok is pressed.
    QCOMPARE(window->outputPath(), m_fixture->filePath(QStringLiteral("picture.rk")));
    window->controls().okButton->click();
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    // Skips the four address bytes and takes the 78 × 30 = 2340 screen codes, leaving out the two
    // closing bytes. The same codes serve as the expected screen for both Radio-86RK files below.
    const Bytes screen(mikrosha.constData() + 4, 2340);
    QString difference =
        FirstByteDifference(asBytes(BuildRadio86TapeImage(0x76D0, screen)), ReadFile(window->outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // The Radio-86RK's own display program: the file that shows the same screen itself.
    window->controls().saveButton->click();
    QVERIFY(window->controls().autostartBox->isEnabled());
    window->controls().autostartBox->setChecked(true);
    window->controls().okButton->click();
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    difference = FirstByteDifference(
        asBytes(BuildRadio86ProgramTapeImage(MachineId::Radio86, screen, Radio86Display::Plain, TapeSignal::Standard)),
        ReadFile(window->outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));

    // The first window still exists here, so the choice must be stored without waiting for that
    // window to close.
    DrivenWindow next;
    QCOMPARE(next.controls().machineBox->currentText(), QStringLiteral("Радио-86РК"));
}

// Every machine of the list saves, with its own extension, the bytes the one conversion makes of the picture for
// that machine with the same options: the window hands the conversion the machine it shows.
void OptionsPanelTest::savesEveryMachinesFile_data() {
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("words");
    // The rows come from the program's own machine list, two for each machine, so a machine added
    // there is tested without a change here.
    for (const MachineId id : Machines()) {
        const MachineDescription& machine = Machine(id);
        const QString name =
            QString::fromUtf8(machine.windowName.data(), static_cast<qsizetype>(machine.windowName.size()));
        const QString extension =
            QString::fromLatin1(machine.extension.data(), static_cast<qsizetype>(machine.extension.size()));
        const QString option =
            QStringLiteral("--machine=") +
            QString::fromLatin1(machine.optionName.data(), static_cast<qsizetype>(machine.optionName.size()));
        // The %s format reads up to a terminating zero, so an option name must be zero-terminated
        // text, although the conversions above pass an explicit length.
        QTest::addRow("%s, standard screen", machine.optionName.data())
            << name << extension << QStringList{option, QStringLiteral("--standard-screen")};
        QTest::addRow("%s, autostart", machine.optionName.data())
            << name << extension
            << QStringList{option, QStringLiteral("--standard-screen"), QStringLiteral("--autostart")};
    }
}

void OptionsPanelTest::savesEveryMachinesFile() {
    QFETCH(QString, machine);
    QFETCH(QString, extension);
    QFETCH(QStringList, words);
    auto window = windowWithPicture();
    QComboBox* machineBox = window->controls().machineBox;
    machineBox->setCurrentIndex(machineBox->findText(machine));
    window->controls().standardScreenBox->setChecked(true);
    // The same word list drives the check box here and the parsed settings below, so the window
    // and the direct conversion cannot be given different options.
    window->controls().autostartBox->setChecked(words.contains(QStringLiteral("--autostart")));
    window->controls().okButton->click();
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    QCOMPARE(window->outputPath(), m_fixture->filePath(QStringLiteral("picture.") + extension));

    std::vector<std::string> settingWords;
    for (const QString& word : words) {
        settingWords.push_back(word.toStdString());
    }
    // The expected bytes come from the bmp file read afresh, not from the window's picture, which
    // Ok has already replaced with the fitted one.
    const QImagePicture picture(LoadPicture(m_fixture->filePath(QStringLiteral("picture.bmp"))));
    const ConversionResult expected = Convert(picture, {.settings = ParseConvertSettings(settingWords)});
    const QString difference = FirstByteDifference(asBytes(expected.tapeImage), ReadFile(window->outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void OptionsPanelTest::captionsNameTheMachine_data() {
    QTest::addColumn<QString>("machine");
    // Five texts in the order in which the test's lambda gathers them: title, save button, address
    // caption, standard screen box, screen toggle. They are whole phrases because Russian changes
    // the name's ending with its role: Микроши, Микрошу, Микроше.
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Mikrosha") << "Микроша"
                              << QStringList{"Перекодировка bmp в формат псевдографики Микроши",
                                             "Сохранить для Микроши",
                                             "Адрес для последующей загрузки файла на Микрошу (hex)",
                                             "Стандартный экран с 76D0 по 7FF3", "Как на Микроше"};
    QTest::newRow("Radio-86RK") << "Радио-86РК"
                                << QStringList{"Перекодировка bmp в формат псевдографики Радио-86РК",
                                               "Сохранить для Радио-86РК",
                                               "Адрес для последующей загрузки файла на Радио-86РК (hex)",
                                               "Стандартный экран с 76D0 по 7FF3", "Как на Радио-86РК"};
    QTest::newRow("Apogey BK-01") << "Апогей БК-01"
                                  << QStringList{"Перекодировка bmp в формат псевдографики Апогея БК-01",
                                                 "Сохранить для Апогея БК-01",
                                                 "Адрес для последующей загрузки файла на Апогей БК-01 (hex)",
                                                 "Стандартный экран с E1D0 по EAF3", "Как на Апогее БК-01"};
    QTest::newRow("Partner 01.01") << "Партнёр 01.01"
                                   << QStringList{"Перекодировка bmp в формат псевдографики Партнёра 01.01",
                                                  "Сохранить для Партнёра 01.01",
                                                  "Адрес для последующей загрузки файла на Партнёр 01.01 (hex)",
                                                  "Стандартный экран с 76D0 по 7FF3", "Как на Партнёре 01.01"};
}

// The window's title and the captions that name a machine name the one chosen, from the first window on.
void OptionsPanelTest::captionsNameTheMachine() {
    QFETCH(QString, machine);
    QFETCH(QStringList, captions);
    // Returns the texts in the table's column order; the two lists must be changed together.
    const auto shown = [](const DrivenWindow& window) {
        const MainWindowLayout& controls = window.controls();
        return QStringList{window.windowTitle(), controls.saveButton->text(), controls.addressCaption->text(),
                           controls.standardScreenBox->text(), controls.screenToggle->text()};
    };
    {
        DrivenWindow window;
        QComboBox* machineBox = window.controls().machineBox;
        // Away and back, so that each row sees the captions follow a change.
        machineBox->setCurrentIndex(machineBox->findText(machine) == 0 ? 1 : 0);
        machineBox->setCurrentIndex(machineBox->findText(machine));
        QCOMPARE(shown(window), captions);
        // Each caption read whole: the save button as roomy for its text as the design's is for the Mikrosha's, the
        // picture's size beside it, not under.
        const MainWindowLayout& controls = window.controls();
        const QFontMetrics metrics = controls.saveButton->fontMetrics();
        // Text widths depend on the font, so the space around the text is compared, not the width.
        // If the Mikrosha's text measured 120 pixels, the margin would be 137 - 120 = 17, and a
        // text of 134 would need a button 151 wide.
        QCOMPARE(controls.saveButton->width() - metrics.horizontalAdvance(controls.saveButton->text()),
                 137 - metrics.horizontalAdvance(QStringLiteral("Сохранить для Микроши")));
        QVERIFY(controls.saveButton->geometry().right() < controls.sizeCaption->geometry().left());
        QVERIFY(controls.sizeLabel->geometry().right() < controls.helpButton->geometry().left());
    }
    // Opened after the first window is destroyed and with no save made, so changing the machine is
    // enough for it to be remembered.
    DrivenWindow next;
    QCOMPARE(shown(next), captions);
}

// Supplies main() with a QApplication, which widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(OptionsPanelTest)
#include "options_panel_test.moc"
