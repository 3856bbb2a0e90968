#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_layout.h"
#include "app/screen_view.h"
#include "app/window_settings.h"
#include "conversion/conversion_host.h"
#include "editing/screen_text.h"
#include "picture/qimage_picture.h"
#include "screen/save_options.h"
#include "settings/convert_settings.h"
#include "settings/option_rules.h"
#include "tape/display_programs.h"
#include "tape/screen_preview.h"

class QDragEnterEvent;
class QDropEvent;

namespace mikropic {

class ScreenViewWorker;
class ScreenEditing;
class VariantsDialog;

// "100 : 80": a picture's working size as the window shows it.
QString PictureSizeText(int width, int height);

// The program's one window: opening a picture, the save options panel, the help panel and the Mikrosha view
// around them. It owns the opened picture and the output path for the whole run, and is
// the conversion job's host. Every handler shows its failures in the error box; none lets an exception out.
// main_window_layout.cpp makes the controls; main_window.cpp connects them and holds the buttons' handlers, and one
// file each holds the opened picture, the preparation, the view and its hint, the font, the window's size, the
// save, and the edit's files (a tape image opened to edit, the project); the editing itself is ScreenEditing's.
class MainWindow : public QMainWindow, public ConversionHost {
    Q_OBJECT

  public:
    // Asks the user for a picture to open; returns the chosen path, or an empty text when the user cancels.
    using OpenDialog = std::function<QString()>;
    // Shows the conversion's closing report in a modal box and returns when the user has closed it.
    using MessageBox = std::function<void(const QString& text)>;
    // Asks the user for a font file; returns the chosen path, or an empty text when the user cancels.
    using FontDialog = std::function<QString()>;
    // Asks the user for a file to open or to save (a tape image to edit, a project) with the dialog's caption and
    // its filter; returns the chosen path, or an empty text when the user cancels.
    using FileDialog = std::function<QString(const QString& caption, const QString& filter, bool save)>;

    explicit MainWindow(QWidget* parent = nullptr);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow() override;

    // Replace the modal dialogs, so that the handlers can be driven without a user at the screen.
    void setOpenDialog(OpenDialog dialog);
    void setMessageBox(MessageBox box);
    void setFontDialog(FontDialog dialog);
    void setFileDialog(FileDialog dialog);

    // The window's controls.
    const MainWindowLayout& controls() const { return m_controls; }

    const QString& outputPath() const { return m_outputPath; }
    // The picture as the conversion sees it, once one has been opened.
    const std::optional<QImagePicture>& picture() const { return m_picture; }
    // The opened picture's working size; none before a picture is opened.
    WorkingSize workingSize() const;

    // The screen as the Mikrosha shows it for the current picture and settings, once drawn.
    const QImage& shownScreen() const { return m_screen; }
    // The editing of the screen shown: the "Правка" panel, its tools and the screen with the user's edits.
    ScreenEditing& editing() const { return *m_editing; }
    // "Варианты", once shown: the six variants of the picture, a click on one taking its settings into the panel.
    VariantsDialog* variantsDialog() const { return m_variantsDialog; }
    // The preparation the current choices ask for.
    PreparationOptions preparationOptions() const;
    // The conversion the controls ask for: the save options, the preparation, every glyph of the font or not.
    ConvertSettings convertSettings() const;

    // The handlers of the window's buttons and boxes. They are virtual so that a derived window can see when,
    // how often and in what order they run.
    // "Открыть bmp": asks for a picture and opens it.
    virtual void openClicked();
    // "Сохранить для Микроши": shows the save options panel.
    virtual void saveClicked();
    // "?" and the help panel's "X".
    virtual void helpClicked();
    virtual void helpCloseClicked();
    // The options panel's "Ok", which saves the tape image, and "Отмена", which hides the panel.
    virtual void okClicked();
    virtual void cancelClicked();
    // The boxes whose ticks enable others; run on every change of the tick, by the user or the program.
    virtual void standardScreenToggled();
    virtual void pictureProgramToggled();
    virtual void autostartToggled();
    virtual void machineChanged();
    // The "Правка" panel's files, in main_window_edit.cpp: a tape image opened as the screen to edit, and the
    // project (the picture, the settings and the edits) saved and opened again.
    void openTapeClicked();
    void saveProjectClicked();
    void openProjectClicked();

    void hideOptionsPanel() override;
    void takeFittedPicture(const MemoryPicture& picture) override;
    void showPictureSize(int width, int height) override;
    void setAddressText(const std::string& text) override;
    void showMessage(const std::string& text) override;

  signals:
    // A newly drawn Mikrosha screen is shown (or its failure is, in the hint line).
    void screenDrawn();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void connectHandlers();
    void connectScreenView();
    // Reads the help text.
    void startUp();
    void restorePreparation();
    // The save options' controls set to the options.
    void showSaveOptions(const SaveOptions& options);
    // "Авто": the automatic choice for the opened picture, shown in the panel.
    void choosePreparationAutomatically();
    // The settings that ask the automatic choice for the preparation, keeping the asked choice's inversion.
    ConvertSettings automaticSettings(const PreparationChoice& asked) const;
    // "Варианты": the variants of the opened picture for the current settings, drawn in their own window.
    void showVariants();
    // A variant chosen there: its preparation shown in the panel.
    void takeVariant(const ConvertSettings& settings);
    // "О программе": the program's name, version and purpose, since the help panel's caption is fixed.
    void showAbout();
    // The window's title and the captions that name the chosen machine.
    void showMachineTexts();
    // The command line that makes the file Ok would save, in the preparation panel.
    void showCommandLine();
    // The settings file that cannot be used, told in the status bar and on standard error.
    void tellUnusedSettings();
    // The panel docked beside the client area, shown or hidden; the window grows or shrinks by its width.
    void showPreparationDock(bool shown);
    // The save options panel, shown beside the client area or hidden; the window grows or shrinks by its width.
    void showOptionsPanel(bool shown);

