// The main window: its controls, start-up, the help panel, the panels' stacking and opening a picture.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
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
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

#include "app/help_text.h"
#include "app/qt_texts.h"
#include "core/error.h"
#include "version.h"
#include "window_fixture.h"

using namespace mikropic;
using namespace mikropic::test_support;

namespace {

// What a modal message box showed before the test accepted it.
struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    bool modal = false;
};

// Runs an action that opens a modal message box, and accepts the box once its event loop runs.
ShownBox acceptBoxShownBy(const std::function<void()>& action) {
    ShownBox shown;
    QTimer::singleShot(0, [&shown] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        shown = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), box->isModal()};
        box->accept();
    });
    action();
    return shown;
}

}  // namespace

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
    void optionsPanelLiesOverHelpPanel_data();
    void optionsPanelLiesOverHelpPanel();

    void openingPicture_data();
    void openingPicture();
    void openingThatChangesNothing_data();
    void openingThatChangesNothing();
    void secondOpeningReplacesFirst();
    void openDialog1_data();
    void openDialog1();
    void openDialogLeavesNoCompletionList();
    void largePictureScrolls();
    void handlerFailuresAreShown_data();
    void handlerFailuresAreShown();
    void errorBoxIsModalStopBox();

  private:
    void writeHelpFile(const QByteArray& bytes) { WriteFile(m_folder->filePath(QStringLiteral("help.txt")), bytes); }

    std::unique_ptr<TemporaryCurrentDirectory> m_folder;
    std::unique_ptr<ErrorBoxCapture> m_errors;
};

void WindowTest::init() {
    m_folder = std::make_unique<TemporaryCurrentDirectory>();
    m_errors = std::make_unique<ErrorBoxCapture>();
}

void WindowTest::cleanup() {
    m_errors.reset();
    m_folder.reset();
}

void WindowTest::windowCaptionPlaceAndFont() {
    writeHelpFile("help");
    DrivenForm form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Перекодировка bmp в формат псевдографики Микроши"));
    QCOMPARE(form.pos(), QPoint(192, 107));
    // The design's client area; the studio's bar lies below it.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QCOMPARE(form.ScrollBox->size(), QSize(465, 300));
    QCOMPARE(form.ScrollBox->mapTo(&form, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(form.font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(form.font().pointSize(), 8);
    QVERIFY(form.Button3->font().bold());
    QVERIFY(form.Button4->font().bold());
    QVERIFY(!form.Button1->font().bold());
    QCOMPARE(form.Button3->font().pointSize(), 8);
    QVERIFY(form.menuWidget() == nullptr);
}

void WindowTest::controlLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parentName");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("hiddenAtStart");
    QTest::addColumn<bool>("enabledAtStart");

    const QString client = QStringLiteral("ClientArea");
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
    row("Panel2", client, "QFrame", {184, 80, 249, 209}, "", true, true);
    row("Label1", "Panel1", "QLabel", {16, 8, 113, 17}, "Помощь", false, true);
    row("Button4", "Panel1", "QPushButton", {270, 4, 19, 17}, "X", false, true);
    row("Memo1", "Panel1", "QPlainTextEdit", {8, 24, 281, 201}, "help", false, true);
    row("Label2", "Panel2", "QLabel", {8, 8, 137, 41}, "Адрес для последующей загрузки файла на Микрошу (hex)", false,
        true);
    row("Edit1", "Panel2", "QLineEdit", {152, 20, 73, 21}, "", false, true);
    row("CheckBox1", "Panel2", "QCheckBox", {16, 56, 209, 17}, "Стандартный экран с 76D0 по 7FF3", false, true);
    row("CheckBox2", "Panel2", "QCheckBox", {32, 80, 209, 17}, "Сделать программу показа картинки", true, false);
    row("CheckBox3", "Panel2", "QCheckBox", {48, 96, 185, 17}, "Добавить автозапуск", false, false);
    row("CheckBox4", "Panel2", "QCheckBox", {64, 112, 105, 17}, "Сжать строки", false, false);
    row("RadioGroup1", "Panel2", "QGroupBox", {16, 144, 97, 57}, "Бордюр", false, false);
    row("Button6", "Panel2", "QPushButton", {120, 176, 59, 25}, "Отмена", false, true);
    row("Button5", "Panel2", "QPushButton", {184, 176, 57, 25}, "Ok", false, true);
}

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

    writeHelpFile("help");
    DrivenForm form;
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->parentWidget()->objectName(), parentName);
    QVERIFY(control->inherits(kind.toLatin1()));
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->isHidden(), hiddenAtStart);
    QCOMPARE(control->isEnabled(), enabledAtStart);
}

