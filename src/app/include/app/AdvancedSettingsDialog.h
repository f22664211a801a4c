#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>
#include <string>

#include "settings/Settings.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;

namespace framara::app {

class Dialogs;

// The advanced settings dialog: the options of the CONFIG section and the resize quality keys
// of RESIZE. It reads them once, when it is created, and writes them all when saved; a cancel
// keeps the edited controls.
class AdvancedSettingsDialog : public QDialog {
 public:
  // What the banner opens: the README installed with the program, in the documentation
  // folder that lies beside `programFolder` (share/doc/framara beside bin).
  static QUrl BannerAddress(const QString& programFolder);

  AdvancedSettingsDialog(QWidget* owner, Dialogs& dialogs, std::string settingsPath);

 private:
  friend struct ControlNames;

  void BuildControls();
  void LoadControls(const settings::ConfigSettings& values);
  // `values` with what the controls show put in.
  settings::ConfigSettings ConfigSettingsFromControls(settings::ConfigSettings values) const;
  void SaveAndClose();
  void OpenBannerAddress();

  Dialogs& dialogs_;
  std::string settingsPath_;

  QCheckBox* grayscale_;
  QCheckBox* createHtml_;
  QLineEdit* htmlAddressPrefix_;
  QCheckBox* overwrite_;
  QCheckBox* batchNaming_;
  QLineEdit* namePrefix_;
  QComboBox* nameScheme_;
  // Picture quality.
  QCheckBox* autoRotate_;
  QCheckBox* keepColourProfile_;
  QComboBox* chroma_;
  QCheckBox* keepCameraData_;
  // Resize quality (section RESIZE).
  QComboBox* resizeFilter_;
  QSpinBox* sharpenAfterResize_;
  QToolButton* banner_;
  QPushButton* saveButton_;
  QPushButton* cancelButton_;
};

}  // namespace framara::app
