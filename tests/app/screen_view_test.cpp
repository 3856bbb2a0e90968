// The Mikrosha view: opening any picture, the preparation panel, the screen as the Mikrosha shows it, the hint
// line, and saving the prepared picture.
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "app/preparation_panel.h"
#include "app/screen_view.h"
#include "app/screen_view_worker.h"
#include "app/variants_dialog.h"
#include "conversion/converter.h"
#include "conversion/variants.h"
#include "picture/font_file.h"
#include "picture/picture_loader.h"
#include "picture/qimage_picture.h"
#include "preparation/auto_preparation.h"
#include "support/synthetic_font.h"
#include "window_fixture.h"

using namespace mikropic;
using namespace mikropic::test_support;

// Drives the application's main window through its own controls and checks what it shows and saves
// against an independent result: the library's conversion, the command line program or stored tape
// images. A test opens a picture written into a temporary folder, sets the panels, waits for the
// window to report a drawn screen, and compares pixels or bytes. The helpers below build pictures,
// render the expected screen and wait for drawings; the test class holds the fixture whose folder
// the files live in. What the window remembers passes from one window to the next within a test,
// so several tests build a second window on purpose. Registering PreparationChoice as a metatype
// lets the data tables carry it as a column.
Q_DECLARE_METATYPE(mikropic::PreparationChoice)

namespace {

// A photo's stand-in: smooth shades of grey and colour, no pure black or white anywhere.
QImage shadedPicture(int width, int height) {
    // A new QImage holds undefined pixels, so the loops below have to write each one. Red runs
    // from 20 with x, green from 30 with y, and blue stays 100.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer arithmetic, multiplied before dividing so that the ramp doesn't collapse to
            // zero. In a 300 x 180 picture the pixel at 150,90 gets red 20 + 100 = 120 and green
            // 30 + 90 = 120; the last column reaches 219, so no channel touches 255.
            image.setPixel(x, y, qRgb(20 + 200 * x / width, 30 + 180 * y / height, 100));
        }
    }
    return image;
}

// A light frame around a mid-tone green square with a white mark inside, on transparency: a logo whose automatic
// choice is judged by what covers the background.
QImage framedLogo() {
    // The format needs an alpha channel: the area outside the frame must stay transparent for the
    // background to matter.
    QImage image(300, 200, QImage::Format_ARGB32);
    // The three rectangles are nested, the mark inside the square and the square inside the frame.
    const QRect mark(138, 70, 24, 60);
    const QRect square(110, 50, 80, 100);
    const QRect frame(80, 20, 140, 160);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QPoint at(x, y);
            // The innermost rectangle is asked first, since each lies within the next: asking the
            // frame first would paint the square and the mark in the frame's grey. So 150,100 is
            // white, 120,100 green, 90,100 light grey, and 10,10 has alpha 0 over a mid grey that
            // nobody should see.
            image.setPixel(x, y,
                           mark.contains(at)     ? 0xFFFFFFFF
                           : square.contains(at) ? 0xFF8CB43C
                           : frame.contains(at)  ? 0xFFF4F4F4
                                                 : 0x00808080);
        }
    }
    return image;
}

