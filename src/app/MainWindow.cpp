#include "app/MainWindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>

#include "app/AdvancedSettingsDialog.h"
#include "app/ColourSwatch.h"
#include "app/Dialogs.h"
#include "app/FileListBox.h"
#include "app/ProgressWindow.h"
#include "app/WindowParts.h"
#include "app/WindowRunHost.h"
#include "frontend/RunOptionsFromSettings.h"
#include "pipeline/PictureSources.h"
#include "pipeline/RunConversion.h"
#include "pipeline/SignatureLoader.h"

namespace framara::app {
namespace {

const QString kNoSourcePrompt = "사진 파일/디렉토리를 선택하세요";
const QString kNothingToPreview = "없음";
// Qt name filters; the bracket sets make the patterns match regardless of case.
const QString kPictureFilter = "*.JPG, *.JPEG (*.[jJ][pP]*[gG])";
const QString kBitmapFilter = "*.bmp (*.[bB][mM][pP])";
constexpr int kNumberFieldWidth = 42;

QLabel* Text(const QString& text) {
  return new QLabel(text);
}

QLineEdit* NumberField(const char* name) {
  auto* field = Named(new QLineEdit, name);
  field->setFixedWidth(kNumberFieldWidth);
  return field;
}

// Arrows only: typing is switched off, and values set from outside the range are clamped.
QSpinBox* SpinEdit(const char* name, int maximum) {
  auto* spin = Named(new QSpinBox, name);
  spin->setRange(0, maximum);
  spin->setSingleStep(1);
  // The spin box's own line edit is not public; it is its one QLineEdit child.
  if (auto* field = spin->findChild<QLineEdit*>()) field->setReadOnly(true);
  spin->setFixedWidth(44);
  return spin;
}

QPushButton* Button(const QString& caption, const char* name) {
  return Named(new QPushButton(caption), name);
}

// Selecting one button of the pair deselects the other.
void ExclusivePair(QWidget* owner, QRadioButton* first, QRadioButton* second) {
  auto* pair = new QButtonGroup(owner);
  pair->addButton(first);
  pair->addButton(second);
}

void Indent(QLayout* layout, int left) {
  layout->setContentsMargins(left, 0, 0, 0);
}

}  // namespace

MainWindow::MainWindow(Dialogs& dialogs, std::string settingsPath)
    : QMainWindow(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint),
      dialogs_(dialogs),
      settingsPath_(std::move(settingsPath)) {
  QGuiApplication::setApplicationName(kApplicationTitle);
  setObjectName("Form1");
  setWindowTitle("Framara Ver 1.0a");
  setFont(InterfaceFont());
  setFixedSize(583, 586);
  BuildControls();
  ConnectReactions();
  settings::IniFile file(settingsPath_);
  LoadControls(settings::LoadMainSettings(file));
  Form2 = new AdvancedSettingsDialog(this, dialogs_, settingsPath_);
  Form3 = new ProgressWindow(this);
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    move(screen->availableGeometry().center() - rect().center());
  }
}

void MainWindow::BuildControls() {
  auto* central = new QWidget;
  auto* window = new QVBoxLayout(central);
  window->setContentsMargins(6, 4, 6, 4);
  window->setSpacing(4);
  auto* top = new QHBoxLayout;
  top->addWidget(BuildBorderGroup());
  top->addLayout(BuildSourceArea(), 1);
  window->addLayout(top);
  window->addWidget(BuildPictureGroup());
  window->addWidget(BuildSavingGroup());
  window->addStretch();
  window->addLayout(BuildCommandButtons());
  setCentralWidget(central);
  BuildStatusBar();
}