void WindowTest::tabOrder() {
    writeHelpFile("help");
    DrivenForm form;
    QStringList order;
    QWidget* widget = form.Button1;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0) {
            order.append(widget->objectName().isEmpty() ? qobject_cast<QAbstractButton*>(widget)->text()
                                                        : widget->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != form.Button1);
    const QStringList expected = {"Button1", "Button2",   "Button3",   "Button4",   "Memo1",
                                  "Button5", "Button6",   "Edit1",     "CheckBox1", QStringLiteral("Черный"),
                                  "Белый",   "CheckBox2", "CheckBox3", "CheckBox4"};
    // The studio's controls come after the design's.
    const QStringList studio = {"ScreenToggle",  "PrepareButton", "AboutButton",      "BackgroundBox",  "SizeBox",
                                "EvenLightBox",  "LevelsBox",     "BrightnessSlider", "ContrastSlider", "GammaSlider",
                                "SharpenSlider", "MethodBox",     "ThresholdSlider",  "InvertBox",      "FontButton",
                                "GlyphsBox",     "AutoButton"};
    QCOMPARE(order, expected + studio);
}

void WindowTest::defaultOutputPath_data() {
    QTest::addColumn<bool>("deepFolder");
    // A folder name far longer than 255 characters must be kept whole, or the file would go elsewhere.
    QTest::newRow("folder of 300+ characters") << true;
    QTest::newRow("temporary folder") << false;
}

void WindowTest::defaultOutputPath() {
    QFETCH(bool, deepFolder);
    QString folder = m_folder->path();
    if (deepFolder) {
        const QString step = QStringLiteral("папка-с-длинным-именем-") + QString(40, QLatin1Char('x'));
        for (int depth = 0; depth < 5; ++depth) {
            folder += QLatin1Char('/') + step;
        }
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QDir::setCurrent(folder));
        QVERIFY(folder.size() > 300);
    }
    WriteFile(QStringLiteral("help.txt"), "help");
    DrivenForm form;
    QCOMPARE(form.outputPath(), folder + QStringLiteral("/scrmikr.rk"));
    QCOMPARE(m_errors->shown, QStringList());
}

void WindowTest::startWithoutHelpFile() {
    DrivenForm form;
    QCOMPARE(m_errors->shown, QStringList{QStringLiteral("Cannot open file help.txt.")});
    QCOMPARE(form.Memo1->toPlainText(), QString());
    // Start-up goes on past the missing help: the display programs are there for the first save.
    QCOMPARE(form.displayPrograms().CompressedDisplayProgram.size(), std::size_t{208});
    QCOMPARE(form.displayPrograms().PlainDisplayProgram.size(), std::size_t{208});
    QCOMPARE(form.outputPath(), m_folder->filePath(QStringLiteral("scrmikr.rk")));
    form.Button3->click();
    QVERIFY(!form.Panel1->isHidden());
    QCOMPARE(form.Memo1->toPlainText(), QString());
}

void WindowTest::helpText_data() {
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QString>("shownText");

    // "Помощь" and "Ёлка №1" in Windows-1251.
    const QByteArray help = "\xCF\xEE\xEC\xEE\xF9\xFC";
    const QByteArray tree = "\xA8\xEB\xEA\xE0 \xB9\x31";
    const QString lines = QStringLiteral("Помощь\nЁлка №1\n\nend");
    QTest::newRow("CR LF") << help + "\r\n" + tree + "\r\n\r\nend" << lines;
    QTest::newRow("lone LF") << help + "\n" + tree + "\n\nend" << lines;
    QTest::newRow("lone CR") << help + "\r" + tree + "\r\rend" << lines;
    QTest::newRow("mixed") << help + "\r" + tree + "\n\r\nend" << lines;
    QTest::newRow("CR before CR LF is two line ends") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("typographic characters")
        << QByteArray("\x85 \x96 \xAB\xBB \x88 \x98") << QStringLiteral("… – «» € \uFFFD");
}