// 2000 x 1500 rings that grow finer outwards over fine stripes: detail that a JPEG read reduced and one read whole
// average differently when fitted to the screen.
QImage detailedPicture() {
    QImage detailed(2000, 1500, QImage::Format_RGB32);
    for (int y = 0; y < detailed.height(); ++y) {
        for (int x = 0; x < detailed.width(); ++x) {
            // The phase grows with the square of the distance from the top left corner, so the
            // rings narrow as they go: about 78 pixels apart at a distance of 100, about 4 at
            // 2000. The largest sum of squares is some 6.2 million, which an int holds.
            const double rings = std::sin((x * x + y * y) / 2500.0);
            // The stripes add or take 30 by the parity of x / 3 + y / 5, a checkered pattern of
            // cells 3 wide and 5 high. With the rings' 90 either way the grey lies between 8 and
            // 248, so the clamp changes nothing unless these amplitudes are raised.
            const int grey = std::clamp(static_cast<int>(128 + 90 * rings + ((x / 3 + y / 5) % 2 ? 30 : -30)), 0, 255);
            detailed.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return detailed;
}

// Returns an empty string when the pictures match, so that a caller can test for emptiness and
// print the text otherwise. Alpha is left out of the comparison. Two null images have equal sizes
// and no pixels and therefore count as equal: a caller that might hold a null image has to check
// that itself.
QString firstPixelDifference(const QImage& expected, const QImage& actual) {
    // Sizes come first, because the loops below walk the expected size and would otherwise ask the
    // actual picture for pixels outside it.
    if (expected.size() != actual.size()) {
        return QStringLiteral("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    }
    // Row by row from the top, so the difference told is the topmost one, and the leftmost within
    // its row.
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            // The mask drops the alpha byte: an RGB32 picture and one loaded from a PNG may differ
            // there while looking the same.
            if ((expected.pixel(x, y) & 0xFFFFFF) != (actual.pixel(x, y) & 0xFFFFFF)) {
                // Colours are written as six hexadecimal digits padded with zeros, so a value such
                // as 0x0AC81E reads 0ac81e.
                return QStringLiteral("pixel %1,%2: expected %3, got %4")
                    .arg(x)
                    .arg(y)
                    .arg(expected.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(actual.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
            }
        }
    }
    // An empty result means that no pixel differed.
    return {};
}

// The screen that the file converted from the picture with these settings shows, as the command line converts
// it and `preview --scale 1` draws it.
QImage convertedScreen(const QImage& picture, const ConvertSettings& settings) {
    // The picture goes all the way into a tape image and is drawn back from those bytes, so the
    // expectation includes whatever the conversion changes. The null pointer passed to the drawing
    // stands where font glyphs would go; tests that use a font for their glyphs compare with the
    // command line's preview or pass the glyphs themselves.
    const ConversionResult conversion = Convert(QImagePicture(picture), {.settings = settings});
    return ImageFrom(
        RenderScreenPreview(conversion.tapeImage, 1, nullptr, conversion.grid, Machine(settings.options.machine)));
}

// Waits for the screen that the window draws after the change that `change` makes.
bool drawnAfter(MainWindow& window, const std::function<void()>& change) {
    // The spy is set up before the change, since the signal may come while the change is still
    // being made; a spy made afterwards would miss it and wait in vain.
    QSignalSpy drawn(&window, &MainWindow::screenDrawn);
    change();
    // A signal already caught is enough; otherwise the event loop runs for up to a minute. The
    // first screen drawn after the change ends the wait, whatever asked for it, so a caller should
    // have no earlier drawing still on its way, or it may read the older screen.
    return !drawn.isEmpty() || drawn.wait(60000);
}

// Opens the options panel and sets it as the words say: "standard", "white", "autostart", "compress", and "4000"
// for that address.
void applySaveSettings(DrivenWindow& window, const QStringList& settings) {
    // The panel stays open when this returns: a test that saves goes on to click Ok itself.
    window.controls().saveButton->click();
    // Each box is set from whether its word is present, so a word left out switches the box off
    // rather than leaving it as it was. Words not known here, such as the "glyphs" of one data
    // table, are passed over and handled by the test.
    window.controls().standardScreenBox->setChecked(settings.contains(QStringLiteral("standard")));
    // The border buttons are found by their ids in the group, 1 for white and 0 for the other one.
    window.controls().borderButtons->button(settings.contains(QStringLiteral("white")) ? 1 : 0)->setChecked(true);
    window.controls().autostartBox->setChecked(settings.contains(QStringLiteral("autostart")));
    window.controls().compressLinesBox->setChecked(settings.contains(QStringLiteral("compress")));
    // Unlike the boxes, the address is left alone when the word is missing, so the window's own
    // address stays in force.
    if (settings.contains(QStringLiteral("4000"))) {
        window.controls().addressEdit->setText(QStringLiteral("4000"));
    }
}

}  // namespace

// Qt Test calls the private slots in the order declared. A slot ending in _data fills the table
// for the slot of the same name without that ending, which then runs once for each row and reads
// the row with QFETCH.
class ScreenViewTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test and before each row of a data table, so rows don't share
    // a folder.
    void init();
    // Runs after each test or row, also after a failed one.
    void cleanup();

    void controlsPrepareAsTheLibrary_data();
    void controlsPrepareAsTheLibrary();
    void autoFillsTheControls_data();
    void autoFillsTheControls();
    void variantsTakeTheirSettingsIntoTheControls_data();
    void variantsTakeTheirSettingsIntoTheControls();
    void variantsOfTheRadio86AreItsScreens();
    void screenFollowsCompressLines();
    void hintLine_data();
    void hintLine();
    void untouchedPreparationSavesTheUnpreparedBytes_data();
    void untouchedPreparationSavesTheUnpreparedBytes();
    void savedScreenIsTheCommandLinePreview();
    void opensOtherKindsAndDrops();
    void remembersFolderAndChoices();
    void standardScreenWidensTheWindow();
    void panelOpensBesideTheClientArea();
    void zoomStepsChangeTheViewSize();
    void windowShrinksBackWithTheView();
    void variantsLieOnTheScreenWhole();
    void backgroundShowsThroughTransparency();
    void autoLaysALightLogoOnBlack();
    void newerChangeStopsTheRunningDrawing();
    void fontFileIsCheckedAndRemembered();
    void rememberedFontThatIsAPipeIsRefusedAtStart();
    void fontIsReadForTheChosenMachine();
    void autoChoiceAndCommandLineAreTold_data();
    void autoChoiceAndCommandLineAreTold();
    void autoChoiceIsTheCommandLines_data();
    void autoChoiceIsTheCommandLines();
    void allGlyphsSaveAsTheCommandLine_data();
    void allGlyphsSaveAsTheCommandLine();
    void reducedJpegSavesAsTheCommandLine_data();
    void reducedJpegSavesAsTheCommandLine();
    void reducedJpegScreenIsTheSavedScreen_data();
    void reducedJpegScreenIsTheSavedScreen();
    void reducedReadingIsKeptWhileTheReductionStays();

  private:
    // Both writers put their file into the fixture's folder and return its full path, so init()
    // has to have run.
    QString writePicture(const QString& name, const QImage& image);
    QString writeFont();
    // Only for commands that are meant to succeed: a nonzero exit code counts as a failure.
    void runCli(const QStringList& arguments);

    // Optional so that init() can build a fixture for each test and cleanup() can destroy it,
    // instead of one living as long as the test object. It is empty between tests.
    std::optional<WindowFixture> m_fixture;
};

void ScreenViewTest::init() {
    // emplace destroys a fixture that is still there before it builds the new one, which matters
    // after a cleanup() that ended early at its comparison.
    m_fixture.emplace(WindowFixture::HelpFile::Written);
}

void ScreenViewTest::cleanup() {
    // An error that the window showed fails the test even if the test itself never looked for one.
    // The check comes before the reset, since it asks the fixture for what was shown.
    QCOMPARE(m_fixture->shownErrors(), QStringList());
    m_fixture.reset();
}

// QImage::save picks the format from the name's ending, so the caller chooses PNG, JPEG or BMP by
// the name it gives. JPEG is written at Qt's default quality and doesn't return the exact pixels.
QString ScreenViewTest::writePicture(const QString& name, const QImage& image) {
    const QString path = m_fixture->filePath(name);
    if (!image.save(path)) {
        // QVERIFY returns from its function without a value, which doesn't fit one that returns a
        // path. qFatal ends the whole run instead, as no test could go on without its picture.
        qFatal("cannot write %s", qPrintable(path));
    }
    return path;
}

QString ScreenViewTest::writeFont() {
    const QString path = m_fixture->filePath(QStringLiteral("synthetic.fnt"));
    const Bytes font = SyntheticFontFile();
    // The size is given explicitly, since a font's bytes may include zeros, at which a plain
    // character pointer would be cut short.
    WriteFile(path, QByteArray(font.data(), static_cast<qsizetype>(font.size())));
    return path;
}

// A failed check here records the failure and leaves only this helper; the test that called it
// goes on to its next line.
void ScreenViewTest::runCli(const QStringList& arguments) {
    QProcess cli;
    cli.start(QStringLiteral(MIKROPIC_CLI), arguments);
    // False both when the program doesn't finish within a minute and when it couldn't be started.
    QVERIFY(cli.waitForFinished(60000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
}

void ScreenViewTest::controlsPrepareAsTheLibrary_data() {
    QTest::addColumn<PreparationChoice>("choice");
    QTest::addColumn<bool>("standardScreen");
    // Through a function parameter the braces of a row get their type, which a bare `<< {...}`
    // couldn't have; fields a row leaves out keep the defaults of PreparationChoice.
    const auto row = [](const char* name, PreparationChoice choice, bool standardScreen) {
        QTest::newRow(name) << choice << standardScreen;
    };
    const auto fit = SizeChoice::FitScreen;
    const auto fill = SizeChoice::FillScreen;
    // The empty braces are the panel as it stands untouched. These two rows check that an
    // untouched panel asks for no preparation, on the free size and on the standard screen.
    row("untouched, free size", {}, false);
    row("untouched, standard screen", {}, true);
    row("threshold 90", {.method = MethodChoice::Threshold, .threshold = 90}, false);
    row("threshold 200, inverted", {.method = MethodChoice::Threshold, .threshold = 200, .invert = true}, false);
    row("fit, Atkinson", {.size = fit, .method = MethodChoice::Atkinson}, true);
    row("fit, Floyd-Steinberg, free size", {.size = fit, .method = MethodChoice::FloydSteinberg}, false);
    row("fit, ordered, inverted", {.size = fit, .method = MethodChoice::Ordered, .invert = true}, true);
    row("fill, Atkinson", {.size = fill, .method = MethodChoice::Atkinson}, true);
    row("fill, threshold, free size", {.size = fill, .method = MethodChoice::Threshold, .threshold = 100}, false);
    row("fit, search", {.size = fit, .method = MethodChoice::Search}, true);
    row("auto levels, threshold", {.method = MethodChoice::Threshold, .autoLevels = true}, false);
    row("even light, auto levels, threshold",
        {.size = fit, .method = MethodChoice::Threshold, .evenLight = true, .autoLevels = true}, true);
    row("brightness 40, Atkinson", {.size = fit, .method = MethodChoice::Atkinson, .brightness = 40}, true);
    row("brightness -60 alone", {.brightness = -60}, false);
    row("contrast 70, threshold", {.method = MethodChoice::Threshold, .contrast = 70}, false);
    row("contrast -50, ordered", {.size = fit, .method = MethodChoice::Ordered, .contrast = -50}, true);
    // Gamma is given in hundredths and sharpening in tenths, the whole numbers the sliders work
    // in: 250 is gamma 2.5, and the 15 two rows down is sharpening 1.5.
    row("gamma 2.5, Floyd-Steinberg", {.size = fit, .method = MethodChoice::FloydSteinberg, .gamma = 250}, true);
    row("gamma 0.45, threshold", {.method = MethodChoice::Threshold, .gamma = 45}, false);
    row("sharpen 1.5, Atkinson", {.size = fit, .method = MethodChoice::Atkinson, .sharpen = 15}, true);
    row("everything",
        {.size = fill,
         .method = MethodChoice::Search,
         .invert = true,
         .autoLevels = true,
         .brightness = -20,
         .contrast = 30,
         .gamma = 130,
         .sharpen = 5},
        true);
}

void ScreenViewTest::controlsPrepareAsTheLibrary() {
    QFETCH(PreparationChoice, choice);
    QFETCH(bool, standardScreen);
    const QImage picture = shadedPicture(300, 180);
    DrivenWindow window;
    window.open(writePicture(QStringLiteral("photo.png"), picture));
    // The screen isn't shown yet, so the controls can be set one after another without waiting for
    // a drawing after each.
    window.controls().standardScreenBox->setChecked(standardScreen);
    window.controls().borderButtons->button(1)->setChecked(true);
    PreparationPanel& panel = *window.controls().preparationPanel;
    // The combo boxes list their items in the order of the enumerations, so an enumeration's value
    // is the item's index. An item moved in one has to be moved in the other.
    panel.sizeBox->setCurrentIndex(static_cast<int>(choice.size));
    panel.methodBox->setCurrentIndex(static_cast<int>(choice.method));
    // Set in each row, also where the method isn't the threshold. The expectation below then
    // leaves the threshold out, which checks that the slider's position doesn't slip into the
    // options of another method.
    panel.thresholdSlider->setValue(choice.threshold);
    panel.invertBox->setChecked(choice.invert);
    panel.evenLightBox->setChecked(choice.evenLight);
    panel.levelsBox->setChecked(choice.autoLevels);
    panel.brightnessSlider->setValue(choice.brightness);
    panel.contrastSlider->setValue(choice.contrast);
    panel.gammaSlider->setValue(choice.gamma);
    panel.sharpenSlider->setValue(choice.sharpen);
    // Switched on last, so the drawing waited for is made with the whole row's settings.
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));

    SaveOptions options;
    options.standardScreen = standardScreen;
    options.border = BorderChoice::White;
    // The library's own options for the row, written out here rather than taken from the window.
    PreparationOptions expected;
    // A size left as it is expects the library's defaults for resize, upscale and border.
    if (choice.size != SizeChoice::AsItIs) {
        expected.resize =
            choice.size == SizeChoice::FillScreen ? ResizeMode::StandardScreenFill : ResizeMode::StandardScreen;
        // Both resizes from the panel may also enlarge: the 300 x 180 picture is smaller than the
        // 468 x 300 standard screen. Upscale and border aren't among the fields compared below; a
        // wrong value shows in the comparison of the screens.
        expected.upscale = true;
        // White because the test ticked the white border button above: the area that a fitted
        // picture leaves free is expected in the border's colour.
        expected.border = kWhite;
    }
    // The threshold is optional in the library's options, and stays empty for the other methods.
    if (choice.method == MethodChoice::Threshold) {
        expected.threshold = choice.threshold;
    }
    // Only the methods that dither are listed. For the untouched and the threshold method the
    // lookup below finds nothing, and the expected dither stays empty.
    const std::map<MethodChoice, DitherMethod> dithers = {{MethodChoice::Atkinson, DitherMethod::Atkinson},
                                                          {MethodChoice::FloydSteinberg, DitherMethod::FloydSteinberg},
                                                          {MethodChoice::Ordered, DitherMethod::Ordered},
                                                          {MethodChoice::Search, DitherMethod::Search}};
    if (dithers.contains(choice.method)) {
        expected.dither = dithers.at(choice.method);
    }
    expected.invert = choice.invert;
    expected.evenLight = choice.evenLight;
    expected.autoLevels = choice.autoLevels;
    expected.brightness = choice.brightness;
    expected.contrast = choice.contrast;
    // Dividing by a floating number keeps the fraction: 45 becomes 0.45, where whole-number
    // division would give 0. The sharpening's 15 likewise becomes 1.5.
    expected.gamma = choice.gamma / 100.0;
    expected.sharpen = choice.sharpen / 10.0;
    const PreparationOptions asked = window.preparationOptions();
    QCOMPARE(asked.resize, expected.resize);
    QCOMPARE(asked.threshold, expected.threshold);
    QCOMPARE(asked.dither, expected.dither);
    QCOMPARE(asked.evenLight, expected.evenLight);
    QCOMPARE(asked.autoLevels, expected.autoLevels);
    QCOMPARE(asked.brightness, expected.brightness);
    QCOMPARE(asked.contrast, expected.contrast);
    QCOMPARE(asked.gamma, expected.gamma);
    QCOMPARE(asked.sharpen, expected.sharpen);
    QCOMPARE(asked.invert, expected.invert);
    // The single question whether anything is to be prepared must agree too; the untouched rows
    // expect it to be no.
    QCOMPARE(RequestsPreparation(asked), RequestsPreparation(expected));
    // The fields agreeing isn't enough: the picture is converted afresh with the expected options,
    // and the window's screen has to match it pixel by pixel.
    const QImage screen = convertedScreen(picture, {.options = options, .preparation = expected});
    const QString difference = firstPixelDifference(screen, window.shownScreen());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The view takes one pixel for each dot here, so its size is the screen's own.
    QCOMPARE(window.controls().pictureView->size(), screen.size());
}

void ScreenViewTest::autoFillsTheControls_data() {
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<PreparationChoice>("shown");
    // Dark grey marks on light grey paper: auto levels and a threshold between the two.
    QImage twoTone(200, 120, QImage::Format_RGB32);
    // Paper at grey 200 and, below, seven upright bars at grey 60, each 8 wide and 80 high: two
    // plain tones with no shades between them.
    twoTone.fill(qRgb(200, 200, 200));
    for (int y = 20; y < 100; ++y) {
        for (int x = 30; x < 170; x += 20) {
            for (int dx = 0; dx < 8; ++dx) {
                twoTone.setPixel(x + dx, y, qRgb(60, 60, 60));
            }
        }
    }
    QTest::newRow("two-tone") << twoTone
                              << PreparationChoice{.size = SizeChoice::FitScreen,
                                                   .method = MethodChoice::Threshold,
                                                   .autoLevels = true};
    // Rows of dark letters on paper lit from grey at the bottom left to white at the top right: the light
    // evened out, auto levels and a threshold.
    QImage page(384, 192, QImage::Format_RGB32);
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // The light rises with x and falls with y. At the bottom left the fraction is 0 and
            // the paper 120; at the top right it is 1 and the paper 230. The multiplication by 110
            // comes before the division, as the fraction alone would be 0 in whole numbers nearly
            // everywhere.
            const int paper = 120 + 110 * (x * 191 + (191 - y) * 383) / (2 * 383 * 191);
            const int line = y % 24;
            const bool ink = line >= 6 && line < 16 && x % 9 < 5 && (line < 8 || line > 13 || x % 9 < 2);
            // Ink is three tenths of the paper around it, 36 where the paper is 120 and 69 where
            // it is 230, so the marks grow lighter with the light, as print does in a photographed
            // page.
            const int grey = ink ? paper * 3 / 10 : paper;
            page.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    QTest::newRow("text on paper") << page
                                   << PreparationChoice{.size = SizeChoice::FitScreen,
                                                        .method = MethodChoice::Threshold,
                                                        .evenLight = true,
                                                        .autoLevels = true};
    // Smooth shades: auto levels, lightened, sharpened, Floyd and Steinberg's dither for the gentle gradient.
    QTest::newRow("photo") << shadedPicture(300, 180)
                           << PreparationChoice{.size = SizeChoice::FitScreen,
                                                .method = MethodChoice::FloydSteinberg,
                                                .autoLevels = true,
                                                .gamma = 160,
                                                .sharpen = 20};
}

void ScreenViewTest::autoFillsTheControls() {
    QFETCH(QImage, picture);
    QFETCH(PreparationChoice, shown);
    DrivenWindow window;
    window.open(writePicture(QStringLiteral("picture.png"), picture));
    window.controls().standardScreenBox->setChecked(true);
    // Whatever was chosen before gives way to the automatic choice; the inversion stays.
    window.controls().preparationPanel->setChoice(
        {.method = MethodChoice::Ordered, .invert = true, .brightness = 50, .gamma = 300});
    // The first drawing, made with the old settings, is waited for here; otherwise it could be
    // taken for the one that the click on the next line causes.
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    QVERIFY(drawnAfter(window, [&] { window.controls().preparationPanel->autoButton->click(); }));

    const SaveOptions options = [] {
        SaveOptions standard;
        standard.standardScreen = true;
        return standard;
    }();
    PreparationOptions asked;
    // The user's inversion is handed to the automatic choice as well, as the window keeps it;
    // without it the expected screen would come out the other way round.
    asked.invert = true;
    // The library makes its own choice for the same picture and save options. It supplies the
    // threshold, which the rows can't name, and the options for the expected screen.
    const AutoChoice chosen = AutoPreparation(MemoryPictureFrom(picture), SetUpPreparation(asked, options));
    const PreparationChoice choice = window.controls().preparationPanel->choice();
    QCOMPARE(choice.size, shown.size);
    QCOMPARE(choice.method, shown.method);
    QCOMPARE(choice.evenLight, shown.evenLight);
    QCOMPARE(choice.autoLevels, shown.autoLevels);
    QCOMPARE(choice.sharpen, shown.sharpen);
    // The 50 set before the click is gone.
    QCOMPARE(choice.brightness, 0);
    QCOMPARE(choice.contrast, 0);
    QCOMPARE(choice.gamma, shown.gamma);
    QCOMPARE(choice.invert, true);
    // The threshold found for the picture is compared with the library's, both in the choice and
    // in the number printed beside the slider.
    if (shown.method == MethodChoice::Threshold) {
        QVERIFY(chosen.options.threshold.has_value());
        QCOMPARE(choice.threshold, *chosen.options.threshold);
        QCOMPARE(window.controls().preparationPanel->thresholdValue->text(),
                 QString::number(*chosen.options.threshold));
    }
    // Tenths are shown with one decimal: 20 reads 2.0.
    QCOMPARE(window.controls().preparationPanel->sharpenValue->text(), QString::number(shown.sharpen / 10.0, 'f', 1));
    const QImage screen = convertedScreen(picture, {.options = options, .preparation = chosen.options});
    const QString difference = firstPixelDifference(screen, window.shownScreen());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ScreenViewTest::variantsTakeTheirSettingsIntoTheControls_data() {
    // The variant's place among the six the dialog shows, counted from 0. It indexes the dialog's
    // screens and settings and names the button to click.
    QTest::addColumn<int>("variant");
    QTest::addColumn<PreparationChoice>("shown");
    const auto fit = SizeChoice::FitScreen;
    // The same values as the photo row of autoFillsTheControls, because the picture is the same
    // one.
    QTest::newRow("automatic choice") << 0
                                      << PreparationChoice{.size = fit,
                                                           .method = MethodChoice::FloydSteinberg,
                                                           .autoLevels = true,
                                                           .gamma = 160,
                                                           .sharpen = 20};
    QTest::newRow("tones stretched and sharpened")
        << 1
        << PreparationChoice{.size = fit, .method = MethodChoice::FloydSteinberg, .autoLevels = true, .sharpen = 10};
    // The automatic choice a step lighter: the picture is a photograph, whose --auto is gamma 1.6 and sharpening 2.
    QTest::newRow("lighter") << 2
                             << PreparationChoice{.size = fit,
                                                  .method = MethodChoice::FloydSteinberg,
                                                  .autoLevels = true,
                                                  .gamma = 200,
                                                  .sharpen = 20};
    QTest::newRow("search") << 4 << PreparationChoice{.size = fit, .method = MethodChoice::Search, .autoLevels = true};
    // The threshold is the picture's own (see the test).
    QTest::newRow("threshold") << 5 << PreparationChoice{.size = fit, .method = MethodChoice::Threshold};
}

// "Варианты" shows six different screens of the picture, each what converting with its settings shows; a click on
// one puts its settings in the panel, the user's own preparation gone, and the Mikrosha view then shows that very
// screen.
void ScreenViewTest::variantsTakeTheirSettingsIntoTheControls() {
    QFETCH(int, variant);
    QFETCH(PreparationChoice, shown);
    DrivenWindow window;
    const QImage picture = shadedPicture(300, 180);
    window.open(writePicture(QStringLiteral("picture.png"), picture));
    window.controls().standardScreenBox->setChecked(true);
    PreparationPanel& panel = *window.controls().preparationPanel;
    // Settings of the user's own, each different from what a variant brings, so that one left
    // behind would show.
    panel.setChoice(
        {.method = MethodChoice::FloydSteinberg, .threshold = 40, .invert = true, .brightness = 50, .gamma = 300});
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));

    panel.variantsButton->click();
    VariantsDialog* dialog = window.variantsDialog();
    QVERIFY(dialog != nullptr);
    // Attached after the click, so this relies on the dialog reporting its screens later, from the
    // event loop. A dialog that drew within the click itself would leave the wait below to run
    // out.
    QSignalSpy drawn(dialog, &VariantsDialog::drawn);
    QVERIFY(drawn.wait(60000));
    QVERIFY(dialog->isVisible());
    const std::vector<QImage> screens = dialog->screens();
    QCOMPARE(screens.size(), std::size_t{6});
    // Each pair is compared once, 15 pairs for six screens. A failure names the two places that
    // show the same screen.
    for (std::size_t index = 0; index < screens.size(); ++index) {
        for (std::size_t other = 0; other < index; ++other) {
            QVERIFY2(screens[index] != screens[other], qPrintable(QStringLiteral("%1 and %2").arg(index).arg(other)));
        }
    }
    const auto chosen = static_cast<std::size_t>(variant);
    // The dialog's screen is compared with a conversion made here from the settings it offers, so
    // picture and settings are known to belong together before one is clicked.
    QCOMPARE(firstPixelDifference(convertedScreen(picture, dialog->chosenSettings()[chosen]), screens[chosen]),
             QString());

    // The click is expected to change the panel and to make the window draw again.
    QVERIFY(drawnAfter(window, [&] { dialog->view(variant)->click(); }));
    const PreparationChoice choice = panel.choice();
    QCOMPARE(choice.size, shown.size);
    QCOMPARE(choice.method, shown.method);
    if (shown.method == MethodChoice::Threshold) {
        // The last variant's threshold lies at the picture's own level, as VariantsFor finds it for the picture.
        QImagePicture shownPicture(picture);
        const ConvertSettings settings = ParseConvertSettings({"--standard-screen"});
        // The threshold variant comes last, which is why back() finds it. The settings are parsed
        // from the command line's own option and hold none of the preparation set above, as
        // variants start from the picture alone.
        QCOMPARE(choice.threshold, *VariantsFor(settings, shownPicture).back().settings.preparation.threshold);
    }
    // Unlike the automatic choice, a variant drops the user's inversion.
    QCOMPARE(choice.invert, false);
    QCOMPARE(choice.evenLight, shown.evenLight);
    QCOMPARE(choice.autoLevels, shown.autoLevels);
    QCOMPARE(choice.brightness, 0);
    QCOMPARE(choice.contrast, 0);
    QCOMPARE(choice.gamma, shown.gamma);
    QCOMPARE(choice.sharpen, shown.sharpen);
    // With the comparison made before the click, this closes the circle: the conversion, the
    // dialog and the window show the same screen.
    QCOMPARE(firstPixelDifference(screens[chosen], window.shownScreen()), QString());
}

// With the Radio-86RK chosen, "Варианты" shows its six screens, each as its file shows on that machine.
void ScreenViewTest::variantsOfTheRadio86AreItsScreens() {
    DrivenWindow window;
    const QImage picture = shadedPicture(300, 180);
    window.open(writePicture(QStringLiteral("picture.png"), picture));
    QComboBox& machineBox = *window.controls().machineBox;
    // The machine is found by the name the box shows and chosen before the variants are asked for,
    // since their settings are made from the window's.
    machineBox.setCurrentIndex(machineBox.findText(QStringLiteral("Радио-86РК")));
    window.controls().standardScreenBox->setChecked(true);
    window.controls().autostartBox->setChecked(true);
    window.controls().preparationPanel->variantsButton->click();
    VariantsDialog* dialog = window.variantsDialog();
    QVERIFY(dialog != nullptr);
    QSignalSpy drawn(dialog, &VariantsDialog::drawn);
    QVERIFY(drawn.wait(60000));
    const std::vector<QImage> screens = dialog->screens();
    QCOMPARE(screens.size(), std::size_t{6});
    for (std::size_t index = 0; index < screens.size(); ++index) {
        const ConvertSettings& chosen = dialog->chosenSettings()[index];
        // Each variant has to carry the machine, because convertedScreen draws the file for the
        // machine that the settings name.
        QCOMPARE(chosen.options.machine, MachineId::Radio86);
        QCOMPARE(firstPixelDifference(convertedScreen(picture, chosen), screens[index]), QString());
    }
}

void ScreenViewTest::screenFollowsCompressLines() {
    DrivenWindow window;
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(200, 120)));
    window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
    // A dither, together with the fit, gives the screen its full size and real shades; only the
    // heights are judged here.
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(MethodChoice::FloydSteinberg));
    window.controls().standardScreenBox->setChecked(true);
    window.controls().autostartBox->setChecked(true);
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    // 30 rows of 10 lines, then the compressed display's 38 rows of 8 lines.
    QCOMPARE(window.shownScreen().size(), QSize(468, 300));
    // Each change of the box is waited for by itself, in both directions, so a view that redraws
    // only when the box is ticked would fail at the second.
    QVERIFY(drawnAfter(window, [&] { window.controls().compressLinesBox->setChecked(true); }));
    QCOMPARE(window.shownScreen().size(), QSize(468, 304));
    QVERIFY(drawnAfter(window, [&] { window.controls().compressLinesBox->setChecked(false); }));
    QCOMPARE(window.shownScreen().size(), QSize(468, 300));
}

