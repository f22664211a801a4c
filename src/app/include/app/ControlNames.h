/*
 * Ties fixed object names to the control members of the windows at compile time and applies them
 * to a live window. Each table entry is built from a pointer to a member, from which the window
 * class, the control class and a small reader function are all derived. NameControls then walks
 * one table, reads each control out of the window it is given and names it. The tables are
 * constant and hold no widget, so the window passed in is the only thing changed, and its control
 * members must already point to live objects.
 */
#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <array>
#include <cstddef>
#include <type_traits>

#include "app/AdvancedSettingsDialog.h"
#include "app/ColourSwatch.h"
#include "app/FileListBox.h"
#include "app/MainWindow.h"
#include "app/PictureThumbnail.h"
#include "app/ProgressWindow.h"
#include "app/WindowParts.h"

namespace framara::app {

// One control of a window: the object name it is found by with findChild, its class, and the
// window member that holds it.
template <typename Window>
struct ControlName {
  // Only the pointer is kept, so the text must outlive the table; the string literals used below
  // do.
  const char* ObjectName;
  // Taken from the member's declared type, not from the object it points to at run time: the entry
  // for fileList_ carries the meta-object of FileListBox. NameControls does not read it.
  const QMetaObject* Class;
  // A plain function pointer that reads the member when called, so the table can exist before any
  // window does. A const window still gives a control that can be changed, because the constness
  // covers the member pointer and not the object behind it.
  QObject* (*Control)(const Window& window);
};

// The window class and the control class of a pointer to a window's control member.
template <typename Member>
struct MemberOf;
// Splits the type of a member pointer: &MainWindow::runButton_ is a QPushButton* MainWindow::*, so
// Owner is MainWindow, Held is QPushButton* and Control is QPushButton. The general template has
// no body, so an argument that is no member pointer fails to compile.
template <typename Owner, typename Held>
struct MemberOf<Held Owner::*> {
  using Window = Owner;
  using Control = std::remove_pointer_t<Held>;
};

// The entry that gives the control held by `member` the name `objectName`.
template <auto member>
constexpr auto Named(const char* objectName) {
  using Window = typename MemberOf<decltype(member)>::Window;
  using Control = typename MemberOf<decltype(member)>::Control;
  // The lambda captures nothing, since member is a template argument, and so converts to the
  // function pointer. Control must be a complete type for its meta-object and for the conversion
  // to QObject*, which is why the control headers are included here. Private members are reachable
  // because access is checked where the member pointer is written, inside ControlNames, a friend
  // of the window.
  return ControlName<Window>{objectName, &Control::staticMetaObject,
                             [](const Window& window) -> QObject* { return window.*member; }};
}

// The object names of the windows and of every control they hold, each beside its member.
// Each window takes its names from here once its controls are built, so a name is written
// nowhere else; tests and automation find the controls by these names.
struct ControlNames {
  // The name of the window object itself, passed to NameControls together with the table that
  // follows it.
  static constexpr const char* kMainWindow = "Form1";
  // clang-format off
  static constexpr std::array kMainWindowControls = {
    // Border settings.
    Named<&MainWindow::innerBorderOn_>("CheckBox1"),
    Named<&MainWindow::middleBorderOn_>("CheckBox2"),
    Named<&MainWindow::outerBorderOn_>("CheckBox3"),
    Named<&MainWindow::bottomMarginOn_>("CheckBox4"),
    Named<&MainWindow::innerBorderWidth_>("Edit1"),
    Named<&MainWindow::middleBorderWidth_>("Edit2"),
    Named<&MainWindow::outerBorderWidth_>("Edit3"),
    Named<&MainWindow::bottomMarginHeight_>("Edit4"),
    Named<&MainWindow::innerBorderColour_>("Panel1"),
    Named<&MainWindow::middleBorderColour_>("Panel2"),
    Named<&MainWindow::outerBorderColour_>("Panel3"),
    Named<&MainWindow::bottomMarginColour_>("Panel4"),
    Named<&MainWindow::innerBorderColourButton_>("Button1"),
    Named<&MainWindow::middleBorderColourButton_>("Button2"),
    Named<&MainWindow::outerBorderColourButton_>("Button3"),
    Named<&MainWindow::bottomMarginColourButton_>("Button4"),
    // Source and file list.
    Named<&MainWindow::sourcePath_>("Edit5"),
    Named<&MainWindow::sourceButton_>("Button5"),
    Named<&MainWindow::fileList_>("LMDListBox1"),
    Named<&MainWindow::fileListMenu_>("PopupMenu1"),
    Named<&MainWindow::removeRowAction_>("N1"),
    Named<&MainWindow::clearListAction_>("A1"),
    Named<&MainWindow::fileMode_>("RadioButton1"),
    Named<&MainWindow::directoryMode_>("RadioButton2"),
    Named<&MainWindow::clearListButton_>("Button11"),
    Named<&MainWindow::previewTarget_>("Label13"),
    Named<&MainWindow::thumbnail_>("Image1"),
    // Other picture properties.
    Named<&MainWindow::signaturePath_>("Edit8"),
    Named<&MainWindow::signatureButton_>("Button12"),
    Named<&MainWindow::signatureLeft_>("RadioButton3"),
    Named<&MainWindow::signatureRight_>("RadioButton4"),
    Named<&MainWindow::autoResizeOn_>("CheckBox5"),
    Named<&MainWindow::resizeWidth_>("Edit12"),
    Named<&MainWindow::noUpscale_>("CheckBox6"),
    Named<&MainWindow::portraitByHeight_>("CheckBox7"),
    Named<&MainWindow::resizeFilter_>("Label12"),
    Named<&MainWindow::sharpenBeforeResize_>("CheckBox8"),
    Named<&MainWindow::sharpenStrength_>("LMDSpinEdit2"),
    Named<&MainWindow::blurAfterResize_>("CheckBox9"),
    Named<&MainWindow::blurStrength_>("LMDSpinEdit1"),
    Named<&MainWindow::embossAfterResize_>("CheckBox10"),
    Named<&MainWindow::invertAfterResize_>("CheckBox11"),
    Named<&MainWindow::writeCameraData_>("CheckBox12"),
    // Saving.
    Named<&MainWindow::qualitySlider_>("LMDTrackBar1"),
    Named<&MainWindow::qualityLabel_>("Label11"),
    Named<&MainWindow::saveUnderPicture_>("CheckBox13"),
    Named<&MainWindow::outputDirectory_>("Edit7"),
    Named<&MainWindow::outputDirectoryButton_>("Button10"),
    // Commands.
    Named<&MainWindow::previewButton_>("Button13"),
    Named<&MainWindow::runButton_>("Button6"),
    Named<&MainWindow::advancedButton_>("Button9"),
    Named<&MainWindow::saveSettingsButton_>("Button7"),
    Named<&MainWindow::exitButton_>("Button8"),
    Named<&MainWindow::statusBar_>("StatusBar1"),
    Named<&MainWindow::fileCount_>("Label14"),
  };

