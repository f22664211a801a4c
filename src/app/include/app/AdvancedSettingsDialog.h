#pragma once

#include <QDialog>
#include <string>

#include "settings/Settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace framara::app {

class Dialogs;

// The advanced settings dialog: the seven options of the CONFIG section. It reads them once,
// when it is created, and writes all seven when saved; a cancel keeps the edited controls.
class AdvancedSettingsDialog : public QDialog {
 public:
  // The web address the banner opens.
  static constexpr const char* kBannerAddress = "https://framara.example.org/";

  AdvancedSettingsDialog(QWidget* owner, Dialogs& dialogs, std::string settingsPath);

 private:
  void BuildControls();
  void LoadControls(const settings::ConfigSettings& values);
  settings::ConfigSettings ControlValues() const;
  void Button1Click();
  void ClickBanner();

  Dialogs& dialogs_;
  std::string settingsPath_;

  QCheckBox* CheckBox1;
  QCheckBox* CheckBox2;
  QLineEdit* Edit1;
  QCheckBox* CheckBox3;
  QCheckBox* CheckBox4;
  QLineEdit* Edit2;
  QComboBox* ComboBox1;
  QToolButton* Image1;
  QPushButton* Button1;
  QPushButton* Button2;
};

}  // namespace framara::app