    // Runs one handler's work and shows what it throws in the error box.
    void runHandler(const std::function<void()>& work);
    // Enables the options that depend on others as EnabledOptions says for the boxes' ticks.
    void applyEnablingRules();
    void setDefaultOutputPath();
    void showPicture();
    SaveOptions saveOptions() const;
    // The machine chosen in the save options.
    MachineId machine() const;
    QString chooseWithOpenFileDialog();
    void openPicture(const QString& path);
    // Reads the picture file over the panel's background and shows it.
    void readPicture(const QString& path);
    void backgroundChanged();
    // The font file the user picks, then used: its glyphs become available, or the panel says why they are not.
    void chooseFont();
    void useFont(const QString& path);
    // The opened or fitted picture has changed: its copies for the screen and the hint follow.
    void pictureChanged();
    void preparationChanged();
    void updateHint();
    // Whether the conversion the controls ask for warns that only pure black stays dark.
    bool warnsNotBlackAndWhite();
    void requestScreen();
    void showDrawnScreen(quint64 number, const QImage& screen, const QString& failure, const QByteArray& tapeImage,
                         QSize grid);
    // The screen with the user's edits, shown again after an edit.
    void showEditedScreen();
    void connectEditing();
    void openTapeImage(const QString& path);
    void saveProject(const QString& path);
    void openProject(const QString& path);
    // A drag of the crop tool on the picture: the part shown, and once the drag ends, converted.
    void cropDragged(QRect picturePixels, bool finished);
    // The controls set to a project's settings.
    void showSettings(const ConvertSettings& settings);
    // Sizes the window to show the view at its zoom, every control and the panels beside it whole, as far as its
    // screen allows, and keeps it on that screen. Only when that size changes, so that a window the user resized
    // stays so while the view is redrawn for each change of a control.
    void fitWindowToView();

    // The save, in main_window_save.cpp: the tape image for the picture and the settings, written to the output
    // path.
    void saveTapeImage();
    // The picture the settings are converted from, for the save and the screen alike: the opened one, or a JPEG
    // that the resize makes smaller read again reduced.
    QImage pictureToConvert(const ConvertSettings& settings);
    // The screen the saved file shows, drawn from the file with the grid it was written with.
    void showSavedScreen(CellGrid grid);

    // The screen is drawn one pixel a dot, as `mikropic-cli preview --scale 1` draws it.
    static constexpr int kScreenScale = 1;
    // The signal the window's files are made for.
    static constexpr TapeSignal kTapeSignal = TapeSignal::Standard;

    MainWindowLayout m_controls;
    WindowSettings m_settings;

    OpenDialog m_openDialog;
    MessageBox m_messageBox;
    FontDialog m_fontDialog;
    FileDialog m_fileDialog;

    std::optional<QImagePicture> m_picture;
    QString m_picturePath;
    // Whether the opened file is read as a JPEG, which the loader can read reduced.
    bool m_pictureIsJpeg = false;
    // The JPEG read again at 1 / m_readingReduction of each side, kept while the reduction stays, so that a
    // control moved does not read the file again; 1 while the opened picture itself is converted.
    int m_readingReduction = 1;
    QImage m_reducedReading;
    QString m_outputPath;
    QString m_startupDirectory;
    // The font file the user has chosen, read again for each machine chosen; its font, when valid for the machine.
    QString m_fontPath;
    std::shared_ptr<const MachineFont> m_font;
    // The choice "Авто" last showed while the panel still shows it, for its words to be told.
    std::optional<PreparationChoice> m_autoChoice;

    // What the open picture's alpha told as it was read: the background «Авто» chooses and the hint offers.
    Transparency m_transparency;
    // The resize of the picture the hint's conversion last read; forgotten whenever another picture may lie in
    // that memory.
    ResizedPictureCache m_hintResize;
    ScreenViewWorker* m_screenWorker = nullptr;
    quint64 m_screenRequest = 0;
    QImage m_screen;
    VariantsDialog* m_variantsDialog = nullptr;
    ScreenEditing* m_editing = nullptr;
    // The part of the picture converted, chosen by the crop tool; none converts it whole.
    std::optional<PictureRectangle> m_crop;
    // Whether the screen was shown when the crop tool showed the picture instead, to be shown again after it.
    bool m_screenShownBeforeCrop = true;
    // A project's caption and placed text (the command line's --caption and --text), converted with the picture
    // and saved with the project again; the window has no controls of its own for them.
    std::string m_caption;
    std::vector<PlacedText> m_texts;
    // The size fitWindowToView last gave the window.
    QSize m_fittedWindowSize;
};

}  // namespace mikropic