void ScreenViewTest::hintLine_data() {
    QTest::addColumn<bool>("shaded");
    // An index into the method box: 0 is the item that leaves the shades undithered, 2 is a
    // dither.
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("resized");
    QTest::addColumn<bool>("hinted");
    QTest::newRow("shades kept only as black") << true << 0 << false << true;
    QTest::newRow("shades dithered") << true << 2 << false << false;
    QTest::newRow("pure black and white") << false << 0 << false << false;
    // The hint follows what is converted, as the command line's warning does: a resize mixes black and white.
    QTest::newRow("black and white resized into shades") << false << 0 << true << true;
}

void ScreenViewTest::hintLine() {
    QFETCH(bool, shaded);
    QFETCH(int, method);
    QFETCH(bool, resized);
    QFETCH(bool, hinted);
    DrivenWindow window;
    // With no picture open there is nothing to hint at.
    QCOMPARE(window.controls().hintLabel->text(), QString());
    const QString path = m_fixture->filePath(QStringLiteral("picture.bmp"));
    // Stripes of one pixel, which no resize down keeps apart.
    const QByteArray stripes = Bmp24(300, 200, [](int x, int) { return x % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    // The shaded picture's six columns are grey 0, 40, 80, 120, 160 and 200, so just the first is
    // true black and the rest would be lost: the case the hint warns of. The last picture, with X
    // for one of two colours, has no shades at all.
    WriteFile(path, shaded    ? Bmp24(6, 4, [](int x, int) { return qRgb(40 * x, 40 * x, 40 * x); })
                    : resized ? stripes
                              : Bmp24({"X..X", "XX.."}));
    window.open(path);
    window.controls().preparationPanel->methodBox->setCurrentIndex(method);
    // Asked before the resize, so the resized row expects no hint yet; the stripes are pure black
    // and white until they are mixed.
    QCOMPARE(window.controls().hintLabel->text().contains(QStringLiteral("Темным будет только черный")),
             hinted && !resized);
    if (resized) {
        window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
    }
    // The same question again, now with the row's size chosen; rows without a resize have changed
    // nothing in between.
    QCOMPARE(window.controls().hintLabel->text().contains(QStringLiteral("Темным будет только черный")), hinted);
    // Read whole beside the zoom box and the buttons: the window widens for it.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The layout catches up through events, so the check is repeated until the label is at least
    // as wide as its text asks for.
    QTRY_VERIFY_WITH_TIMEOUT(window.controls().hintLabel->width() >= window.controls().hintLabel->sizeHint().width(),
                             60000);
    if (hinted) {
        // The hint offers the panel.
        QVERIFY(window.controls().preparationDock->isHidden());
        // Emitting the label's signal stands for a click on its link, without having to find the
        // link's place in the text.
        emit window.controls().hintLabel->linkActivated(QStringLiteral("#"));
        QVERIFY(!window.controls().preparationDock->isHidden());
    }
}

// The golden tape images, saved from the window with the preparation untouched and the Mikrosha view on.
void ScreenViewTest::untouchedPreparationSavesTheUnpreparedBytes_data() {
    QTest::addColumn<QString>("picture");
    // The words that applySaveSettings understands; an empty list is the free size with the other
    // boxes off.
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("tapeImage");
    QTest::newRow("free size at 4000") << "sample.bmp" << QStringList{"4000"} << "sample-free-4000.rkm";
    QTest::newRow("standard screen") << "sample.bmp" << QStringList{"standard"} << "sample-standard-black.rkm";
    QTest::newRow("autostart, white border")
        << "sample.bmp" << QStringList{"standard", "white", "autostart"} << "sample-autostart-white.rkm";
    QTest::newRow("autostart, compressed")
        << "sample.bmp" << QStringList{"standard", "autostart", "compress"} << "sample-autostart-compressed.rkm";
    // A picture of 131 x 53 has both sides odd, so these two rows cover sizes that don't divide
    // evenly.
    QTest::newRow("odd size, free") << "mixed-131x53.bmp" << QStringList() << "mixed-free.rkm";
    QTest::newRow("odd size, standard") << "mixed-131x53.bmp" << QStringList{"standard"} << "mixed-standard.rkm";
}

void ScreenViewTest::untouchedPreparationSavesTheUnpreparedBytes() {
    QFETCH(QString, picture);
    QFETCH(QStringList, settings);
    QFETCH(QString, tapeImage);
    const QString golden = QStringLiteral(MIKROPIC_GOLDEN_DIR "/");
    const QString copy = m_fixture->filePath(picture);
    // The window saves beside the picture it opened. Working on a copy keeps the output in the
    // fixture's folder and out of the folder of stored files.
    QVERIFY(QFile::copy(golden + picture, copy));
    DrivenWindow window;
    window.open(copy);
    // The view is switched on before the save settings change, so showing the screen and redrawing
    // it mustn't alter the bytes saved.
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    applySaveSettings(window, settings);
    // None of the save settings may count as a preparation, or the file would come from a prepared
    // picture.
    QVERIFY(!RequestsPreparation(window.preparationOptions()));
    window.controls().okButton->click();
    // Compared byte by byte with the stored file; the text returned is empty when they are equal.
    const QString difference = FirstByteDifference(ReadFile(golden + tapeImage), ReadFile(window.outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ScreenViewTest::savedScreenIsTheCommandLinePreview() {
    DrivenWindow window;
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(320, 200)));
    window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(MethodChoice::Atkinson));
    window.controls().standardScreenBox->setChecked(true);
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    // Kept before the save, since the save makes the window draw again.
    const QImage live = window.shownScreen();

    // The view is on, so the click both saves the file and brings a new screen, which has to be
    // waited for before it is compared.
    QVERIFY(drawnAfter(window, [&] { window.controls().okButton->click(); }));
    QCOMPARE(window.messages, QStringList{QStringLiteral("Файл сохранен (%1)").arg(window.outputPath())});
    const QString previewPath = m_fixture->filePath(QStringLiteral("preview.png"));
    QProcess cli;
    // The program draws the saved file, so the comparison covers the file's own bytes and not the
    // window's idea of them. Scale 1 gives one pixel for each dot, as shownScreen() does.
    cli.start(QStringLiteral(MIKROPIC_CLI), {QStringLiteral("preview"), window.outputPath(), QStringLiteral("--output"),
                                             previewPath, QStringLiteral("--scale"), QStringLiteral("1")});
    QVERIFY(cli.waitForFinished(60000));
    QCOMPARE(cli.exitCode(), 0);
    const QImage preview(previewPath);
    QString difference = firstPixelDifference(preview, window.shownScreen());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The live screen showed before the save what the file shows.
    difference = firstPixelDifference(preview, live);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The opened picture stays as it was, for further changes.
    QCOMPARE(window.picture()->image().size(), QSize(320, 200));
}

void ScreenViewTest::opensOtherKindsAndDrops() {
    DrivenWindow window;
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(33, 21)));
    // The picture's 33 and 21 are told as 34 and 22: each odd side is rounded up to an even one.
    // The dropped picture's 40 and 30 are even and stay as they are.
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("34 : 22"));
    QCOMPARE(window.outputPath(), m_fixture->filePath(QStringLiteral("photo.rkm")));

    const QString dropped = writePicture(QStringLiteral("dropped.jpg"), shadedPicture(40, 30));
    // The events only point at this data, so it has to outlive both of them and is deleted by the
    // test at the end.
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(dropped)});
    const QPoint middle = window.rect().center();
    // A drop is preceded by an enter event, whose acceptance tells the sender that the window
    // takes such files. sendEvent delivers at once, so the results can be checked on the next
    // line.
    QDragEnterEvent enter(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("40 : 30"));
    QCOMPARE(window.outputPath(), m_fixture->filePath(QStringLiteral("dropped.rkm")));
    delete data;
}

