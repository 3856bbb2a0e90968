// The save options panel: the rules that enable its options, and Ok with the file it writes.
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "window_fixture.h"

using namespace mikropic;
using namespace mikropic::test_support;

namespace {

// The 4 × 2 test picture, as two cells: top-right lit alone (0x02), and top-left with both bottom pixels lit
// (0x01 + 0x10 + 0x04 = 0x15).
const QStringList kTwoCellPicture = {"X..X", "XX.."};

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) {
        bytes.append(static_cast<char>(value));
    }
    return bytes;
}

QByteArray asBytes(const Bytes& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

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

  private:
    // A window started in the test's folder with kTwoCellPicture opened and the options panel shown.
    std::unique_ptr<DrivenForm> windowWithPicture();

    std::unique_ptr<TemporaryCurrentDirectory> m_folder;
    std::unique_ptr<ErrorBoxCapture> m_errors;
};

void OptionsPanelTest::init() {
    m_folder = std::make_unique<TemporaryCurrentDirectory>();
    WriteFile(m_folder->filePath(QStringLiteral("help.txt")), "help");
    m_errors = std::make_unique<ErrorBoxCapture>();
}

void OptionsPanelTest::cleanup() {
    m_errors.reset();
    m_folder.reset();
}

std::unique_ptr<DrivenForm> OptionsPanelTest::windowWithPicture() {
    const QString path = m_folder->filePath(QStringLiteral("picture.bmp"));
    WriteFile(path, Bmp24(kTwoCellPicture));
    auto form = std::make_unique<DrivenForm>();
    form->open(path);
    form->Button2->click();
    return form;
}

// Steps, one per word: "+CheckBox1" ticks a box from the program, "-CheckBox1" unticks it, "click:CheckBox1"
// clicks it with the mouse, "white" selects the white border.
void OptionsPanelTest::enablingRules_data() {
    QTest::addColumn<QStringList>("steps");
    // Ticked: CheckBox1..4, then enabled: RadioGroup1, CheckBox2, CheckBox3, CheckBox4, as "1010 0110".
    QTest::addColumn<QString>("states");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("borderItem");
    // The handlers run by the last step, in the order they ran.
    QTest::addColumn<QStringList>("lastStepHandlers");

    const QStringList standardScreenHandlers = {"CheckBox1Click(CheckBox1)", "CheckBox2Click(CheckBox2)"};
    QTest::newRow("at start") << QStringList() << "0000 0000"
                              << "1234" << 0 << QStringList();
    QTest::newRow("standard screen") << QStringList{"+CheckBox1"} << "1100 1110"
                                     << "76D0" << 0 << standardScreenHandlers;
    QTest::newRow("standard screen by mouse") << QStringList{"click:CheckBox1"} << "1100 1110"
                                              << "76D0" << 0 << standardScreenHandlers;
    QTest::newRow("ticking a ticked box runs nothing") << QStringList{"+CheckBox1", "+CheckBox1"} << "1100 1110"
                                                       << "76D0" << 0 << QStringList();
    QTest::newRow("autostart") << QStringList{"+CheckBox1", "+CheckBox3"} << "1110 1111"
                               << "76D0" << 0 << QStringList{"CheckBox3Click(CheckBox3)"};
    QTest::newRow("autostart by mouse") << QStringList{"+CheckBox1", "click:CheckBox3"} << "1110 1111"
                                        << "76D0" << 0 << QStringList{"CheckBox3Click(CheckBox3)"};
    QTest::newRow("compress lines runs no handler")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4"} << "1111 1111"
        << "76D0" << 0 << QStringList();
    QTest::newRow("standard screen off keeps the ticks")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4", "white", "-CheckBox1"} << "0011 0000"
        << "76D0" << 1 << standardScreenHandlers;
    QTest::newRow("standard screen on again enables them as they were")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4", "white", "-CheckBox1", "+CheckBox1"} << "1111 1111"
        << "76D0" << 1 << standardScreenHandlers;
    QTest::newRow("autostart off keeps compress lines ticked")
        << QStringList{"+CheckBox1", "+CheckBox3", "+CheckBox4", "-CheckBox3"} << "1101 1110"
        << "76D0" << 0 << QStringList{"CheckBox3Click(CheckBox3)"};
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

    DrivenForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, kWindowWaitMilliseconds));
    form.Button2->click();
    QTest::keyClicks(form.Edit1, QStringLiteral("1234"));
    for (const QString& step : steps) {
        form.handlerCalls.clear();
        if (step == QLatin1String("white")) {
            form.RadioGroup1Items->button(1)->click();
        } else if (step.startsWith(QLatin1String("click:"))) {
            auto* box = form.findChild<QCheckBox*>(step.mid(6));
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
        } else {
            form.findChild<QCheckBox*>(step.mid(1))->setChecked(step.startsWith(QLatin1Char('+')));
        }
    }

    auto flag = [](bool value) { return value ? QLatin1Char('1') : QLatin1Char('0'); };
    const QString actual = QString() + flag(form.CheckBox1->isChecked()) + flag(form.CheckBox2->isChecked()) +
                           flag(form.CheckBox3->isChecked()) + flag(form.CheckBox4->isChecked()) + QLatin1Char(' ') +
                           flag(form.RadioGroup1->isEnabled()) + flag(form.CheckBox2->isEnabled()) +
                           flag(form.CheckBox3->isEnabled()) + flag(form.CheckBox4->isEnabled());
    QCOMPARE(actual, states);
    QCOMPARE(form.Edit1->text(), address);
    QCOMPARE(form.RadioGroup1Items->checkedId(), borderItem);
    QCOMPARE(form.handlerCalls, lastStepHandlers);
    // Whatever the state, these stay usable and the hidden option stays hidden.
    QVERIFY(form.Edit1->isEnabled() && form.CheckBox1->isEnabled());
    QVERIFY(form.Button5->isEnabled() && form.Button6->isEnabled());
    QVERIFY(form.CheckBox2->isHidden());
    QCOMPARE(m_errors->shown, QStringList());
}

