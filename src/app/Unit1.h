#pragma once

#include <QImage>
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "app/mikrosha_screen.h"
#include "conversion/conversion_host.h"
#include "conversion/conversion_job.h"
#include "conversion/save_options.h"
#include "picture/qimage_picture.h"
#include "tape/display_programs.h"

class QButtonGroup;
class QCheckBox;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace mikropic {

class PreparationPanel;
class ScreenPreviewWorker;

// The program's one window: opening a picture, the save options panel and the help panel. It owns the opened
// picture with its working size, the output path and the display programs for the whole run, and is the
// conversion job's host. Every handler shows its failures in the error box; none lets an exception out.
// The names of the unit, the window, its controls and its handlers (Unit1, TForm1, Button1, Button1Click,
// OutputPath …) are fixed by the window's design, so they keep its spelling. Unit1_controls.cpp builds the
// window; Unit1.cpp holds its handlers.
class TForm1 : public QMainWindow, public ConversionHost {
    Q_OBJECT

  public:
    // Asks the user for a picture to open; returns the chosen path, or an empty text when the user cancels.
    using OpenDialog = std::function<QString()>;
    // Shows the conversion's closing report in a modal box and returns when the user has closed it.
    using MessageBox = std::function<void(const QString& text)>;
    // Asks the user for a font file; returns the chosen path, or an empty text when the user cancels.
    using FontDialog = std::function<QString()>;

    explicit TForm1(QWidget* parent = nullptr);

    // Replace the modal dialogs, so that the handlers can be driven without a user at the screen.
    void setOpenDialog(OpenDialog dialog);
    void setMessageBox(MessageBox box);
    void setFontDialog(FontDialog dialog);

    const QString& outputPath() const { return OutputPath; }
    const DisplayPrograms& displayPrograms() const { return m_displayPrograms; }
    // The picture as the conversion sees it, once one has been opened.
    const std::optional<QImagePicture>& picture() const { return m_picture; }
    const WorkingSize& workingSize() const { return m_workingSize; }

    // The handlers, named by control and event; Sender is the object that raised the event. They are virtual
    // so that a derived window can see when, how often and from where they run.
    virtual void FormCreate(QObject* Sender);
    virtual void Button1Click(QObject* Sender);
    virtual void Button2Click(QObject* Sender);
    virtual void Button3Click(QObject* Sender);
    virtual void Button4Click(QObject* Sender);
    virtual void Button5Click(QObject* Sender);
    virtual void Button6Click(QObject* Sender);
    virtual void CheckBox1Click(QObject* Sender);
    virtual void CheckBox2Click(QObject* Sender);
    virtual void CheckBox3Click(QObject* Sender);

    void HideOptionsPanel() override;
    void ShowPictureSize(int width, int height) override;
    void SetAddressText(const std::string& text) override;
    void ShowMessage(const std::string& text) override;

    // The controls. ScrollBox and ClientArea carry the window's client area, which scrolls when the picture
    // reaches beyond it; every other control lies on ClientArea or on one of the panels.
    QScrollArea* ScrollBox;
    QWidget* ClientArea;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Image1;
    QFrame* Panel1;
    QLabel* Label1;
    QPushButton* Button4;
    QPlainTextEdit* Memo1;
    QFrame* Panel2;
    QLabel* Label2;
    QLineEdit* Edit1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QGroupBox* RadioGroup1;
    // The radio group's items, with their item indices as ids: 0 "Черный", 1 "Белый".
    QButtonGroup* RadioGroup1Items;
    QPushButton* Button6;
    QPushButton* Button5;
    QFileDialog* OpenDialog1;

    // The picture studio, around the design's controls without moving any: a bar under the client area with the
    // hint line, the "Как на Микроше" toggle, the "Подготовка" button and the "О программе" button, and the
    // preparation panel docked at the right.
    QLabel* HintLabel;
    QCheckBox* ScreenToggle;
    QPushButton* PrepareButton;
    QToolButton* AboutButton;
    QDockWidget* PreparationDock;
    PreparationPanel* Preparation;

    // The screen as the Mikrosha shows it for the current picture and settings, once drawn.
    const QImage& mikroshaScreen() const { return m_screen; }
    // The preparation the current choices ask for.
    PreparationOptions preparationOptions() const;

  signals:
    // A newly drawn Mikrosha screen is shown (or its failure is, in the hint line).
    void screenDrawn();

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    void createMainArea();
    void createHelpPanel();
    void createOptionsPanel();
    void arrangeTabOrder();
    void connectHandlers();
    void createStudio();
    void connectStudio();
    void restorePreparation();
    // "Авто": the automatic choice for the opened picture, shown in the panel.
    void choosePreparationAutomatically();
    // "О программе": the program's name, version and purpose, since the help panel's caption is fixed.
    void showAbout();

    // Runs one handler's work and shows what it throws in the error box.
    void runHandler(const std::function<void()>& work);
    // Enables the options that depend on others as EnabledOptions says for the boxes' ticks.
    void applyEnablingRules();
    void setDefaultOutputPath();
    void showPicture();
    void updateScrollExtent();
    SaveOptions saveOptions() const;
    QString chooseWithOpenDialog1();
    void openPicture(const QString& path);
    // Reads the picture file over the panel's background and shows it.
    void readPicture(const QString& path);
    void backgroundChanged();
    // The font file the user picks, then used: its glyphs become available, or the panel says why they are not.
    void chooseFont();
    void useFont(const QString& path);
    void saveWithGlyphs(const PreparationOptions& preparation);
    // The opened or fitted picture has changed: its copies for the screen and the hint follow.
    void pictureChanged();
    void preparationChanged();
    void updateHint();
    void requestScreen();
    void showDrawnScreen(quint64 number, const QImage& screen, const QString& failure);
    void saveWithPreparation(const PreparationOptions& preparation);
    QImage pictureToPrepare(const PreparationOptions& preparation) const;
    void showSavedScreen();
    void showWholeScreen();
    // Resizes the window, no larger than the desktop leaves room for.
    void resizeWithinDesktop(QSize wanted);

    OpenDialog m_openDialog;
    MessageBox m_messageBox;
    FontDialog m_fontDialog;

    std::optional<QImagePicture> m_picture;
    QString m_picturePath;
    // Whether the opened file is read as a JPEG, which the loader can read reduced.
    bool m_pictureIsJpeg = false;
    WorkingSize m_workingSize;
    QString OutputPath;
    QString m_startupDirectory;
    DisplayPrograms m_displayPrograms;
    // The font the user has chosen, when valid.
    std::shared_ptr<const MikroshaFont> m_font;

    // The picture scaled once when it opens, so that the screen follows a slider at once on any photo.
    std::shared_ptr<const MemoryPicture> m_workingCopy;
    // The top-left part that a standard screen keeps of the picture as it is.
    std::shared_ptr<const MemoryPicture> m_standardScreenPart;
    bool m_pictureHasShades = false;
    ScreenPreviewWorker* m_screenWorker = nullptr;
    quint64 m_screenRequest = 0;
    // The view has just been turned on: the first screen drawn may grow the window.
    bool m_growForScreen = false;
    QImage m_screen;
};

}  // namespace mikropic