void ScreenViewTest::remembersFolderAndChoices() {
    // A folder of its own below the fixture's, so that it can't be mistaken for one the dialog
    // would show anyway.
    const QString folder = m_fixture->filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/photo.png");
    QVERIFY(shadedPicture(10, 10).save(path));
    {
        MainWindow window;
        // The click below runs the dialog's own event loop and returns only when the dialog
        // closes. The timer is therefore started first: it fires inside that loop, picks the file
        // and accepts.
        QTimer::singleShot(0, [&] {
            window.controls().openFileDialog->selectFile(path);
            // QFileDialog declares accept() protected, QDialog declares it public; the call is
            // virtual and reaches the file dialog's own version.
            static_cast<QDialog*>(window.controls().openFileDialog)->accept();
        });
        window.controls().openButton->click();
        QCOMPARE(window.controls().sizeLabel->text(), QStringLiteral("10 : 10"));
        // The values stand in the order of the fields of PreparationChoice: size, method,
        // threshold, invert, even light, auto levels, brightness, contrast, gamma, sharpen, all
        // glyphs, glyph threshold. A field inserted among them would shift the rest. All glyphs is
        // false, as no font has been chosen.
        window.controls().preparationPanel->setChoice(
            {SizeChoice::FillScreen, MethodChoice::Threshold, 77, true, true, true, -30, 45, 180, 25, false, 40});
    }
    // Built after the first window is destroyed at the end of its block, so this one can know the
    // choices only from what was stored.
    MainWindow window;
    const PreparationChoice choice = window.controls().preparationPanel->choice();
    QCOMPARE(choice.size, SizeChoice::FillScreen);
    QCOMPARE(choice.method, MethodChoice::Threshold);
    QCOMPARE(choice.threshold, 77);
    QCOMPARE(choice.invert, true);
    QCOMPARE(choice.evenLight, true);
    QCOMPARE(choice.autoLevels, true);
    QCOMPARE(choice.brightness, -30);
    QCOMPARE(choice.contrast, 45);
    QCOMPARE(choice.gamma, 180);
    QCOMPARE(choice.sharpen, 25);
    QCOMPARE(choice.glyphThreshold, 40);
    QString shownFolder;
    // The same trick with the timer, this time to read the folder the dialog opens in and to
    // cancel it.
    QTimer::singleShot(0, [&] {
        shownFolder = window.controls().openFileDialog->directory().absolutePath();
        window.controls().openFileDialog->reject();
    });
    window.controls().openButton->click();
    QCOMPARE(shownFolder, folder);
}