void WindowTest::helpText() {
    QFETCH(QByteArray, fileBytes);
    QFETCH(QString, shownText);
    writeHelpFile(fileBytes);
    DrivenForm form;
    QCOMPARE(m_errors->shown, QStringList());
    QCOMPARE(form.Memo1->toPlainText(), shownText);
    QCOMPARE(form.Memo1->document()->blockCount(), static_cast<int>(shownText.count(QLatin1Char('\n'))) + 1);
}

void WindowTest::shippedHelpFile() {
    const QByteArray shipped = ReadFile(QStringLiteral(MIKROPIC_HELP_FILE));
    QVERIFY(shipped.size() > 1000);
    writeHelpFile(shipped);
    DrivenForm form;
    const QString text = form.Memo1->toPlainText();
    QVERIFY2(!text.contains(QChar(0xFFFD)), "the help file holds a byte that is no Windows-1251 character");
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(text.startsWith(QStringLiteral("Перекодировка bmp в формат псевдографики Микроши\n")));
    QVERIFY(text.contains(QStringLiteral("«Открыть bmp»")));
    QVERIFY(text.contains(QStringLiteral("«Сохранить для Микроши»")));
}

// Folders named by letter: "c" the start-up folder, "p" the program's folder, "d" the installed data folder.
void WindowTest::helpFileFound_data() {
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
        QVERIFY(QDir().mkpath(root + folder));
        if (holdingHelp.contains(folder)) {
            WriteFile(root + folder + QStringLiteral("/help.txt"), "help");
        }
    }
    if (holdingHelp.contains(QLatin1Char('c'))) {
        writeHelpFile("help");
    }
    const QString expected = found.contains(QLatin1Char('/')) ? root + found : found;
    QCOMPARE(FindHelpFile({root + QLatin1Char('p'), root + QLatin1Char('d')}), expected);
}

void WindowTest::windowIcon() {
    writeHelpFile("help");
    DrivenForm form;
    const QImage icon = form.windowIcon().pixmap(QSize(32, 32)).toImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    // The icon is drawn, not an empty square: its frame and its screen differ in colour.
    QVERIFY(icon.pixel(16, 3) != icon.pixel(16, 16));
}

void WindowTest::aboutShowsVersion() {
    writeHelpFile("help");
    DrivenForm form;
    const ShownBox box = acceptBoxShownBy([&form] { form.AboutButton->click(); });
    QCOMPARE(box.caption, QStringLiteral("О программе"));
    // The version the command line's --version prints, from the same build.
    QVERIFY2(box.text.startsWith(QStringLiteral("mikropic %1\n").arg(QString::fromLatin1(kVersion))),
             qPrintable(box.text));
    QVERIFY(QRegularExpression(QStringLiteral("^mikropic \\d+\\.\\d+\\.\\d+\n")).match(box.text).hasMatch());
}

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
    QCOMPARE(QCoreApplication::translate(qPrintable(context), qPrintable(english)), russian);
}

void WindowTest::helpPanelShowsAndHides() {
    writeHelpFile("first line\r\nsecond line");
    DrivenForm form;
    form.Button3->click();
    form.Button3->click();
    QVERIFY(!form.Panel1->isHidden());
    form.Memo1->appendPlainText(QStringLiteral("typed by the user"));
    form.Button4->click();
    QVERIFY(form.Panel1->isHidden());
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("first line\nsecond line\ntyped by the user"));
    form.Button3->click();
    QVERIFY(!form.Panel1->isHidden());
    QCOMPARE(form.Memo1->toPlainText(), QStringLiteral("first line\nsecond line\ntyped by the user"));
}

void WindowTest::optionsPanelLiesOverHelpPanel_data() {
    QTest::addColumn<bool>("helpFirst");
    QTest::newRow("help panel shown first") << true;
    QTest::newRow("options panel shown first") << false;
}