void OptionsPanelTest::cancelKeepsSettings() {
    DrivenForm form;
    form.Button2->click();
    form.Button2->click();
    QVERIFY(!form.Panel2->isHidden());
    form.CheckBox1->setChecked(true);
    form.CheckBox3->setChecked(true);
    form.RadioGroup1Items->button(1)->click();
    form.Edit1->setText(QStringLiteral("ABCD"));

    form.Button6->click();
    QVERIFY(form.Panel2->isHidden());
    form.Button2->click();
    QVERIFY(!form.Panel2->isHidden());
    QVERIFY(form.CheckBox1->isChecked() && form.CheckBox2->isChecked() && form.CheckBox3->isChecked());
    QVERIFY(!form.CheckBox4->isChecked() && form.CheckBox4->isEnabled());
    QCOMPARE(form.RadioGroup1Items->checkedId(), 1);
    QCOMPARE(form.Edit1->text(), QStringLiteral("ABCD"));
}

void OptionsPanelTest::okWritesTapeImage_data() {
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<bool>("whiteBorder");
    QTest::addColumn<QString>("typedAddress");
    QTest::addColumn<QString>("addressAfter");
    QTest::addColumn<QString>("sizeLabel");
    QTest::addColumn<int>("fileLength");
    // The file's first bytes; for the standard screen the header and the first screen row's first code.
    QTest::addColumn<QByteArray>("fileStart");
    QTest::addColumn<QString>("displayProgram");

    const QByteArray freeSizeFile = bytesOf({0x1A, 0x2B, 0x1A, 0x2C, 0x02, 0x15, 0x02, 0x01, 0x00, 0x00});
    QTest::newRow("free size keeps blanks around the address") << QStringList() << false << " 1a2b  "
                                                               << " 1a2b  "
                                                               << "4 : 2" << 10 << freeSizeFile << "";
    QTest::newRow("free size with a blank address")
        << QStringList() << false << "   "
        << "0000"
        << "4 : 2" << 10 << bytesOf({0x00, 0x00, 0x00, 0x01, 0x02, 0x15, 0x02, 0x01, 0x00, 0x00}) << "";
    QTest::newRow("autostart without the standard screen is free size")
        << QStringList{"CheckBox1", "CheckBox3", "CheckBox4", "-CheckBox1"} << false << "1a2b"
        << "1a2b"
        << "4 : 2" << 10 << freeSizeFile << "";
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

    auto form = windowWithPicture();
    for (const QString& box : ticked) {
        const bool untick = box.startsWith(QLatin1Char('-'));
        form->findChild<QCheckBox*>(untick ? box.mid(1) : box)->setChecked(!untick);
    }
    form->RadioGroup1Items->button(whiteBorder ? 1 : 0)->setChecked(true);
    form->Edit1->setText(typedAddress);
    const QString outputPath = m_folder->filePath(QStringLiteral("picture.rkm"));
    QCOMPARE(form->outputPath(), outputPath);

    form->Button5->click();

    QCOMPARE(m_errors->shown, QStringList());
    QCOMPARE(form->messages, QStringList{QStringLiteral("Файл сохранен (") + outputPath + QLatin1Char(')')});
    QVERIFY(form->Panel2->isHidden());
    QCOMPARE(form->Edit1->text(), addressAfter);
    QCOMPARE(form->Label4->text(), sizeLabel);
    const QByteArray written = ReadFile(outputPath);
    QCOMPARE(written.size(), fileLength);
    const QString difference = FirstByteDifference(fileStart, written.left(fileStart.size()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    if (!displayProgram.isEmpty()) {
        const Bytes& expected = displayProgram == QLatin1String("compressed")
                                    ? form->displayPrograms().CompressedDisplayProgram
                                    : form->displayPrograms().PlainDisplayProgram;
        const QString programDifference = FirstByteDifference(asBytes(expected), written.mid(4, 208));
        QVERIFY2(programDifference.isEmpty(), qPrintable(programDifference));
    }
    if (sizeLabel == QLatin1String("128 : 50")) {
        // The window shows the fitted picture that was saved: the old picture top left, border beyond it.
        QCOMPARE(form->Image1->geometry(), QRect(8, 40, 128, 50));
        const QImage shown = form->Image1->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(128, 50));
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

    QTest::newRow("address that is not hexadecimal")
        << false << "12G4" << false << "'$12G4' is not a valid integer value."
        << "12G4"
        << "4 : 2";
    QTest::newRow("address of nine digits")
        << false << "123456789" << false << "'$123456789' is not a valid integer value."
        << "123456789"
        << "4 : 2";
    QTest::newRow("folder removed after opening") << false << "" << true << "Invalid filename."
                                                  << "0000"
                                                  << "4 : 2";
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

    const QString folder = m_folder->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkdir(folder));
    const QString picturePath = folder + QStringLiteral("/picture.bmp");
    WriteFile(picturePath, Bmp24(kTwoCellPicture));
    DrivenForm form;
    form.open(picturePath);
    form.Button2->click();
    form.CheckBox1->setChecked(standardScreen);
    form.Edit1->setText(typedAddress);
    if (removeFolder) {
        QVERIFY(QDir(folder).removeRecursively());
    }

    form.Button5->click();

    QCOMPARE(m_errors->shown, QStringList{shownText});
    QCOMPARE(form.messages, QStringList());
    QVERIFY(!QFileInfo::exists(form.outputPath()));
    QVERIFY(form.Panel2->isHidden());
    QCOMPARE(form.Edit1->text(), addressAfter);
    QCOMPARE(form.Label4->text(), sizeLabel);
    // The window goes on: the panel comes back with the options as they were.
    form.Button2->click();
    QVERIFY(!form.Panel2->isHidden());
    QCOMPARE(form.CheckBox1->isChecked(), standardScreen);
}

void OptionsPanelTest::okBeforeAnyPicture() {
    DrivenForm form;
    form.Button2->click();
    form.CheckBox1->setChecked(true);
    form.Button5->click();

    QCOMPARE(m_errors->shown, QStringList{QStringLiteral("Нет картинки для сохранения: сначала откройте bmp-файл.")});
    QVERIFY(form.Panel2->isHidden());
    QCOMPARE(form.messages, QStringList());
    QVERIFY(!QFileInfo::exists(form.outputPath()));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{QStringLiteral("help.txt")});
    QCOMPARE(form.Label4->text(), QStringLiteral(".."));
    QCOMPARE(form.Image1->size(), QSize(65, 65));
}