// Ticking the standard screen while the view shows a small free-size screen makes the screen wider than the
// client area: the window grows with it, so that none of its dots lies under a scroll bar.
void ScreenViewTest::standardScreenWidensTheWindow() {
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(100, 40)));
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(MethodChoice::Atkinson));
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    window.controls().saveButton->click();
    // The drawing has to be finished before the sizes are read, since the view takes its size from
    // the screen drawn.
    QVERIFY(drawnAfter(window, [&] { window.controls().standardScreenBox->setChecked(true); }));
    window.controls().cancelButton->click();
    const QScrollArea& area = *window.controls().scrollArea;
    // A copy taken once, while the viewport below is asked again at each try: the window's growth
    // arrives through events after the drawing.
    const QRect view = window.controls().pictureView->geometry();
    QCOMPARE(view.size(), window.shownScreen().size());
    QTRY_VERIFY_WITH_TIMEOUT(area.viewport()->rect().contains(view), 60000);
    // A scroll bar whose maximum is 0 has nowhere to scroll to, so no part of the screen is hidden
    // in that direction.
    QTRY_COMPARE_WITH_TIMEOUT(area.horizontalScrollBar()->maximum(), 0, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(area.verticalScrollBar()->maximum(), 0, 60000);
}

void ScreenViewTest::panelOpensBesideTheClientArea() {
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Noted before the panel opens, to tell whether the panel takes its room from the picture or
    // the window grows for it.
    const QSize clientArea = window.controls().scrollArea->size();
    window.controls().prepareButton->click();
    QVERIFY(!window.controls().preparationDock->isHidden());
    // The client area keeps its width; the window grows taller where the panel's rows need it.
    QTRY_COMPARE_WITH_TIMEOUT(window.controls().scrollArea->width(), clientArea.width(), 60000);
    QVERIFY(window.controls().scrollArea->height() >= clientArea.height());
    // The dock has to begin right of the client area and not lie over it.
    QVERIFY(window.controls().preparationDock->geometry().left() >= window.controls().scrollArea->geometry().right());
    // Every row of the panel shows, none scrolled out of sight.
    QTRY_VERIFY_WITH_TIMEOUT(
        window.controls().preparationPanel->height() <= window.controls().preparationPanel->parentWidget()->height(),
        60000);
    // The dock's bottom right corner, in the window's coordinates, has to fall inside the window,
    // or part of the panel would be cut off.
    QVERIFY(window.rect().contains(
        window.controls().preparationDock->mapTo(&window, window.controls().preparationDock->rect().bottomRight())));
    // The same button closes the panel again.
    window.controls().prepareButton->click();
    QVERIFY(window.controls().preparationDock->isHidden());
}

// A white ring on transparency, laid on the white background, is white on white: the hint offers the black one,
// and «Авто» lays the picture on it as the command line's --auto does; a dark ring stays on white, unoffered.
void ScreenViewTest::autoLaysALightLogoOnBlack() {
    // The white ring is the one that vanishes on white; the dark one is the control case, for
    // which nothing may change.
    for (const QRgb ink : {qRgb(255, 255, 255), qRgb(20, 20, 60)}) {
        const bool light = ink == qRgb(255, 255, 255);
        QImage ring(200, 160, QImage::Format_ARGB32);
        for (int y = 0; y < ring.height(); ++y) {
            for (int x = 0; x < ring.width(); ++x) {
                // The ring's middle lies 50 from the centre and it reaches less than 12 to either
                // side, so from 38 to 62. The pixel 150,80 is 50 away and inside; the centre, 50
                // short of the middle line, is outside.
                const bool inRing = std::abs(std::hypot(x - 100, y - 80) - 50) < 12;
                // Outside the ring the colour stays and just the alpha becomes 0, so transparency
                // alone draws the ring. Code that looked at the colours without the alpha would
                // see one flat area.
                ring.setPixel(x, y, inRing ? ink : ink & 0x00FFFFFF);
            }
        }
        DrivenWindow window;
        PreparationPanel& panel = *window.controls().preparationPanel;
        // Whatever background was remembered, the default one.
        panel.setBackground(kWhite);
        window.open(writePicture(QStringLiteral("ring.png"), ring));
        QCOMPARE(window.controls().hintLabel->text().contains(QStringLiteral("черным")), light);
        QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
        QVERIFY(drawnAfter(window, [&] { panel.autoButton->click(); }));
        QCOMPARE(panel.background(), light ? kBlack : kWhite);
        // The corner is transparent in the file, so its colour in the opened picture is the
        // background that was laid under it.
        QCOMPARE(window.picture()->image().pixel(0, 0) & 0xFFFFFF, light ? 0x000000U : 0xFFFFFFU);
        QCOMPARE(panel.choice().method, MethodChoice::Threshold);
        QVERIFY(!window.controls().hintLabel->text().contains(QStringLiteral("Прозрачный")));
    }
}

// "1×", "2×" and "3×" show the Mikrosha's screen that many times larger, the window growing to show it whole and
// shrinking back; "Вписать" fills a room the user has made larger by whole steps, so that the dots stay square.
void ScreenViewTest::zoomStepsChangeTheViewSize() {
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(300, 180)));
    window.controls().standardScreenBox->setChecked(true);
    window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
    // Dithered, so that no hint widens the bar.
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(MethodChoice::Atkinson));
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    const QSize screen = window.shownScreen().size();
    QCOMPARE(screen, QSize(468, 300));
    const QScrollArea& area = *window.controls().scrollArea;
    const PictureView& view = *window.controls().pictureView;
    QComboBox& zoom = *window.controls().zoomBox;
    // The design's client area widened to the screen and its place.
    const QSize client(8 + screen.width(), 40 + screen.height());
    QTRY_COMPARE_WITH_TIMEOUT(area.size(), client, 60000);
    // The room the screen leaves the client area, within the window's frame and above its bar.
    const QSize room = window.screen()->availableSize() - (window.frameGeometry().size() - window.size()) -
                       QSize(0, window.statusBar()->height());
    // The steps are the zoom box's indexes and the factors at once. The closing 1 checks that the
    // window shrinks again after 3.
    for (const int steps : {1, 2, 3, 1}) {
        zoom.setCurrentIndex(steps);
        // The view changes its size at once, while the window follows through events, which is why
        // just the latter is tried repeatedly. At 2 the view is 936 x 600 and the client area
        // wanted is 944 x 640.
        QCOMPARE(view.size(), screen * steps);
        const QSize wanted = QSize(8, 40) + screen * steps;
        // On a small desktop the window can't take what it wants, so the expectation is cut to the
        // room there is and the test holds on screens of differing size.
        QTRY_COMPARE_WITH_TIMEOUT(area.size(), wanted.boundedTo(room), 60000);
        const bool fits = wanted.width() <= room.width() && wanted.height() <= room.height();
        // Compared as two truth values, so it fails both when a screen that fits has scroll bars
        // and when one that doesn't fit has none.
        QCOMPARE(area.horizontalScrollBar()->maximum() == 0 && area.verticalScrollBar()->maximum() == 0, fits);
        QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
    }
    // Back at one pixel for a dot, the picture shown has to be the screen itself. Both are brought
    // to one format first, since QImage also tells pictures of different formats apart.
    QCOMPARE(view.pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             window.shownScreen().convertToFormat(QImage::Format_RGB32));

    zoom.setCurrentIndex(static_cast<int>(ViewZoom::Fit));
    // The client area is still the size that the one-fold screen asked for, so fitting finds room
    // for a single step.
    QTRY_COMPARE_WITH_TIMEOUT(view.size(), screen, 60000);
    // Room for two and a half screens across and two down: two steps.
    window.resize(window.size() + QSize(screen.width() * 3 / 2, screen.height() + 20));
    QTRY_COMPARE_WITH_TIMEOUT(view.size(), screen * 2, 60000);
}

// After a picture larger than the desktop, the Mikrosha's screen (a fraction of its size) makes the window small
// again: not the screen small in a corner of a desktop-sized window.
void ScreenViewTest::windowShrinksBackWithTheView() {
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize desktop = window.screen()->availableSize();
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(3000, 2000)));
    const QScrollArea& area = *window.controls().scrollArea;
    // The window can't grow past the desktop, so the test waits for a large share of it and not
    // for the picture's 3000 pixels. This also proves that the window was large before it is asked
    // to shrink.
    QTRY_VERIFY_WITH_TIMEOUT(area.width() > desktop.width() * 3 / 4, 60000);
    window.controls().standardScreenBox->setChecked(true);
    window.controls().preparationPanel->sizeBox->setCurrentIndex(static_cast<int>(SizeChoice::FitScreen));
    window.controls().preparationPanel->methodBox->setCurrentIndex(static_cast<int>(MethodChoice::Atkinson));
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    // The 468 x 300 of the standard screen plus the 8 and 40 pixels of its place.
    QTRY_COMPARE_WITH_TIMEOUT(area.size(), QSize(8 + 468, 40 + 300), 60000);
    QCOMPARE(window.controls().pictureView->size(), QSize(468, 300));
    // And grows again for the picture.
    window.controls().screenToggle->setChecked(false);
    QTRY_VERIFY_WITH_TIMEOUT(area.width() > desktop.width() * 3 / 4, 60000);
    QVERIFY(window.screen()->availableGeometry().contains(window.frameGeometry()));
}

// "Варианты" opens on the screen whole, every screen of the standard screen's variants shown with none of its
// columns behind a scroll bar: fewer across where the desktop is narrow, scrolling down only.
void ScreenViewTest::variantsLieOnTheScreenWhole() {
    DrivenWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.open(writePicture(QStringLiteral("photo.png"), shadedPicture(300, 180)));
    window.controls().standardScreenBox->setChecked(true);
    // Placed low on the desktop, where a dialog centred on it would reach below the screen's edge.
    const QRect desktop = window.screen()->availableGeometry();
    // Ten pixels above the desktop's lower edge and 40 from its left, measured with the frame.
    window.move(desktop.left() + 40, desktop.bottom() - window.frameGeometry().height() - 10);
    window.controls().preparationPanel->variantsButton->click();
    VariantsDialog* dialog = window.variantsDialog();
    QVERIFY(dialog != nullptr);
    QSignalSpy drawn(dialog, &VariantsDialog::drawn);
    QVERIFY(drawn.wait(60000));
    QCOMPARE(dialog->screens().size(), std::size_t{6});
    QCOMPARE(dialog->screens().front().size(), QSize(468, 300));
    // The dialog may be moved or resized after it is first shown, so its frame is asked for again
    // until it lies within the desktop.
    QTRY_VERIFY_WITH_TIMEOUT(desktop.contains(dialog->frameGeometry()), 60000);
    const QScrollArea& scroll = *dialog->findChild<QScrollArea*>();
    QTRY_COMPARE_WITH_TIMEOUT(scroll.horizontalScrollBar()->maximum(), 0, 60000);
    for (int index = 0; index < 6; ++index) {
        const QPushButton& view = *dialog->view(index);
        QVERIFY(view.isVisible());
        // At least the screen's 468 dots wide, so no screen is scaled down to make the row fit.
        QVERIFY(view.width() >= 468);
        // The button's right edge is measured in the scrolled content. With no sideways scrolling
        // left, an edge within the viewport's width means that the whole button can be seen
        // across. Its height isn't judged, as scrolling down is allowed.
        QVERIFY(view.mapTo(scroll.widget(), QPoint(view.width(), 0)).x() <= scroll.viewport()->width());
    }
}