void WindowTest::optionsPanelLiesOverHelpPanel() {
    QFETCH(bool, helpFirst);
    writeHelpFile(QByteArray(2000, 'w'));
    DrivenForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, kWindowWaitMilliseconds));
    QPushButton* first = helpFirst ? form.Button3 : form.Button2;
    QPushButton* second = helpFirst ? form.Button2 : form.Button3;
    first->click();
    second->click();
    second->click();
    first->click();

    // A point of the options panel where it has no control of its own, over the help text box.
    const QPoint overBoth = form.Panel2->geometry().topLeft() + QPoint(240, 140);
    QVERIFY(form.Memo1->geometry().translated(form.Panel1->pos()).contains(overBoth));
    QCOMPARE(form.ClientArea->childAt(overBoth), form.Panel2);
    // The help panel's title and "X" stay uncovered in the options panel's top margin.
    const QPoint xButton = form.Button4->geometry().center() + form.Panel1->pos();
    QCOMPARE(form.ClientArea->childAt(xButton), form.Button4);
    const QPoint title = form.Label1->geometry().center() + form.Panel1->pos();
    QCOMPARE(form.ClientArea->childAt(title), form.Label1);
    QTest::mouseClick(form.Button4, Qt::LeftButton);
    QVERIFY(form.Panel1->isHidden());
    QVERIFY(!form.Panel2->isHidden());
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

    writeHelpFile("help");
    const QString directory = folder.isEmpty() ? m_folder->path() : m_folder->filePath(folder);
    QVERIFY(QDir().mkpath(directory));
    const QString path = directory + QLatin1Char('/') + fileName;
    // A black top-left pixel, so the picture's placement and orientation can be seen in what is shown.
    WriteFile(path, Bmp24(pictureSize.width(), pictureSize.height(),
                          [](int x, int y) { return x == 0 && y == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }));
    DrivenForm form;
    form.open(path);

    QCOMPARE(m_errors->shown, QStringList());
    QCOMPARE(form.Label4->text(), sizeLabel);
    QCOMPARE(form.outputPath(), directory + QLatin1Char('/') + outputName);
    QCOMPARE(form.Image1->geometry(), QRect(QPoint(8, 40), pictureSize));
    const QImage shown = form.Image1->pixmap().toImage();
    QCOMPARE(shown.size(), pictureSize);
    QCOMPARE(shown.pixel(0, 0) & 0xFFFFFF, 0x000000u);
    if (pictureSize.width() > 1) {
        QCOMPARE(shown.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    }
    QVERIFY(form.picture().has_value());
    QCOMPARE(form.picture()->width(), pictureSize.width());
    QCOMPARE(form.picture()->height(), pictureSize.height());
}

void WindowTest::openingThatChangesNothing_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("fileBytes");
    QTest::addColumn<QStringList>("errorsShown");

    const QByteArray picture = WhiteBmp24(10, 6);
    QTest::newRow("cancelled dialog") << "" << QByteArray() << QStringList();
    QTest::newRow("name that does not exist") << "missing.bmp" << QByteArray() << QStringList();
    QTest::newRow("a folder") << "folder.bmp" << QByteArray() << QStringList();
    // The text ends in ")", so no full stop is added.
    QTest::newRow("unknown extension") << "picture.xyz" << picture
                                       << QStringList{QStringLiteral("Unknown picture file extension (.xyz)")};
    QTest::newRow("no extension") << "picture" << picture
                                  << QStringList{QStringLiteral("Unknown picture file extension (.)")};
    QTest::newRow("not a bitmap") << "text.bmp" << QByteArray("plain text, not a picture")
                                  << QStringList{QStringLiteral("Bitmap image is not valid.")};
}