QGroupBox* MainWindow::BuildBorderGroup() {
  struct BorderRow {
    QCheckBox*& Switch;
    const char* SwitchName;
    const char* Caption;
    QLineEdit*& Width;
    const char* WidthName;
    ColourSwatch*& Swatch;
    const char* SwatchName;
    QPushButton*& Pick;
    const char* PickName;
  };
  // clang-format off
  BorderRow rows[] = {
    {CheckBox1, "CheckBox1", "안쪽 테두리",   Edit1, "Edit1", Panel1, "Panel1", Button1, "Button1"},
    {CheckBox2, "CheckBox2", "중간 테두리",   Edit2, "Edit2", Panel2, "Panel2", Button2, "Button2"},
    {CheckBox3, "CheckBox3", "바깥쪽 테두리", Edit3, "Edit3", Panel3, "Panel3", Button3, "Button3"},
    {CheckBox4, "CheckBox4", "아래여백",      Edit4, "Edit4", Panel4, "Panel4", Button4, "Button4"},
  };
  // clang-format on
  auto* group = new QGroupBox("테두리 설정");
  auto* grid = new QGridLayout(group);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int tag = 1;
  for (BorderRow& row : rows) {
    int line = tag - 1;
    row.Switch = Named(new QCheckBox(row.Caption), row.SwitchName);
    row.Width = NumberField(row.WidthName);
    row.Swatch = Named(new ColourSwatch, row.SwatchName);
    row.Swatch->setFixedSize(34, 20);
    row.Pick = Button("선택", row.PickName);
    row.Pick->setFixedWidth(44);
    connect(row.Pick, &QPushButton::clicked, this, [this, tag] { Button1Click(tag); });
    grid->addWidget(row.Switch, line, 0);
    grid->addWidget(row.Width, line, 1);
    grid->addWidget(Text("px"), line, 2);
    grid->addWidget(row.Swatch, line, 3);
    grid->addWidget(row.Pick, line, 4);
    ++tag;
  }
  grid->setColumnStretch(0, 1);
  return group;
}

QLayout* MainWindow::BuildSourceArea() {
  RadioButton1 = Named(new QRadioButton("파일단위"), "RadioButton1");
  RadioButton2 = Named(new QRadioButton("디렉토리단위"), "RadioButton2");
  ExclusivePair(this, RadioButton1, RadioButton2);
  Button11 = Button("지우기(&D)", "Button11");
  Edit5 = Named(new QLineEdit, "Edit5");
  Edit5->setReadOnly(true);
  Button5 = Button("이미지 선택(&T)", "Button5");

  LMDListBox1 = Named(new FileListBox, "LMDListBox1");
  LMDListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  N1 = Named(PopupMenu1->addAction("현재 파일을 목록에서 삭제(&D)"), "N1");
  A1 = Named(PopupMenu1->addAction("전체목록삭제(&A)"), "A1");

  Label13 = Named(new QLabel(kNothingToPreview), "Label13");
  Label13->setTextFormat(Qt::PlainText);  // a path is shown as it is, never read as markup
  QPalette grey = Label13->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  Label13->setPalette(grey);
  // A long path is cut off at the window's edge instead of widening the window.
  Label13->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  auto* mode = Row({RadioButton1, RadioButton2});
  mode->addStretch();
  mode->addWidget(Button11);
  auto* preview = Row({Text("미리보기 대상 :  "), Label13});
  preview->setStretch(1, 1);
  auto* area = new QVBoxLayout;
  area->setSpacing(3);
  area->addLayout(mode);
  area->addLayout(Row({Edit5, Button5}));
  area->addWidget(LMDListBox1, 1);
  area->addLayout(preview);
  return area;
}