void ScreenViewTest::backgroundShowsThroughTransparency() {
    // Transparent red on the left, half-transparent blue in the middle, opaque dark grey on the right.
    QImage transparent(3, 2, QImage::Format_ARGB32);
    // Both rows are filled alike, so that one pixel can be read at the start and another after
    // each change.
    for (int y = 0; y < 2; ++y) {
        transparent.setPixel(0, y, qRgba(255, 0, 0, 0));
        transparent.setPixel(1, y, qRgba(0, 0, 255, 128));
        transparent.setPixel(2, y, qRgba(40, 40, 40, 255));
    }
    const QString path = writePicture(QStringLiteral("transparent.png"), transparent);
    QColor offered;
    std::optional<QColor> answer;
    struct Row {
        int item;
        std::optional<QColor> answer;
        QRgb left;
        QRgb middle;
        int shownItem;
    };
    // Each row picks an item of the control; "другой…" asks the colour dialog, whose cancel keeps the colour.
    const Row rows[] = {
        {0, std::nullopt, 0xFFFFFF, 0x7F7FFF, 0},        {1, std::nullopt, 0x000000, 0x000080, 1},
        {2, QColor(10, 200, 30), 0x0AC81E, 0x05648F, 2}, {2, std::nullopt, 0x0AC81E, 0x05648F, 2},
        {0, std::nullopt, 0xFFFFFF, 0x7F7FFF, 0},        {2, QColor(10, 200, 30), 0x0AC81E, 0x05648F, 2},
    };
    {
        DrivenWindow window;
        // The test's function takes the place of the modal dialog. It notes the colour offered and
        // answers from variables outside this block, which therefore outlive the window that calls
        // it.
        window.controls().preparationPanel->setColourDialog([&](const QColor& current) {
            offered = current;
            return answer;
        });
        window.open(path);
        QCOMPARE(window.picture()->image().pixel(0, 0) & 0xFFFFFF, 0xFFFFFFU);
        for (const Row& row : rows) {
            answer = row.answer;
            // Taken before the choice, because the dialog has to open on the background in force
            // until then.
            const QColor before = QColor::fromRgb(window.controls().preparationPanel->background());
            // Setting the index from code doesn't send activated, which Qt keeps for the user's
            // own choice, so the signal is sent by hand. The box's index must then be brought in
            // line by the panel, which the last check of the loop tests.
            emit window.controls().preparationPanel->backgroundBox->activated(row.item);
            if (row.item == 2) {
                QCOMPARE(offered, before);
            }
            const QImage& image = window.picture()->image();
            QCOMPARE(image.pixel(0, 1) & 0xFFFFFF, row.left);
            // Blue at alpha 128 mixed with the background: over white the red is 255 * 127 / 255 =
            // 127 and the blue 128 + 127 = 255, so 7F7FFF. Over 10,200,30 it is 5, 100 and 143, so
            // 05648F.
            QCOMPARE(image.pixel(1, 1) & 0xFFFFFF, row.middle);
            // Opaque pixels keep their own colour under any background.
            QCOMPARE(image.pixel(2, 1) & 0xFFFFFF, 0x282828U);
            QCOMPARE(window.controls().preparationPanel->backgroundBox->currentIndex(), row.shownItem);
        }
        // Laying the picture on another colour mustn't change where it would be saved.
        QCOMPARE(window.outputPath(), m_fixture->filePath(QStringLiteral("transparent.rkm")));
    }
    // The colour is remembered and read under the next picture opened.
    DrivenWindow window;
    QCOMPARE(window.controls().preparationPanel->background(), 0x0AC81EU);
    QCOMPARE(window.controls().preparationPanel->backgroundBox->currentIndex(), 2);
    window.open(path);
    QCOMPARE(window.picture()->image().pixel(0, 0) & 0xFFFFFF, 0x0AC81EU);
}

void ScreenViewTest::newerChangeStopsTheRunningDrawing() {
    // The worker is used without a window, so that the test numbers the requests itself and
    // decides when the second arrives.
    ScreenViewWorker worker;
    SaveOptions options;
    options.standardScreen = true;
    options.addressText = "76D0";
    const QImage picture = shadedPicture(300, 180);
    // A search is the drawing to be interrupted; the threshold that replaces it gives a different
    // screen, so a result from the wrong request would be seen.
    const ConvertSettings searched = {
        .options = options,
        .preparation = PreparationFor({.size = SizeChoice::FitScreen, .method = MethodChoice::Search}, options)};
    const ConvertSettings threshold = {
        .options = options,
        .preparation = PreparationFor({.size = SizeChoice::FitScreen, .method = MethodChoice::Threshold}, options)};
    QSignalSpy drawn(&worker, &ScreenViewWorker::drawn);
    QSignalSpy abandoned(&worker, &ScreenViewWorker::abandoned);
    // The change arrives while the search is being drawn: posted from the drawing thread as the drawing starts.
    connect(
        &worker, &ScreenViewWorker::started, &worker,
        [&](quint64 number) {
            // Asked for the first drawing only: the second one sends started as well, and would
            // otherwise request itself again without end.
            if (number == 1) {
                worker.request({2, picture, threshold, 1, nullptr});
            }
        },
        Qt::DirectConnection);
    worker.request({1, picture, searched, 1, nullptr});
    QVERIFY(drawn.wait(60000));
    // One screen for two requests, carrying the second number: the first mustn't be delivered
    // late. The request given up is reported under its own number, so whoever counts requests
    // knows that it has ended.
    QCOMPARE(drawn.size(), 1);
    QCOMPARE(drawn.first().at(0).toULongLong(), 2U);
    QCOMPARE(drawn.first().at(2).toString(), QString());
    QCOMPARE(abandoned.size(), 1);
    QCOMPARE(abandoned.first().at(0).toULongLong(), 1U);
    const QImage expected = convertedScreen(picture, threshold);
    const QString difference = firstPixelDifference(expected, drawn.first().at(1).value<QImage>());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ScreenViewTest::fontFileIsCheckedAndRemembered() {
    const QString good = writeFont();
    const QString small = m_fixture->filePath(QStringLiteral("small.fnt"));
    // Far too short for a font, so the message can name both the size found and the size needed.
    WriteFile(small, QByteArray(100, '\xFF'));
    const QString missing = m_fixture->filePath(QStringLiteral("missing.fnt"));
    struct Row {
        QString path;
        QString shown;
        bool available;
    };
    // A good font follows each bad one, to show that a refusal doesn't block the next choice. The
    // last row leaves the good font chosen, which the second window below relies on.
    const Row rows[] = {
        {small, QStringLiteral("small.fnt: Not a Mikrosha font: it holds 100 bytes, not 2048."), false},
        {good, QStringLiteral("synthetic.fnt"), true},
        {missing, QStringLiteral("Cannot open file missing.fnt."), false},
        {good, QStringLiteral("synthetic.fnt"), true},
    };
    {
        DrivenWindow window;
        QString chosen;
        // Returns whatever the loop has put into the variable, so the one function serves each row
        // and the cancelled dialog after them.
        window.setFontDialog([&] { return chosen; });
        QCOMPARE(window.controls().preparationPanel->fontLabel->text(), QStringLiteral("не выбран"));
        QVERIFY(!window.controls().preparationPanel->glyphsBox->isEnabled());
        for (const Row& row : rows) {
            chosen = row.path;
            window.controls().preparationPanel->fontButton->click();
            QCOMPARE(window.controls().preparationPanel->fontLabel->text(), row.shown);
            // The tip tells the whole path.
            QVERIFY(window.controls().preparationPanel->fontLabel->toolTip().contains(row.path));
            QCOMPARE(window.controls().preparationPanel->glyphsBox->isEnabled(), row.available);
        }
        // A cancelled dialog keeps the font.
        chosen.clear();
        window.controls().preparationPanel->fontButton->click();
        QCOMPARE(window.controls().preparationPanel->fontLabel->text(), QStringLiteral("synthetic.fnt"));
        // Ticked while the window lives, so that the next window has both a font and a choice to
        // bring back.
        window.controls().preparationPanel->glyphsBox->setChecked(true);
        QVERIFY(window.controls().preparationPanel->choice().allGlyphs);
        QVERIFY(window.preparationOptions().fontGlyphs);
    }
    {
        // The font and the choice come back with the next start; a font file gone since leaves them unavailable.
        DrivenWindow window;
        QCOMPARE(window.controls().preparationPanel->fontLabel->text(), QStringLiteral("synthetic.fnt"));
        QVERIFY(window.controls().preparationPanel->choice().allGlyphs);
    }
    // Deleted between two windows: the path is still remembered, but the file can't be read when
    // the third window starts.
    QVERIFY(QFile::remove(good));
    DrivenWindow window;
    QCOMPARE(window.controls().preparationPanel->fontLabel->text(), QStringLiteral("Cannot open file synthetic.fnt."));
    QVERIFY(!window.controls().preparationPanel->choice().allGlyphs);
    QVERIFY(!window.preparationOptions().fontGlyphs);
}

// The remembered font is now a pipe that nobody writes: the window still comes up, and its panel says why the
// font is not used.
void ScreenViewTest::rememberedFontThatIsAPipeIsRefusedAtStart() {
#ifdef _WIN32
    QSKIP("pipes in a folder are POSIX");
#else
    const QString font = writeFont();
    {
        DrivenWindow window;
        window.setFontDialog([&] { return font; });
        window.controls().preparationPanel->fontButton->click();
        QCOMPARE(window.controls().preparationPanel->fontLabel->text(), QStringLiteral("synthetic.fnt"));
    }
    // The file has to go before a pipe can be made under the same name, which is the path the next
    // window remembers.
    QVERIFY(QFile::remove(font));
    QCOMPARE(::mkfifo(QFile::encodeName(font).constData(), 0600), 0);
    // Optional, so that the window can be built inside the function that is being watched and
    // still be used after it.
    std::optional<DrivenWindow> started;
    // Opening a pipe for reading normally blocks until someone opens it for writing, which would
    // hang the program before its window appears. The helper runs the construction and tells
    // whether it waited like that.
    QVERIFY2(!WaitedForPipeWriter(font, [&] { started.emplace(); }),
             "the window waited for a writer of the font's pipe");
    DrivenWindow& window = *started;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWindowWaitMilliseconds));
    // The pipe is refused in the words used for a file that isn't there.
    QCOMPARE(window.controls().preparationPanel->fontLabel->text(), QStringLiteral("Cannot open file synthetic.fnt."));
    QVERIFY(window.controls().preparationPanel->fontLabel->toolTip().contains(font));
    QVERIFY(!window.controls().preparationPanel->glyphsBox->isEnabled());
    QVERIFY(!window.preparationOptions().fontGlyphs);