void WindowTest::openingThatChangesNothing() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, fileBytes);
    QFETCH(QStringList, errorsShown);

    writeHelpFile("help");
    const QString first = m_folder->filePath(QStringLiteral("first.bmp"));
    WriteFile(first, Bmp24({"X..", "..."}));
    DrivenForm form;
    form.open(first);
    QCOMPARE(form.Label4->text(), QStringLiteral("4 : 2"));

    QString path;
    if (!fileName.isEmpty()) {
        path = m_folder->filePath(fileName);
        if (fileName == QLatin1String("folder.bmp")) {
            QVERIFY(QDir().mkdir(path));
        } else if (!fileBytes.isEmpty()) {
            WriteFile(path, fileBytes);
        }
    }
    form.open(path);

    QCOMPARE(m_errors->shown, errorsShown);
    QCOMPARE(form.Label4->text(), QStringLiteral("4 : 2"));
    QCOMPARE(form.outputPath(), m_folder->filePath(QStringLiteral("first.rkm")));
    QCOMPARE(form.workingSize().width, 4);
    QCOMPARE(form.workingSize().height, 2);
    QCOMPARE(form.Image1->geometry(), QRect(8, 40, 3, 2));
    QCOMPARE(form.picture()->pixel(0, 0), kBlack);
    QCOMPARE(form.picture()->pixel(1, 0), kWhite);
}

void WindowTest::secondOpeningReplacesFirst() {
    writeHelpFile("help");
    const QString first = m_folder->filePath(QStringLiteral("first.bmp"));
    const QString second = m_folder->filePath(QStringLiteral("second.bmp"));
    WriteFile(first, WhiteBmp24(20, 10));
    WriteFile(second, Bmp24({"X", "X", "X"}));
    DrivenForm form;
    form.open(first);
    form.Button2->click();
    form.Edit1->setText(QStringLiteral("1234"));
    form.CheckBox1->setChecked(true);
    form.open(second);

    QCOMPARE(form.Label4->text(), QStringLiteral("2 : 4"));
    QCOMPARE(form.outputPath(), m_folder->filePath(QStringLiteral("second.rkm")));
    QCOMPARE(form.Image1->geometry(), QRect(8, 40, 1, 3));
    QCOMPARE(form.picture()->pixel(0, 2), kBlack);
    // Opening leaves the save options as they were.
    QVERIFY(!form.Panel2->isHidden());
    QVERIFY(form.CheckBox1->isChecked());
    QCOMPARE(form.Edit1->text(), QStringLiteral("76D0"));
}

void WindowTest::openDialog1_data() {
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("sizeLabel");
    QTest::newRow("picture chosen") << "picture.bmp" << true << "6 : 4";
    QTest::newRow("name without extension gets .bmp") << "picture" << true << "6 : 4";
    QTest::newRow("name of no file") << "nothing.bmp" << true << "..";
    QTest::newRow("cancelled") << "picture.bmp" << false << "..";
}

// The real dialog, answered the moment it opens.
void WindowTest::openDialog1() {
    QFETCH(QString, typedName);
    QFETCH(bool, accepted);
    QFETCH(QString, sizeLabel);
    writeHelpFile("help");
    WriteFile(m_folder->filePath(QStringLiteral("picture.bmp")), WhiteBmp24(5, 3));
    TForm1 form;
    const QStringList filters = {QStringLiteral("Картинки (*.bmp *.png *.jpg *.jpeg *.gif *.pnm *.pbm *.pgm *.ppm)"),
                                 QStringLiteral("*.bmp"), QStringLiteral("Все файлы (*)")};
    QCOMPARE(form.OpenDialog1->nameFilters(), filters);
    QCOMPARE(form.OpenDialog1->defaultSuffix(), QStringLiteral("bmp"));
    QCOMPARE(form.OpenDialog1->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(form.OpenDialog1->acceptMode(), QFileDialog::AcceptOpen);

    QTimer::singleShot(0, [&] {
        form.OpenDialog1->setDirectory(m_folder->path());
        form.OpenDialog1->selectFile(typedName);
        QDialog* dialog = form.OpenDialog1;
        if (accepted) {
            dialog->accept();
        } else {
            dialog->reject();
        }
    });
    form.Button1->click();
    QCOMPARE(m_errors->shown, QStringList());
    QCOMPARE(form.Label4->text(), sizeLabel);
}

// Typing a whole path and Enter: the folder's listing, still being read when the dialog closes, must not bring
// the dialog's completion list back over the main window.
void WindowTest::openDialogLeavesNoCompletionList() {
    writeHelpFile("help");
    const QString folder = m_folder->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    for (const char* name : {"picture.bmp", "picture-2.bmp", "photo.bmp"}) {
        WriteFile(folder + QLatin1Char('/') + QLatin1String(name), WhiteBmp24(5, 3));
    }
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto* nameField = form.OpenDialog1->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(nameField && nameField->completer());
    QAbstractItemView* completionList = nameField->completer()->popup();
    auto* listing = form.OpenDialog1->findChild<QFileSystemModel*>();
    QVERIFY(listing);
    QSignalSpy folderRead(listing, &QFileSystemModel::directoryLoaded);

    bool listOpenAtEnter = false;
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        // The user's keys go to the dialog's name field.
        QApplication::setActiveWindow(form.OpenDialog1);
        nameField->setFocus();
        QTest::keyClicks(nameField, folder + QStringLiteral("/picture.bmp"));
        // The list offers picture.bmp and picture-2.bmp once the folder has been read; Enter goes to it.
        listOpenAtEnter = QTest::qWaitFor([&] { return completionList->isVisible(); }, 60000);
        QTest::keyClick(listOpenAtEnter ? static_cast<QWidget*>(completionList) : nameField, Qt::Key_Return);
        closedByEnter = !form.OpenDialog1->isVisible();
        if (!closedByEnter) {
            form.OpenDialog1->reject();
        }
    });
    form.Button1->click();
    QVERIFY(listOpenAtEnter);
    QVERIFY(closedByEnter);
    QCOMPARE(form.Label4->text(), QStringLiteral("6 : 4"));
    QVERIFY(!form.OpenDialog1->isVisible());
    // Every folder the dialog began to read has been read, and its late results handled.
    QTRY_VERIFY_WITH_TIMEOUT(folderRead.contains(QVariantList{folder}), 60000);
    QCoreApplication::processEvents();
    QVERIFY(!completionList->isVisible());
}