void OptionsPanelTest::freeSizeSaveAfterStandardFit() {
    auto form = windowWithPicture();
    form->CheckBox1->setChecked(true);
    form->RadioGroup1Items->button(1)->setChecked(true);
    form->Button5->click();
    const QString outputPath = form->outputPath();
    const QByteArray standardFile = ReadFile(outputPath);
    QCOMPARE(standardFile.size(), 2346);

    // The second save works on the fitted picture: 64 × 25 cells, the same codes as the standard screen's
    // picture area, and the earlier file replaced.
    form->Button2->click();
    form->CheckBox1->setChecked(false);
    form->Edit1->clear();
    form->Button5->click();
    QCOMPARE(m_errors->shown, QStringList());
    QCOMPARE(form->messages.size(), 2);
    const QByteArray freeFile = ReadFile(outputPath);
    QCOMPARE(freeFile.size(), 1608);
    QCOMPARE(freeFile.left(4), bytesOf({0x00, 0x00, 0x06, 0x3F}));
    QCOMPARE(freeFile.right(4), bytesOf({0x40, 0x19, 0x00, 0x00}));
    constexpr int kScreenStart = 4;
    constexpr int kPictureAreaStart = kScreenStart + 3 * 78 + 8;
    for (int row = 0; row < 25; ++row) {
        const QByteArray expected = standardFile.mid(kPictureAreaStart + row * 78, 64);
        const QByteArray actual = freeFile.mid(4 + row * 64, 64);
        const QString difference = FirstByteDifference(expected, actual);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("cell row %1, %2").arg(row).arg(difference)));
    }
    QCOMPARE(form->Label4->text(), QStringLiteral("128 : 50"));
}

QTEST_MAIN(OptionsPanelTest)
#include "options_panel_test.moc"