#endif
}

// Each machine's font file has its own size, 1024 bytes for the Radio-86RK's one page, 2048 for the Mikrosha's
// two: the font chosen is read as the command line reads it for the machine chosen, again when that changes.
void ScreenViewTest::fontIsReadForTheChosenMachine() {
    const Bytes font = SyntheticFontFile();
    const QString onePage = m_fixture->filePath(QStringLiteral("radio.fnt"));
    // The first 1024 bytes of the 2048-byte synthetic font, which makes one page.
    WriteFile(onePage, QByteArray(font.data(), 1024));
    // Points into the window of the block below, and is used only while that window lives.
    const PreparationPanel* panel = nullptr;
    {
        DrivenWindow window;
        panel = window.controls().preparationPanel;
        QComboBox* machineBox = window.controls().machineBox;
        const int mikrosha = machineBox->findText(QStringLiteral("Микроша"));
        const int radio86 = machineBox->findText(QStringLiteral("Радио-86РК"));
        // The machine is chosen before the font, so the font is read for the right size from the
        // start.
        machineBox->setCurrentIndex(radio86);
        window.setFontDialog([&] { return onePage; });
        panel->fontButton->click();
        QCOMPARE(panel->fontLabel->text(), QStringLiteral("radio.fnt"));
        QVERIFY(panel->glyphsBox->isEnabled());
        // The font isn't chosen again: the change of machine alone has to read the remembered path
        // anew and refuse it, and the change back has to accept it.
        machineBox->setCurrentIndex(mikrosha);
        QCOMPARE(panel->fontLabel->text(),
                 QStringLiteral("radio.fnt: Not a Mikrosha font: it holds 1024 bytes, not 2048."));
        QVERIFY(!panel->glyphsBox->isEnabled());
        machineBox->setCurrentIndex(radio86);
        QCOMPARE(panel->fontLabel->text(), QStringLiteral("radio.fnt"));
        QVERIFY(panel->glyphsBox->isEnabled());
    }
    // A font of 1024 bytes is accepted right away only if the machine is remembered along with it.
    DrivenWindow next;
    QCOMPARE(next.controls().preparationPanel->fontLabel->text(), QStringLiteral("radio.fnt"));
    QVERIFY(next.controls().preparationPanel->glyphsBox->isEnabled());
}

// "Авто" tells its choice in the words the automatic choice gives, until the panel shows another; the command line
// the panel shows makes, run by a shell, the very file Ok saved.
void ScreenViewTest::autoChoiceAndCommandLineAreTold_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QStringList>("settings");
    // Whether the command line has to name the output file.
    QTest::addColumn<bool>("namesOutput");
    QTest::newRow("standard screen, white border, autostart")
        << "photo.png"
        << "Микроша" << QStringList{"standard", "white", "autostart"} << false;
    QTest::newRow("free size at 4000, a name with a blank and the window's own output name")
        << "my photo.jpeg"
        << "Радио-86РК" << QStringList{"4000"} << true;
    QTest::newRow("Radio-86RK autostart") << "photo.bmp"
                                          << "Радио-86РК" << QStringList{"standard", "autostart"} << false;
    // "glyphs": every glyph of the font, which the line gives with the font file.
    QTest::newRow("every glyph of the font") << "photo.png"
                                             << "Микроша" << QStringList{"standard", "glyphs"} << false;
}

void ScreenViewTest::autoChoiceAndCommandLineAreTold() {
    QFETCH(QString, name);
    QFETCH(QString, machine);
    QFETCH(QStringList, settings);
    QFETCH(bool, namesOutput);
    const QString path = writePicture(name, shadedPicture(300, 200));
    DrivenWindow window;
    PreparationPanel& panel = *window.controls().preparationPanel;
    // Nothing is told before the automatic choice has been asked for.
    QVERIFY(panel.toldChoiceLabel->isHidden());
    window.open(path);
    window.controls().machineBox->setCurrentIndex(window.controls().machineBox->findText(machine));
    applySaveSettings(window, settings);
    // Every glyph needs a font first, as the box can't be ticked without one, and neither is part
    // of what applySaveSettings does.
    if (settings.contains(QStringLiteral("glyphs"))) {
        const QString font = writeFont();
        window.setFontDialog([&] { return font; });
        panel.fontButton->click();
        panel.glyphsBox->setChecked(true);
    }
    panel.autoButton->click();
    // Built from an empty choice and the window's save options, with the glyph choice added
    // separately, so that the library judges under the same conditions as the window.
    PreparationOptions asked = PreparationFor({}, window.convertSettings().options);
    asked.fontGlyphs = window.convertSettings().allGlyphs;
    const AutoChoice chosen = AutoPreparation(MemoryPictureFrom(window.picture()->image()), asked);
    QCOMPARE(panel.toldChoiceLabel->text(),
             QStringLiteral("«Авто»: ") + QString::fromStdString(AutoChoiceWords(chosen)));
    QVERIFY(!panel.toldChoiceLabel->isHidden());

    window.controls().okButton->click();
    const QByteArray saved = ReadFile(window.outputPath());
    QVERIFY(!saved.isEmpty());
    // The command below writes to the same path. With the window's file still there, a command
    // that wrote nothing would pass the comparison.
    QVERIFY(QFile::remove(window.outputPath()));
    const QString line = panel.commandEdit->toPlainText();
    QVERIFY2(line.startsWith(QStringLiteral("mikropic-cli convert ")), qPrintable(line));
    QCOMPARE(line.contains(QStringLiteral("--output=")), namesOutput);
    QCOMPARE(line.contains(QStringLiteral("--glyphs=all")), settings.contains(QStringLiteral("glyphs")));
    QProcess shell;
    // The line names its files as seen from the picture's folder, so the shell has to run there.
    shell.setWorkingDirectory(m_fixture->path());
    // The program's name at the start is replaced by the path of the one built, in quotes, and the
    // rest of the line is left as shown. A real shell takes it apart, which puts the line's own
    // quoting of a name with a blank to the test.
    shell.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"), QStringLiteral("'%1'").arg(QStringLiteral(MIKROPIC_CLI)) +
                                           line.mid(static_cast<qsizetype>(std::strlen("mikropic-cli")))});
    QVERIFY(shell.waitForFinished(60000));
    QVERIFY2(shell.exitCode() == 0, shell.readAllStandardError().constData());
    const QString difference = FirstByteDifference(saved, ReadFile(window.outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(line + QStringLiteral(": ") + difference));

    panel.copyCommandButton->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), line);
    // Another choice in the panel: the words told were of the one before.
    panel.invertBox->toggle();
    QVERIFY(panel.toldChoiceLabel->isHidden());
    QVERIFY(panel.commandEdit->toPlainText() != line);
}

// Lines of dark blocks on paper that lightens to the right, in a JPEG large enough to be read reduced for the fit.
QImage textOnPaper() {
    QImage image(1536, 768, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Bands of 48 lines, each second one holding text in its first 30 lines: 8 lines of
            // text in 768.
            const bool line = (y / 48) % 2 == 0 && y % 48 < 30;
            // The first part picks the inked cells, each 12 wide: in the top band the cells give
            // 0, 2, 4, 1, 3 in turn, so three of five hold ink. The second leaves a gap of 4
            // columns between them, and the third cuts the ink into slanting strokes.
            const bool glyph = ((x / 12) * 7 + (y / 48) * 3) % 5 < 3 && x % 12 < 8 && (x * 3 + y) % 11 < 6;
            // From 170 at the left to 229 at the right, while the ink stays at 40.
            const int paper = 170 + 60 * x / image.width();
            const int grey = line && glyph ? 40 : paper;
            image.setPixel(x, y, qRgb(grey, grey, grey));
        }
    }
    return image;
}

// «Авто» chooses what the command line's --auto chooses, tells it in the same words and saves the same file: on a
// logo on transparency, the background and the kind judged on what covers it; on a JPEG, the picture judged as the
// command line reads it, reduced for the resize the choice makes, rather than as it was opened.
void ScreenViewTest::autoChoiceIsTheCommandLines_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QImage>("picture");
    // Words that the command line's report has to contain, which makes sure that the row really
    // meets the case it is named for.
    QTest::addColumn<QString>("told");
    QTest::newRow("logo on transparency")
        << QStringLiteral("framed.png") << framedLogo() << QStringLiteral("background black");
    QTest::newRow("text on paper read reduced")
        << QStringLiteral("page.jpg") << textOnPaper() << QStringLiteral("text on paper");
}