void WindowTest::largePictureScrolls() {
    writeHelpFile("help");
    const QString path = m_folder->filePath(QStringLiteral("large.bmp"));
    WriteFile(path, WhiteBmp24(600, 400));
    DrivenForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, kWindowWaitMilliseconds));
    QCOMPARE(form.ScrollBox->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(form.ScrollBox->verticalScrollBar()->maximum(), 0);

    form.open(path);
    QApplication::processEvents();
    const QSize viewport = form.ScrollBox->viewport()->size();
    QCOMPARE(form.ScrollBox->horizontalScrollBar()->maximum(), 8 + 600 - viewport.width());
    QCOMPARE(form.ScrollBox->verticalScrollBar()->maximum(), 40 + 400 - viewport.height());
}

void WindowTest::handlerFailuresAreShown_data() {
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("shownText");
    QTest::newRow("the program's own error") << 0 << QStringLiteral("Не удалось открыть диалог.");
    QTest::newRow("memory exhausted") << 1 << QStringLiteral("Out of memory.");
    QTest::newRow("a library's exception") << 2 << QStringLiteral("vector::_M_range_check.");
}

void WindowTest::handlerFailuresAreShown() {
    QFETCH(int, failure);
    QFETCH(QString, shownText);
    writeHelpFile("help");
    DrivenForm form;
    form.setOpenDialog([failure]() -> QString {
        switch (failure) {
            case 0:
                throw Error("Не удалось открыть диалог");
            case 1:
                throw std::bad_alloc();
            default:
                throw std::out_of_range("vector::_M_range_check");
        }
    });
    form.Button1->click();
    QCOMPARE(m_errors->shown, QStringList{shownText});
    QCOMPARE(form.Label4->text(), QStringLiteral(".."));
    QVERIFY(!form.picture().has_value());
}

void WindowTest::errorBoxIsModalStopBox() {
    writeHelpFile("help");
    DrivenForm form;
    m_errors.reset();  // the real box from here on
    QApplication::setApplicationDisplayName(QStringLiteral("mikropic"));
    const ShownBox box = acceptBoxShownBy([&form] {
        form.setOpenDialog([]() -> QString { throw Error("'$12G4' is not a valid integer value"); });
        form.Button1->click();
    });
    QCOMPARE(box.caption, QStringLiteral("mikropic"));
    QCOMPARE(box.text, QStringLiteral("'$12G4' is not a valid integer value."));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QVERIFY(box.modal);
}

QTEST_MAIN(WindowTest)
#include "window_test.moc"
