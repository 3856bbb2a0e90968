#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <optional>

#include "conversion/conversion_host.h"
#include "conversion/conversion_job.h"
#include "conversion/save_options.h"
#include "picture/qimage_picture.h"
#include "tape/display_programs.h"

class QButtonGroup;
class QCheckBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;

namespace mikropic {

// The program's one window: opening a picture, the save options panel and the help panel. It owns the opened
// picture with its working size, the output path and the display programs for the whole run, and is the
// conversion job's host. Every handler shows its failures in the error box; none lets an exception out.
class TForm1 : public QMainWindow, public ConversionHost {
    Q_OBJECT

  public:
    // Asks the user for a picture to open; returns the chosen path, or an empty text when the user cancels.
    using OpenDialog = std::function<QString()>;
    // Shows the conversion's closing report in a modal box and returns when the user has closed it.
    using MessageBox = std::function<void(const QString& text)>;

    explicit TForm1(QWidget* parent = nullptr);

    // Replace the modal dialogs, so that the handlers can be driven without a user at the screen.
    void setOpenDialog(OpenDialog dialog);
    void setMessageBox(MessageBox box);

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

  private:
    void createMainArea();
    void createHelpPanel();
    void createOptionsPanel();
    void arrangeTabOrder();
    void connectHandlers();

    // Runs one handler's work and shows what it throws in the error box.
    void runHandler(const std::function<void()>& work);
    void setDefaultOutputPath();
    void showPicture();
    void updateScrollExtent();
    SaveOptions saveOptions() const;
    QString chooseWithOpenDialog1();

    OpenDialog m_openDialog;
    MessageBox m_messageBox;

    std::optional<QImagePicture> m_picture;
    WorkingSize m_workingSize;
    QString OutputPath;
    QString m_startupDirectory;
    DisplayPrograms m_displayPrograms;
};

}  // namespace mikropic