QGroupBox* MainWindow::BuildPictureGroup() {
  Edit8 = Named(new QLineEdit, "Edit8");
  Button12 = Button("파일선택", "Button12");
  RadioButton3 = Named(new QRadioButton("좌측정렬"), "RadioButton3");
  RadioButton4 = Named(new QRadioButton("우측정렬"), "RadioButton4");
  ExclusivePair(this, RadioButton3, RadioButton4);
  CheckBox5 = Named(new QCheckBox("자동 Resize 기능 사용"), "CheckBox5");
  Edit12 = NumberField("Edit12");
  CheckBox6 =
      Named(new QCheckBox("지정너비 > 이미지너비 이면 Resize 하지않음  (권장)"), "CheckBox6");
  CheckBox7 = Named(new QCheckBox("세로 > 가로 이면, 지정너비를 높이로 간주 (권장)"), "CheckBox7");
  auto* bicubic = Text("* Resize using bicubic interpolation algorithm");
  QPalette red = bicubic->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  bicubic->setPalette(red);
  CheckBox8 = Named(new QCheckBox("Sharpen 필터 적용후에 Resize"), "CheckBox8");
  LMDSpinEdit2 = SpinEdit("LMDSpinEdit2", 10);
  CheckBox9 = Named(new QCheckBox("Resize 후 가우시안 Blur 적용"), "CheckBox9");
  LMDSpinEdit1 = SpinEdit("LMDSpinEdit1", 5);
  CheckBox11 = Named(new QCheckBox("Resize 후 Invert ( negative image)  효과주기"), "CheckBox11");
  CheckBox10 = Named(new QCheckBox("Resize 후 Emboss 효과주기"), "CheckBox10");
  CheckBox12 =
      Named(new QCheckBox("Exif Info 존재시 여백에 기록 ('아래여백' 체크 요) "), "CheckBox12");

  auto* group = new QGroupBox("이미지 기타 속성");
  auto* lines = new QVBoxLayout(group);
  lines->setSpacing(2);
  lines->addLayout(Row({Text("서명 bitmap 삽입 : "), Edit8, Button12}));
  auto* alignment = Row({RadioButton3, RadioButton4, Text("( '아래여백'이 체크 되어야 선택가능)")});
  alignment->addStretch();
  lines->addLayout(alignment);
  auto* resize =
      Row({CheckBox5, Text("( 너비지정 : "), Edit12, Text("px 로 변경하기 : 높이는 비율조정) ")});
  resize->addStretch();
  lines->addLayout(resize);
  // The options of the auto resize are set in under it.
  auto* resizeOptions = new QVBoxLayout;
  Indent(resizeOptions, 18);
  resizeOptions->setSpacing(2);
  resizeOptions->addWidget(CheckBox6);
  resizeOptions->addWidget(CheckBox7);
  resizeOptions->addWidget(bicubic);
  // The two filters with a strength, their spin edits one above the other.
  auto* strengths = new QGridLayout;
  strengths->setVerticalSpacing(2);
  strengths->addWidget(CheckBox8, 0, 0);
  strengths->addWidget(Text("( Sharpen 강도 :"), 0, 1, Qt::AlignRight);
  strengths->addWidget(LMDSpinEdit2, 0, 2);
  strengths->addWidget(Text(")"), 0, 3);
  strengths->addWidget(CheckBox9, 1, 0);
  strengths->addWidget(Text("( Blur 강도 :"), 1, 1, Qt::AlignRight);
  strengths->addWidget(LMDSpinEdit1, 1, 2);
  strengths->addWidget(Text(")"), 1, 3);
  strengths->setColumnStretch(4, 1);
  resizeOptions->addLayout(strengths);
  auto* effects = Row({CheckBox11, CheckBox10});
  effects->addStretch();
  resizeOptions->addLayout(effects);
  lines->addLayout(resizeOptions);
  lines->addWidget(CheckBox12);
  return group;
}

QGroupBox* MainWindow::BuildSavingGroup() {
  LMDTrackBar1 = Named(new QSlider(Qt::Horizontal), "LMDTrackBar1");
  LMDTrackBar1->setRange(0, 100);
  LMDTrackBar1->setTickPosition(QSlider::NoTicks);
  Label11 = Named(new QLabel("0"), "Label11");
  Label11->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  Label11->setFixedWidth(24);
  CheckBox13 =
      Named(new QCheckBox("현재 이미지 디렉토리 밑에 output 디렉토리를 만들고 그 밑에 저장 "),
            "CheckBox13");
  Edit7 = Named(new QLineEdit, "Edit7");
  Button10 = Button("선택", "Button10");
  Button10->setFixedWidth(44);

  auto* group = new QGroupBox("저장관련 설정");
  auto* lines = new QVBoxLayout(group);
  lines->setSpacing(2);
  lines->addLayout(Row({Text("저장 품질 : "), LMDTrackBar1, Label11, Text("%")}));
  lines->addWidget(CheckBox13);
  lines->addLayout(Row({Text("Output 저장 디렉토리 : "), Edit7, Button10}));
  return group;
}

QLayout* MainWindow::BuildCommandButtons() {
  Button13 = Button("미리보기(&P)", "Button13");
  Button6 = Button("변환실행(&R)", "Button6");
  Button9 = Button("고급설정(&A)", "Button9");
  Button7 = Button("설정저장(&S)", "Button7");
  Button8 = Button("종료(&X)", "Button8");
  auto* buttons = Row({Button13, Button6, Button9, Button7, Button8});
  buttons->insertStretch(0);
  return buttons;
}

