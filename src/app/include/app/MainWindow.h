#pragma once

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/WindowRunHost.h"
#include "common/UserError.h"
#include "pipeline/ConversionOptions.h"
#include "settings/Settings.h"

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSpinBox;
class QStatusBar;

namespace framara::app {

class AdvancedSettingsDialog;
class ColourSwatch;
class Dialogs;
class FileListBox;
class LivePreview;
class MiddleElidedLabel;
class PictureThumbnail;
class ProgressWindow;
class RunThread;

// The main window: every option of a run, the file list with the source picking and the
// output directory rule, and the buttons that run, preview, save the settings, open the
// advanced settings and end the program. Its creation loads the five main sections of the
// settings file into the controls, then creates the advanced settings dialog and the
// progress window, which live as long as it does. Its controls take their object names from
// ControlNames.
class MainWindow : public QMainWindow {
 public:
  // Appends the pictures of these files and folders to the list, as a drop does: the
  // program's command line and the desktop's "Open with" hand them over this way. A picture
  // the list holds already is left out, as with every pick and drop, and a notice says how
  // many were.
  void AddPictures(const QStringList& paths);
  MainWindow(Dialogs& dialogs, std::string settingsPath);
  // A run still going is stopped and waited for.
  ~MainWindow() override;

  // What the option controls show now, as a run reads them.
  ControlValues ReadControls() const;
  // What a run takes from the window at its start: the list, the controls, the settings
  // file's CONFIG section and the date, as they are now.
  RunInput RunInputNow() const;
  const FileListBox& FileList() const { return *fileList_; }
  // The preview window, kept open beside this one.
  LivePreview& Preview() { return *livePreview_; }
  // True from the start of a run or preview until it has ended and shown everything.
  bool IsRunning() const { return running_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend struct ControlNames;

  void BuildControls();
  void FitToScreen();
  QGroupBox* BuildBorderGroup();
  QLayout* BuildSourceArea();
  QGroupBox* BuildPictureGroup();
  QGroupBox* BuildSavingGroup();
  QLayout* BuildCommandButtons();
  void BuildStatusBar();
  void ConnectReactions();
  void ConnectLivePreview();

  void LoadControls(const settings::MainSettings& values);
  settings::MainSettings MainSettingsFromControls() const;

  // Enable rules and label updates, run whenever their control changes.
  void ApplyBottomMarginRule();
  void ApplyAutoResizeRule();
  void ApplyOutputDirectoryRule();
  void ShowQuality();
  // The preview target's path below the list and its picture beside it.
  void ShowPreviewTarget();
  void ShowFileCount();

  void PickSwatchColour(ColourSwatch& swatch);
  void PickSource();
  void PickSourceDirectory();
  void PickSourceFile();
  // The folder the picture picker opens in: the one of the source last picked or dropped.
  QString LastSourceFolder() const;
  void AfterSourcePick();
  // Appends the rows the list does not hold yet, and tells how many it held already.
  void AppendRows(const std::vector<std::string>& paths);
  std::vector<std::string> ListedPaths() const;
  void RunOrPreview(RunMode mode);
  void AfterRun(const std::optional<UserError>& error);
  void SetRunning(bool running);
  // A number field with the label that names it in messages.
  struct NumberFieldLabel {
    QString Label;
    const QLineEdit* Field;
  };
  // The number fields in the order a run reads them.
  std::array<NumberFieldLabel, 5> NumberFieldLabels() const;
  QString WithFieldLabel(const UserError& error) const;
  void SaveSettings();
  void ShowAdvancedSettings();
  void ShowResizeFilter();
  void PickOutputDirectory();
  void ClearFileList();
  void PickSignature();
  void RemoveSelectedRows();

  Dialogs& dialogs_;
  std::string settingsPath_;
  // OUTPUT_DIRECTORY as the main load left it; the output field falls back to it whenever
  // saving under the picture's directory is switched off.
  QString keptOutputDirectory_;
  // The colour dialog opens on the colour last chosen in it.
  Colour lastPickedColour_ = 0x000000;
  bool running_ = false;
  bool closeAfterRun_ = false;    // closed during a run: the window closes once it has ended
  bool fittedWithFrame_ = false;  // fitted again once the window manager framed it

  // Border settings: per band a switch, a width, a colour and the button that picks it.
  QCheckBox* innerBorderOn_;
  QCheckBox* middleBorderOn_;
  QCheckBox* outerBorderOn_;
  QCheckBox* bottomMarginOn_;
  QLineEdit* innerBorderWidth_;
  QLineEdit* middleBorderWidth_;
  QLineEdit* outerBorderWidth_;
  QLineEdit* bottomMarginHeight_;
  ColourSwatch* innerBorderColour_;
  ColourSwatch* middleBorderColour_;
  ColourSwatch* outerBorderColour_;
  ColourSwatch* bottomMarginColour_;
  QPushButton* innerBorderColourButton_;
  QPushButton* middleBorderColourButton_;
  QPushButton* outerBorderColourButton_;
  QPushButton* bottomMarginColourButton_;
  // Source and file list.
  QLineEdit* sourcePath_;
  QPushButton* sourceButton_;
  FileListBox* fileList_;
  QMenu* fileListMenu_;
  QAction* removeRowAction_;
  QAction* clearListAction_;
  QRadioButton* fileMode_;
  QRadioButton* directoryMode_;
  QPushButton* clearListButton_;
  MiddleElidedLabel* previewTarget_;
  PictureThumbnail* thumbnail_;
  // Other picture properties.
  QLineEdit* signaturePath_;
  QPushButton* signatureButton_;
  QRadioButton* signatureLeft_;
  QRadioButton* signatureRight_;
  QCheckBox* autoResizeOn_;
  QLineEdit* resizeWidth_;
  QCheckBox* noUpscale_;
  QCheckBox* portraitByHeight_;
  QLabel* resizeFilter_;  // names the filter the saved advanced settings resize with
  QCheckBox* sharpenBeforeResize_;
  QSpinBox* sharpenStrength_;
  QCheckBox* blurAfterResize_;
  QSpinBox* blurStrength_;
  QCheckBox* embossAfterResize_;
  QCheckBox* invertAfterResize_;
  QCheckBox* writeCameraData_;
  // Saving.
  QSlider* qualitySlider_;
  QLabel* qualityLabel_;
  QCheckBox* saveUnderPicture_;
  QLineEdit* outputDirectory_;
  QPushButton* outputDirectoryButton_;
  // Commands.
  QPushButton* previewButton_;
  QPushButton* runButton_;
  QPushButton* advancedButton_;
  QPushButton* saveSettingsButton_;
  QPushButton* exitButton_;
  QStatusBar* statusBar_;
  QLabel* fileCount_;
  QScrollArea* controlsArea_;

  AdvancedSettingsDialog* advancedSettings_;
  LivePreview* livePreview_;
  ProgressWindow* progress_;
  // The controls whose values a run takes, and those that start a run: off during a run.
  QList<QWidget*> runInputControls_;
  // Destroyed before the windows it shows in.
  std::unique_ptr<RunThread> run_;
};

}  // namespace framara::app