  static constexpr const char* kAdvancedSettings = "Form2";
  // The array's element type and length are deduced from the entries, so all of them must belong
  // to one window class; a MainWindow member here would not compile.
  static constexpr std::array kAdvancedSettingsControls = {
    Named<&AdvancedSettingsDialog::grayscale_>("CheckBox1"),
    Named<&AdvancedSettingsDialog::createHtml_>("CheckBox2"),
    Named<&AdvancedSettingsDialog::htmlAddressPrefix_>("Edit1"),
    Named<&AdvancedSettingsDialog::overwrite_>("CheckBox3"),
    Named<&AdvancedSettingsDialog::batchNaming_>("CheckBox4"),
    Named<&AdvancedSettingsDialog::namePrefix_>("Edit2"),
    Named<&AdvancedSettingsDialog::nameScheme_>("ComboBox1"),
    Named<&AdvancedSettingsDialog::autoRotate_>("CheckBox5"),
    Named<&AdvancedSettingsDialog::keepColourProfile_>("CheckBox6"),
    Named<&AdvancedSettingsDialog::chroma_>("ComboBox2"),
    Named<&AdvancedSettingsDialog::keepCameraData_>("CheckBox7"),
    Named<&AdvancedSettingsDialog::resizeFilter_>("ComboBox3"),
    Named<&AdvancedSettingsDialog::sharpenAfterResize_>("LMDSpinEdit1"),
    Named<&AdvancedSettingsDialog::banner_>("Image1"),
    Named<&AdvancedSettingsDialog::saveButton_>("Button1"),
    Named<&AdvancedSettingsDialog::cancelButton_>("Button2"),
  };

  static constexpr const char* kProgressWindow = "Form3";
  // Names are unique within a table but not across them: Button1 is a colour button in Form1, the
  // save button in Form2 and the close button here. A search by name has to start from the right
  // window.
  static constexpr std::array kProgressWindowControls = {
    Named<&ProgressWindow::lightPanel_>("Panel1"),
    Named<&ProgressWindow::fileNameCaption_>("Label1"),
    Named<&ProgressWindow::fileName_>("Label2"),
    Named<&ProgressWindow::counter_>("Label3"),
    Named<&ProgressWindow::progressBar_>("ProgressBar1"),
    Named<&ProgressWindow::closeButton_>("Button1"),
    Named<&ProgressWindow::cancelButton_>("Button2"),
    Named<&ProgressWindow::openFolderButton_>("Button3"),
    Named<&ProgressWindow::summary_>("Label4"),
    Named<&ProgressWindow::problems_>("Label5"),
  };
  // clang-format on
};

// Gives the window and each of its controls its object name.
template <typename Window, std::size_t count>
void NameControls(Window& window, const char* windowName,
                  const std::array<ControlName<Window>, count>& controls) {
  // Window is deduced from both the window and the table, so a table of another window's controls
  // is rejected at compile time.
  window.setObjectName(windowName);
  for (const ControlName<Window>& control : controls) {
    // The control is used without a null check, so a member not yet created would be dereferenced
    // here. A control created later in place of this one would not carry the name until this runs
    // again.
    control.Control(window)->setObjectName(control.ObjectName);
  }
}

}  // namespace framara::app