void MainWindow::BuildStatusBar() {
  StatusBar1 = Named(new QStatusBar, "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  auto* version = Text(" Framara 1.0 a");
  version->setFixedWidth(100);
  auto* credit = Text("Framara 프로젝트 · 사진 테두리 일괄 변환 ");
  credit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  StatusBar1->addWidget(version);
  StatusBar1->addWidget(credit, 1);
  setStatusBar(StatusBar1);
}

void MainWindow::ConnectReactions() {
  connect(CheckBox4, &QCheckBox::toggled, this, &MainWindow::ToggleCheck);
  connect(CheckBox5, &QCheckBox::toggled, this, &MainWindow::CheckBox5Click);
  connect(CheckBox13, &QCheckBox::toggled, this, &MainWindow::SetOutputDir);
  connect(LMDTrackBar1, &QSlider::valueChanged, this, &MainWindow::changeTrack);
  connect(LMDListBox1, &QTreeWidget::itemSelectionChanged, this, &MainWindow::changePreviewFile);
  connect(LMDListBox1, &FileListBox::PathsDropped, this, &MainWindow::AddDroppedPaths);
  connect(LMDListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    PopupMenu1->popup(LMDListBox1->viewport()->mapToGlobal(at));
  });
  connect(N1, &QAction::triggered, this, &MainWindow::N1Click);
  connect(A1, &QAction::triggered, this, &MainWindow::Button11Click);
  connect(Button5, &QPushButton::clicked, this, &MainWindow::Button5Click);
  connect(Button11, &QPushButton::clicked, this, &MainWindow::Button11Click);
  connect(Button12, &QPushButton::clicked, this, &MainWindow::Button12Click);
  connect(Button10, &QPushButton::clicked, this, &MainWindow::Button10Click);
  connect(Button13, &QPushButton::clicked, this, [this] { Button6Click(RunMode::Preview); });
  connect(Button6, &QPushButton::clicked, this, [this] { Button6Click(RunMode::Run); });
  connect(Button9, &QPushButton::clicked, this, &MainWindow::Button9Click);
  connect(Button7, &QPushButton::clicked, this, &MainWindow::Button7Click);
  connect(Button8, &QPushButton::clicked, this, &QWidget::close);
}

// The loaded values go into the controls in this order; the reactions each change sets off
// run as they would for a click, and the rules are applied once more where a value may not
// have changed.
void MainWindow::LoadControls(const settings::MainSettings& values) {
  keptOutputDirectory_ = FromUtf8(values.OutputDirectory);
  CheckBox1->setChecked(values.InnerBorderOn);
  CheckBox2->setChecked(values.MidBorderOn);
  CheckBox3->setChecked(values.OuterBorderOn);
  CheckBox4->setChecked(values.BottomSpaceOn);
  CheckBox12->setChecked(values.WriteExif);
  CheckBox13->setChecked(values.SaveToOutput);
  SetOutputDir();
  CheckBox8->setChecked(values.SharpenBeforeResize);
  CheckBox9->setChecked(values.GaussianBlurAfterResize);
  CheckBox10->setChecked(values.EmbossAfterResize);
  CheckBox11->setChecked(values.InvertAfterResize);
  LMDSpinEdit2->setValue(values.SharpLevel);
  LMDSpinEdit1->setValue(values.BlurLevel);
  Edit1->setText(FromUtf8(values.InnerBorder));
  Edit2->setText(FromUtf8(values.MidBorder));
  Edit3->setText(FromUtf8(values.OuterBorder));
  Edit4->setText(FromUtf8(values.BottomSpace));
  Panel1->setColour(values.Color1);
  Panel2->setColour(values.Color2);
  Panel3->setColour(values.Color3);
  Panel4->setColour(values.Color4);
  LMDTrackBar1->setValue(values.Quality);
  changeTrack();
  (values.DirectorySelect ? RadioButton2 : RadioButton1)->setChecked(true);
  (values.LeftAlign ? RadioButton3 : RadioButton4)->setChecked(true);
  ToggleCheck();
  if (!values.SignatureFile.empty()) LoadStartUpSignature(FromUtf8(values.SignatureFile));
  CheckBox5->setChecked(values.UseAutoResize);
  CheckBox6->setChecked(values.Option1);
  CheckBox7->setChecked(values.Option2);
  Edit12->setText(FromUtf8(values.FixedWidth));
  CheckBox5Click();
}