void ScreenViewTest::autoChoiceIsTheCommandLines() {
    QFETCH(QString, fileName);
    QFETCH(QImage, picture);
    QFETCH(QString, told);
    const QString path = m_fixture->filePath(fileName);
    // One quality for both kinds of file. A PNG loses nothing by it; the JPEG is compressed
    // further.
    QVERIFY(picture.save(path, nullptr, 85));
    DrivenWindow window;
    window.open(path);
    applySaveSettings(window, {QStringLiteral("standard")});
    window.controls().preparationPanel->autoButton->click();
    window.controls().okButton->click();
    const QString cliOutput = m_fixture->filePath(QStringLiteral("cli.rkm"));
    QProcess cli;
    cli.start(QStringLiteral(MIKROPIC_CLI), {QStringLiteral("convert"), path, QStringLiteral("--standard-screen"),
                                             QStringLiteral("--auto"), QStringLiteral("--output"), cliOutput});
    QVERIFY(cli.waitForFinished(60000));
    // The choice is told on the error stream, so it is read there, and also serves as the message
    // should the command fail.
    const QString cliTold = QString::fromUtf8(cli.readAllStandardError()).trimmed();
    QVERIFY2(cli.exitCode() == 0, qPrintable(cliTold));
    QVERIFY2(cliTold.contains(told), qPrintable(cliTold));
    // The panel and the command line put different words in front of the same text. The panel's
    // are cut off and the command line's put in their place, and the rest has to agree letter for
    // letter.
    QCOMPARE(QStringLiteral("mikropic-cli: auto: ") +
                 window.controls().preparationPanel->toldChoiceLabel->text().section(QStringLiteral("«Авто»: "), 1),
             cliTold);
    const QString difference = FirstByteDifference(ReadFile(window.outputPath()), ReadFile(cliOutput));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ScreenViewTest::allGlyphsSaveAsTheCommandLine_data() {
    QTest::addColumn<PreparationChoice>("choice");
    QTest::addColumn<QStringList>("settings");
    // The row's choice and settings once more, in the command line's words. A row changed on one
    // side has to be changed on the other, or the two files will differ.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("fit, Atkinson, standard screen")
        << PreparationChoice{.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson} << QStringList{"standard"}
        << QStringList{"--standard-screen", "--resize", "fit", "--dither", "atkinson"};
    QTest::newRow("fill, search, compressed, white border")
        << PreparationChoice{.size = SizeChoice::FillScreen, .method = MethodChoice::Search, .contrast = 20}
        << QStringList{"standard", "autostart", "compress", "white"}
        << QStringList{"--standard-screen", "--autostart", "--compress-lines", "--border", "white", "--resize", "fill",
                       "--dither",          "search",      "--contrast",       "20"};
    QTest::newRow("untouched, free size at 4000")
        << PreparationChoice{} << QStringList{"4000"} << QStringList{"--address", "4000"};
    QTest::newRow("threshold, inverted, standard screen")
        << PreparationChoice{.method = MethodChoice::Threshold, .threshold = 100, .invert = true}
        << QStringList{"standard"} << QStringList{"--standard-screen", "--threshold", "100", "--invert"};
    QTest::newRow("fit, Atkinson, glyph threshold 40")
        << PreparationChoice{.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson, .glyphThreshold = 40}
        << QStringList{"standard"}
        << QStringList{"--standard-screen", "--resize", "fit", "--dither", "atkinson", "--glyph-threshold", "40"};
}

void ScreenViewTest::allGlyphsSaveAsTheCommandLine() {
    QFETCH(PreparationChoice, choice);
    QFETCH(QStringList, settings);
    QFETCH(QStringList, arguments);
    const QString font = writeFont();
    const QString picture = writePicture(QStringLiteral("photo.png"), shadedPicture(320, 200));
    DrivenWindow window;
    window.setFontDialog([&] { return font; });
    // The font comes before the choice, since the panel offers every glyph only once it has a
    // font.
    window.controls().preparationPanel->fontButton->click();
    window.open(picture);
    // A copy, as the row's own choice is constant and leaves the glyphs out.
    PreparationChoice glyphs = choice;
    glyphs.allGlyphs = true;
    window.controls().preparationPanel->setChoice(glyphs);
    applySaveSettings(window, settings);
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    const QImage live = window.shownScreen();
    QVERIFY(drawnAfter(window, [&] { window.controls().okButton->click(); }));
    QCOMPARE(window.messages, QStringList{QStringLiteral("Файл сохранен (%1)").arg(window.outputPath())});

    const QString cliImage = m_fixture->filePath(QStringLiteral("cli.rkm"));
    // The options that each row shares are given here, the row's own are added behind them.
    runCli(QStringList{QStringLiteral("convert"), picture, QStringLiteral("--glyphs"), QStringLiteral("all"),
                       QStringLiteral("--font"), font, QStringLiteral("--output"), cliImage} +
           arguments);
    // The file is compared before the screens, so a difference in the conversion is told as such
    // and not as a wrong picture.
    QString difference = FirstByteDifference(ReadFile(cliImage), ReadFile(window.outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    // The screen shown, before the save and after it, is what `preview --font` draws for the file.
    const QString previewPath = m_fixture->filePath(QStringLiteral("preview.png"));
    runCli({QStringLiteral("preview"), window.outputPath(), QStringLiteral("--output"), previewPath,
            QStringLiteral("--scale"), QStringLiteral("1"), QStringLiteral("--font"), font});
    const QImage preview(previewPath);
    difference = firstPixelDifference(preview, window.shownScreen());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    difference = firstPixelDifference(preview, live);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ScreenViewTest::reducedJpegSavesAsTheCommandLine_data() {
    QTest::addColumn<PreparationChoice>("choice");
    QTest::addColumn<bool>("allGlyphs");
    QTest::addColumn<QStringList>("arguments");
    // 1603 x 1201 is read at a quarter of each side for the standard screen, its last part-blocks dropped.
    QTest::newRow("fit, Atkinson") << PreparationChoice{.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson}
                                   << false << QStringList{"--resize", "fit", "--dither", "atkinson"};
    QTest::newRow("fill, search") << PreparationChoice{.size = SizeChoice::FillScreen, .method = MethodChoice::Search}
                                  << false << QStringList{"--resize", "fill", "--dither", "search"};
    QTest::newRow("fit, Atkinson, every glyph")
        << PreparationChoice{.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson} << true
        << QStringList{"--resize", "fit", "--dither", "atkinson", "--glyphs", "all"};
}

// The window shows the whole picture but saves a JPEG that the resize makes smaller as the command line reads
// it: reduced while libjpeg decodes it.
void ScreenViewTest::reducedJpegSavesAsTheCommandLine() {
    QFETCH(PreparationChoice, choice);
    QFETCH(bool, allGlyphs);
    QFETCH(QStringList, arguments);
    // The command line is given the font in each row, the window only in the row with every glyph.
    // Their files have to agree all the same, so naming a font alone mustn't change the result.
    const QString font = writeFont();
    const QString picture = writePicture(QStringLiteral("photo.jpg"), shadedPicture(1603, 1201));
    DrivenWindow window;
    if (allGlyphs) {
        window.setFontDialog([&] { return font; });
        window.controls().preparationPanel->fontButton->click();
    }
    window.open(picture);
    // The window holds the picture at its full width, though the save reads it smaller.
    QCOMPARE(window.picture()->width(), 1603);
    PreparationChoice chosen = choice;
    chosen.allGlyphs = allGlyphs;
    window.controls().preparationPanel->setChoice(chosen);
    applySaveSettings(window, {"standard"});
    // The screen is drawn before the save, so that a reading kept for the view is in place when
    // the file is made.
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    QVERIFY(drawnAfter(window, [&] { window.controls().okButton->click(); }));
    QCOMPARE(window.messages, QStringList{QStringLiteral("Файл сохранен (%1)").arg(window.outputPath())});

    const QString cliImage = m_fixture->filePath(QStringLiteral("cli.rkm"));
    runCli(QStringList{QStringLiteral("convert"), picture, QStringLiteral("--standard-screen"),
                       QStringLiteral("--font"), font, QStringLiteral("--output"), cliImage} +
           arguments);
    const QString difference = FirstByteDifference(ReadFile(cliImage), ReadFile(window.outputPath()));
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void ScreenViewTest::reducedJpegScreenIsTheSavedScreen_data() {
    QTest::addColumn<PreparationChoice>("choice");
    // The words for applySaveSettings; the empty list of the second row keeps the free size, so
    // the reduction is checked there as well.
    QTest::addColumn<QStringList>("settings");
    QTest::newRow("fit, Atkinson") << PreparationChoice{.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson}
                                   << QStringList{"standard"};
    QTest::newRow("fill, Floyd-Steinberg, free size")
        << PreparationChoice{.size = SizeChoice::FillScreen, .method = MethodChoice::FloydSteinberg} << QStringList();
    QTest::newRow("fit, Atkinson, every glyph")
        << PreparationChoice{.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson, .allGlyphs = true}
        << QStringList{"standard"};
}

// The screen shown before Ok is the one the saved file shows, dot for dot, for a JPEG that the resize makes
// smaller: the screen is drawn from the picture read reduced, as the save reads it.
void ScreenViewTest::reducedJpegScreenIsTheSavedScreen() {
    QFETCH(PreparationChoice, choice);
    QFETCH(QStringList, settings);
    const QString picture = writePicture(QStringLiteral("detailed.jpg"), detailedPicture());
    const QString fontPath = writeFont();
    DrivenWindow window;
    window.setFontDialog([&] { return fontPath; });
    // The font is chosen in each row, but the expected screen below takes its glyphs only where
    // the row asks for every glyph.
    window.controls().preparationPanel->fontButton->click();
    window.open(picture);
    QCOMPARE(window.picture()->width(), 2000);
    window.controls().preparationPanel->setChoice(choice);
    applySaveSettings(window, settings);
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    const QImage live = window.shownScreen();
    // firstPixelDifference would find two null pictures equal, so a screen that was never drawn
    // has to be caught here.
    QVERIFY(!live.isNull());
    // No drawing is waited for: the screen to be judged was taken before the click, and the
    // message tells that the file is written.
    window.controls().okButton->click();
    QCOMPARE(window.messages, QStringList{QStringLiteral("Файл сохранен (%1)").arg(window.outputPath())});

    const QByteArray saved = ReadFile(window.outputPath());
    const MachineFont font = ReadFontFile(QFile::encodeName(fontPath).toStdString());
    // Drawn from the saved bytes alone, with no settings passed along, so what is compared is what
    // the file itself shows.
    const QImage expected =
        ImageFrom(RenderScreenPreview(Bytes(saved.constData(), static_cast<std::size_t>(saved.size())), 1,
                                      choice.allGlyphs ? &font.glyphs() : nullptr));
    const QString difference = firstPixelDifference(expected, live);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// The JPEG is read reduced once for a reduction, not again for every control moved: the screen drawn after a
// change comes from that reading even once the file is gone.
void ScreenViewTest::reducedReadingIsKeptWhileTheReductionStays() {
    const QString picture = writePicture(QStringLiteral("detailed.jpg"), detailedPicture());
    // The picture opened is deleted further down; this copy stays behind for the expected screen.
    const QString copy = m_fixture->filePath(QStringLiteral("copy.jpg"));
    QVERIFY(QFile::copy(picture, copy));
    DrivenWindow window;
    window.open(picture);
    window.controls().preparationPanel->setChoice({.size = SizeChoice::FitScreen, .method = MethodChoice::Atkinson});
    applySaveSettings(window, {"standard"});
    QVERIFY(drawnAfter(window, [&] { window.controls().screenToggle->setChecked(true); }));
    // Removed after the first drawing, which has read the file reduced. From here on a second
    // reading would find nothing.
    QVERIFY(QFile::remove(picture));
    // Brightness leaves the size alone, and with it the reduction, so the reading made for the
    // first screen still fits.
    QVERIFY(drawnAfter(window, [&] { window.controls().preparationPanel->brightnessSlider->setValue(30); }));

    const ConvertSettings settings = window.convertSettings();
    QCOMPARE(settings.preparation.brightness, 30);
    // The copy is loaded with the reduction that these settings call for. The fine rings tell the
    // two ways of reading apart, so a window that fell back on the whole picture it holds would
    // fail here.
    const QImage expected = convertedScreen(LoadAnyPicture(copy, ReadingReductionFor(settings)), settings);
    const QString difference = firstPixelDifference(expected, window.shownScreen());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Supplies main(), with the application object that widgets need, and runs the slots of the class.
// The moc file is included below because a class with Q_OBJECT declared in a source file needs its
// generated code in the same unit.
QTEST_MAIN(ScreenViewTest)
#include "screen_view_test.moc"
#include "settings/chosen_preparation.h"
