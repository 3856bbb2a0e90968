// What the window remembers between runs: the settings file as it is read (garbage, a pipe in its place), the save
// options kept, and where the open dialog starts.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <optional>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "app/preparation_panel.h"
#include "app/window_settings.h"
#include "window_fixture.h"

using namespace mikropic;
using namespace mikropic::test_support;

namespace {

// The settings file with the lines given under one group, as a user or another program might have left it.
void writeSettingsFile(const QByteArray& lines) {
    const QString path = WindowSettings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    WriteFile(path, lines);
}

}  // namespace

class WindowSettingsTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();

    void storedTicks_data();
    void storedTicks();
    void settingsFileThatIsAPipe();
    void saveOptionsAndMachineRemembered();
    void openDialogStartsInPicturesOrHome_data();
    void openDialogStartsInPicturesOrHome();

  private:
    std::optional<WindowFixture> m_fixture;
};

void WindowSettingsTest::init() {
    m_fixture.emplace(WindowFixture::HelpFile::Written);
}

void WindowSettingsTest::cleanup() {
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    m_fixture.reset();
}

// Each tick as the settings file may hold it: only true and false, as the window writes them, mean anything;
// anything else is the untouched choice's, unticked.
void WindowSettingsTest::storedTicks_data() {
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("true") << QByteArray("true") << true;
    QTest::newRow("false") << QByteArray("false") << false;
    QTest::newRow("garbage") << QByteArray("garbage") << false;
    QTest::newRow("yes") << QByteArray("yes") << false;
    QTest::newRow("a number") << QByteArray("2") << false;
    QTest::newRow("capitals") << QByteArray("TRUE") << false;
    QTest::newRow("empty") << QByteArray("") << false;
    QTest::newRow("a list") << QByteArray("true, true") << false;
}

void WindowSettingsTest::storedTicks() {
    QFETCH(QByteArray, stored);
    QFETCH(bool, ticked);
    const QByteArray keys[] = {"invert", "evenLight", "autoLevels"};
    const QByteArray saveKeys[] = {"standardScreen", "autostart", "compressLines"};
    QByteArray file = "[preparation]\n";
    for (const QByteArray& key : keys) {
        file += key + "=" + stored + "\n";
    }
    file += "[save]\n";
    for (const QByteArray& key : saveKeys) {
        file += key + "=" + stored + "\n";
    }
    writeSettingsFile(file);
    DrivenWindow window;
    const PreparationChoice choice = window.controls().preparationPanel->choice();
    QCOMPARE(choice.invert, ticked);
    QCOMPARE(choice.evenLight, ticked);
    QCOMPARE(choice.autoLevels, ticked);
    QCOMPARE(window.controls().standardScreenBox->isChecked(), ticked);
    QCOMPARE(window.controls().autostartBox->isChecked(), ticked);
    QCOMPARE(window.controls().compressLinesBox->isChecked(), ticked);
}

// A pipe where the settings file belongs: opening it would wait for a writer for ever. The window comes up and
// says that the settings are not used.
void WindowSettingsTest::settingsFileThatIsAPipe() {
#ifdef _WIN32
    QSKIP("pipes in a folder are POSIX");
#else
    const QString path = WindowSettings::filePath();
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    {
        std::optional<DrivenWindow> started;
        QVERIFY2(!WaitedForPipeWriter(path, [&] { started.emplace(); }),
                 "the window waited for a writer of the settings file's pipe");
        DrivenWindow& window = *started;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("Настройки не читаются и не запоминаются: %1 — не обычный файл")
                     .arg(QDir::toNativeSeparators(path)));
        // A change is not remembered either, and the pipe stays as it was.
        window.controls().preparationPanel->invertBox->setChecked(true);
    }
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
#endif
}

// The save options, the machine and the preparation choice come back in the next window, whatever order the
// controls are shown in: showing one remembers them all as they then stand.
void WindowSettingsTest::saveOptionsAndMachineRemembered() {
    const PreparationChoice chosen{.size = SizeChoice::FitScreen, .method = MethodChoice::Threshold, .threshold = 77};
    {
        DrivenWindow window;
        QCOMPARE(window.statusBar()->currentMessage(), QString());
        window.controls().saveButton->click();
        window.controls().machineBox->setCurrentIndex(
            window.controls().machineBox->findText(QStringLiteral("Радио-86РК")));
        window.controls().standardScreenBox->setChecked(true);
        window.controls().borderButtons->button(static_cast<int>(BorderChoice::White))->setChecked(true);
        window.controls().autostartBox->setChecked(true);
        window.controls().compressLinesBox->setChecked(true);
        window.controls().preparationPanel->setChoice(chosen);
    }
    DrivenWindow window;
    QCOMPARE(window.controls().machineBox->currentText(), QStringLiteral("Радио-86РК"));
    QVERIFY(window.controls().standardScreenBox->isChecked());
    QCOMPARE(window.controls().borderButtons->checkedId(), static_cast<int>(BorderChoice::White));
    QVERIFY(window.controls().autostartBox->isChecked());
    QVERIFY(window.controls().compressLinesBox->isChecked());
    QVERIFY(window.controls().autostartBox->isEnabled());
    QVERIFY(window.controls().compressLinesBox->isEnabled());
    QCOMPARE(window.controls().addressEdit->text(), QStringLiteral("76D0"));
    QVERIFY(window.controls().preparationPanel->choice() == chosen);
}

// Before any picture was opened the dialog starts in the user's pictures folder, or at home when there is none;
// never in the folder the window was started from.
void WindowSettingsTest::openDialogStartsInPicturesOrHome_data() {
    QTest::addColumn<bool>("picturesFolder");
    QTest::newRow("pictures folder") << true;
    QTest::newRow("no pictures folder") << false;
}

void WindowSettingsTest::openDialogStartsInPicturesOrHome() {
    QFETCH(bool, picturesFolder);
    const QTemporaryDir home;
    const QByteArray previousHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString pictures = home.path() + QStringLiteral("/Pictures");
    if (picturesFolder) {
        QVERIFY(QDir().mkpath(pictures));
    }
    QString shownFolder;
    {
        MainWindow window;
        QTimer::singleShot(0, [&] {
            shownFolder = window.controls().openFileDialog->directory().absolutePath();
            window.controls().openFileDialog->reject();
        });
        window.controls().openButton->click();
    }
    qputenv("HOME", previousHome);
    QCOMPARE(shownFolder, picturesFolder ? pictures : home.path());
}

QTEST_MAIN(WindowSettingsTest)
#include "window_settings_test.moc"