// The signature named in the settings: its height becomes the bottom margin, which is
// switched on. The picture itself is not kept.
void MainWindow::LoadStartUpSignature(const QString& path) {
  Edit8->setText(path);
  try {
    int height = LoadSignature(path.toStdString()).Height;
    Edit4->setText(QString::number(height));
    CheckBox4->setChecked(true);
  } catch (const std::exception&) {
    dialogs_.Message(TextOf(Message::CannotOpenSignature), kApplicationTitle);
  }
}

settings::MainSettings MainWindow::MainSettingsFromControls() const {
  settings::MainSettings values;
  values.InnerBorderOn = CheckBox1->isChecked();
  values.MidBorderOn = CheckBox2->isChecked();
  values.OuterBorderOn = CheckBox3->isChecked();
  values.BottomSpaceOn = CheckBox4->isChecked();
  values.InnerBorder = Edit1->text().toStdString();
  values.MidBorder = Edit2->text().toStdString();
  values.OuterBorder = Edit3->text().toStdString();
  values.BottomSpace = Edit4->text().toStdString();
  values.SignatureFile = Edit8->text().toStdString();
  values.LeftAlign = RadioButton3->isChecked();
  values.Quality = LMDTrackBar1->value();
  values.WriteExif = CheckBox12->isChecked();
  values.SaveToOutput = CheckBox13->isChecked();
  values.DirectorySelect = RadioButton2->isChecked();
  // While the output field shows a derived directory or the prompt, the fixed output
  // directory the file holds is the one kept from start-up.
  values.OutputDirectory =
      (CheckBox13->isChecked() ? keptOutputDirectory_ : Edit7->text()).toStdString();
  values.UseAutoResize = CheckBox5->isChecked();
  values.FixedWidth = Edit12->text().toStdString();
  values.Option1 = CheckBox6->isChecked();
  values.Option2 = CheckBox7->isChecked();
  values.SharpenBeforeResize = CheckBox8->isChecked();
  values.GaussianBlurAfterResize = CheckBox9->isChecked();
  values.EmbossAfterResize = CheckBox10->isChecked();
  values.InvertAfterResize = CheckBox11->isChecked();
  values.SharpLevel = LMDSpinEdit2->value();
  values.BlurLevel = LMDSpinEdit1->value();
  values.Color1 = Panel1->colour();
  values.Color2 = Panel2->colour();
  values.Color3 = Panel3->colour();
  values.Color4 = Panel4->colour();
  return values;
}

// The run sees the controls as the main save does, but takes the output field as it stands
// and the camera data switch only while it is enabled.
ControlValues MainWindow::ReadControls() const {
  ControlValues values = ControlValuesOf(MainSettingsFromControls(), Edit7->text().toStdString());
  values.WriteExif = values.WriteExif && CheckBox12->isEnabled();
  return values;
}

ColourSwatch* MainWindow::Swatch(int tag) const {
  ColourSwatch* swatches[] = {Panel1, Panel2, Panel3, Panel4};
  return swatches[tag - 1];
}

void MainWindow::ToggleCheck() {
  bool on = CheckBox4->isChecked();
  for (QWidget* control : std::initializer_list<QWidget*>{Edit8, Button12, CheckBox12}) {
    control->setEnabled(on);
  }
}

void MainWindow::CheckBox5Click() {
  bool on = CheckBox5->isChecked();
  for (QWidget* control :
       std::initializer_list<QWidget*>{Edit12, CheckBox6, CheckBox7, CheckBox8, CheckBox9,
                                       CheckBox10, CheckBox11, LMDSpinEdit1, LMDSpinEdit2}) {
    control->setEnabled(on);
  }
}

void MainWindow::SetOutputDir() {
  bool underPicture = CheckBox13->isChecked();
  if (!underPicture) {
    Edit7->setText(keptOutputDirectory_);
  } else if (LMDListBox1->RowCount() == 0) {
    Edit7->setText(kNoSourcePrompt);
  } else {
    Edit7->setText(FromUtf8(DeriveOutputDirectory(Edit5->text().toStdString())));
  }
  Edit7->setReadOnly(underPicture);
  Button10->setEnabled(!underPicture);
}

void MainWindow::changeTrack() {
  Label11->setText(QString::number(LMDTrackBar1->value()));
}

void MainWindow::changePreviewFile() {
  int selected = LMDListBox1->SelectedRow();
  Label13->setText(LMDListBox1->RowCount() == 0
                       ? kNothingToPreview
                       : LMDListBox1->RowPath(selected >= 0 ? selected : 0));
}

