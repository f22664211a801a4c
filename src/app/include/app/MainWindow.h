#pragma once

#include <QMainWindow>
#include <string>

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
class QSlider;
class QSpinBox;
class QStatusBar;

namespace framara::app {

class ColourSwatch;
class Dialogs;
class FileListBox;
class AdvancedSettingsDialog;
class ProgressWindow;

// The main window: every option of a run, the file list with the source picking and the
// output directory rule, and the buttons that run, preview, save the settings, open the
// advanced settings and end the program. Its creation loads the five main sections of the
// settings file into the controls, then creates the advanced settings dialog and the
// progress window, which live as long as it does. Controls carry their design names.
class MainWindow : public QMainWindow {
 public:
  MainWindow(Dialogs& dialogs, std::string settingsPath);

  // What the option controls show now, as a run reads them.
  ControlValues ReadControls() const;
  const FileListBox& FileList() const { return *LMDListBox1; }
  // True once the window was closed: the program is ending.
  bool IsClosing() const { return closing_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  QGroupBox* BuildBorderGroup();
  QLayout* BuildSourceArea();
  QGroupBox* BuildPictureGroup();
  QGroupBox* BuildSavingGroup();
  QLayout* BuildCommandButtons();
  void BuildStatusBar();
  void ConnectReactions();

  void LoadControls(const settings::MainSettings& values);
  void LoadStartUpSignature(const QString& path);
  settings::MainSettings MainSettingsFromControls() const;
  ColourSwatch* Swatch(int tag) const;

  // Enable rules and label updates, run whenever their control changes.
  void ToggleCheck();
  void CheckBox5Click();
  void SetOutputDir();
  void changeTrack();
  void changePreviewFile();

  void Button1Click(int tag);
  void Button5Click();
  void PickSourceDirectory();
  void PickSourceFile();
  void AddDroppedPaths(const QStringList& paths);
  void AfterSourcePick();
  void Button6Click(RunMode mode);
  void Button7Click();
  void Button9Click();
  void Button10Click();
  void Button11Click();
  void Button12Click();
  void N1Click();

  Dialogs& dialogs_;
  std::string settingsPath_;
  // OUTPUT_DIRECTORY as the main load left it; the output field falls back to it whenever
  // saving under the picture's directory is switched off.
  QString keptOutputDirectory_;
  // The colour dialog opens on the colour last chosen in it.
  Colour lastPickedColour_ = 0x000000;
  bool running_ = false;
  bool closing_ = false;

  // Border settings.
  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QLineEdit* Edit1;
  QLineEdit* Edit2;
  QLineEdit* Edit3;
  QLineEdit* Edit4;
  ColourSwatch* Panel1;
  ColourSwatch* Panel2;
  ColourSwatch* Panel3;
  ColourSwatch* Panel4;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button3;
  QPushButton* Button4;
  // Source and file list.
  QLineEdit* Edit5;
  QPushButton* Button5;
  FileListBox* LMDListBox1;
  QMenu* PopupMenu1;
  QAction* N1;
  QAction* A1;
  QRadioButton* RadioButton1;
  QRadioButton* RadioButton2;
  QPushButton* Button11;
  QLabel* Label13;
  // Other picture properties.
  QLineEdit* Edit8;
  QPushButton* Button12;
  QRadioButton* RadioButton3;
  QRadioButton* RadioButton4;
  QCheckBox* CheckBox5;
  QLineEdit* Edit12;
  QCheckBox* CheckBox6;
  QCheckBox* CheckBox7;
  QCheckBox* CheckBox8;
  QSpinBox* LMDSpinEdit2;
  QCheckBox* CheckBox9;
  QSpinBox* LMDSpinEdit1;
  QCheckBox* CheckBox10;
  QCheckBox* CheckBox11;
  QCheckBox* CheckBox12;
  // Saving.
  QSlider* LMDTrackBar1;
  QLabel* Label11;
  QCheckBox* CheckBox13;
  QLineEdit* Edit7;
  QPushButton* Button10;
  // Commands.
  QPushButton* Button13;
  QPushButton* Button6;
  QPushButton* Button9;
  QPushButton* Button7;
  QPushButton* Button8;
  QStatusBar* StatusBar1;

  AdvancedSettingsDialog* Form2;
  ProgressWindow* Form3;
};

}  // namespace framara::app