void MainWindow::Button1Click(int tag) {
  std::optional<QColor> chosen = dialogs_.PickColour(ToQColor(lastPickedColour_));
  if (!chosen) return;
  lastPickedColour_ = FromQColor(*chosen);
  Swatch(tag)->setColour(lastPickedColour_);
}

void MainWindow::Button5Click() {
  if (RadioButton2->isChecked()) {
    PickSourceDirectory();
  } else {
    PickSourceFile();
  }
}

// Directory mode: the list is refilled from the directory's pictures; a directory without
// any changes nothing but the source field.
void MainWindow::PickSourceDirectory() {
  std::optional<QString> chosen =
      dialogs_.PickDirectory("사진이 들어있는 디렉토리를 선택해 주세요");
  if (!chosen) return;
  std::string directory = WithoutTrailingSlash(chosen->toStdString());
  Edit5->setText(FromUtf8(directory));
  std::vector<std::string> names = PictureEntries(directory);
  if (names.empty()) return;
  LMDListBox1->clear();
  for (const std::string& name : names) LMDListBox1->AddRow(FromUtf8(JoinPath(directory, name)));
  AfterSourcePick();
}

// File mode: one file appended, so files from several directories can be collected.
void MainWindow::PickSourceFile() {
  std::optional<QString> chosen = dialogs_.OpenFile(kPictureFilter);
  if (!chosen) return;
  Edit5->setText(*chosen);
  LMDListBox1->AddRow(*chosen);
  AfterSourcePick();
}

// Dropped files and folders are appended as picked files would be.
void MainWindow::AddDroppedPaths(const QStringList& paths) {
  std::vector<std::string> dropped;
  for (const QString& path : paths) dropped.push_back(path.toStdString());
  DroppedPictures pictures = PicturesFromDrop(dropped);
  if (pictures.Rows.empty()) return;
  for (const std::string& row : pictures.Rows) LMDListBox1->AddRow(FromUtf8(row));
  Edit5->setText(FromUtf8(pictures.LastSource));
  AfterSourcePick();
}

void MainWindow::AfterSourcePick() {
  changePreviewFile();
  if (CheckBox13->isChecked()) SetOutputDir();
}

// A click on either button while a run is going on (its event processing lets clicks
// through) is ignored, so that runs never nest. A run the window was closed during ends
// quietly with its progress window.
void MainWindow::Button6Click(RunMode mode) {
  if (running_) return;
  running_ = true;
  WindowRunHost host(*this, *Form3, dialogs_, settingsPath_);
  try {
    RunReaction(dialogs_, [&] { RunConversion(host, mode); });
  } catch (const RunAbandoned&) {
    Form3->hide();
  }
  running_ = false;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  closing_ = true;
  QMainWindow::closeEvent(event);
}

void MainWindow::Button7Click() {
  RunReaction(dialogs_, [this] {
    settings::IniFile file(settingsPath_);
    settings::SaveMainSettings(file, MainSettingsFromControls());
    dialogs_.Message(TextOf(Message::SettingsSaved), TextOf(Message::NoticeCaption));
  });
}

void MainWindow::Button9Click() {
  dialogs_.ShowModal(*Form2);
}

void MainWindow::Button10Click() {
  std::optional<QString> chosen =
      dialogs_.PickDirectory("변경된 파일을 저장할 디렉토리를 선택해 주세요");
  if (chosen) Edit7->setText(*chosen);
}

void MainWindow::Button11Click() {
  LMDListBox1->clear();
  Label13->setText(kNothingToPreview);
}

void MainWindow::Button12Click() {
  std::optional<QString> chosen = dialogs_.OpenFile(kBitmapFilter);
  if (!chosen) return;
  Edit8->setText(*chosen);
  RunReaction(dialogs_, [this, &chosen] {
    int height = LoadSignature(chosen->toStdString()).Height;
    Edit4->setText(QString::number(height));
    CheckBox4->setChecked(true);
  });
}

void MainWindow::N1Click() {
  if (LMDListBox1->SelectedRow() < 0) {
    dialogs_.Message(TextOf(Message::NoRowSelected), kApplicationTitle);
    return;
  }
  LMDListBox1->RemoveSelectedRow();
  Label13->setText(LMDListBox1->RowCount() == 0 ? kNothingToPreview : LMDListBox1->RowPath(0));
}

}  // namespace framara::app
